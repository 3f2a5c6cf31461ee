/*
 * Runs the controller's layers as separate state machines that read one shared set of parameters.
 * Update scales the frame time and hands it to Advance, which takes the layers in index order
 * through AdvanceLayer: clocks and blend move first, then transitions are followed. Play,
 * CrossFade, transitions and finished states all change state through Enter. Booleans keep their
 * value until set again, while a trigger stays set until a transition uses it or ResetTrigger
 * clears it. Transition targets are dereferenced unchecked, so each must name a state of its own
 * layer.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Engine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace Platform {

namespace {

const AnimatorLayerState EMPTY_LAYER{};

// Most transitions a layer may take in one frame, so a ring of instant
// transitions cannot hang the frame.
constexpr int MAX_TRANSITIONS_PER_FRAME = 4;

}  // namespace

void Animator::DescribeFields(FieldList<Animator>& f) { f.Add("speed", &Animator::speed); }

// Booleans set before the controller arrived keep their values, because a declared default only
// fills a name not yet in the map. Each layer that has states starts again in its first one, fully
// blended in. With null there are no layers left, so state queries find nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    if (!controller_) return;
    for (const AnimatorParameterDesc& p : controller_->parameters) {
        if (!p.isTrigger && !bools_.count(p.name)) bools_[p.name] = p.defaultValue;
    }
    layers_.resize(controller_->layers.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const auto& states = controller_->layers[i].states;
        if (!states.empty()) Enter(i, states.front(), 0.0f, 0.0f);
    }
}

void Animator::SetBool(const std::string& name, bool value) {
    CheckParameter(name, false);
    bools_[name] = value;
}

void Animator::SetTrigger(const std::string& name) {
    CheckParameter(name, true);
    triggers_[name] = true;
}

void Animator::ResetTrigger(const std::string& name) {
    CheckParameter(name, true);
    triggers_[name] = false;
}

// The set of reported names ignores the kind, so a name is reported once however it is misused
// later. The setters don't look at the result: the value is stored even after a report.
bool Animator::CheckParameter(const std::string& name, bool trigger) {
    if (!controller_) return true;
    for (const AnimatorParameterDesc& p : controller_->parameters) {
        if (p.name == name && p.isTrigger == trigger) return true;
    }
    if (!reportedParameters_.insert(name).second) return false;
    const std::string message = "animator: the controller '" + controller_->name + "' has no " +
                                (trigger ? "trigger" : "boolean") + " parameter '" + name + "'";
#ifndef NDEBUG
    engine().ReportContentError(message);
#else
    engine().log().Error(message);
#endif
    return false;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
    if (!controller_) return -1;
    for (std::size_t i = 0; i < controller_->layers.size(); ++i) {
        if (controller_->layers[i].name == layerName) return static_cast<int>(i);
    }
    return -1;
}

// An index out of range, such as the -1 GetLayerIndex gives for an unknown name, yields the shared
// empty state. A reference into layers_ lasts only until SetController rebuilds them.
const AnimatorLayerState& Animator::GetLayer(int layer) const {
    if (layer < 0 || layer >= layerCount()) return EMPTY_LAYER;
    return layers_[static_cast<std::size_t>(layer)];
}

bool Animator::IsInState(const std::string& state) const {
    for (const AnimatorLayerState& l : layers_) {
        if (l.current.name == state) return true;
    }
    return false;
}

// A negative layer searches them all in order, any other value tries just that index. A result of
// 0 or more is valid in both layers_ and the controller, so callers index without checking again.
int Animator::LayerWith(const std::string& state, int layer) const {
    if (!controller_) return -1;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        if (controller_->layers[i].FindState(state)) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    const int found = LayerWith(state, layer);
    if (found < 0) return false;
    const auto index = static_cast<std::size_t>(found);
    Enter(index, *controller_->layers[index].FindState(state), 0.0f, normalizedTime);
    return true;
}

bool Animator::CrossFade(const std::string& state, float duration, int layer) {
    const int found = LayerWith(state, layer);
    if (found < 0) return false;
    const auto index = static_cast<std::size_t>(found);
    Enter(index, *controller_->layers[index].FindState(state), duration, 0.0f);
    return true;
}

// The old state must be copied to previous before current is overwritten. If a blend was still
// running, the state it was leaving is dropped and the new blend starts from the latest one.
// Entering the current state again restarts it. For example, normalizedTime 0.5 in a state of 2
// seconds starts at 1 second.
void Animator::Enter(std::size_t layer, const AnimatorStateDesc& state, float duration, float normalizedTime) {
    AnimatorLayerState& l = layers_[layer];
    l.previous = l.current;
    l.current.name = state.name;
    l.current.length = state.length;
    l.current.loop = state.loop;
    l.current.time = normalizedTime * state.length;
    l.blendDuration = duration;
    // A zero duration must start at 1, or the new state would count as not yet blended in.
    l.blend = duration > 0.0f ? 0.0f : 1.0f;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        // A parameter never set reads as false, so IfNot holds for it. A transition without
        // conditions always passes.
        const bool holds = c.kind == ConditionKind::If      ? GetBool(c.parameter)
                           : c.kind == ConditionKind::IfNot ? !GetBool(c.parameter)
                                                            : IsTriggerSet(c.parameter);
        if (!holds) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.kind == ConditionKind::Trigger) triggers_[c.parameter] = false;
    }
}

// The first match in the controller's order wins, so order is priority. A looping state's time is
// not wrapped, so once it has played through, exit-time transitions stay open until the state
// changes.
const AnimatorTransition* Animator::FindTransition(std::size_t layer) const {
    const AnimatorLayerState& l = layers_[layer];
    const bool playedThrough = l.current.time >= l.current.length;
    for (const AnimatorTransition& t : controller_->layers[layer].transitions) {
        // Without the self check, an any-state transition on a boolean that stays true would
        // restart its own target again and again.
        const bool fromHere =
            t.from.empty() ? (t.canTransitionToSelf || t.to != l.current.name) : t.from == l.current.name;
        if (!fromHere || (t.hasExitTime && !playedThrough)) continue;
        if (ConditionsHold(t)) return &t;
    }
    return nullptr;
}

void Animator::AdvanceLayer(std::size_t layer, float seconds) {
    const AnimatorLayerDesc& desc = controller_->layers[layer];
    AnimatorLayerState& l = layers_[layer];
    const AnimatorStateDesc* state = desc.FindState(l.current.name);
    l.current.time += seconds * (state ? state->speed : 1.0f);
    l.previous.time += seconds;
    // With a blend of 0.1 seconds and a frame of 0.02, blend grows by 0.2 a frame and is capped at
    // 1.
    if (l.blend < 1.0f) l.blend = l.blendDuration > 0.0f ? std::fmin(1.0f, l.blend + seconds / l.blendDuration) : 1.0f;
    for (int hop = 0; hop < MAX_TRANSITIONS_PER_FRAME; ++hop) {
        if (const AnimatorTransition* t = FindTransition(layer)) {
            // Used up before the next hop, so one trigger fires one transition. Triggers are
            // shared, so a later layer no longer sees it either.
            ConsumeTriggers(*t);
            Enter(layer, *desc.FindState(t->to), t->duration, 0.0f);
            continue;
        }
        // Looked up again because an earlier hop may have changed the state. Transitions are tried
        // first, so `next` applies only when none fires. The new state starts at 0: time beyond
        // the old state's end is not carried over.
        state = desc.FindState(l.current.name);
        if (state && !state->loop && l.current.time >= l.current.length && !state->next.empty()) {
            Enter(layer, *desc.FindState(state->next), 0.1f, 0.0f);
            continue;
        }
        break;
    }
}

void Animator::Advance(float seconds) {
    if (!controller_) return;
    for (std::size_t i = 0; i < layers_.size(); ++i) AdvanceLayer(i, seconds);
}

void Animator::Update() { Advance(engine().time().deltaTime() * speed); }

void Animator::ReportState(nlohmann::json& out) const {
    nlohmann::json states = nlohmann::json::array();
    for (const AnimatorLayerState& l : layers_) states.push_back(l.current.name);
    out["states"] = std::move(states);
    nlohmann::json on = nlohmann::json::array();
    for (const auto& [name, value] : bools_) {
        if (value) on.push_back(name);
    }
    out["true"] = std::move(on);
}

}  // namespace Platform
