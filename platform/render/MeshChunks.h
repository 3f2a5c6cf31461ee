#pragma once
// Cuts a mesh into chunks: boxes of space SIZE on a side, so that a renderer
// can skip the chunks out of view. Triangles that cross a chunk border are
// cut along it, the cut points worked out the same way from either side of
// a shared edge, so the surface stays watertight; each chunk's triangles then
// lie in one run of the index list, with the chunk's bounds. The borders run
// along the cell borders of a grid of unit blocks centred on whole numbers,
// where block faces meet, so they seldom cut a small face.
//
// Every chunk costs a draw, and the software renderer pays for pixels far
// more than for triangles out of view: on a level 30 blocks across, chunks
// saved no processor time and made the frame slower on the clock. So chunks
// are large, and a mesh no wider than WHOLE_UP_TO on every axis (every level
// so far, and twice the largest) stays one chunk, uncut.

#include "platform/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace Platform {

struct MeshChunk {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Bounds bounds;
};

class MeshChunks {
public:
    static constexpr float SIZE = 8.0f;
    static constexpr float WHOLE_UP_TO = 8.0f * SIZE;
    static constexpr float BORDER = 0.5f;  // chunk borders lie at BORDER + k * SIZE on each axis

    // Rewrites `mesh` (every attribute array filled) chunk by chunk, the
    // vertices in the order the chunks use them; returns the chunks in order.
    static std::vector<MeshChunk> Cut(Mesh& mesh);
    // The chunk a point lies in, counted along each axis.
    static glm::ivec3 ChunkAt(const Vector3& point);
};

}  // namespace Platform
