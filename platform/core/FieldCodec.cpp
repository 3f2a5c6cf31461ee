/*
 * Converts JSON to floats, rotations and object pointers, and writes rotations as JSON and objects
 * as paths. Failures come back as text, empty meaning success, so a caller can prefix an inner
 * error with its place. The vector and rotation codecs share ReadFloats, while the pointer codec
 * runs ResolveReference later, from the context's deferred work.
 */
#include "platform/core/FieldCodec.h"

#include "platform/core/GameObject.h"

namespace Platform {

std::string JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Each list level adds its own prefix, so a bad value in a list of lists reads "[1]: [0]: expected
// a number, got a string".
std::string ElementError(std::size_t index, const std::string& error) {
    std::string text = "[";
    text += std::to_string(index);
    text += "]: ";
    text += error;
    return text;
}

// Elements are stored as they pass, so after an error out may already hold those before the
// failing one.
std::string ReadFloats(const nlohmann::json& j, float* out, int count) {
    const std::string expected = "expected an array of " + std::to_string(count) + " numbers";
    if (!j.is_array() || j.size() != static_cast<std::size_t>(count)) return expected + ", got " + JsonTypeName(j);
    for (int i = 0; i < count; ++i) {
        const auto& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number()) return expected + ", element " + std::to_string(i) + " is " + JsonTypeName(e);
        const double v = e.get<double>();
        // The comparison is negated so that NaN fails it too; 1e39 is refused because the largest
        // float is about 3.4e38.
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            return "element " + std::to_string(i) + ": number " + e.dump() + " is out of range";
        }
        out[i] = static_cast<float>(v);
    }
    return {};
}

std::string FieldCodec<Quaternion>::Read(const nlohmann::json& j, Quaternion& out, FieldContext&) {
    if (j.is_object() && j.contains("xyzw")) {
        float q[4];
        std::string err = ReadFloats(j["xyzw"], q, 4);
        if (!err.empty()) return "xyzw: " + err;
        // The JSON order puts w last, while the constructor takes it first.
        out = Math::Normalized(Quaternion(q[3], q[0], q[1], q[2]));
        return {};
    }
    float e[3];
    std::string err = ReadFloats(j, e, 3);
    if (!err.empty()) return "rotation: " + err + " (Euler degrees) or {\"xyzw\": [...]}";
    out = Math::Euler(e[0], e[1], e[2]);
    return {};
}

nlohmann::json FieldCodec<Quaternion>::Write(const Quaternion& q) { return {{"xyzw", {q.x, q.y, q.z, q.w}}}; }

std::string ObjectPath(const GameObject* object) {
    if (!object) return {};
    std::string path = object->name;
    // Prepends one ancestor per turn: Top, then Block 3/Top, then Level/Block 3/Top.
    for (const Transform* t = object->transform().parent(); t; t = t->parent()) {
        path = t->gameObject().name + "/" + path;
    }
    return path;
}

std::string ResolveReference(FieldContext& ctx, const std::string& path, GameObject*& out) {
    // Calling an empty std::function would throw, so a context without a finder counts as not
    // found.
    out = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!out) return "no object at path '" + path + "'";
    return {};
}

}  // namespace Platform
