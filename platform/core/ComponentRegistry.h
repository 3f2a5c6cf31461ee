/*
 * Turns a C++ component type into a runtime description that can create it, read and write its
 * fields and call its operations by name. Register collects the description at compile time from
 * the type's optional static functions, wraps the member pointers in type-erased functions and
 * hands the result to Add. The wrappers cast the Component they are given straight to the
 * registered type, so a description must be used with components of that type.
 */
#pragma once
// Component types registered by name, so that scene files and templates can
// create them and set their fields.
//
//   struct Spinner : Component {
//       float degreesPerSecond = 90;
//       static void DescribeFields(FieldList<Spinner>& f) { f.Add("degreesPerSecond", &Spinner::degreesPerSecond); }
//   };
//   registry.Register<Spinner>("Spinner");
//
// A type may also name parameterless operations that scene data can bind to
// events (a button's click, say):
//   static void DescribeOperations(OperationList<Spinner>& o) { o.Add("Reverse", &Spinner::Reverse); }

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

struct FieldInfo {
    std::string name;
    std::function<std::string(Component&, const nlohmann::json&, FieldContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
};

template <typename T>
class FieldList {
public:
    // F is deduced from the member pointer, so the field's declared type picks the FieldCodec for
    // both directions and an unsupported type fails to compile.
    template <typename F>
    void Add(const std::string& name, F T::*member) {
        FieldInfo info;
        info.name = name;
        info.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            // The cast has no runtime check: c must really be a T, so look the description up by
            // the component's own type first.
            return FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        info.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); };
        fields.push_back(std::move(info));
    }
    std::vector<FieldInfo> fields;
};

using Operation = std::function<void(Component&)>;

template <typename T>
class OperationList {
public:
    void Add(const std::string& name, void (T::*operation)()) {
        operations.emplace_back(name, [operation](Component& c) { (static_cast<T&>(c).*operation)(); });
    }
    std::vector<std::pair<std::string, Operation>> operations;
};

struct ComponentType {
    std::string name;
    // Empty for a type that can't be default constructed; test it before calling, since calling an
    // empty std::function throws.
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<std::pair<std::string, Operation>> operations;
    // Whether the type has per-frame handlers (unregistered types count as having both).
    bool updates = true;
    bool lateUpdates = true;

    const FieldInfo* FindField(const std::string& fieldName) const;
    const Operation* FindOperation(const std::string& operationName) const;
};

// Holds only if DescribeFields accepts a FieldList<T> for this exact T. A description inherited
// from a base that takes FieldList<Base> doesn't match, and the derived type is then registered
// with no fields and no error.
template <typename T>
concept DescribesFields = requires(FieldList<T>& f) {
    T::DescribeFields(f);
};

template <typename T>
concept DescribesOperations = requires(OperationList<T>& o) {
    T::DescribeOperations(o);
};

class ComponentRegistry {
public:
    template <typename T>
    void Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Platform::Component");
        ComponentType type;
        type.name = name;
        type.updates = HasUpdate<T>;
        type.lateUpdates = HasLateUpdate<T>;
        // Abstract types and those whose constructor needs arguments can still be registered: they
        // can be found by type and name, but create stays empty.
        if constexpr (std::is_default_constructible_v<T>) {
            type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        if constexpr (DescribesFields<T>) {
            FieldList<T> list;
            T::DescribeFields(list);
            type.fields = std::move(list.fields);
        }
        if constexpr (DescribesOperations<T>) {
            OperationList<T> list;
            T::DescribeOperations(list);
            type.operations = std::move(list.operations);
        }
        Add(std::type_index(typeid(T)), std::move(type));
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(const std::type_index& type) const;
    // The registered name of a component's dynamic type, or "" if unregistered.
    const std::string& NameOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    void Add(std::type_index index, ComponentType type);

    // Owns the descriptions; being an ordered map, it also makes Names() come out sorted.
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    // Borrowed pointers into byName_, keyed by the exact dynamic type, so a class derived from a
    // registered one is not found through its base.
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

// Turns an object into the kind of pointer a field holds: the object itself, its transform, or its
// component of type T.
template <typename T>
T* FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject> ||
                                   std::is_same_v<T, Transform>>>::Pick(GameObject& object) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return &object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &object.transform();
    } else {
        return object.GetComponent<T>();
    }
}

template <typename T>
nlohmann::json FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject> ||
                                               std::is_same_v<T, Transform>>>::Write(const T* v) {
    // A null reference is written as JSON null. Otherwise the path of the owning object is
    // written, even for a component, so the component's type is not part of the value.
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return ObjectPath(v);
    } else {
        return ObjectPath(&v->gameObject());
    }
}

}  // namespace Platform
