// The ending after the last level: every line draws itself again in a quick
// cascade, glows and particles bloom over the map, sparkles hop from level to
// level, stars burst, and after fifty seconds the map is the player's again.
//
// The timeline runs on the clock, not on the music: an outro that is missing
// or ends early only brings the map's theme back sooner, and input, the level
// number and the buttons still come back at 50 to 52 seconds. An outro that
// plays on past 52 seconds keeps the task alive until it ends.

#include "game/anim/Easing.h"
#include "game/audio/AudioManager.h"
#include "game/map/LevelSelectionController.h"
#include "game/map/LevelSelector.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace Plenara {

using Platform::Color;
using Platform::Task;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

constexpr float ENDING_TIME = 50.0f;
constexpr float BUTTONS_FADE_END = 52.0f;
constexpr float HOPS_FROM = 11.0f;
constexpr float HOPS_UNTIL = 33.0f;
constexpr float STARS_AT = 37.0f;
constexpr float DRIFT = 5.0f;
constexpr const char* BUTTON_NAMES[] = {"Logo", "Settings", "Audio", "Facebook", "Twitter"};

bool CrossedHalfSecond(float prev, float time) {
    return std::floor(prev) != std::floor(time) || std::floor(prev - 0.5f) != std::floor(time - 0.5f);
}

// The art gives each button one material for its plate and its icon, so
// fading that material fades the whole button.
Platform::Material& ButtonMaterial(Platform::Renderer& renderer) {
    return renderer.sharedMaterial() ? *renderer.sharedMaterial() : renderer.material();
}

}  // namespace

void LevelSelectionController::ShowEndingAnimation() {
    disableInput = true;
    if (particleDetails) particleDetails->Stop();
    AudioManager::Instance(engine()).Stop("Theme Level Select");
    StartCoroutine(WaitForThemeOutroToBeCompleted());
}

void LevelSelectionController::OnLastEndingLine(Platform::GameObject* glow) {
    Progress::EndingDue(engine()) = false;
    if (glow) glow->SetActive(true);
    PlaceAllCompletedParticles();
    for (Platform::ParticleSystem* p :
         {particlesAllCompleted, particlesAllCompletedBurst, particlesAllCompletedSparkle})
        if (p) p->Play();
}

int LevelSelectionController::NextHop(Platform::Random& random, int nodeCount, int previous) {
    if (nodeCount <= 1) return 0;
    int r = random.Range(0, nodeCount - 1);
    if (r == previous) r = (r + nodeCount / 2) % nodeCount;
    return r;
}

Task LevelSelectionController::WaitForThemeOutroToBeCompleted() {
    float time = 0.0f;
    const float cameraPosZ = cameraZMin + 5.0f;
    bool done = false;
    bool themeBack = false;
    int random = 0;
    Platform::GameObject* glow = engine().Instantiate("Glow");
    if (glow) glow->SetActive(false);
    Platform::GameObject* smallGlow = engine().Instantiate("SmallGlow");
    if (smallGlow) smallGlow->SetActive(false);
    if (firstLevel) firstLevel->DrawLinesForEndingAnimation(1, maxLevels, [this, glow] { OnLastEndingLine(glow); });
    std::vector<Platform::Renderer*> buttons;
    for (const char* name : BUTTON_NAMES) {
        Platform::GameObject* object = engine().Find(name);
        if (auto* renderer = object ? object->GetComponent<Platform::Renderer>() : nullptr) {
            buttons.push_back(renderer);
            ButtonMaterial(*renderer).SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});
        }
    }
    SetLevelNumberAlpha(0.0f);
    Platform::ParticleSystem* endingParticles = Emitter("particles_allCompleted_sparkle_big");
    AudioManager& audio = AudioManager::Instance(engine());
    while (true) {
        const Sound* outro = audio.GetSound("Theme Outro");
        if (!themeBack && !(outro && outro->IsPlaying())) {
            audio.FadeIn("Theme Level Select", 1.0f);
            themeBack = true;
        }
        if (themeBack && time > BUTTONS_FADE_END) co_return;
        const float prev = time;
        time += engine().time().deltaTime();
        const float u = Math::Clamp01(time / ENDING_TIME);
        Platform::Camera* camera = MainCamera();
        if (camera && u > 0.1f && u < 1.0f) {
            const Vector3 p = camera->transform().position();
            camera->transform().SetPosition({p.x, p.y, cameraPosZ - DRIFT * Easing::Sinusoidal::Out(u - 0.1f)});
        }
        if (particlesAllCompleted && u >= 0.1f) {
            const float turn = Easing::Sinusoidal::InOut((u - 0.1f) / 0.9f) * 360.0f;
            particlesAllCompleted->transform().SetRotation(Math::AngleAxis(turn, Math::Forward));
        }
        if (time >= HOPS_FROM && time < HOPS_UNTIL && CrossedHalfSecond(prev, time) && !levelSelectors.empty()) {
            random = NextHop(engine().random(), static_cast<int>(levelSelectors.size()), random);
            const Vector3 at = levelSelectors[static_cast<std::size_t>(random)]->transform().position();
            if (endingParticles) {
                endingParticles->transform().SetPosition(at);
                endingParticles->Play();
            }
            if (smallGlow) {
                smallGlow->transform().SetPosition(at);
                smallGlow->SetActive(false);
                smallGlow->SetActive(true);
            }
        }
        if (prev < STARS_AT && time > STARS_AT) {
            if (Platform::ParticleSystem* stars = Emitter("particles_allCompleted_stars")) stars->Play();
        }
        if (time > ENDING_TIME && !done) {
            done = true;
            StopCoroutine(levelTextAnimator);
            levelTextAnimator = StartCoroutine(AnimateLevelNumber(false));
            disableInput = false;
        }
        if (time >= ENDING_TIME && time <= BUTTONS_FADE_END) {
            const float alpha = Easing::Sinusoidal::InOut(Math::Clamp01((time - ENDING_TIME) * 0.5f));
            for (Platform::Renderer* button : buttons) ButtonMaterial(*button).SetColor(Color{1.0f, 1.0f, 1.0f, alpha});
        }
        co_await Platform::NextFrame{};
    }
}

}  // namespace Plenara
