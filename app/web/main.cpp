// plenara in a web page: the same game and engine as the desktop window, on
// the page's canvas through WebGL2, with touches, the browser's storage and
// its back button. index.html loads it and shows "tap to start".

#include "app/web/PageState.h"
#include "game/GameComponents.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/backends/web/WebAnalyticsSink.h"
#include "platform/backends/web/WebLoop.h"
#include "platform/backends/web/WebStorage.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The engine and the loop live as long as the page.
Platform::Engine* engine = nullptr;
Platform::Web::WebLoop* loop = nullptr;

// clang-format off
// The page reports what stops the game instead of leaving a black canvas.
EM_JS(void, plenara_web_fail, (const char* message), {
    var text = UTF8ToString(message);
    console.error('plenara: ' + text);
    if (Module.onGameFailed) Module.onGameFailed(text);
});

// "?scene=N" in the address starts at scene N (the map is 0), as --scene does on the desktop.
EM_JS(int, plenara_web_start_scene, (), {
    var match = /[?&]scene=([0-9]{1,4})(?![0-9])/.exec(location.search);
    return match ? parseInt(match[1], 10) : 0;
});

// The page asked for WebGL2 before loading the game; a context that still
// cannot be had is said the same way.
EM_JS(void, plenara_web_cannot_draw, (const char* message), {
    var text = UTF8ToString(message);
    console.error('plenara: ' + text);
    if (Module.onCannotDraw) Module.onCannotDraw(text);
});

// What the device tells about its player, and its vibration motor where it has one.
EM_JS(int, plenara_web_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});

EM_JS(int, plenara_web_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });

EM_JS(void, plenara_web_vibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
        // Refused (no user gesture yet, or switched off): the game goes on.
    }
});

EM_JS(void, plenara_web_ready, (), {
    if (Module.onGameReady) Module.onGameReady();
});
// clang-format on

void Echo(const Platform::LogLine& line) {
    const std::string text = Platform::Log::Format(line);
    if (line.level == Platform::LogLevel::Error) {
        std::fprintf(stderr, "%s\n", text.c_str());
    } else {
        std::printf("%s\n", text.c_str());
    }
}

int Fail(const std::string& message) {
    plenara_web_fail(message.c_str());
    return 1;
}

}  // namespace

// The first tap on the page's overlay.
extern "C" EMSCRIPTEN_KEEPALIVE void plenara_web_begin() {
    if (loop) loop->Begin();
}

// What the page's debug hook shows: scene, level, creature, camera, frame figures.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plenara_web_state() {
    static std::string text;
    text = engine && loop ? Plenara::Web::PageState(*engine, *loop).dump() : "null";
    return text.c_str();
}

// The engine's frame count, cheaply, so a script can pace its input by frames.
extern "C" EMSCRIPTEN_KEEPALIVE double plenara_web_frame() {
    return engine ? static_cast<double>(engine->time().frameCount()) : 0.0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void plenara_web_finish_each_frame(int on) {
    if (loop) loop->SetFinishEachFrame(on != 0);
}

int main() {
    engine = new Platform::Engine();
    engine->log().SetEcho(&Echo);
    engine->application().platformName = "web";
    engine->application().prefersReducedMotion = plenara_web_prefers_reduced_motion() != 0;
    engine->application().canVibrate = plenara_web_can_vibrate() != 0;
    engine->application().SetVibrationHandler([](int milliseconds) { plenara_web_vibrate(milliseconds); });
    engine->SetContentDir("/content");
    // The browser's storage is this player's data folder.
    engine->preferences().Open(Platform::Web::WebStorage::PreferencesUnder("plenara.preferences"));
    engine->analytics().SetSink(std::make_unique<Platform::Web::WebAnalyticsSink>(
        "plenara.analytics", [](const std::string& message) { engine->log().Info(message); }));
    loop = new Platform::Web::WebLoop(*engine);
    // A canvas without WebGL2 gets the page that says so, not the general failure.
    static bool cannotDraw = false;
    const auto openPage = [] {
        std::string err = loop->Open("#canvas");
        if (!err.empty()) {
            cannotDraw = true;
            plenara_web_cannot_draw(err.c_str());
        }
        return err;
    };
    if (std::string err =
            Plenara::LoadGame(*engine, {.build = {}, .scene = Plenara::GameOptions::NO_SCENE, .openDevices = openPage});
        !err.empty()) {
        return cannotDraw ? 1 : Fail(err);
    }

    int scene = plenara_web_start_scene();
    if (scene >= engine->scenes().sceneCountInBuildSettings()) scene = 0;
    if (std::string err = engine->scenes().LoadSceneNow(scene); !err.empty()) {
        // As with a level that fails later on: the line is logged and the
        // player starts on the map; only a map that cannot be built stops.
        if (scene == 0) return Fail(err);
        engine->ReportContentError(err);
        if (err = engine->scenes().LoadSceneNow(0); !err.empty()) return Fail(err);
    }
    loop->Start();
    plenara_web_ready();
    return 0;
}
