#pragma once
// Registers every component type of the game under its scene-file name, and
// the game's scene loaders. Apps, tools and tests call it once per engine.

namespace Platform {
class Engine;
}

namespace Plenara {

void RegisterGameComponents(Platform::Engine& engine);

}  // namespace Plenara
