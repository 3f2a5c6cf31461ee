#pragma once
// A call that scene data attaches to an interface event: an operation of a
// component on some object, written as
//   {"target": "UI", "operation": "UI.Undo"}
// where the operation is "ComponentType.Operation" and the component type
// names the operation with DescribeOperations (ComponentRegistry.h). Both
// are checked when the scene or template loads.

#include "platform/core/ComponentRegistry.h"

#include <string>
#include <vector>

namespace Platform {

struct EventBinding {
    GameObject* target = nullptr;
    std::string operation;
    // Resolved at load.
    Component* component = nullptr;
    const Operation* call = nullptr;

    void Invoke() const;
};

void InvokeAll(const std::vector<EventBinding>& bindings);

template <>
struct FieldCodec<EventBinding> {
    static std::string Read(const nlohmann::json& j, EventBinding& out, FieldContext& ctx);
    static nlohmann::json Write(const EventBinding& v);
};

}  // namespace Platform
