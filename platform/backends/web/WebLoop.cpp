#include "platform/backends/web/WebLoop.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

namespace {

// Leaving the game (its quit) goes back to the page before it, as a phone's
// back button would from an app's first screen.
// clang-format off
EM_JS(void, plenara_web_leave, (), { history.go(-2); });

// "?renderScale=S" in the address pins the drawing buffer at S pixels a CSS
// pixel (at most the screen's own), for comparing builds frame for frame.
EM_JS(double, plenara_web_pinned_render_scale, (), {
    var match = /[?&]renderScale=([0-9]+(?:\.[0-9]+)?)(?![0-9.])/.exec(location.search);
    return match ? parseFloat(match[1]) : 0;
});

// The Screen Wake Lock where the browser has one. The browser lets it go
// when the page is hidden; the next touch asks for it again.
EM_JS(void, plenara_web_keep_awake, (int on), {
    var lock = Module.plenaraWakeLock || (Module.plenaraWakeLock = {sentinel: null, asking: false, refused: ''});
    if (!navigator.wakeLock) return;
    if (!on) {
        if (lock.sentinel) lock.sentinel.release();
        lock.sentinel = null;
        return;
    }
    if (lock.sentinel || lock.asking) return;
    lock.asking = true;
    navigator.wakeLock.request('screen').then(function(sentinel) {
        lock.asking = false;
        lock.sentinel = sentinel;
        sentinel.addEventListener('release', function() { if (lock.sentinel === sentinel) lock.sentinel = null; });
    }, function(error) {
        lock.asking = false;
        lock.refused = String(error);
    });
});
// clang-format on

}  // namespace

namespace Platform::Web {

WebLoop::WebLoop(Engine& engine) : engine_(engine) {}

WebLoop::~WebLoop() = default;

std::string WebLoop::Open(const char* canvasSelector) {
    canvas_ = std::make_unique<WebCanvas>(canvasSelector);
    canvas_->Update();
    const double pinned = plenara_web_pinned_render_scale();
    renderScalePinned_ = pinned > 0.0;
    const double ratio = canvas_->devicePixelRatio();
    renderScale_ =
        std::make_unique<RenderScale>(static_cast<float>(renderScalePinned_ ? std::min(pinned, ratio) : ratio));
    canvas_->SetRenderScale(renderScale_->scale());
    stats_.renderScale = renderScale_->scale();
    canvas_->Update();
    char line[100];
    std::snprintf(line, sizeof line, "Render scale %.2f at most (the screen has %.2f pixels a point%s)",
                  static_cast<double>(renderScale_->scale()), ratio, renderScalePinned_ ? ", the address pins it" : "");
    engine_.log().Info(line);
    if (std::string err = gl_.Open(canvasSelector); !err.empty()) return err;
    renderer_ = std::make_unique<Gles::GlesRenderer>(gl_.api());
    if (std::string err = renderer_->Init(); !err.empty()) return err;
    engine_.log().Info("Rendering with " + renderer_->RendererName());
    input_ = std::make_unique<WebInput>(engine_.input(), *canvas_);
    input_->Listen();
    audio_ = std::make_unique<WebAudio>(engine_);
    // Made before the first scene, so its sounds are queued for it from the
    // start; it is heard once the first tap starts the page's sound.
    engine_.audio().OpenMixer();
    ShareScreen();
    return {};
}

void WebLoop::ShareScreen() {
    Input& input = engine_.input();
    input.SetScreenSize(canvas_->width(), canvas_->height());
    input.SetDeviceScale(canvas_->pixelRatio());
    input.SetSafeAreaInsets(canvas_->safeInsets());
}

void WebLoop::Start() { emscripten_request_animation_frame_loop(&WebLoop::OnAnimationFrame, this); }

void WebLoop::Begin() {
    if (begun_) return;
    begun_ = true;
    clock_ = FixedStepClock(LOGIC_STEP, MAX_CATCH_UP_STEPS);  // no catching up on the time spent waiting
    if (!audio_->Resume()) engine_.log().Info("This browser has no Web Audio; the game plays silently");
}

int WebLoop::OnAnimationFrame(double time, void* self) { return static_cast<WebLoop*>(self)->Frame(time); }

bool WebLoop::Frame(double nowMs) {
    ++stats_.callbacks;
    const double started = emscripten_get_now();
    PaceRenderScale(nowMs);
    const bool resized = canvas_->Update();
    if (resized) ShareScreen();

    int steps = 0;
    if (begun_) {
        steps = clock_.Advance(nowMs / 1000.0);
    } else if (!firstStepDone_) {
        steps = 1;
    }
    for (int i = 0; i < steps; ++i) {
        engine_.Frame(static_cast<float>(LOGIC_STEP));
        firstStepDone_ = true;
    }
    stats_.steps += steps;
    stats_.droppedSteps = clock_.droppedSteps();
    if (steps > 0 || resized) Draw();
    if (begun_) KeepScreenOn(nowMs);
    audio_->Idle();

    const double cost = emscripten_get_now() - started;
    stats_.lastFrameCost = cost;
    if (steps > 0) {
        stats_.frameCostSum += cost;
        stats_.frameCostMax = std::max(stats_.frameCostMax, cost);
    }
    if (engine_.application().quitRequested) {
        plenara_web_leave();
        return false;
    }
    return true;
}

void WebLoop::PaceRenderScale(double nowMs) {
    const double sinceLast = (nowMs - lastCallbackMs_) / 1000.0;
    lastCallbackMs_ = nowMs;
    // Before the first tap the game shows one frame and waits: nothing to pace.
    if (begun_ && !renderScalePinned_ && renderScale_->AddFrame(sinceLast)) {
        char line[120];
        std::snprintf(line, sizeof line, "Render scale %.2f from frame %lld (%.1f ms a frame over the last second)",
                      static_cast<double>(renderScale_->scale()), static_cast<long long>(engine_.time().frameCount()),
                      renderScale_->lastAverage() * 1000.0);
        engine_.log().Info(line);
    }
    // Only between gestures: a finger's pixels would jump under a new scale
    // and read as a pinch or a swipe it never made.
    if (renderScale_->scale() == stats_.renderScale || engine_.input().HasActivity()) return;
    stats_.renderScale = renderScale_->scale();
    canvas_->SetRenderScale(renderScale_->scale());
}

void WebLoop::KeepScreenOn(double nowMs) {
    const bool input = engine_.input().HasActivity();
    const bool awake = screenAwake_.Update(nowMs / 1000.0, input, engine_.application().sleepTimeout);
    if (awake != stats_.keepAwake || (awake && input)) plenara_web_keep_awake(awake ? 1 : 0);
    stats_.keepAwake = awake;
}

void WebLoop::Draw() {
    renderer_->Render(engine_, canvas_->width(), canvas_->height(), 0);
    if (finishEachFrame_) {
        // A browser's finish returns at once; reading a pixel back waits for the GPU.
        unsigned char pixel[4];
        gl_.api().ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    ++stats_.frames;
    if (stats_.frames == 1) stats_.firstFrameAt = emscripten_get_now();
}

}  // namespace Platform::Web
