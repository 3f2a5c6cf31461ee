/*
 * Keeps shared materials in a map by name, where the library and its users own each material
 * together, so replacing or clearing an entry leaves a material alive for those still holding it.
 */
#include "platform/render/MaterialLibrary.h"

#include <utility>

namespace Platform {

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::GetOrCreate(const std::string& name, const std::string& shader) {
    // Indexing inserts a null entry for a new name, which the next line fills through the
    // reference.
    std::shared_ptr<Material>& slot = materials_[name];
    if (!slot) slot = std::make_shared<Material>(shader, name);
    return slot;
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material) return;
    const std::string key = material->name();
    materials_[key] = std::move(material);
}

std::vector<std::string> MaterialLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(materials_.size());
    for (const auto& entry : materials_) names.push_back(entry.first);
    return names;
}

}  // namespace Platform
