/*
 * Holds a material's named properties in one map per type and gives the material a new version
 * whenever something really changes. Setters pass through Store, which reports whether the map
 * changed, and getters through Read, which supplies zero for a missing name. Versions come from
 * one counter shared by all materials, so they grow but may skip numbers.
 */
#include "platform/render/Material.h"

#include <utility>

namespace Platform {

namespace {

// Returns true only if the map changed, so setting the same value every frame does not make caches
// rebuild. Storing zero under a missing name still counts as a change, because the Has methods
// then answer differently.
template <typename Map, typename Value>
bool Store(Map& map, const std::string& key, const Value& value) {
    auto it = map.find(key);
    if (it != map.end()) {
        if (it->second == value) return false;
        it->second = value;
        return true;
    }
    map.emplace(key, value);
    return true;
}

template <typename Map>
typename Map::mapped_type Read(const Map& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type(0.0f) : it->second;
}

}  // namespace

Material::Material(std::string shaderName, std::string materialName)
    : shader_(std::move(shaderName)), name_(std::move(materialName)) {
    Touch();
}

void Material::SetBlend(BlendMode mode) {
    if (blend_ == mode) return;
    blend_ = mode;
    Touch();
}

void Material::SetRenderQueue(int queue) {
    if (renderQueue_ == queue) return;
    renderQueue_ = queue;
    Touch();
}

void Material::SetColor(const std::string& property, const Color& value) {
    if (Store(colors_, property, value)) Touch();
}
Color Material::GetColor(const std::string& property) const { return Read(colors_, property); }

void Material::SetFloat(const std::string& property, float value) {
    if (Store(floats_, property, value)) Touch();
}
float Material::GetFloat(const std::string& property) const { return Read(floats_, property); }

void Material::SetVector(const std::string& property, const Vector4& value) {
    if (Store(vectors_, property, value)) Touch();
}
Vector4 Material::GetVector(const std::string& property) const { return Read(vectors_, property); }

void Material::SetTextureOffset(const std::string& texture, const Vector2& offset) {
    if (Store(textureOffsets_, texture, offset)) Touch();
}
Vector2 Material::GetTextureOffset(const std::string& texture) const { return Read(textureOffsets_, texture); }

// The member-wise copy brings the source's version along; Touch() then gives the copy a version of
// its own, so the two are not mistaken for each other.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    copy->Touch();
    return copy;
}

}  // namespace Platform
