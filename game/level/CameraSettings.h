#pragma once
// The level camera's limits and the player's camera preference, read and
// written here only.

namespace Platform {
class Engine;
}

namespace Plenara {

struct CameraSettings {
    // 1 keeps the view's up steady over side walls (see README.md); absent or 0
    // is the camera that follows the creature's own up.
    static constexpr const char* STEADY_CAMERA = "STEADY_CAMERA";
    // The distances a pinch can reach, and a level's camera line may ask for.
    static constexpr float MIN_DISTANCE = 10.0f;
    static constexpr float MAX_DISTANCE = 42.0f;

    static bool Steady(Platform::Engine& engine);
    // Turns the steady view on or off, with one log line.
    static void SetSteady(Platform::Engine& engine, bool on);
    static void ToggleSteady(Platform::Engine& engine) { SetSteady(engine, !Steady(engine)); }
};

}  // namespace Plenara
