#pragma once
// Fading the scene's three-colour sky ("_Color1" top, "_Color2" middle,
// "_Color3" bottom), as a level and the map do on their way into each other.
// A fade works on a fresh copy of the sky installed in its place, so the
// stored material never changes; the copy is held by shared pointer, so a
// fade still running when another installs its own copy never writes to a
// freed material.

#include "platform/math/Math.h"

#include <array>
#include <memory>

namespace Platform {
class Engine;
class Material;
}  // namespace Platform

namespace Plenara::SkyBlend {

using Colors = std::array<Platform::Color, 3>;

std::shared_ptr<Platform::Material> InstallCopy(Platform::Engine& engine);
Colors Read(const Platform::Material& sky);
// The same colour for all three.
Colors Uniform(const Platform::Color& color);
// Each colour Lerp(from, to, fraction), the fraction limited to 0 ... 1.
void Blend(Platform::Material& sky, const Colors& from, const Colors& to, float fraction);

}  // namespace Plenara::SkyBlend
