#pragma once
// Merges the meshes of static renderers that share a material into one mesh
// per material, in world space, so a level of thousands of blocks is drawn in
// a handful of calls. The merge is redone only when the set of static
// renderers or one of them changes (moved, mesh edited or swapped, material
// swapped, shown or hidden); material property changes need no merge since
// a batch draws with the material itself.
//
// Each merged mesh is cut into chunks (MeshChunks), each with its bounds, so
// the renderer draws only the chunks in view, nearest first. The chunks are
// runs of the one mesh's index list, drawn from one vertex buffer.

#include "platform/render/Mesh.h"
#include "platform/render/MeshChunks.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class StaticBatcher {
public:
    using Chunk = MeshChunk;
    struct Batch {
        std::shared_ptr<Material> material;
        std::shared_ptr<Mesh> mesh;
        int renderers = 0;
        std::vector<Chunk> chunks;  // together they cover every triangle once
    };

    // Brings the batches up to date with these renderers (visible, static,
    // with a mesh and a material). Returns true if it merged anew.
    bool Update(const std::vector<MeshRenderer*>& renderers);

    const std::vector<Batch>& batches() const { return batches_; }
    std::uint64_t rebuildCount() const { return rebuilds_; }

private:
    struct Key {
        const MeshRenderer* renderer = nullptr;
        std::uint64_t objectId = 0;
        std::uint64_t changes = 0;
        std::uint64_t meshId = 0;
        std::uint64_t meshVersion = 0;
        bool operator==(const Key&) const = default;
    };

    static Key KeyOf(const MeshRenderer& r);
    void Rebuild(const std::vector<MeshRenderer*>& renderers);

    std::vector<Key> keys_;
    std::vector<Batch> batches_;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace Platform
