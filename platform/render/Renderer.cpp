/*
 * Lists renderers for drawing while they are enabled and manages their shared or own material.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderLists.h"

#include <utility>

namespace Platform {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = false;
    MarkChanged();
}

void Renderer::OnEnable() { RenderLists::Of(engine()).Add(*this); }
void Renderer::OnDisable() { RenderLists::Of(engine()).Remove(*this); }

Material& Renderer::material() {
    if (!ownMaterial_) {
        // Runs once per shared material: later calls return the same copy until SetSharedMaterial
        // clears the flag.
        material_ = material_ ? material_->Clone() : std::make_shared<Material>("Unlit", "Default (Instance)");
        ownMaterial_ = true;
        MarkChanged();
    }
    return *material_;
}

}  // namespace Platform
