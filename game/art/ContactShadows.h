#pragma once
// Soft contact shadows of the creature, the boxes and the diamond, drawn by
// the block shader on the faces just below each of them along its gravity,
// so they darken the block as its own shading does and fade into the sky
// with it (the level's entry and exit, the far side of the level). The
// creature's down is the negative of its up (on walls and undersides too);
// a box's is the way its "shadow" child faces, which the box lays along the
// gravity it takes from the creature; the diamond's is its goal's down.
// Written late every frame, after everything has moved.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

#include <memory>
#include <vector>

namespace Platform {
class Material;
class Transform;
}  // namespace Platform

namespace Plenara {

class ContactShadows : public ExtendedComponent {
public:
    struct Caster {
        Platform::Vector3 contact{0.0f};  // where it meets its floor
        Platform::Vector3 down{0.0f};
        float radius = 0.0f;
        float reach = 0.0f;  // how far below the contact a face still darkens
    };

    static constexpr float CREATURE_RADIUS = 0.36f;
    static constexpr float BOX_RADIUS = 0.68f;
    static constexpr float DIAMOND_RADIUS = 0.3f;
    // A falling creature or box throws a shadow this far down, fainter as it goes.
    static constexpr float FALL_REACH = 3.0f;
    static constexpr float DIAMOND_REACH = 0.3f;

    std::vector<std::shared_ptr<Platform::Material>> materials;
    std::vector<Platform::Transform*> boxShadows;  // each box's "shadow" child
    Platform::Transform* goal = nullptr;
    Platform::Transform* diamond = nullptr;

    // This frame's casters: the creature, then the boxes, then the diamond,
    // those that are shown.
    std::vector<Caster> Casters();
    static void Write(Platform::Material& material, const std::vector<Caster>& casters);

protected:
    void LateUpdate() override;
};

}  // namespace Plenara
