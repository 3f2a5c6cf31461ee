#include "platform/render/Renderer.h"

#include <utility>

namespace Platform {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = false;
    MarkChanged();
}

Material& Renderer::material() {
    if (!ownMaterial_) {
        material_ = material_ ? material_->Clone() : std::make_shared<Material>("Unlit", "Default (Instance)");
        ownMaterial_ = true;
        MarkChanged();
    }
    return *material_;
}

}  // namespace Platform
