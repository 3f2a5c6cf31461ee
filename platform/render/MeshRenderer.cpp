#include "platform/render/MeshRenderer.h"

#include <utility>

namespace Platform {

void MeshRenderer::DescribeFields(FieldList<MeshRenderer>& f) {
    f.Add<int>("sortingOrder", &MeshRenderer::sortingOrder);
}

void MeshRenderer::Awake() { ListenToTransform(); }

void MeshRenderer::OnEnable() {
    Renderer::OnEnable();
    MarkChanged();
}

void MeshRenderer::OnDisable() {
    Renderer::OnDisable();
    MarkChanged();
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    MarkChanged();
}

void MeshRenderer::SetStatic(bool value) {
    if (static_ == value) return;
    static_ = value;
    MarkChanged();
}

void MeshRenderer::OnTransformChanged() {
    // Dynamic renderers are drawn where they are each frame; only the static
    // batches hold positions.
    if (static_) MarkChanged();
}

}  // namespace Platform
