/*
 * Holds the scene's sky material and falls back to a built-in one when given none.
 */
#include "platform/render/RenderSettings.h"

#include <utility>

namespace Platform {

RenderSettings::RenderSettings() : skybox_(DefaultSky()) {}

void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) { skybox_ = sky ? std::move(sky) : DefaultSky(); }

// Builds a new material at each call, so editing one default sky leaves others alone.
std::shared_ptr<Material> RenderSettings::DefaultSky() {
    auto sky = std::make_shared<Material>("Sky", "Default Sky");
    sky->SetColor("_Color1", {0.05f, 0.06f, 0.11f, 1.0f});
    sky->SetColor("_Color2", {0.10f, 0.12f, 0.20f, 1.0f});
    sky->SetColor("_Color3", {0.16f, 0.15f, 0.24f, 1.0f});
    return sky;
}

}  // namespace Platform
