/*
 * Gives each new mesh the next id and keeps its arrays checkable, measurable and clearable.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace Platform {

Mesh::Mesh() : id_(++lastId_) {}

void Mesh::MarkChanged() { ++version_; }

bool Mesh::IsValid() const {
    const std::size_t n = positions.size();
    if (normals.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (!uvs.empty() && uvs.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

// Walks every position on each call, whether or not an index uses it. A mesh without vertices
// gives a zero-sized box at the origin.
Bounds Mesh::bounds() const {
    Bounds b;
    if (positions.empty()) return b;
    b.min = b.max = positions.front();
    for (const Vector3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// The id stays and the version grows, so caches see the same mesh with new content.
void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    MarkChanged();
}

}  // namespace Platform
