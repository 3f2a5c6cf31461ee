#pragma once
// The browser's frame loop. The page's animation callback runs the engine at
// the game's fixed logic step (FixedStepClock: a 120 Hz screen steps every
// other callback, a slow phone catches up by whole steps within a cap) and
// draws a frame whenever the world moved or the canvas changed size.
//
// Until the player's first tap (the page's "tap to start", which also
// unlocks sound) the game shows its first frame and waits, so nothing plays
// unseen behind the overlay.

#include "platform/backends/gles3/GlesRenderer.h"
#include "platform/backends/web/WebAudio.h"
#include "platform/backends/web/WebCanvas.h"
#include "platform/backends/web/WebGl.h"
#include "platform/backends/web/WebInput.h"
#include "platform/core/FixedStepClock.h"
#include "platform/render/RenderScale.h"
#include "platform/services/ScreenAwake.h"

#include <memory>
#include <string>

namespace Platform {
class Engine;
}

namespace Platform::Web {

// What the loop measured, for the page's debug hook.
struct LoopStats {
    long long callbacks = 0;
    long long steps = 0;
    long long frames = 0;
    long long droppedSteps = 0;
    double firstFrameAt = 0.0;   // ms since navigation, when the first frame was drawn
    double lastFrameCost = 0.0;  // ms of engine steps and drawing in the last callback
    double frameCostSum = 0.0;
    double frameCostMax = 0.0;
    float renderScale = 0.0f;  // drawing-buffer pixels per CSS pixel the scale allows
    bool keepAwake = false;    // the screen is asked to stay on
};

class WebLoop {
public:
    static constexpr double LOGIC_STEP = 1.0 / 60.0;
    static constexpr int MAX_CATCH_UP_STEPS = 4;

    explicit WebLoop(Engine& engine);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Makes the context and the renderer; "" or why the page cannot play.
    std::string Open(const char* canvasSelector);
    // Hands the loop to the browser; returns at once.
    void Start();
    // The first tap: the game starts running and sound starts (this must be
    // called inside the tap's event).
    void Begin();

    const LoopStats& stats() const { return stats_; }
    const WebCanvas& canvas() const { return *canvas_; }
    const WebAudio& audio() const { return *audio_; }
    // Waits for the GPU after every frame, so frame costs include drawing.
    void SetFinishEachFrame(bool on) { finishEachFrame_ = on; }

private:
    static int OnAnimationFrame(double time, void* self);
    bool Frame(double nowMs);
    // The canvas's size, pixel ratio and safe area, to the engine's input.
    void ShareScreen();
    void Draw();
    // Steps the render scale by the time since the last callback.
    void PaceRenderScale(double nowMs);
    // Holds the screen on (a wake lock) while the sleep time-out says so.
    void KeepScreenOn(double nowMs);

    Engine& engine_;
    std::unique_ptr<WebCanvas> canvas_;
    WebGl gl_;
    std::unique_ptr<Gles::GlesRenderer> renderer_;
    std::unique_ptr<WebInput> input_;
    std::unique_ptr<WebAudio> audio_;
    FixedStepClock clock_{LOGIC_STEP, MAX_CATCH_UP_STEPS};
    std::unique_ptr<RenderScale> renderScale_;
    bool renderScalePinned_ = false;
    ScreenAwake screenAwake_;
    double lastCallbackMs_ = 0.0;
    LoopStats stats_;
    bool begun_ = false;
    bool firstStepDone_ = false;
    bool finishEachFrame_ = false;
};

}  // namespace Platform::Web
