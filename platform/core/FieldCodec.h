#pragma once
// Reading component fields from scene data and writing them back for traces.
//
// Each supported field type has a FieldCodec<T> with Read (JSON -> value, or
// an error text naming what was expected) and Write (value -> JSON). References
// to other objects are written as object paths ("Level/Block 3/Top") and are
// resolved once every object of the scene or template exists.

#include "platform/math/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

class Component;
class GameObject;
class Transform;

struct FieldContext {
    // Finds an object by path among the objects being loaded, then the scene.
    std::function<GameObject*(const std::string&)> findObject;
    // Work left until all objects exist; each returns an error text or "".
    std::vector<std::function<std::string()>> deferred;
};

std::string JsonTypeName(const nlohmann::json& j);
// "[index]: error", for a fault in one element of a list. Built out of line:
// inlined, the concatenation trips a false overlap warning at -O3.
std::string ElementError(std::size_t index, const std::string& error);

template <typename T, typename Enable = void>
struct FieldCodec;

// An integer JSON value into `out` when it lies in [lo, hi]; compared before
// narrowing, so a huge or negative number never wraps into range.
template <typename T>
[[nodiscard]] std::string ReadIntegerInRange(const nlohmann::json& j, T lo, T hi, T& out) {
    const bool inRange = j.is_number_unsigned()
                             ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                             : j.get<std::int64_t>() >= static_cast<std::int64_t>(lo) &&
                                   (j.get<std::int64_t>() < 0 || static_cast<std::uint64_t>(j.get<std::int64_t>()) <=
                                                                     static_cast<std::uint64_t>(hi));
    if (!inRange) return "integer " + j.dump() + " is out of range";
    out = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>()) : static_cast<T>(j.get<std::int64_t>());
    return {};
}

template <>
struct FieldCodec<bool> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, bool& out, FieldContext&) {
        if (!j.is_boolean()) return "expected true or false, got " + JsonTypeName(j);
        out = j.get<bool>();
        return {};
    }
    static nlohmann::json Write(bool v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
        if (!j.is_number_integer()) return "expected an integer, got " + JsonTypeName(j);
        return ReadIntegerInRange(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), out);
    }
    static nlohmann::json Write(T v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
        if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
        const double v = j.get<double>();
        // Narrowing a double beyond the float's range is undefined; refuse it.
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max()))) {
            return "number " + j.dump() + " is out of range";
        }
        out = static_cast<T>(v);
        return {};
    }
    static nlohmann::json Write(T v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr); }
};

// An enumeration whose namespace declares
//   bool EnumFromName(std::string_view name, E& out);
// may also be given by name in scene data.
template <typename T>
concept EnumReadableByName = std::is_enum_v<T> && requires(std::string_view name, T& out) {
    { EnumFromName(name, out) } -> std::same_as<bool>;
};

// Enumerations are written as their integer value.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
        if constexpr (EnumReadableByName<T>) {
            if (j.is_string()) {
                const auto& name = j.get_ref<const std::string&>();
                if (EnumFromName(name, out)) return {};
                return "unknown enumeration name '" + name + "'";
            }
            if (!j.is_number_integer()) {
                return "expected an integer or a name (enumeration value), got " + JsonTypeName(j);
            }
        } else {
            if (!j.is_number_integer()) return "expected an integer (enumeration value), got " + JsonTypeName(j);
        }
        using U = std::underlying_type_t<T>;
        U value{};
        std::string err = ReadIntegerInRange(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), value);
        if (!err.empty()) return err;
        out = static_cast<T>(value);
        return {};
    }
    static nlohmann::json Write(T v) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<std::string> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, std::string& out, FieldContext&) {
        if (!j.is_string()) return "expected a string, got " + JsonTypeName(j);
        out = j.get<std::string>();
        return {};
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

// Fixed-size float vectors: [x, y], [x, y, z], [r, g, b, a].
[[nodiscard]] std::string ReadFloats(const nlohmann::json& j, float* out, int count);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    [[nodiscard]] static std::string Read(const nlohmann::json& j, V& out, FieldContext&) {
        return ReadFloats(j, &out[0], N);
    }
    static nlohmann::json Write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Rotations: Euler angles in degrees [x, y, z], or a quaternion {"xyzw": [x, y, z, w]}.
template <>
struct FieldCodec<Quaternion> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, Quaternion& out, FieldContext&);
    static nlohmann::json Write(const Quaternion& q);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) return "expected an array, got " + JsonTypeName(j);
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string err = FieldCodec<T>::Read(j[i], out[i], ctx);
            if (!err.empty()) return ElementError(i, err);
        }
        return {};
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
};

// Plain structs held in component fields (a list of sound settings, say). A
// struct describes its fields the way a component does, with
//   static void DescribeFields(RecordFieldList<T>& f) { f.Add("volume", &T::volume); }
// and is read from a JSON object of those fields: fields left out keep their
// defaults, a key that names no field is an error.
template <typename T>
class RecordFieldList {
public:
    struct Field {
        std::string name;
        std::function<std::string(T&, const nlohmann::json&, FieldContext&)> read;
        std::function<nlohmann::json(const T&)> write;
    };

    template <typename F>
    void Add(const std::string& name, F T::*member) {
        Field field;
        field.name = name;
        field.read = [member](T& record, const nlohmann::json& j, FieldContext& ctx) {
            return FieldCodec<F>::Read(j, record.*member, ctx);
        };
        field.write = [member](const T& record) { return FieldCodec<F>::Write(record.*member); };
        fields.push_back(std::move(field));
    }

    std::vector<Field> fields;
};

template <typename T>
concept DescribesRecordFields = requires(RecordFieldList<T>& f) {
    T::DescribeFields(f);
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<DescribesRecordFields<T>>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, T& out, FieldContext& ctx) {
        if (!j.is_object()) return "expected an object, got " + JsonTypeName(j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto* field = Find(it.key());
            if (!field) return "no field '" + it.key() + "'";
            std::string err = field->read(out, it.value(), ctx);
            if (!err.empty()) return it.key() + ": " + err;
        }
        return {};
    }
    static nlohmann::json Write(const T& v) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& field : Fields()) o[field.name] = field.write(v);
        return o;
    }

private:
    static const std::vector<typename RecordFieldList<T>::Field>& Fields() {
        static const std::vector<typename RecordFieldList<T>::Field> fields = [] {
            RecordFieldList<T> list;
            T::DescribeFields(list);
            return std::move(list.fields);
        }();
        return fields;
    }
    static const typename RecordFieldList<T>::Field* Find(const std::string& name) {
        for (const auto& field : Fields()) {
            if (field.name == name) return &field;
        }
        return nullptr;
    }
};

// References to objects, transforms or components by object path; null allowed.
std::string ObjectPath(const GameObject* object);
[[nodiscard]] std::string ResolveReference(FieldContext& ctx, const std::string& path, GameObject*& out);

template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject> ||
                                       std::is_same_v<T, Transform>>> {
    [[nodiscard]] static std::string Read(const nlohmann::json& j, T*& out, FieldContext& ctx) {
        out = nullptr;
        if (j.is_null()) return {};
        if (!j.is_string()) return "expected an object path (string) or null, got " + JsonTypeName(j);
        const std::string path = j.get<std::string>();
        T** target = &out;
        ctx.deferred.push_back([&ctx, path, target]() -> std::string {
            GameObject* object = nullptr;
            std::string err = ResolveReference(ctx, path, object);
            if (!err.empty()) return err;
            *target = Pick(*object);
            if (!*target) return "object '" + path + "' has no component of the referenced type";
            return {};
        });
        return {};
    }
    static nlohmann::json Write(const T* v);

private:
    static T* Pick(GameObject& object);
};

}  // namespace Platform
