#pragma once
// Poses the creature every frame from its animator's states: the body hops
// and leans while walking, stretches while falling, ducks under a box, jumps
// for joy when the level is passed and breathes when idle; the eyes blink and
// wander; the tail sways. It sits on the creature's "Model" next to the
// animator, and poses the body, the tail and the creature's two eyes, handed
// to it by the art that made them. The eyes are the creature's own children, so the
// rig carries them round as the model turns to face where it walks. It
// writes their local positions afresh every frame, before the creature's
// late update blends them towards where it wants them to look.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

namespace Platform {
class Animator;
}

namespace Plenara {

class TriggerFootsteps;

struct CreaturePose {
    float bob = 0.0f;      // lift of the body, in units
    float stretch = 1.0f;  // height scale of the body; its width goes the other way
    float lean = 0.0f;     // sideways tilt, in degrees
    float eyeOpen = 1.0f;  // 0 closed .. 1 open
    float eyeScale = 1.0f;
    Platform::Vector2 eyeOffset{0.0f};  // wander, in units
    float tailSway = 0.0f;              // in degrees

    static CreaturePose Lerp(const CreaturePose& a, const CreaturePose& b, float t);
};

class CreatureRig : public ExtendedComponent {
public:
    // The pose of one body state `time` seconds in, and of one eye state.
    static CreaturePose BodyPose(const std::string& state, float time, bool mirror);
    static void ApplyEyes(const std::string& state, float time, bool allowMovement, CreaturePose& pose);

    const CreaturePose& pose() const { return pose_; }

    // The parts it poses, handed over by whoever made them.
    void SetParts(Platform::Transform* body, Platform::Transform* tail, Platform::Transform* eyeLeft,
                  Platform::Transform* eyeRight);

protected:
    void Start() override;
    void Update() override;

private:
    void Apply();

    Platform::Animator* animator = nullptr;
    TriggerFootsteps* footsteps = nullptr;
    int lastWalkStep = -1;  // the walk cycle's count of footfalls, -1 when not walking
    Platform::Transform* body_ = nullptr;
    Platform::Transform* eyeLeft_ = nullptr;
    Platform::Transform* eyeRight_ = nullptr;
    Platform::Transform* tail_ = nullptr;
    Platform::Vector3 eyeLeftRest{0.0f};
    Platform::Vector3 eyeRightRest{0.0f};
    Platform::Quaternion tailRest = Platform::Math::Identity();
    CreaturePose pose_;
};

}  // namespace Plenara
