// The map's timed changes of view: the camera's rise at start, the sky's
// fade, the glide to a selected node, the pulsing ring, the level start and
// the level number's fades. Every one is computed frame by frame.

#include "game/anim/Easing.h"
#include "game/anim/SkyBlend.h"
#include "game/art/Palette.h"
#include "game/audio/AudioManager.h"
#include "game/map/LevelSelectionController.h"
#include "game/map/LevelSelector.h"
#include "game/settings/Settings.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Plenara {

using Platform::Color;
using Platform::Task;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

constexpr float CAMERA_IN_TIME = 2.5f;
constexpr float CAMERA_RISE = 50.0f;
constexpr float SKY_FADE_TIME = 1.5f;
constexpr float GLIDE_TIME = 0.3f;
constexpr float GLIDE_Z = -20.0f;
constexpr float PULSE_TIME = 4.5f;
// Only the first pulse starts here, so it lasts 0.75 * 4.5 = 3.375 seconds; the later ones start
// from 0.
constexpr float PULSE_START = 0.25f;
constexpr float PULSE_SCALE = 4.0f;
constexpr float LOAD_TIME = 2.5f;
constexpr float LOAD_RING_SCALE = 8.0f;
constexpr float LOAD_SPEED_UP = 3.0f;
constexpr float LOAD_SPEED_LERP = 0.05f;
constexpr int LOAD_SPARKLES = 10;
constexpr float NUMBER_FADE_TIME = 2.5f;
constexpr float NUMBER_ALPHA = 0.88f;

// Null when the ring or its renderer is missing; SetGrey accepts that, so the animations run on
// untinted.
Platform::Material* RingMaterial(Platform::GameObject* ring) {
    auto* renderer = ring ? ring->GetComponent<Platform::Renderer>() : nullptr;
    return renderer ? &renderer->material() : nullptr;
}

void SetGrey(Platform::Material* material, float b) {
    if (material) material->SetColor("_TintColor", Color{b, b, b, 1.0f});
}

}  // namespace

// Flies to the node of nextLevel() from CAMERA_RISE below it, or to the middle of the map once all
// levels are completed. Without such a node or a camera nothing moves, yet the task still reaches
// its last line, which gives input back.
Task LevelSelectionController::AnimateCameraIn() {
    LevelSelector* node = nullptr;
    for (LevelSelector* candidate : engine().FindObjectsOfType<LevelSelector>()) {
        if (candidate->levelIndex == nextLevel()) {
            node = candidate;
            break;
        }
    }
    Platform::Camera* camera = MainCamera();
    if (node && camera) {
        const Vector3 at = node->transform().position();
        Vector3 end{at.x, at.y, camera->transform().position().z};
        if (allLevelsCompleted()) end = Vector3{0.0f, levelSelectionBounds.center.y, cameraZMin + 5.0f};
        // With reduced motion the camera starts where it ends, and the sky's fade is all there is.
        const bool still = Settings(engine()).ReducedMotion();
        // Reckoned from the node, not from end, so with all levels completed the camera crosses
        // from below that node to the map's centre.
        const Vector3 start =
            still ? end : Vector3{at.x, at.y, camera->transform().position().z} - Vector3{0.0f, CAMERA_RISE, 0.0f};
        const float seconds = still ? Settings::REDUCED_MOTION_FADE : CAMERA_IN_TIME;
        float t = 0.0f;
        while (true) {
            t = Math::Clamp01(t + engine().time().deltaTime() / seconds);
            camera->transform().SetPosition(Math::Lerp(start, end, Easing::Exponential::Out(t)));
            // A press counts only past half time, after 1.25 of the 2.5 seconds, and then jumps
            // straight to end.
            if (t > 0.5f && engine().input().GetMouseButtonDown()) break;
            co_await Platform::NextFrame{};
            if (t >= 1.0f) break;
        }
        camera->transform().SetPosition(end);
    }
    if (!Progress::EndingDue(engine())) disableInput = false;
}

Task LevelSelectionController::BlendColorsIn() {
    float t = 0.0f;
    const std::shared_ptr<Platform::Material> skybox = SkyBlend::InstallCopy(engine());
    const SkyBlend::Colors colors = {COLOR1, COLOR2, COLOR3};
    const SkyBlend::Colors blendcolor = SkyBlend::Uniform(Palette::MAP_BLEND);
    const float seconds = Settings(engine()).ReducedMotion() ? Settings::REDUCED_MOTION_FADE : SKY_FADE_TIME;
    while (t < 1.0f) {
        t += engine().time().deltaTime() / seconds;
        SkyBlend::Blend(*skybox, blendcolor, colors, Easing::Cubic::In(t));
        co_await Platform::NextFrame{};
    }
}

// The depth in to is ignored: z eases on its own to GLIDE_Z. A camera at -50 passes -35 halfway
// and stops at -20.
Task LevelSelectionController::MoveCameraTo(Vector3 to) {
    Platform::Camera* camera = MainCamera();
    if (!camera) co_return;
    float t = 0.0f;
    const Vector3 from = camera->transform().position();
    const float startZ = from.z;
    while (t < 1.0f) {
        t = Math::Clamp01(t + engine().time().deltaTime() / GLIDE_TIME);
        const float e = Easing::Cubic::InOut(t);
        const Vector3 p = Math::Lerp(from, to, e);
        camera->transform().SetPosition({p.x, p.y, Math::Lerp(startZ, GLIDE_Z, e)});
        co_await Platform::NextFrame{};
    }
}

// Never ends by itself, so the caller must keep the handle and stop it before another task drives
// the ring. With a ring present, level must not be null.
Task LevelSelectionController::AnimateSelectionIndicator(LevelSelector* level, float delay) {
    Platform::GameObject* ring = levelSelectionIndicator;
    if (!ring) co_return;
    Platform::Material* material = RingMaterial(ring);
    SetGrey(material, 0.0f);
    ring->transform().SetPosition(level->transform().position());
    ring->SetActive(true);
    float t = PULSE_START;
    // The ring already stands at the node, tinted black. A delay of 0 still waits at least one
    // frame; a negative one skips the wait.
    while (delay >= 0.0f) {
        delay -= engine().time().deltaTime();
        co_await Platform::NextFrame{};
    }
    while (true) {
        t = Math::Clamp01(t + engine().time().deltaTime() / PULSE_TIME);
        ring->transform().SetLocalScale(Vector3{Easing::Quadratic::InOut(t) * PULSE_SCALE});
        // Grey peaks at mid-pulse: t = 0.25 gives 0.25, 0.5 gives 0.5, 0.9 gives 0.1. It is 0 at t
        // = 1, so the ring is black when its scale drops back for the next pulse.
        SetGrey(material, t < 0.5f ? t : 1.0f - t);
        if (t >= 1.0f) t = 0.0f;
        co_await Platform::NextFrame{};
    }
}

Task LevelSelectionController::LoadLevelAnimation(int levelIndex) {
    AudioManager& audio = AudioManager::Instance(engine());
    audio.FadeOutAndPause("Theme Level Select", 5.0f);
    for (const char* sound : {"Sfx Level Choose", "Sfx Level Choose Transition", "Sfx Level Choose Sweetner"})
        audio.Play(sound);
    disableInput = true;
    float t = 0.0f;
    float multiplier = 1.0f;
    float multiplierTarget = 1.0f;
    Platform::Camera* camera = MainCamera();
    const Vector3 start = camera ? camera->transform().position() : Vector3{0.0f};
    const Vector3 end = start - Vector3{0.0f, CAMERA_RISE, 0.0f};
    const std::shared_ptr<Platform::Material> skybox = SkyBlend::InstallCopy(engine());
    const SkyBlend::Colors colors = SkyBlend::Read(*skybox);
    const SkyBlend::Colors blendcolor = SkyBlend::Uniform(Palette::MAP_BLEND);
    // The pulse writes the ring's scale and tint every frame and would overwrite the flare below.
    StopCoroutine(levelSelectionAnimation);
    Platform::Material* material = RingMaterial(levelSelectionIndicator);
    if (particleDetails) particleDetails->Emit(LOAD_SPARKLES);
    for (LevelSelector* node : levelSelectors) {
        if (node->levelIndex != levelIndex) node->dim = true;
    }
    while (true) {
        if (t >= 1.0f) {
            if (levelIndex < engine().scenes().sceneCountInBuildSettings()) {
                engine().scenes().LoadScene(levelIndex);
            } else {
                // With no scene of that index the map comes back, and AnimateCameraIn lifts the
                // disableInput set above unless the ending is due.
                animateCameraIn = StartCoroutine(AnimateCameraIn());
                StartCoroutine(BlendColorsIn());
            }
            co_return;
        }
        SkyBlend::Blend(*skybox, colors, blendcolor, Easing::Cubic::Out(t));
        if (camera) camera->transform().SetPosition(Math::Lerp(start, end, Easing::Exponential::In(t)));
        // The ring's flare fits into the first half of t, with grey peaking at 1: t = 0.125 gives
        // c = 0.25 and grey 0.5, t = 0.25 gives 1, and from t = 0.5 on it is 0.
        const float c = Math::Clamp01(2.0f * t);
        if (levelSelectionIndicator)
            levelSelectionIndicator->transform().SetLocalScale(Vector3{Easing::Elastic::Out(c) * LOAD_RING_SCALE});
        SetGrey(material, c < 0.5f ? 2.0f * c : (c - 0.5f) * -2.0f + 1.0f);
        t += engine().time().deltaTime() / LOAD_TIME * multiplier;
        // Read straight from the engine, so a press counts although disableInput is set. The
        // multiplier then closes 5% of its gap to 3 each frame (1, 1.1, 1.195), which avoids a
        // jerk.
        if (engine().input().GetMouseButtonDown()) multiplierTarget = LOAD_SPEED_UP;
        multiplier = Math::Lerp(multiplier, multiplierTarget, LOAD_SPEED_LERP);
        co_await Platform::NextFrame{};
    }
}

// The alpha set before the loop is overwritten before the first wait; what shows is the eased
// value times NUMBER_ALPHA, 0.44 halfway in either direction. Two runs would write the same
// colour, so stop the earlier one first, as the ending does.
Task LevelSelectionController::AnimateLevelNumber(bool animateOut) {
    float t = 0.0f;
    SetLevelNumberToSelected();
    SetLevelNumberAlpha(animateOut ? 1.0f : 0.0f);
    while (t <= 1.0f) {
        t += engine().time().deltaTime() / NUMBER_FADE_TIME;
        const float e = Easing::Sinusoidal::InOut(t);
        SetLevelNumberAlpha((animateOut ? 1.0f - e : e) * NUMBER_ALPHA);
        co_await Platform::NextFrame{};
    }
}

void LevelSelectionController::SetLevelNumberToSelected() {
    if (!levelNumber) return;
    // std::clamp needs an upper bound no lower than 0, hence the inner max. With maxLevels at 50,
    // an index of 51 reads "50/50".
    const int shown = std::clamp(selectedLevelIndex, 0, std::max(0, maxLevels));
    levelNumber->text = std::to_string(shown) + "/" + std::to_string(maxLevels);
}

void LevelSelectionController::SetLevelNumberAlpha(float alpha) {
    if (levelNumber) levelNumber->color = Color{1.0f, 1.0f, 1.0f, alpha};
}

}  // namespace Plenara
