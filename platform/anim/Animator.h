#pragma once
// Plays an animation state machine on a scene object. The game drives it with
// boolean and trigger parameters and by asking for states by name; the
// animator advances its layers every frame by the frame time times `speed`,
// follows the transitions, and tells anyone who poses the object (the
// procedural animation of a model) which state each layer is in, how far
// along, and which state it is blending from.
//
// Setting a parameter the controller does not declare (or a boolean by the
// name of a trigger) is a misspelt name no transition will ever read: a
// content error in debug builds and a log line in release builds, once per
// name.
// Without a controller any name is kept, so the game may set parameters
// before the art that reads them exists.

#include "platform/anim/AnimatorController.h"
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform {

struct AnimatorStateInfo {
    std::string name;
    float time = 0.0f;  // seconds in the state, scaled by the speeds
    float length = 1.0f;
    bool loop = true;
    // Play-throughs completed plus the fraction of the current one.
    float normalizedTime() const { return length > 0.0f ? time / length : 1.0f; }
    bool IsName(const std::string& state) const { return name == state; }
};

struct AnimatorLayerState {
    AnimatorStateInfo current;
    AnimatorStateInfo previous;  // the state being blended out
    float blend = 1.0f;          // 0 just switched .. 1 fully in the current state
    float blendDuration = 0.0f;
};

class Animator : public Component {
public:
    static void DescribeFields(FieldList<Animator>& f);

    float speed = 1.0f;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Switches the layer that has the state (the first such layer, or the
    // given one) to it at once, from `normalizedTime`. False if no layer has it.
    bool Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    // The same with a blend of `duration` seconds.
    bool CrossFade(const std::string& state, float duration, int layer = -1);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(const std::string& layerName) const;
    const AnimatorLayerState& GetLayer(int layer) const;
    const AnimatorStateInfo& GetCurrentAnimatorStateInfo(int layer) const { return GetLayer(layer).current; }
    bool IsInState(const std::string& state) const;

    // Moves every layer on by `seconds` of unscaled time.
    void Advance(float seconds);

    void ReportState(nlohmann::json& out) const override;

protected:
    void Update() override;

private:
    // Whether the controller (if any) has a parameter of this kind; reports
    // the name when it has not.
    bool CheckParameter(const std::string& name, bool trigger);
    int LayerWith(const std::string& state, int layer) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    const AnimatorTransition* FindTransition(std::size_t layer) const;
    void Enter(std::size_t layer, const AnimatorStateDesc& state, float duration, float normalizedTime);
    void AdvanceLayer(std::size_t layer, float seconds);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorLayerState> layers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::set<std::string> reportedParameters_;
};

}  // namespace Platform
