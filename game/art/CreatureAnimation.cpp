/*
 * Describes an animator state machine as data: a body layer and an eyes layer, each with timed
 * states and the transitions between them, joined with the parameters in one controller. The
 * conditions refer to parameters by name, so a name tested in a transition must also stand in the
 * controller's list. The states hold no poses; CreatureRig makes those from a state's name and
 * time.
 */
#include "game/art/CreatureAnimation.h"

namespace Plenara {

namespace {

using Platform::AnimatorCondition;
using Platform::AnimatorController;
using Platform::AnimatorLayerDesc;
using Platform::AnimatorTransition;
using Platform::ConditionKind;

AnimatorCondition If(const char* p) { return {ConditionKind::If, p}; }
AnimatorCondition IfNot(const char* p) { return {ConditionKind::IfNot, p}; }
AnimatorCondition Trigger(const char* p) { return {ConditionKind::Trigger, p}; }

AnimatorLayerDesc BodyLayer() {
    AnimatorLayerDesc layer;
    layer.name = CreatureAnimation::BODY_LAYER;
    // CreatureRig compares these names as plain strings, and one it doesn't know gets the idle
    // pose, so rename them in both places. The two one-shot states name Idle as their successor.
    // No transition leads to LevelPassed, so it has to be played directly.
    layer.states = {
        {"Idle", 2.4f, true, "", 1.0f},
        {"Walk", CreatureAnimation::WALK_CYCLE, true, "", 1.0f},
        {"Fall", 0.5f, true, "", 1.0f},
        {"UnderBox", 1.0f, true, "", 1.0f},
        {"LevelPassed", CreatureAnimation::LEVEL_PASSED_SECONDS, false, "Idle", 1.0f},
        {"Intro", CreatureAnimation::INTRO_SECONDS, false, "Idle", 1.0f},
    };
    // Falling wins over everything but the celebration; walking over ducking.
    layer.transitions = {
        {"", "Fall", {If(CreatureAnimation::IS_FALLING)}, false, 0.08f, false},
        {"", "Intro", {Trigger(CreatureAnimation::INTRO)}, false, 0.1f, false},
        {"Fall", "Idle", {IfNot(CreatureAnimation::IS_FALLING)}, false, 0.06f, false},
        {"Idle", "Walk", {If(CreatureAnimation::IS_WALKING)}, false, 0.05f, false},
        {"UnderBox", "Walk", {If(CreatureAnimation::IS_WALKING)}, false, 0.05f, false},
        {"Walk", "Idle", {IfNot(CreatureAnimation::IS_WALKING)}, false, 0.12f, false},
        {"Idle", "UnderBox", {If(CreatureAnimation::UNDER_BOX)}, false, 0.15f, false},
        {"UnderBox", "Idle", {IfNot(CreatureAnimation::UNDER_BOX)}, false, 0.15f, false},
    };
    return layer;
}

AnimatorLayerDesc EyesLayer() {
    AnimatorLayerDesc layer;
    layer.name = CreatureAnimation::EYES_LAYER;
    layer.states = {
        {"Open", 1.0f, true, "", 1.0f},
        {"Blink", CreatureAnimation::BLINK_SECONDS, false, "Open", 1.0f},
        {"Wander", CreatureAnimation::WANDER_SECONDS, false, "Open", 1.0f},
    };
    // Wander starts only from Open, while Blink names no source state.
    layer.transitions = {
        {"", "Blink", {Trigger(CreatureAnimation::BLINK)}, false, 0.0f, true},
        {"Open", "Wander", {Trigger(CreatureAnimation::EYES_WANDER)}, false, 0.2f, false},
    };
    return layer;
}

}  // namespace

std::shared_ptr<const AnimatorController> CreatureAnimation::Controller() {
    // Built on the first call and shared by later callers, hence const.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Creature";
        // The first flag is true for the three parameters used as triggers. MirrorWalk and
        // DisableEyeMovement appear in no transition; CreatureRig reads them itself.
        c->parameters = {
            {CreatureAnimation::IS_WALKING, false, false},           {CreatureAnimation::MIRROR_WALK, false, false},
            {CreatureAnimation::IS_FALLING, false, false},           {CreatureAnimation::UNDER_BOX, false, false},
            {CreatureAnimation::DISABLE_EYE_MOVEMENT, false, false}, {CreatureAnimation::BLINK, true, false},
            {CreatureAnimation::EYES_WANDER, true, false},           {CreatureAnimation::INTRO, true, false}};
        // The order matters: CreatureRig reads the body as layer 0 and the eyes as layer 1.
        c->layers = {BodyLayer(), EyesLayer()};
        return c;
    }();
    return controller;
}

}  // namespace Plenara
