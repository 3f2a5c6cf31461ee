// What the heads-up controls cost a frame, on a level with all of them up:
// the six buttons and their pictures, the level number and the swipe hint.
// One iteration is the interface's whole share of a frame: the touch router
// (a finger held on the undo button and moving, so its hit test runs, and a
// new touch beside the buttons, which tries every one) and the layout and
// shape quads of every canvas, ready for the GPU. The GL calls themselves
// are two (a buffer upload and one draw) and are timed with the frame in
// RenderBench. The font's one-off bake is timed apart.

#include "game/GameComponents.h"
#include "game/art/InterfaceArt.h"
#include "game/hud/UI.h"
#include "platform/core/Engine.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UserInterface.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 200;  // past the opening, when the buttons come in

struct HudScene {
    Platform::Engine engine;
    Plenara::UI* ui = nullptr;
    std::string error;

    HudScene(int width, int height, float deviceScale) {
        Plenara::RegisterGameComponents(engine);
        engine.input().SetScreenSize(width, height);
        engine.input().SetDeviceScale(deviceScale);
        const std::string level = std::string(PLENARA_CONTENT_DIR) + "/levels/07.level";
        engine.scenes().SetBuildScenes({{"Map", level}, {"Level 7", level}});
        error = engine.scenes().LoadSceneNow(1);
        if (!error.empty()) return;
        for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.Frame(STEP);
        ui = engine.FindObjectOfType<Plenara::UI>();
        if (!ui || ui->buttonsHidden()) {
            error = "the heads-up controls are not up";
            return;
        }
        // Everything the controls can show at once.
        ui->swipeHint->SetActive(true);
        ui->levelNumber->gameObject().SetActive(true);
        ui->levelNumber->text = "27";
    }
};

void BM_InterfaceFrame(benchmark::State& state) {
    HudScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                   static_cast<float>(state.range(2)));
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    Platform::Input& input = scene.engine.input();
    Platform::UserInterface& ui = scene.engine.ui();
    const Platform::Vector2 undo = scene.ui->undoButton->GetComponent<Platform::UIElement>()->GetScreenRect().center();
    input.FeedTouchDown(1, undo);
    input.BeginFrame();
    ui.router().Route(input);
    Platform::ShapeGeometry geometry;
    const Platform::Vector2 beside{static_cast<float>(input.screenWidth()) * 0.5f, 400.0f};
    float wobble = 1.0f;
    int finger = 2;
    for (auto _ : state) {
        wobble = -wobble;
        input.FeedTouchMove(1, undo + Platform::Vector2(wobble, 0.0f));
        // Last iteration's new touch lifts as this one's goes down.
        input.FeedTouchUp(finger, beside);
        input.FeedTouchDown(++finger, beside);
        input.BeginFrame();
        ui.router().Route(input);
        geometry.Clear();
        benchmark::DoNotOptimize(ui.BuildGeometry(geometry));
    }
    state.counters["quads"] = static_cast<double>(geometry.quadCount());
    state.counters["buttons"] = static_cast<double>(ui.router().buttons().size());
    state.counters["atlasHeight"] = static_cast<double>(ui.fonts().atlas().height);
}

}  // namespace

// Baking the game's font as the first text of a level does.
void BM_BakeInterfaceFont(benchmark::State& state) {
    for (auto _ : state) {
        Platform::FontLibrary fonts;
        fonts.searchPaths = {PLENARA_FONT_DIR};
        fonts.Define("Interface", Plenara::INTERFACE_FONT_FILE, Plenara::INTERFACE_GLYPHS);
        benchmark::DoNotOptimize(fonts.Get("Interface"));
        state.counters["atlasHeight"] = static_cast<double>(fonts.atlas().height);
    }
}

BENCHMARK(BM_BakeInterfaceFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterfaceFrame)->Args({540, 960, 1})->Args({1170, 2532, 3})->Unit(benchmark::kMicrosecond);
