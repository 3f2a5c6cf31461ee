#pragma once
// A material: the name of the shader that draws with it and the named
// properties that shader reads (colours, floats, 4-component vectors and
// texture offsets). Renderers share one material by default; a renderer asks
// for its own copy when one object must look different from the rest.
//
// Every change bumps version(), so a renderer that caches what it drew can
// tell when a material changed without comparing properties.

#include "platform/math/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Platform {

enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    // Shaders the renderers know: "Block", "Lit", "Unlit", "Sky", "Shape".
    explicit Material(std::string shaderName, std::string materialName = {});

    const std::string& shader() const { return shader_; }
    const std::string& name() const { return name_; }
    std::uint64_t version() const { return version_; }

    BlendMode blend() const { return blend_; }
    void SetBlend(BlendMode mode);
    // Draw order among transparent materials; lower first.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue);

    // Missing properties read as zero, so a shader never sees garbage.
    void SetColor(const std::string& property, const Color& value);
    Color GetColor(const std::string& property) const;
    bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }

    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }

    void SetVector(const std::string& property, const Vector4& value);
    Vector4 GetVector(const std::string& property) const;
    bool HasVector(const std::string& property) const { return vectors_.count(property) > 0; }

    // Texture offsets by texture name ("_MainTex"), in texture units.
    void SetTextureOffset(const std::string& texture, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& texture) const;

    // The main colour and main texture offset, as most shaders name them.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset("_MainTex", offset); }

    // Copies every property; the copy is named "<name> (Instance)" and
    // changes to it never reach the original.
    std::shared_ptr<Material> Clone() const;

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, Vector2>& textureOffsets() const { return textureOffsets_; }

private:
    void Touch() { version_ = ++lastVersion_; }

    static inline std::uint64_t lastVersion_ = 0;

    std::string shader_;
    std::string name_;
    std::uint64_t version_ = 0;
    BlendMode blend_ = BlendMode::Opaque;
    int renderQueue_ = 0;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, Vector2> textureOffsets_;
};

}  // namespace Platform
