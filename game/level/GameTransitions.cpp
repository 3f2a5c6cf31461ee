// How a level opens and closes: the camera drops in from high above while the
// sky fades from the map's dark blend colour to the level's own, and on the
// way out it swings round the creature and rises while the sky fades back,
// then the map loads. With reduced motion the camera stays put and only the
// sky fades, briefly, both ways.

#include "game/DebugSettings.h"
#include "game/Progress.h"
#include "game/anim/Easing.h"
#include "game/anim/SkyBlend.h"
#include "game/art/Palette.h"
#include "game/hud/UI.h"
#include "game/level/Game.h"
#include "game/settings/Settings.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <memory>

namespace Plenara {

using Platform::Task;
namespace Math = Platform::Math;

namespace {

constexpr float ENTER_SECONDS = 3.0f;
constexpr float CAMERA_DROP = 50.0f;
// Input comes back halfway through the entry, before the buttons show.
constexpr float INPUT_FROM = 0.5f;
constexpr float SWING_DEGREES_PER_SECOND = 180.0f;
constexpr float HURRY_MULTIPLIER = 3.0f;
constexpr float HURRY_EASE = 0.05f;
}  // namespace

Task Game::AnimateIn() {
    float t = 0.0f;
    if (ui) ui->HideButtons();
    disableInput = true;
    const std::shared_ptr<Platform::Material> skybox = SkyBlend::InstallCopy(engine());
    const SkyBlend::Colors colors = SkyBlend::Read(*skybox);
    const SkyBlend::Colors blendcolor = SkyBlend::Uniform(Palette::MAP_BLEND);
    const bool still = Settings(engine()).ReducedMotion();
    const float seconds = still ? Settings::REDUCED_MOTION_FADE : ENTER_SECONDS;
    const float drop = still ? 0.0f : CAMERA_DROP;
    for (;;) {
        if (t >= 1.0f) {
            disableInput = false;
            if (ui && !DebugSettings::HideGameUIForVideoRecording) ui->ShowButtons();
            co_return;
        }
        t += engine().time().deltaTime() / seconds;
        cameraRig.upOffset = Math::Lerp(drop, 0.0f, Easing::Exponential::Out(std::min(t, 1.0f)));
        SkyBlend::Blend(*skybox, blendcolor, colors, Easing::Cubic::Out(std::min(t, 1.0f)));
        if (t > INPUT_FROM) disableInput = false;
        co_await Platform::NextFrame{};
    }
}

Task Game::LoadLevelSelection(float time) {
    const bool still = Settings(engine()).ReducedMotion();
    if (still) time = Settings::REDUCED_MOTION_FADE;
    const float swing = still ? 0.0f : time * SWING_DEGREES_PER_SECOND;
    const float rise = still ? 0.0f : CAMERA_DROP;
    float t = 0.0f;
    float multiplier = 1.0f;
    float multiplierTarget = 1.0f;
    const float startRotation = cameraRig.rotationHorizontal;
    const bool isLastLevel = engine().scenes().activeSceneIndex() == Progress::LEVEL_COUNT;
    // The colours as they are now: leaving during the entry starts from a
    // sky that is still partly blended.
    const std::shared_ptr<Platform::Material> skybox = SkyBlend::InstallCopy(engine());
    const SkyBlend::Colors colors = SkyBlend::Read(*skybox);
    const SkyBlend::Colors blendcolor = SkyBlend::Uniform(Palette::MAP_BLEND);
    for (;;) {
        if (t >= 1.0f) {
            engine().tasks().StopAll(this);
            engine().scenes().LoadScene(0);
            co_return;
        }
        t += engine().time().deltaTime() / time * multiplier;
        // The last frame may carry t past 1; the curves end where they end.
        const float k = std::min(t, 1.0f);
        cameraRig.rotationHorizontal = startRotation + swing * Easing::Circular::In(k);
        cameraRig.upOffset = Math::Lerp(0.0f, rise, Easing::Exponential::In(k));
        SkyBlend::Blend(*skybox, colors, blendcolor, Easing::Cubic::In(k));
        if (engine().input().GetMouseButtonDown() && !isLastLevel) multiplierTarget = HURRY_MULTIPLIER;
        multiplier = Math::Lerp(multiplier, multiplierTarget, HURRY_EASE);
        co_await Platform::NextFrame{};
    }
}

}  // namespace Plenara
