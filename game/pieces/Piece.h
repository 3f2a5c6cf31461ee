#pragma once
// A block of the level. The creature's axes and the camera's distance go into
// the blocks' shared material every frame, so the block shader can tone each
// face by how it lies relative to the creature and fade the far side of the
// level; all pieces share that material, so one owner writes it once a frame
// for all of them (the level's BlockShading) instead of a thousand pieces
// each checking whether another already did. The level controller measures
// the level from the positions of its pieces.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Platform {
class Material;
class Renderer;
}  // namespace Platform

namespace Plenara {

class Piece : public ExtendedComponent {
public:
    Platform::Renderer* renderer = nullptr;

    // The five shading properties for a creature with these axes and a camera this far.
    static void WriteShading(Platform::Material& material, const Platform::Vector3& up, const Platform::Vector3& right,
                             const Platform::Vector3& forward, float cameraDistance);

protected:
    void Start() override;
};

}  // namespace Plenara
