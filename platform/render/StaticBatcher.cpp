/*
 * Merges static meshes by material into world-space batches. Update compares a key for each
 * renderer with those of the last build and calls Rebuild on any difference, order included;
 * Rebuild redoes every batch, then cuts each into chunks. Each renderer passed in must have a
 * mesh.
 */
#include "platform/render/StaticBatcher.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshChunks.h"

namespace Platform {

StaticBatcher::Key StaticBatcher::KeyOf(const MeshRenderer& r) {
    // The object id tells apart a new renderer that lands at a destroyed one's address.
    return {&r, r.gameObject().id(), r.changeCount(), r.mesh()->id(), r.mesh()->version()};
}

bool StaticBatcher::Update(const std::vector<MeshRenderer*>& renderers) {
    bool same = renderers.size() == keys_.size();
    for (std::size_t i = 0; same && i < renderers.size(); ++i) same = KeyOf(*renderers[i]) == keys_[i];
    if (same) return false;
    Rebuild(renderers);
    return true;
}

void StaticBatcher::Rebuild(const std::vector<MeshRenderer*>& renderers) {
    keys_.clear();
    batches_.clear();
    for (const MeshRenderer* r : renderers) {
        keys_.push_back(KeyOf(*r));
        Batch* batch = nullptr;
        for (Batch& b : batches_) {
            if (b.material == r->sharedMaterial()) batch = &b;
        }
        if (!batch) {
            batches_.push_back({r->sharedMaterial(), std::make_shared<Mesh>(), 0, {}});
            batch = &batches_.back();
        }
        Mesh& merged = *batch->mesh;
        const Mesh& source = *r->mesh();
        const Matrix4x4& toWorld = r->transform().localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
        const auto offset = static_cast<std::uint32_t>(merged.positions.size());
        for (std::size_t i = 0; i < source.positions.size(); ++i) {
            merged.positions.push_back(Vector3(toWorld * Vector4(source.positions[i], 1.0f)));
            merged.normals.push_back(Math::Normalized(normalMatrix * source.normals[i]));
            // Cut needs every attribute array filled, so missing colours become white and missing
            // uvs zero; normals must match the positions in number.
            merged.colors.push_back(i < source.colors.size() ? source.colors[i] : Color(1.0f));
            merged.uvs.push_back(i < source.uvs.size() ? source.uvs[i] : Vector2(0.0f));
        }
        // Indices move past the vertices already merged: with 100 in place, index 2 becomes 102.
        for (std::uint32_t index : source.indices) merged.indices.push_back(offset + index);
        ++batch->renderers;
    }
    for (Batch& b : batches_) {
        b.chunks = MeshChunks::Cut(*b.mesh);
        b.mesh->MarkChanged();
    }
    ++rebuilds_;
}

}  // namespace Platform
