#pragma once
// Blocks between the camera and the creature (or the diamond, when it is
// nearer the camera than the creature) are seen through: each frame the line
// of sight from the camera to each of them is tested against the level's
// blocks, stairs and half steps, and the boxes where they stand, and those it
// passes through ease into a screen-door dither of the block shader and back
// out once they hide nothing. The shader leaves the faded blocks wholly clear
// about the line of sight, so what they hid is never covered at its middle.

#include "game/anim/ExtendedComponent.h"
#include "game/level/LevelFile.h"
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform {
class Material;
class Transform;
}  // namespace Platform

namespace Plenara {

class SeeThroughBlocks : public ExtendedComponent {
public:
    // A block counts as hiding when the line of sight passes this close to
    // it, in pixels of the screen at the creature's distance: a block that
    // only grazes the line may still cover the pixel the middle falls in.
    static constexpr float MARGIN_PIXELS = 1.5f;
    static constexpr float EASE_SECONDS = 0.2f;
    // About the middle of the creature and of the diamond, the radius kept clear.
    static constexpr float CREATURE_CLEAR = 0.42f;
    static constexpr float DIAMOND_CLEAR = 0.4f;

    std::vector<std::shared_ptr<Platform::Material>> materials;
    // A box that hides what lies behind it: a block's cube, a half step's or
    // stairs block's drawn extent, a box.
    struct Occluder {
        Platform::Vector3 centre{0.0f};
        Platform::Vector3 half{0.5f};
    };

    std::vector<Occluder> blocks;             // the level's, which stay put
    std::vector<Platform::Transform*> boxes;  // added where they stand
    Platform::Transform* diamond = nullptr;

    static constexpr float BOX_HALF = 0.45f;

    // The occluders (grown by `margin`) that the segment from `eye` to
    // `target` passes through, nearest the eye first.
    static std::vector<Occluder> Hiding(const std::vector<Occluder>& occluders, const Platform::Vector3& eye,
                                        const Platform::Vector3& target, float margin);

    struct Fade {
        Occluder occluder;
        float amount = 0.0f;         // 0 … 1
        bool hidesCreature = false;  // this frame
    };

    // The occluders fading in or out, by their centres in quarter blocks.
    const std::map<glm::ivec3, Fade, CellLess>& fades() const { return fades_; }

protected:
    void LateUpdate() override;

private:
    std::vector<Occluder> solid_;  // the blocks and the boxes where they stand, this frame
    void Ease(const std::vector<Occluder>& hidingCreature, const std::vector<Occluder>& hidingGoal, float deltaTime);
    void Write(const Platform::Vector4& creature, const Platform::Vector4& goal) const;

    std::map<glm::ivec3, Fade, CellLess> fades_;
};

}  // namespace Plenara
