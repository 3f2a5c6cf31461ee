/*
 * Turns the animator's state names and times into a CreaturePose and then into local transforms.
 * Update computes the body's pose, blends it with the previous state's during a transition, lays
 * the eyes' state over it, stores the result in pose_ and calls Apply, the one place that moves
 * the parts. Start records the rest positions and the tail's rest rotation before its own Apply
 * overwrites them, so SetParts has to be called before Start.
 */
#include "game/art/CreatureRig.h"

#include "game/art/CreatureAnimation.h"
#include "game/walk/TriggerFootsteps.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace Plenara {

namespace {

namespace Math = Platform::Math;
using Platform::Vector3;

constexpr float TAU = 2.0f * Math::PI;

float Wave(float time, float period) { return std::sin(TAU * time / period); }

// 0 -> 1 -> 0 over one play-through.
float Arch(float time, float length) { return std::max(0.0f, std::sin(Math::PI * Math::Clamp01(time / length))); }

}  // namespace

CreaturePose CreaturePose::Lerp(const CreaturePose& a, const CreaturePose& b, float t) {
    CreaturePose p;
    p.bob = Math::Lerp(a.bob, b.bob, t);
    p.stretch = Math::Lerp(a.stretch, b.stretch, t);
    p.lean = Math::Lerp(a.lean, b.lean, t);
    p.eyeOpen = Math::Lerp(a.eyeOpen, b.eyeOpen, t);
    p.eyeScale = Math::Lerp(a.eyeScale, b.eyeScale, t);
    // The offset is a vector and is blended by hand, with t held to 0..1.
    p.eyeOffset = a.eyeOffset + (b.eyeOffset - a.eyeOffset) * Math::Clamp01(t);
    p.tailSway = Math::Lerp(a.tailSway, b.tailSway, t);
    return p;
}

// Depends on nothing but its arguments, so two states can be posed in one frame and blended.
// Fields a state doesn't set keep their neutral defaults, and an unknown name falls through to
// idle.
CreaturePose CreatureRig::BodyPose(const std::string& state, float time, bool mirror) {
    CreaturePose p;
    if (state == "Walk") {
        const float cycle = CreatureAnimation::WALK_CYCLE;
        // Whole cycles give the step and the remainder the phase. At 0.3 s, 0.3 * 4.15 = 1.245, so
        // step 1 at phase 0.245; odd steps lean to the other side, and mirror swaps the two.
        const float phase = std::fmod(time, cycle) / cycle;
        const int step = static_cast<int>(time / cycle);
        const float side = ((step % 2 == 0) != mirror) ? 1.0f : -1.0f;
        p.bob = 0.07f * std::sin(Math::PI * phase);
        // The eighth power keeps the squash close to the ground contacts: stretch is 0.92 at phase
        // 0 and 1, and 1.06 at the top of the hop.
        p.stretch = 1.0f + 0.06f * std::sin(Math::PI * phase) - 0.08f * std::pow(std::cos(Math::PI * phase), 8.0f);
        p.lean = 7.0f * side * std::sin(Math::PI * phase);
        p.tailSway = 18.0f * side * std::sin(Math::PI * phase);
    } else if (state == "Fall") {
        p.stretch = 1.14f;
        p.eyeScale = 1.18f;
        p.tailSway = 10.0f * Wave(time, 0.25f);
    } else if (state == "UnderBox") {
        p.stretch = 0.78f;
        p.eyeScale = 0.9f;
    } else if (state == "LevelPassed") {
        const float jump = Arch(time, 0.7f);
        p.bob = 0.45f * jump;
        // After the 0.7 s jump comes a 0.3 s landing squash, deepest at 0.85 s with a stretch of
        // 0.88. From 1 s on Arch gives zero and the stretch stays 1.
        p.stretch = time < 0.7f ? 1.0f + 0.12f * jump : 1.0f - 0.12f * Arch(time - 0.7f, 0.3f);
        p.eyeOpen = 0.35f;  // a happy squint
        p.tailSway = 25.0f * Wave(time, 0.35f);
    } else if (state == "Intro") {
        const float t = Math::Clamp01(time / CreatureAnimation::INTRO_SECONDS);
        // Both terms fade to nothing at t = 1, so the intro ends in the neutral pose and can pass
        // into idle without a jump.
        p.stretch = 1.0f + 0.25f * std::sin(TAU * 1.5f * t) * (1.0f - t);
        p.bob = 0.3f * (1.0f - t) * (1.0f - t);
    } else {  // Idle: a slow breath and a lazy tail
        p.stretch = 1.0f + 0.025f * Wave(time, 2.4f);
        p.tailSway = 6.0f * Wave(time, 3.1f);
    }
    return p;
}

void CreatureRig::ApplyEyes(const std::string& state, float time, bool allowMovement, CreaturePose& pose) {
    // Multiplies what the body's state has set, so a blink during the squint starts from 0.35 and
    // not from fully open.
    if (state == "Blink") pose.eyeOpen *= 1.0f - 0.92f * Arch(time, CreatureAnimation::BLINK_SECONDS);
    if (state == "Wander" && allowMovement) {
        const float envelope = Arch(time, CreatureAnimation::WANDER_SECONDS);
        pose.eyeOffset = Platform::Vector2(0.04f * Wave(time, 1.6f), 0.012f * Wave(time, 0.9f)) * envelope;
    }
}

void CreatureRig::SetParts(Platform::Transform* body, Platform::Transform* tail, Platform::Transform* eyeLeft,
                           Platform::Transform* eyeRight) {
    body_ = body;
    tail_ = tail;
    eyeLeft_ = eyeLeft;
    eyeRight_ = eyeRight;
}

void CreatureRig::Start() {
    animator = GetComponent<Platform::Animator>();
    footsteps = GetComponent<TriggerFootsteps>();
    // The parts come from the art that made them (SetParts); a part it did
    // not hand over is simply not posed.
    if (eyeLeft_) eyeLeftRest = eyeLeft_->localPosition();
    if (eyeRight_) eyeRightRest = eyeRight_->localPosition();
    if (tail_) tailRest = tail_->localRotation();
    // Puts the parts into the default pose before the first Update.
    Apply();
}

void CreatureRig::Update() {
    if (!animator) return;
    const Platform::AnimatorLayerState& bodyLayer = animator->GetLayer(0);
    const bool mirror = animator->GetBool(CreatureAnimation::MIRROR_WALK);
    CreaturePose now = BodyPose(bodyLayer.current.name, bodyLayer.current.time, mirror);
    // During a transition both states are posed at their own times and mixed by the blend; a layer
    // with no previous state skips this.
    if (bodyLayer.blend < 1.0f && !bodyLayer.previous.name.empty()) {
        now = CreaturePose::Lerp(BodyPose(bodyLayer.previous.name, bodyLayer.previous.time, mirror), now,
                                 bodyLayer.blend);
    }
    // Each hop of the walk pushes off with a footstep: the animation's footstep event.
    if (bodyLayer.current.name == "Walk") {
        // Off the walk the last step is -1, so step 0 sounds a footstep on the first walking
        // frame. A long frame that spans several hops still sounds just one.
        const int step = static_cast<int>(bodyLayer.current.time / CreatureAnimation::WALK_CYCLE);
        if (step != lastWalkStep && footsteps) footsteps->TriggerFootstep();
        lastWalkStep = step;
    } else {
        lastWalkStep = -1;
    }
    const Platform::AnimatorLayerState& eyes = animator->GetLayer(1);
    ApplyEyes(eyes.current.name, eyes.current.time, !animator->GetBool(CreatureAnimation::DISABLE_EYE_MOVEMENT), now);
    pose_ = now;
    Apply();
}

void CreatureRig::Apply() {
    // Width squared times stretch stays 1, so the body keeps its volume: a stretch of 0.78 gives a
    // width of about 1.13. The floor of 0.2 keeps the root and the division valid.
    const float width = 1.0f / std::sqrt(std::max(0.2f, pose_.stretch));
    const Platform::Quaternion lean = Math::AngleAxis(pose_.lean, Math::Forward);
    if (body_) {
        body_->SetLocalPosition({0.0f, pose_.bob, 0.0f});
        body_->SetLocalRotation(lean);
        body_->SetLocalScale({width, pose_.stretch, width});
    }
    // The eyes ride on the body (up with the hop and the stretch, tilted with
    // the lean) and turn with the model, whose turn is its rotation within the creature.
    const Platform::Quaternion turn = transform().localRotation();
    auto placeEye = [&](Platform::Transform* eye, const Vector3& rest) {
        if (!eye) return;
        // The body's scale doesn't reach the eyes, so it is applied to their rest position here.
        // The wander is added after the scaling, so a stretch doesn't enlarge it.
        const Vector3 onBody{rest.x * width + pose_.eyeOffset.x, rest.y * pose_.stretch + pose_.bob + pose_.eyeOffset.y,
                             rest.z * width};
        eye->SetLocalPosition(turn * (lean * onBody));
        eye->SetLocalRotation(turn * lean);
        // The floor leaves a closed eye as a thin slit: a blink during the squint gets down to
        // 0.35 * 0.08 = 0.028 and is held at 0.05.
        eye->SetLocalScale(Vector3(1.0f, std::max(0.05f, pose_.eyeOpen), 1.0f) * pose_.eyeScale);
    };
    placeEye(eyeLeft_, eyeLeftRest);
    placeEye(eyeRight_, eyeRightRest);
    // Starts from the rest rotation on each call, so the sway doesn't build up over frames.
    if (tail_) tail_->SetLocalRotation(tailRest * Math::AngleAxis(pose_.tailSway, Math::Up));
}

}  // namespace Plenara
