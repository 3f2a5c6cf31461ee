#pragma once
// The desktop app's frame loop: events in, one engine frame, one rendered
// frame, swap, and pacing to the display (vsync) or to the game's target
// frame rate.

#include "platform/backends/desktop/SdlWindow.h"

#include <functional>
#include <string>

namespace Platform {
class Engine;
}

namespace Platform::Desktop {

struct LoopOptions {
    WindowOptions window;
    // Stop after this many frames or seconds (0: run until closed), for smoke runs.
    long long frames = 0;
    double quitAfterSeconds = 0.0;
    // Frames per second when neither vsync nor the game sets a rate.
    int fallbackFrameRate = 60;
    bool sound = true;
    // A fixed frame time (0: the clock's), so a replay plays as it was written.
    float fixedStep = 0.0f;
};

class DesktopLoop {
public:
    // Opens the window; "" or why it cannot.
    [[nodiscard]] std::string Open(const LoopOptions& options);
    // Opens the engine's mixer so the first scene's sounds queue up; the
    // device itself opens once the first frame is on screen.
    void PrepareSound(Engine& engine);
    // Runs until the window closes, the game quits or a limit is reached.
    // Returns the number of frames run.
    long long Run(Engine& engine);
    // Called before each engine frame with its number (1 first), after the
    // window's own events: a replay feeds its scripted input here.
    void SetBeforeFrame(std::function<void(long long frame)> hook) { beforeFrame_ = std::move(hook); }

private:
    LoopOptions options_;
    std::function<void(long long frame)> beforeFrame_;
    std::unique_ptr<SdlWindow> window_;
};

}  // namespace Platform::Desktop
