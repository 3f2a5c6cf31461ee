/*
 * Finds states by name within a layer and checks that the names in a controller lead somewhere.
 * The check stops at the first problem and returns it as text. It matters to the animator, which
 * follows transition targets and next states without testing the lookup.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace Platform {

// If two states share a name, the earlier one is found. The pointer refers into states and is
// invalid once that vector changes.
const AnimatorStateDesc* AnimatorLayerDesc::FindState(const std::string& state) const {
    for (const AnimatorStateDesc& s : states) {
        if (s.name == state) return &s;
    }
    return nullptr;
}

std::string AnimatorController::Validate() const {
    auto known = [this](const std::string& parameter) {
        return std::any_of(parameters.begin(), parameters.end(),
                           [&](const AnimatorParameterDesc& p) { return p.name == parameter; });
    };
    for (const AnimatorLayerDesc& layer : layers) {
        if (layer.states.empty()) return "layer '" + layer.name + "' has no states";
        for (const AnimatorStateDesc& s : layer.states) {
            // An empty next is allowed and means the state stays, just as an empty from below
            // means any state.
            if (!s.next.empty() && !layer.FindState(s.next)) {
                return "state '" + s.name + "' goes on to unknown state '" + s.next + "'";
            }
        }
        for (const AnimatorTransition& t : layer.transitions) {
            if (!t.from.empty() && !layer.FindState(t.from)) return "transition from unknown state '" + t.from + "'";
            if (!layer.FindState(t.to)) return "transition to unknown state '" + t.to + "'";
            for (const AnimatorCondition& c : t.conditions) {
                // Compares names alone, whatever kind of condition reads the parameter.
                if (!known(c.parameter))
                    return "transition to '" + t.to + "' reads unknown parameter '" + c.parameter + "'";
            }
        }
    }
    return {};
}

}  // namespace Platform
