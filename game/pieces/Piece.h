#pragma once
// A block of the level. Every frame it feeds the creature's axes and the
// camera's distance into the blocks' shared material, so the block shader can
// tone each face by how it lies relative to the creature and fade the far
// side of the level. The level controller measures the level from the
// positions of its pieces.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

#include <cstdint>

namespace Platform {
class Material;
class Renderer;
}  // namespace Platform

namespace Plenara {

// Which shared block material the pieces of an engine last shaded, and in
// which frame, so the first piece of a frame writes for all.
struct PieceShadingCache {
    const void* material = nullptr;
    std::int64_t frame = -1;
};

class Piece : public ExtendedComponent {
public:
    Platform::Renderer* renderer = nullptr;

    void UpdatePieceMaterial();
    // The five shading properties for a creature with these axes and a camera this far.
    static void WriteShading(Platform::Material& material, const Platform::Vector3& up, const Platform::Vector3& right,
                             const Platform::Vector3& forward, float cameraDistance);

protected:
    void Start() override;
    void Update() override { UpdatePieceMaterial(); }
};

}  // namespace Plenara
