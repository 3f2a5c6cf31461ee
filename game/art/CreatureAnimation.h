#pragma once
// The creature's animation state machine. The creature's code drives it with
// the parameters named below (the intro on the map with the same ones), and
// by playing the states "LevelPassed", "Intro" and "Idle"; CreatureRig turns
// the states into poses. Code names a parameter by its constant, so a
// misspelt one does not compile.

#include "platform/anim/AnimatorController.h"

#include <memory>

namespace Plenara {

class CreatureAnimation {
public:
    static constexpr const char* BODY_LAYER = "Body";
    static constexpr const char* EYES_LAYER = "Eyes";

    // The booleans.
    static constexpr const char* IS_WALKING = "isWalking";
    static constexpr const char* MIRROR_WALK = "MirrorWalk";
    static constexpr const char* IS_FALLING = "isFalling";
    static constexpr const char* UNDER_BOX = "UnderBox";
    static constexpr const char* DISABLE_EYE_MOVEMENT = "DisableEyeMovement";
    // The triggers.
    static constexpr const char* BLINK = "Blink";
    static constexpr const char* EYES_WANDER = "Eyes_wander";
    static constexpr const char* INTRO = "Intro";
    // One hop of the walk: a cell at the creature's walking speed.
    static constexpr float WALK_CYCLE = 1.0f / 4.15f;
    static constexpr float BLINK_SECONDS = 0.16f;
    static constexpr float WANDER_SECONDS = 3.0f;
    static constexpr float LEVEL_PASSED_SECONDS = 1.4f;
    static constexpr float INTRO_SECONDS = 1.2f;

    static std::shared_ptr<const Platform::AnimatorController> Controller();
};

}  // namespace Plenara
