// How the creature looks alive: it blinks, lets its eyes wander after a spell
// of standing still, looks at the camera while the view is turned, celebrates
// a passed level, makes its footsteps heard and shows a swipe that got it
// nowhere (CharacterFeedback.h).

#include "game/art/CreatureAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/walk/Character.h"
#include "game/walk/CharacterTail.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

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
        blinkingTime -= engine().time().deltaTime();
        if (blinkingTime <= 0.0f) {
            if (modelAnimator) modelAnimator->SetTrigger(CreatureAnimation::BLINK);
            blinkingTime = engine().random().Range(2.0f, 4.0f);
        }
        co_await Platform::NextFrame{};
    }
}

Task Character::EyesWander() {
    float inActiveTime = 0.0f;
    float inActiveLimit = 5.0f;
    for (;;) {
        inActiveTime = isMoving ? 0.0f : inActiveTime + engine().time().deltaTime();
        if (inActiveTime > inActiveLimit) {
            if (modelAnimator) modelAnimator->SetTrigger(CreatureAnimation::EYES_WANDER);
            inActiveTime = 0.0f;
            inActiveLimit = engine().random().Range(5.0f, 10.0f);
        }
        co_await Platform::NextFrame{};
    }
}

void Character::EyesFollow(const Vector3& pos) {
    eyesFollowing_ = true;
    SetAnimationBool(CreatureAnimation::DISABLE_EYE_MOVEMENT, true);
    const Platform::Transform& frame = model ? *model : transform();
    const Vector3 d = pos - transform().position();
    const Vector3 h = Math::ProjectOnPlane(d, frame.up());
    const float alpha = Math::Angle(frame.right(), h);
    const float aL = Math::Clamp01(Math::InverseLerp(10.0f, 145.0f, alpha));
    const float aR = Math::Clamp01(Math::InverseLerp(25.0f, 160.0f, alpha));
    const float beta = Math::Angle(frame.up(), transform().position() - pos);
    const float v = Math::Clamp01(Math::InverseLerp(180.0f, 42.0f, beta));
    const float y = Math::Lerp(0.06f, -0.05f, v);
    const float z = Math::Lerp(0.07f, 0.08f, v);
    eyeLeftPos = {Math::Lerp(0.0088f, -0.075f, aL), y, z};
    eyeRightPos = {Math::Lerp(0.075f, -0.0088f, aR), y, z};
}

void Character::StopEyesFollowing() {
    eyesFollowing_ = false;
    SetAnimationBool(CreatureAnimation::DISABLE_EYE_MOVEMENT, false);
}

void Character::LateUpdate() {
    // After the step's task has moved the creature this frame, so a fade
    // follows the fall without lagging a frame.
    ApplyFeedbackPose();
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

// --- feedback -------------------------------------------------------------------

void Character::ShowFeedback(FeedbackKind kind, const Vector3& direction) {
    if (kind == FeedbackKind::refused && IsHeldRepeat(direction)) return;
    FeedbackLog::Of(engine()).Add({engine().time().frameCount(), kind, direction});
    if (kind == FeedbackKind::voidFall) {
        // Taken back where the step began: the model fades in there.
        fade_ = Fade::back;
        fadeTime_ = 0.0f;
        SetModelOpacity(FeedbackPose::FadeBack(0.0f));
        return;
    }
    // Its pitch is fixed, so playing it never draws from the seeded random source.
    AudioManager::Instance(engine()).Play(FeedbackPose::REFUSED_SOUND);
    if (kind != FeedbackKind::refused || !model) return;
    // The refusal has already turned the model towards the swipe: it leans that way.
    if (!leaning_) leanBase_ = model->localRotation();
    leaning_ = true;
    leanTime_ = 0.0f;
}

bool Character::IsHeldRepeat(const Vector3& direction) {
    // A finger held on a swipe asks again every frame: one refusal shows per hold.
    const double now = engine().time().timeAsDouble();
    const bool repeat = now - lastRefusalTime_ <= FeedbackPose::HELD_REPEAT_GAP &&
                        glm::distance(direction, lastRefusalDirection_) < 1e-3f;
    lastRefusalTime_ = now;
    lastRefusalDirection_ = direction;
    return repeat;
}

void Character::StartVoidFade() {
    fade_ = Fade::out;
    voidBrink_ = transform().position();
}

void Character::ApplyFeedbackPose() {
    const float frame = engine().time().deltaTime();
    if (leaning_ && model) {
        leanTime_ += frame;
        if (leanTime_ >= FeedbackPose::LEAN_SECONDS) {
            leaning_ = false;
            model->SetLocalRotation(leanBase_);  // exactly the facing it had
        } else {
            model->SetLocalRotation(leanBase_ * Math::AngleAxis(FeedbackPose::LeanDegrees(leanTime_), Math::Right));
        }
    }
    if (fade_ == Fade::out) {
        const float fallen = glm::dot(voidBrink_ - transform().position(), glm::normalize(transform().up()));
        SetModelOpacity(FeedbackPose::VoidFadeOut(fallen));
    } else if (fade_ == Fade::back) {
        fadeTime_ += frame;
        SetModelOpacity(FeedbackPose::FadeBack(fadeTime_));
        if (fadeTime_ >= FeedbackPose::FADE_BACK_SECONDS) fade_ = Fade::none;
    }
}

void Character::StopFeedbackPose() {
    if (leaning_ && model) model->SetLocalRotation(leanBase_);
    leaning_ = false;
    fade_ = Fade::none;
    SetModelOpacity(1.0f);
}

void Character::SetModelOpacity(float opacity) {
    if (opacity == modelOpacity_) return;
    modelOpacity_ = opacity;
    if (fadeRenderers_.empty()) FindFadeRenderers();
    for (std::size_t i = 0; i < fadeRenderers_.size(); ++i) {
        // The eyes go first and faster, under the see-through body, so the
        // far side's eyes never show through it as dark spots.
        const bool eye = i < eyeRenderers_;
        Platform::Renderer& renderer = *fadeRenderers_[i];
        if (eye) renderer.sortingOrder = -1;
        Platform::Material& material = renderer.material();
        Platform::Color color = material.color();
        color.a = eye ? opacity * opacity * opacity : opacity;
        material.SetColor(color);
        material.SetBlend(opacity < 1.0f ? Platform::BlendMode::Transparent : Platform::BlendMode::Opaque);
    }
}

void Character::FindFadeRenderers() {
    // The eyes first, then the body on the model and the tail where it is an object of its own.
    for (const Platform::Transform* eye : {eyeLeft, eyeRight}) {
        if (eye) eye->gameObject().GetComponentsInChildren(fadeRenderers_, true);
    }
    eyeRenderers_ = fadeRenderers_.size();
    if (model) model->gameObject().GetComponentsInChildren(fadeRenderers_, true);
    if (const CharacterTail* tail = engine().FindObjectOfType<CharacterTail>()) {
        tail->gameObject().GetComponentsInChildren(fadeRenderers_, true);
    }
}

}  // namespace Plenara
