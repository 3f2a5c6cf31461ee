#pragma once
// What every drawn thing shares: a material, shared by default, and a copy of
// its own once asked for (material()), after which changes to it stay on
// this object. Visible only while enabled on an active object.

#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <memory>

namespace Platform {

class Renderer : public Component {
public:
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one
    // (or a plain "Unlit" material when there is none) replaces it here only.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_; }

    // Among transparent things of the same queue, lower orders draw first.
    int sortingOrder = 0;

    // Grows whenever what this renderer draws changes (material swapped,
    // mesh replaced, moved while static), so caches can tell.
    std::uint64_t changeCount() const { return changes_; }

protected:
    void MarkChanged() { ++changes_; }
    // Enabled renderers are listed for the renderer backend (RenderLists).
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    std::uint64_t changes_ = 0;
};

}  // namespace Platform
