/*
 * Plays the intro as a set of timed callbacks and coroutines started together by StartIntro.
 * FindParts first looks up the scene's parts, then the delays drive the lights and the animator
 * while AnimateCamera moves the camera and decides when the scene is over. Parts that are not
 * found stay null, and the steps that need them are skipped, so the completion callback does not
 * depend on them. Update runs alongside and handles the finger's sparkles.
 */
#include "game/map/Intro.h"

#include "game/anim/AnimationHelper.h"
#include "game/anim/Easing.h"
#include "game/art/CreatureAnimation.h"
#include "game/audio/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace Plenara {

using Platform::Task;
using Platform::Vector3;

namespace {

constexpr float WALK_SPEED = 0.4f;

Platform::GameObject* Child(Platform::Transform& parent, const char* name) {
    Platform::Transform* found = parent.Find(name);
    return found ? &found->gameObject() : nullptr;
}

// Raising the eased value to the fourth power keeps the camera almost still at first and packs the
// climb into the end of the segment.
float CameraRise(float x) {
    const float k = Easing::Cubic::In(x);
    return k * k * k * k;
}

}  // namespace

void Intro::StartIntro(std::function<void()> onCompleted) {
    engine().log().Info("Intro started");
    introCompleted = std::move(onCompleted);
    AudioManager::Instance(engine()).FadeIn("Theme Intro", 3.0f);
    Platform::GameObject* playerLights = nullptr;
    Platform::GameObject* globalLights = nullptr;
    // This has to come before the delays are set up, since the lights' pointers are copied into
    // the callback below.
    FindParts(playerLights, globalLights);
    for (Platform::GameObject* lights : {playerLights, globalLights})
        if (lights) lights->SetActive(false);
    if (animator) animator->speed = 1.0f;

    Delay(1.25f, [playerLights, globalLights] {
        for (Platform::GameObject* lights : {playerLights, globalLights})
            if (lights) lights->SetActive(true);
    });
    for (const float at : {1.9f, 2.1f, 6.5f}) Delay(at, [this] { Trigger(CreatureAnimation::BLINK); });
    Delay(4.5f, [this] {
        if (!animator) return;
        animator->speed = WALK_SPEED;
        animator->SetBool(CreatureAnimation::IS_WALKING, true);
        // The coroutine takes over the speed set above and ramps it up to WALK_SPEED over about a
        // second.
        StartCoroutine(AnimateAnimatorSpeed());
    });
    Delay(8.0f, [this] {
        Trigger(CreatureAnimation::INTRO);
        // The inner delay counts from the outer one, so normal speed returns about 9 seconds after
        // the start.
        Delay(1.0f, [this] {
            if (animator) animator->speed = 1.0f;
        });
    });
    StartCoroutine(AnimateCamera(introCompleted));
}

// The lights are written only when the character is found, so the caller must pass pointers
// already set to null.
void Intro::FindParts(Platform::GameObject*& playerLights, Platform::GameObject*& globalLights) {
    character = Child(transform(), "Character");
    if (character) {
        if (Platform::GameObject* model = Child(character->transform(), "Model"))
            animator = model->GetComponent<Platform::Animator>();
        playerLights = Child(character->transform(), "PlayerLights");
        globalLights = Child(character->transform(), "GlobalLights");
    }
    if (Platform::GameObject* camera = Child(transform(), "IntroCamera"))
        introCamera = camera->GetComponent<Platform::Camera>();
    if (Platform::GameObject* particles = Child(transform(), "IntroParticles"))
        introParticles = particles->GetComponent<Platform::ParticleSystem>();
}

void Intro::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

Task Intro::AnimateAnimatorSpeed() {
    float t = 0.0f;
    while (true) {
        t += engine().time().deltaTime();
        // The speed is written before the end test, so the frame that passes one second still gets
        // its value.
        if (animator) animator->speed = Easing::Cubic::InOut(t) * WALK_SPEED;
        co_await Platform::NextFrame{};
        if (t >= 1.0f) co_return;
    }
}

std::vector<AnimationKey<Vector3>> Intro::CameraKeys() const {
    return {
        {0.0f, cameraStart, &Easing::Cubic::InOut},
        {8.4f, cameraEnd},
        {8.5f, cameraEnd, &CameraRise},
        {15.0f, cameraEnd + Vector3{0.0f, 20.0f, 0.0f}},
    };
}

// The callback is taken by value so that the coroutine owns its copy across suspensions.
Task Intro::AnimateCamera(std::function<void()> onCompleted) {
    // Time starts below zero and the clamp further down turns that into 0, which holds the camera
    // at its first key for 2.5 seconds. With the 15.5 seconds of motion that makes the 18 second
    // scene.
    float t = -CAMERA_START_DELAY;
    const std::vector<AnimationKey<Vector3>> keys = CameraKeys();
    while (true) {
        // Tested before time advances, so the last position is shown for a frame before the
        // callback runs.
        if (t > CAMERA_TIME) {
            engine().log().Info("Intro completed");
            if (onCompleted) onCompleted();
            co_return;
        }
        t += engine().time().deltaTime();
        const Vector3 at = AnimationHelper::TimeListLerpUnclamped(keys, Platform::Math::Clamp01(t / CAMERA_TIME));
        if (introCamera) introCamera->transform().SetPosition(at);
        co_await Platform::NextFrame{};
    }
}

void Intro::Update() {
    const Platform::Input& input = engine().input();
    if (!input.GetMouseButton() || !introParticles || !introCamera) return;
    const Platform::Vector2 p = input.mousePosition();
    // A screen point has no depth of its own; FINGER_DEPTH places the sparkles that far from the
    // camera.
    introParticles->transform().SetPosition(introCamera->ScreenToWorldPoint(Vector3{p, FINGER_DEPTH}));
    introParticles->Emit(engine().random().Range(0, 2));
}

}  // namespace Plenara
