/*
 * Keeps one vertex array with two buffers per mesh id and fills them from the mesh's separate
 * attribute lists. Use is the way in: it uploads when versions differ, stamps the frame and leaves
 * the vertex array bound. Sweep compares those stamps with the current frame, so both need the
 * same frame counter.
 */
#include "platform/backends/gles3/GlesMeshCache.h"

#include "platform/backends/gles3/GlesShaders.h"

#include <vector>

namespace Platform::Gles {

namespace {

// Must match the values written per vertex and the offsets 0, 3, 6 and 10 in Upload; the stride is
// 48 bytes.
constexpr int FLOATS_PER_VERTEX = 12;  // position 3, normal 3, colour 4, uv 2

const void* Offset(std::size_t floats) {
    // GL takes buffer offsets as pointers.
    return reinterpret_cast<const void*>(floats * sizeof(float));
}

}  // namespace

MeshCache::~MeshCache() {
    // Deleting GL objects needs their context to be current still.
    for (auto& entry : meshes_) Free(entry.second);
}

const GpuMesh& MeshCache::Use(const Mesh& mesh, std::int64_t frame) {
    // Creates an empty entry for a new id. The returned reference survives later insertions, but
    // not the entry's removal by Sweep.
    GpuMesh& gpu = meshes_[mesh.id()];
    if (gpu.version != mesh.version()) Upload(gpu, mesh);
    gpu.lastUsedFrame = frame;
    gl_.BindVertexArray(gpu.vao);
    return gpu;
}

void MeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (!gpu.vao) {
        gl_.GenVertexArrays(1, &gpu.vao);
        gl_.GenBuffers(1, &gpu.vertexBuffer);
        gl_.GenBuffers(1, &gpu.indexBuffer);
    }
    std::vector<float> data;
    data.reserve(mesh.positions.size() * FLOATS_PER_VERTEX);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3& p = mesh.positions[i];
        // Attribute lists may be shorter than positions; missing values become an up normal, white
        // and uv (0, 0).
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Math::Up;
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f);
        const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
    }
    gl_.BindVertexArray(gpu.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so that array must be bound
    // first.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(FLOATS_PER_VERTEX * sizeof(float));
    gl_.EnableVertexAttribArray(POSITION);
    gl_.VertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
    gl_.EnableVertexAttribArray(NORMAL);
    gl_.VertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, stride, Offset(3));
    gl_.EnableVertexAttribArray(COLOR);
    gl_.VertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, stride, Offset(6));
    gl_.EnableVertexAttribArray(UV);
    gl_.VertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, stride, Offset(10));
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.bounds = mesh.bounds();
    gpu.version = mesh.version();
    ++uploads_;
}

void MeshCache::Free(GpuMesh& gpu) {
    if (!gpu.vao) return;
    gl_.DeleteVertexArrays(1, &gpu.vao);
    gl_.DeleteBuffers(1, &gpu.vertexBuffer);
    gl_.DeleteBuffers(1, &gpu.indexBuffer);
    gpu = {};
}

void MeshCache::Sweep(std::int64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // At frame 500, a copy last used at 380 stays and one from 379 goes.
        if (it->second.lastUsedFrame < frame - KEEP_UNUSED_FRAMES) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Platform::Gles
