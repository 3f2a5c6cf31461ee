#pragma once
// The description of an animation state machine, shared by every animator
// that plays it: layers of named states and the transitions between them.
//
// A transition fires when all its conditions hold: a boolean parameter is
// true (If) or false (IfNot), or a trigger is set (Trigger, and the trigger
// is used up). With hasExitTime it waits until the state has played through
// once. A transition from "" leaves any state. A state that does not loop
// goes on to its `next` state when it has played through.

#include <string>
#include <vector>

namespace Platform {

enum class ConditionKind { If, IfNot, Trigger };

struct AnimatorCondition {
    ConditionKind kind = ConditionKind::If;
    std::string parameter;
};

struct AnimatorTransition {
    std::string from;  // "" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float duration = 0.1f;  // seconds of blending into the new state
    bool canTransitionToSelf = false;
};

struct AnimatorStateDesc {
    std::string name;
    float length = 1.0f;  // seconds for one play-through at speed 1
    bool loop = true;
    std::string next;  // after a play-through of a state that does not loop; "" stays
    float speed = 1.0f;
};

struct AnimatorLayerDesc {
    std::string name;
    std::vector<AnimatorStateDesc> states;  // the first is where the layer starts
    std::vector<AnimatorTransition> transitions;

    const AnimatorStateDesc* FindState(const std::string& state) const;
};

struct AnimatorParameterDesc {
    std::string name;
    bool isTrigger = false;
    bool defaultValue = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameterDesc> parameters;
    std::vector<AnimatorLayerDesc> layers;

    // Returns "" or what is wrong: a transition or `next` naming a state the
    // layer lacks, a condition naming an unknown parameter, an empty layer.
    [[nodiscard]] std::string Validate() const;
};

}  // namespace Platform
