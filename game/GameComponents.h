#pragma once
// Registers every component type of the game under its scene-file name, and
// the game's scene loaders. Apps, tools and tests call it once per engine.
// LoadGame is the game's start as every app makes it: the components, the
// build settings, the analytics objects, the first scene.

#include <filesystem>
#include <functional>
#include <string>

namespace Platform {
class Engine;
}

namespace Plenara {

// The build settings, in the content folder: the scenes of the build in order.
inline constexpr const char* BUILD_FILE = "build.json";

struct GameOptions {
    static constexpr int NO_SCENE = -1;
    // The build settings to load; empty for BUILD_FILE in the content folder.
    std::filesystem::path build;
    // The build index of the first scene, or NO_SCENE to open none (the
    // caller opens its first scene its own way).
    int scene = 0;
    // Called once the game is registered and its build known, before any of
    // its objects is made: where an app opens what takes the game's sounds
    // (a sound device, the page's loop). What went wrong, or "".
    std::function<std::string()> openDevices;
};

void RegisterGameComponents(Platform::Engine& engine);

// Registers the game, loads the build settings, opens the app's devices,
// creates the analytics objects and opens the first scene; what went wrong,
// or "".
[[nodiscard]] std::string LoadGame(Platform::Engine& engine, const GameOptions& options = {});

}  // namespace Plenara
