/*
 * Builds one GL program from a vertex and a fragment source in the constructor, then asks the
 * driver for the active uniforms and keeps their locations by name. When a stage does not compile
 * or the link fails, the handle stays zero and a message is kept, so ok() has to be checked before
 * drawing. Set and ApplyMaterial write to whichever program GL has current, so this one must be
 * bound with UseProgram before either is called.
 */
#include "platform/backends/gles3/GlesProgram.h"

#include "platform/render/Material.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace Platform::Gles {

namespace {

constexpr std::string_view OFFSET_SUFFIX = "_Offset";

std::string InfoLog(const Api& gl, GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        gl.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        gl.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the closing zero in the length it reports, so the buffer holds at least one byte
    // and the padding is trimmed below; an empty log comes back as "".
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        gl.GetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        gl.GetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

}  // namespace

Program::Program(const Api& gl, const ShaderSource& source) : gl_(gl), name_(source.name) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, source.vertex);
    // Tried only after the vertex stage compiled, so error_ keeps the first failure.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, source.fragment) : 0;
    if (!vertex || !fragment) {
        if (vertex) gl_.DeleteShader(vertex);
        return;
    }
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vertex);
    gl_.AttachShader(program_, fragment);
    gl_.LinkProgram(program_);
    // A shader deleted while attached is only marked; GL frees it along with the program, so
    // nothing has to be detached.
    gl_.DeleteShader(vertex);
    gl_.DeleteShader(fragment);
    GLint linked = 0;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        error_ = "shader '" + name_ + "' does not link: " + InfoLog(gl_, program_, true);
        gl_.DeleteProgram(program_);
        program_ = 0;
        return;
    }
    ReadUniforms();
}

Program::~Program() {
    if (program_) gl_.DeleteProgram(program_);
}

GLuint Program::Compile(GLenum stage, std::string_view text) {
    const GLuint shader = gl_.CreateShader(stage);
    const GLchar* data = text.data();
    // Passed explicitly because a string_view need not end in a zero.
    const auto length = static_cast<GLint>(text.size());
    gl_.ShaderSource(shader, 1, &data, &length);
    gl_.CompileShader(shader);
    GLint compiled = 0;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    error_ = "shader '" + name_ + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             ") does not compile: " + InfoLog(gl_, shader, false);
    gl_.DeleteShader(shader);
    return 0;
}

void Program::ReadUniforms() {
    GLint count = 0;
    gl_.GetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gl_.GetActiveUniform(program_, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        const std::string whole(name);
        // An array comes as "name[0]" with its size; each element is a
        // property of its own, "name[1]", "name[2]"...
        const bool isArray = size > 1 && whole.size() > 3 && whole.compare(whole.size() - 3, 3, "[0]") == 0;
        const std::string base = isArray ? whole.substr(0, whole.size() - 3) : whole;
        // For "_Wave[0]" with size 3 the base is "_Wave", and the loop stores "_Wave[0]",
        // "_Wave[1]" and "_Wave[2]", each with a location of its own.
        for (GLint element = 0; element < (isArray ? size : 1); ++element) {
            const std::string each = isArray ? base + "[" + std::to_string(element) + "]" : whole;
            UniformSlot slot{gl_.GetUniformLocation(program_, each.c_str()), type};
            uniforms_[each] = slot;
            // Material properties are kept in a second list, so ApplyMaterial walks them without a
            // map lookup.
            if (each[0] == '_') materialUniforms_.emplace_back(each, slot);
        }
    }
}

// Gives -1 for a uniform the program does not have. The Set overloads then skip the write, so a
// caller can offer the same values to every shader.
GLint Program::Location(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? -1 : it->second.location;
}

void Program::Set(const std::string& name, float v) const {
    if (const GLint l = Location(name); l >= 0) gl_.Uniform1f(l, v);
}
void Program::Set(const std::string& name, const Vector2& v) const {
    if (const GLint l = Location(name); l >= 0) gl_.Uniform2f(l, v.x, v.y);
}
void Program::Set(const std::string& name, const Vector3& v) const {
    if (const GLint l = Location(name); l >= 0) gl_.Uniform3f(l, v.x, v.y, v.z);
}
void Program::Set(const std::string& name, const Vector4& v) const {
    if (const GLint l = Location(name); l >= 0) gl_.Uniform4f(l, v.x, v.y, v.z, v.w);
}
void Program::Set(const std::string& name, const glm::mat4& m) const {
    if (const GLint l = Location(name); l >= 0) gl_.UniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}

// Uniforms of types not handled here are left as they were.
void Program::ApplyMaterial(const Material& material) const {
    for (const auto& [name, slot] : materialUniforms_) {
        if (slot.type == GL_FLOAT) {
            gl_.Uniform1f(slot.location, material.GetFloat(name));
        } else if (slot.type == GL_FLOAT_VEC4) {
            Vector4 v = material.HasColor(name) ? material.GetColor(name) : material.GetVector(name);
            // White leaves a colour unchanged when multiplied, where a zero default would turn it
            // black.
            if (name == "_Color" && !material.HasColor(name)) v = Vector4(1.0f);
            gl_.Uniform4f(slot.location, v.x, v.y, v.z, v.w);
        } else if (slot.type == GL_FLOAT_VEC2 && name.size() > OFFSET_SUFFIX.size() &&
                   name.compare(name.size() - OFFSET_SUFFIX.size(), OFFSET_SUFFIX.size(), OFFSET_SUFFIX) == 0) {
            // "_MainTex_Offset" has 15 characters and the suffix 7, so the first 8, "_MainTex",
            // name the texture.
            const Vector2 o = material.GetTextureOffset(name.substr(0, name.size() - OFFSET_SUFFIX.size()));
            gl_.Uniform2f(slot.location, o.x, o.y);
        }
    }
}

}  // namespace Platform::Gles
