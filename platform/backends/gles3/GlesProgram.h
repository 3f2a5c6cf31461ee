#pragma once
// One linked shader program and the uniforms it declares, looked up once at
// link time so drawing never asks the driver for a location by name.

#include "platform/backends/gles3/GlesApi.h"
#include "platform/backends/gles3/GlesShaders.h"
#include "platform/math/Math.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class Material;
}

namespace Platform::Gles {

struct UniformSlot {
    GLint location = -1;
    GLenum type = 0;
};

class Program {
public:
    Program(const Api& gl, const ShaderSource& source);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    bool ok() const { return program_ != 0; }
    // "" or the compiler's or linker's complaint, naming the shader.
    const std::string& error() const { return error_; }
    GLuint id() const { return program_; }

    GLint Location(const std::string& name) const;
    void Set(const std::string& name, float v) const;
    void Set(const std::string& name, const Vector2& v) const;
    void Set(const std::string& name, const Vector3& v) const;
    void Set(const std::string& name, const Vector4& v) const;
    void Set(const std::string& name, const glm::mat4& m) const;

    // Writes every material property the program declares (uniforms whose
    // names start with '_'); properties the material lacks get defaults
    // ("_Color" white, the rest zero). "<texture>_Offset" uniforms take the
    // texture's offset. Each element of an array uniform is a property
    // named with its index, "_Name[3]".
    void ApplyMaterial(const Material& material) const;

private:
    GLuint Compile(GLenum stage, std::string_view text);
    void ReadUniforms();

    const Api& gl_;
    GLuint program_ = 0;
    std::string name_;
    std::string error_;
    std::unordered_map<std::string, UniformSlot> uniforms_;
    std::vector<std::pair<std::string, UniformSlot>> materialUniforms_;
};

}  // namespace Platform::Gles
