#pragma once
// The creature's animation state machine. The creature's code drives it with
// the booleans "isWalking", "MirrorWalk", "isFalling", "UnderBox" and
// "DisableEyeMovement", the triggers "Blink", "Eyes_wander" and "Intro" (the
// map's intro), and by
// playing the states "LevelPassed", "Intro" and "Idle"; CreatureRig turns the
// states into poses.

#include "platform/anim/AnimatorController.h"

#include <memory>

namespace Plenara {

class CreatureAnimation {
public:
    static constexpr const char* BODY_LAYER = "Body";
    static constexpr const char* EYES_LAYER = "Eyes";
    // One hop of the walk: a cell at the creature's walking speed.
    static constexpr float WALK_CYCLE = 1.0f / 4.15f;
    static constexpr float BLINK_SECONDS = 0.16f;
    static constexpr float WANDER_SECONDS = 3.0f;
    static constexpr float LEVEL_PASSED_SECONDS = 1.4f;
    static constexpr float INTRO_SECONDS = 1.2f;

    static std::shared_ptr<const Platform::AnimatorController> Controller();
};

}  // namespace Plenara
