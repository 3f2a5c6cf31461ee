#include "platform/backends/desktop/DesktopLoop.h"

#include "platform/audio/Audio.h"
#include "platform/backends/desktop/SdlAudioOutput.h"
#include "platform/backends/desktop/SdlInput.h"
#include "platform/backends/gles3/GlesApi.h"
#include "platform/backends/gles3/GlesRenderer.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/ScreenAwake.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace Platform::Desktop {

namespace {

constexpr double LONGEST_FRAME = 0.1;  // a stall (dragging the window) must not fling the game forward

double Seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

std::string DesktopLoop::Open(const LoopOptions& options) {
    options_ = options;
    std::string error;
    window_ = SdlWindow::Open(options.window, error);
    return window_ ? std::string() : error;
}

void DesktopLoop::PrepareSound(Engine& engine) {
    if (options_.sound) engine.audio().OpenMixer();
}

namespace {

// After the first frame is shown, so opening a device never delays it.
void StartSound(Engine& engine, SdlAudioOutput& output) {
    Mixer* mixer = engine.audio().mixer();
    if (!mixer) return;
    if (std::string err = output.Open(*mixer); !err.empty()) {
        engine.log().Info("No sound: " + err + "; the game plays silent");
        engine.audio().CloseMixer();
    }
}

// The screen saver stays off while the game's sleep time-out says the screen
// is to stay on, and is let back once it has passed since the last input.
void KeepScreenOn(bool on) {
    if (on == !SDL_IsScreenSaverEnabled()) return;
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace

long long DesktopLoop::Run(Engine& engine) {
    // Closed when the loop ends, before the engine (and its mixer) goes.
    SdlAudioOutput sound;
    Gles::Api gl;
    if (std::string missing = gl.Load(&SdlWindow::GetProcAddress); !missing.empty()) {
        engine.log().Error("The GL context lacks " + missing);
        return 0;
    }
    Gles::GlesRenderer renderer(gl);
    // Shaders compile as the first frame needs them; the rest once it is up.
    if (std::string err = renderer.Init(Gles::GlesRenderer::ShaderCompile::OnFirstUse); !err.empty()) {
        engine.log().Error(err);
        return 0;
    }
    engine.log().Info("Rendering with " + renderer.RendererName() + (window_->vsync() ? ", vsync" : ""));
    SdlInput input(engine.input());
    // The system's browser opens the pages the game asks for; SDL hands the
    // address to the desktop's opener without a shell in between.
    engine.application().SetURLHandler([&engine](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) engine.log().Error("Could not open " + url + ": " + SDL_GetError());
    });
    int width = 0;
    int height = 0;
    window_->DrawableSize(width, height);
    input.SetDrawable(width, height, window_->PixelScale());

    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 previous = start;
    long long frames = 0;
    ScreenAwake screen;
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                window_->DrawableSize(width, height);
                input.SetDrawable(width, height, window_->PixelScale());
            }
            input.Handle(event);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float delta = options_.fixedStep > 0.0f
                                ? options_.fixedStep
                                : static_cast<float>(std::min(LONGEST_FRAME, Seconds(now - previous)));
        previous = now;
        input.BeginFrame(delta);
        if (beforeFrame_) beforeFrame_(frames + 1);
        engine.Frame(delta);
        KeepScreenOn(
            screen.Update(Seconds(now - start), engine.input().HasActivity(), engine.application().sleepTimeout));
        renderer.Render(engine, width, height, 0);
        window_->Swap();
        ++frames;

        if (engine.application().quitRequested) running = false;
        if (options_.frames > 0 && frames >= options_.frames) running = false;
        if (options_.quitAfterSeconds > 0.0 &&
            Seconds(SDL_GetPerformanceCounter() - start) >= options_.quitAfterSeconds) {
            running = false;
        }
        // A window that closes after its first frame has no use for the other
        // shaders or a sound device.
        if (frames == 1 && running) {
            if (std::string err = renderer.CompileRemaining(); !err.empty()) engine.log().Error(err);
            StartSound(engine, sound);
        }
        // Without vsync, or when the game asks for a rate of its own, sleep out the rest of the frame.
        const int rate = engine.application().targetFrameRate > 0 ? engine.application().targetFrameRate
                                                                  : (window_->vsync() ? 0 : options_.fallbackFrameRate);
        if (rate > 0) {
            const double spent = Seconds(SDL_GetPerformanceCounter() - now);
            const double left = 1.0 / rate - spent;
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }
    return frames;
}

}  // namespace Platform::Desktop
