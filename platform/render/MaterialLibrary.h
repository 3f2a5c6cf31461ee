#pragma once
// The application's shared materials by name. They outlive scenes, as assets
// do: a level that is loaded twice finds the materials it made the first time.

#include "platform/render/Material.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class MaterialLibrary {
public:
    // The material of that name, or null.
    std::shared_ptr<Material> Find(const std::string& name) const;
    // The material of that name, made with the shader if it does not exist yet.
    // An existing material keeps its shader and properties.
    std::shared_ptr<Material> GetOrCreate(const std::string& name, const std::string& shader);
    // Adds or replaces the material under its own name.
    void Add(std::shared_ptr<Material> material);
    std::vector<std::string> Names() const;
    std::size_t size() const { return materials_.size(); }
    void Clear() { materials_.clear(); }

private:
    std::map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace Platform
