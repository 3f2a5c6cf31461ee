#pragma once
// Triangle geometry made by code: positions, normals, vertex colours and
// texture coordinates per vertex, three indices per triangle. Whoever edits
// the arrays calls MarkChanged() so that cached copies (GPU buffers, merged
// static batches) are rebuilt.

#include "platform/math/Math.h"

#include <cstdint>
#include <vector>

namespace Platform {

struct Bounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

class Mesh {
public:
    Mesh();

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    // Unique per mesh for its whole life; version() grows on every change.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    void MarkChanged();

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Every attribute array matches the positions (or is empty, for colours
    // and texture coordinates) and every index points at a vertex.
    bool IsValid() const;
    Bounds bounds() const;
    void Clear();

private:
    static inline std::uint64_t lastId_ = 0;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace Platform
