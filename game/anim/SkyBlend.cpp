/*
 * Swaps the scene's sky for a clone, and reads or writes its three colours by property name. Blend
 * mixes the two sets it is given and ignores the sky's present colours, so calling it each frame
 * with a new fraction adds up no error.
 */
#include "game/anim/SkyBlend.h"

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace Plenara::SkyBlend {

namespace {

constexpr std::array<const char*, 3> PROPERTIES = {"_Color1", "_Color2", "_Color3"};

}  // namespace

std::shared_ptr<Platform::Material> InstallCopy(Platform::Engine& engine) {
    Platform::RenderSettings& settings = engine.renderSettings();
    // The current sky is dereferenced at once, so the scene needs one before this call.
    std::shared_ptr<Platform::Material> copy = settings.skybox()->Clone();
    settings.SetSkybox(copy);
    return copy;
}

Colors Read(const Platform::Material& sky) {
    Colors colors;
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i) colors[i] = sky.GetColor(PROPERTIES[i]);
    return colors;
}

Colors Uniform(const Platform::Color& color) { return {color, color, color}; }

void Blend(Platform::Material& sky, const Colors& from, const Colors& to, float fraction) {
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i) {
        sky.SetColor(PROPERTIES[i], Platform::Math::Lerp(from[i], to[i], fraction));
    }
}

}  // namespace Plenara::SkyBlend
