#pragma once
// Meshes of bevelled blocks. A block of a structure draws only the faces that
// are open to the air; an edge is bevelled only where it is a convex edge of
// the structure, so neighbouring blocks join into one seamless surface with
// softened outer edges, and the hidden faces between blocks cost nothing.

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Plenara {

// Which of the 26 cells around a block are solid, indexed by offset.
class Neighbourhood {
public:
    static Neighbourhood Of(const std::function<bool(int dx, int dy, int dz)>& solid);
    bool Solid(int dx, int dy, int dz) const;
    std::uint32_t bits() const { return bits_; }

private:
    static int Bit(int dx, int dy, int dz) { return (dx + 1) * 9 + (dy + 1) * 3 + (dz + 1); }
    std::uint32_t bits_ = 0;
};

class BlockMesh {
public:
    static constexpr float BEVEL = 0.07f;
    // The bevels' vertex shade: a thin lit outline along convex edges.
    static constexpr float EDGE_LIGHT = 1.22f;
    // In a structure, an open face darkens towards the blocks standing on it:
    // by CORNER_DARKENING per block at its foot, counting at most
    // CORNER_MOST of them (a corner), each counting less out to CORNER_REACH.
    static constexpr float CORNER_DARKENING = 0.13f;
    static constexpr float CORNER_MOST = 3.0f;
    static constexpr float CORNER_REACH = 0.9f;

    // A unit block at the origin among these neighbours.
    static void AddBlock(Platform::MeshBuilder& builder, const Neighbourhood& around, float bevel = BEVEL);
    // A free-standing bevelled box.
    static void AddBevelBox(Platform::MeshBuilder& builder, const Platform::Vector3& center,
                            const Platform::Vector3& size, float bevel);
    // The blocks at these cells as one mesh: the open faces that share a plane
    // merged into as few rectangles as their outline allows, the bevels as
    // AddBlock makes them. It looks as the blocks drawn one by one do, but
    // for the darkening of faces in concave corners and beside walls.
    static std::shared_ptr<Platform::Mesh> Structure(const std::vector<glm::ivec3>& cells, float bevel = BEVEL);
    // The same block mesh for the same neighbourhood, made once.
    static std::shared_ptr<Platform::Mesh> Shared(const Neighbourhood& around);
};

}  // namespace Plenara
