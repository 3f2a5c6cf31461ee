// How the creature looks alive: it blinks, lets its eyes wander after a spell
// of standing still, looks at the camera while the view is turned, celebrates
// a passed level and makes its footsteps heard.

#include "game/audio/AudioManager.h"
#include "game/walk/Character.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace Plenara {

using Platform::Task;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

constexpr float EYE_BLEND_PER_SECOND = 8.0f;  // 0.125 s either way

}  // namespace

void Character::Start() {
    StartCoroutine(Blinking());
    StartCoroutine(EyesWander());
}

Task Character::Blinking() {
    float blinkingTime = 1.0f;
    for (;;) {
        // The first blink comes after about one second, later ones 2 to 4 seconds apart. The wait
        // is redrawn even without an animator.
        blinkingTime -= engine().time().deltaTime();
        if (blinkingTime <= 0.0f) {
            if (modelAnimator) modelAnimator->SetTrigger("Blink");
            blinkingTime = engine().random().Range(2.0f, 4.0f);
        }
        co_await Platform::NextFrame{};
    }
}

Task Character::EyesWander() {
    float inActiveTime = 0.0f;
    float inActiveLimit = 5.0f;
    for (;;) {
        // A moving frame resets the count, so the eyes first wander after more than 5 seconds of
        // unbroken standing, then after a fresh wait of 5 to 10.
        inActiveTime = isMoving ? 0.0f : inActiveTime + engine().time().deltaTime();
        if (inActiveTime > inActiveLimit) {
            if (modelAnimator) modelAnimator->SetTrigger("Eyes_wander");
            inActiveTime = 0.0f;
            inActiveLimit = engine().random().Range(5.0f, 10.0f);
        }
        co_await Platform::NextFrame{};
    }
}

void Character::EyesFollow(const Vector3& pos) {
    eyesFollowing_ = true;
    SetAnimationBool("DisableEyeMovement", true);
    const Platform::Transform& frame = model ? *model : transform();
    const Vector3 d = pos - transform().position();
    // Dropping the height leaves the pure side angle: 0 degrees is to the right, 90 straight ahead
    // or behind, 180 to the left.
    const Vector3 h = Math::ProjectOnPlane(d, frame.up());
    const float alpha = Math::Angle(frame.right(), h);
    // Each eye has its own range, so the two don't move in step. At 90 degrees aL is 80/135, about
    // 0.59, and aR is 65/135, about 0.48.
    const float aL = Math::Clamp01(Math::InverseLerp(10.0f, 145.0f, alpha));
    const float aR = Math::Clamp01(Math::InverseLerp(25.0f, 160.0f, alpha));
    const float beta = Math::Angle(frame.up(), transform().position() - pos);
    // The limits run downwards: a target straight overhead gives 180 degrees and v = 0, one level
    // with the creature gives 90 and about 0.65, and 42 or less gives 1.
    const float v = Math::Clamp01(Math::InverseLerp(180.0f, 42.0f, beta));
    const float y = Math::Lerp(0.06f, -0.05f, v);
    const float z = Math::Lerp(0.07f, 0.08f, v);
    eyeLeftPos = {Math::Lerp(0.0088f, -0.075f, aL), y, z};
    eyeRightPos = {Math::Lerp(0.075f, -0.0088f, aR), y, z};
}

// The last eye targets are kept, so LateUpdate can fade away from them instead of snapping.
void Character::StopEyesFollowing() {
    eyesFollowing_ = false;
    SetAnimationBool("DisableEyeMovement", false);
}

void Character::LateUpdate() {
    // After every update, so the eyes start from where the animation put them.
    const float change = engine().time().deltaTime() * EYE_BLEND_PER_SECOND;
    eyesLerp = Math::Clamp01(eyesLerp + (eyesFollowing_ ? change : -change));
    if (eyesLerp <= 0.0f) return;
    BlendEye(eyeLeft, eyeLeftPos);
    BlendEye(eyeRight, eyeRightPos);
}

void Character::BlendEye(Platform::Transform* eye, const Vector3& target) {
    if (!eye) return;
    // The target, from the head's frame into the eye's parent's.
    const Platform::Quaternion turn = model ? model->localRotation() : Math::Identity();
    // Scaled and raised first, turned second, so the head's offset turns with the model.
    const Vector3 inHead = turn * (Vector3(0.0f, HEAD_HEIGHT, 0.0f) + HEAD_SCALE * target);
    const Vector3 world = transform().TransformPoint(inHead);
    const Platform::Transform* parent = eye->parent();
    const Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    // The blend starts from the position found this frame; were that not rewritten between frames,
    // it would pile up on its own result.
    eye->SetLocalPosition(Math::Lerp(eye->localPosition(), local, eyesLerp));
}

Task Character::PlayLevelPassedAnimation() {
    co_await Platform::Seconds{0.1f};
    PlayAnimationState("LevelPassed");
}

// Returns at once; the state starts about 0.1 seconds later.
void Character::LevelPassedAnimation() { StartCoroutine(PlayLevelPassedAnimation()); }

void Character::TriggerFootstepSound() {
    if (!isFalling) AudioManager::Instance(engine()).Play("Sfx Footstep");
}

}  // namespace Plenara
