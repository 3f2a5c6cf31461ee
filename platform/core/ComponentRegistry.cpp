/*
 * Keeps component descriptions in two maps, one owning them by name and one pointing at the same
 * entries by C++ type, and answers a failed lookup with null or an empty name.
 */
#include "platform/core/ComponentRegistry.h"

namespace Platform {

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const Operation* ComponentType::FindOperation(const std::string& operationName) const {
    for (const auto& entry : operations) {
        if (entry.first == operationName) return &entry.second;
    }
    return nullptr;
}

void ComponentRegistry::Add(std::type_index index, ComponentType type) {
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // The description sits on the heap, so this pointer stays good for byType_ after ownership
    // moves into byName_.
    const ComponentType* raw = owned.get();
    byName_[raw->name] = std::move(owned);
    byType_[index] = raw;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::type_index& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const std::string& ComponentRegistry::NameOf(const Component& component) const {
    // Static because the result is returned by reference and Engine::Attach stores its address in
    // the component.
    static const std::string unregistered;
    const ComponentType* type = Find(std::type_index(typeid(component)));
    return type ? type->name : unregistered;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : byName_) names.push_back(name);
    return names;
}

}  // namespace Platform
