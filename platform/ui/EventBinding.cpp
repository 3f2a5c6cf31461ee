/*
 * Turns a target and an operation name from scene data into a component pointer and a callable
 * operation, then calls them when an event fires. Read checks the JSON's shape at once but defers
 * the lookup, since it needs the target object resolved. Invoke then uses the stored pointers
 * without searching again.
 */
#include "platform/ui/EventBinding.h"

#include "platform/core/Engine.h"

namespace Platform {

void EventBinding::Invoke() const {
    // An unresolved binding does nothing.
    if (call && component) (*call)(*component);
}

void InvokeAll(const std::vector<EventBinding>& bindings) {
    // A call may deactivate or destroy things; the bindings themselves stay put.
    for (const EventBinding& b : bindings) b.Invoke();
}

namespace {

std::string Resolve(EventBinding& b) {
    const std::size_t dot = b.operation.find('.');
    // Both sides of the first dot must be non-empty: "UI.Undo" splits into UI and Undo, while
    // ".Undo" and "UI." are refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == b.operation.size()) {
        return "operation '" + b.operation + "' is not written as Component.Operation";
    }
    const std::string typeName = b.operation.substr(0, dot);
    const std::string operationName = b.operation.substr(dot + 1);
    const ComponentType* type = b.target->engine().registry().Find(typeName);
    if (!type) return "unknown component type '" + typeName + "'";
    b.call = type->FindOperation(operationName);
    if (!b.call) return "'" + typeName + "' has no operation '" + operationName + "'";
    for (const auto& c : b.target->components()) {
        // The type name must match exactly, and the first such component on the object wins.
        if (c->typeName() != typeName) continue;
        b.component = c.get();
        return {};
    }
    return "object '" + ObjectPath(b.target) + "' has no '" + typeName + "'";
}

}  // namespace

std::string FieldCodec<EventBinding>::Read(const nlohmann::json& j, EventBinding& out, FieldContext& ctx) {
    if (!j.is_object()) return "expected {\"target\": PATH, \"operation\": \"Component.Operation\"}";
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "operation") return "no field '" + it.key() + "'";
    }
    if (!j.contains("target") || !j.contains("operation")) return "needs \"target\" and \"operation\"";
    if (!j["operation"].is_string()) return "operation: expected a string, got " + JsonTypeName(j["operation"]);
    out.operation = j["operation"].get<std::string>();
    // The reference resolves first (it queues its own deferred step), then the operation.
    if (std::string err = FieldCodec<GameObject*>::Read(j["target"], out.target, ctx); !err.empty()) {
        return "target: " + err;
    }
    // The deferred step writes through this pointer, so the binding must stay at the same address
    // until that step has run; growing a vector that holds it would break this.
    EventBinding* binding = &out;
    ctx.deferred.push_back([binding]() -> std::string {
        if (!binding->target) return "target: an event needs an object to call";
        return Resolve(*binding);
    });
    return {};
}

nlohmann::json FieldCodec<EventBinding>::Write(const EventBinding& v) {
    // Only the path and the name are written; component and call are derived from them again on
    // load.
    return {{"target", v.target ? nlohmann::json(ObjectPath(v.target)) : nlohmann::json(nullptr)},
            {"operation", v.operation}};
}

}  // namespace Platform
