#pragma once
// GPU copies of meshes, uploaded on first use and again whenever a mesh's
// version changes. Copies that have not been drawn for a while are freed,
// so meshes of unloaded scenes do not pile up.

#include "platform/backends/gles3/GlesApi.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <unordered_map>

namespace Platform::Gles {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    Bounds bounds;  // of the mesh's own vertices, as uploaded
    std::uint64_t version = 0;
    std::int64_t lastUsedFrame = 0;
};

class MeshCache {
public:
    static constexpr std::int64_t KEEP_UNUSED_FRAMES = 120;

    explicit MeshCache(const Api& gl) : gl_(gl) {}
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // Bound and ready to draw: the mesh's vertex array on the current frame.
    const GpuMesh& Use(const Mesh& mesh, std::int64_t frame);
    // Frees the copies unused since `frame - KEEP_UNUSED_FRAMES`.
    void Sweep(std::int64_t frame);
    std::size_t size() const { return meshes_.size(); }
    std::uint64_t uploads() const { return uploads_; }

private:
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    void Free(GpuMesh& gpu);

    const Api& gl_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::uint64_t uploads_ = 0;
};

}  // namespace Platform::Gles
