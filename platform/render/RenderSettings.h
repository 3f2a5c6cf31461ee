#pragma once
// The scene's look that belongs to no object: the sky material (a gradient
// of three colours, "_Color1" at the top of the screen, "_Color2" across the
// middle, "_Color3" at the bottom) and the light the lit shaders use.

#include "platform/render/Material.h"

#include <memory>

namespace Platform {

class RenderSettings {
public:
    RenderSettings();

    // Never null: setting null puts the default sky back.
    const std::shared_ptr<Material>& skybox() const { return skybox_; }
    void SetSkybox(std::shared_ptr<Material> sky);

    // The direction the light travels, in the camera's frame (x right, y up,
    // z forward), so the scene is lit the same way whichever way it turns.
    Vector3 lightDirection = Math::Normalized(Vector3(0.35f, -0.8f, 0.5f));
    Color ambient{0.55f, 0.57f, 0.65f, 1.0f};

    static std::shared_ptr<Material> DefaultSky();

private:
    std::shared_ptr<Material> skybox_;
};

}  // namespace Platform
