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
#include <functional>
#include <limits>
#include <string>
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

template <typename T, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string Read(const nlohmann::json& j, bool& out, FieldContext&) {
        if (!j.is_boolean()) return "expected true or false, got " + JsonTypeName(j);
        out = j.get<bool>();
        return {};
    }
    static nlohmann::json Write(bool v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
        if (!j.is_number_integer()) return "expected an integer, got " + JsonTypeName(j);
        const auto v = j.get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
            return "integer " + std::to_string(v) + " is out of range";
        }
        out = static_cast<T>(v);
        return {};
    }
    static nlohmann::json Write(T v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
        if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
        out = static_cast<T>(j.get<double>());
        return {};
    }
    static nlohmann::json Write(T v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr); }
};

// Enumerations are written as their integer value.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
        if (!j.is_number_integer()) return "expected an integer (enumeration value), got " + JsonTypeName(j);
        out = static_cast<T>(j.get<long long>());
        return {};
    }
    static nlohmann::json Write(T v) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<std::string> {
    static std::string Read(const nlohmann::json& j, std::string& out, FieldContext&) {
        if (!j.is_string()) return "expected a string, got " + JsonTypeName(j);
        out = j.get<std::string>();
        return {};
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

// Fixed-size float vectors: [x, y], [x, y, z], [r, g, b, a].
std::string ReadFloats(const nlohmann::json& j, float* out, int count);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string Read(const nlohmann::json& j, V& out, FieldContext&) { return ReadFloats(j, &out[0], N); }
    static nlohmann::json Write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Rotations: Euler angles in degrees [x, y, z], or a quaternion {"xyzw": [x, y, z, w]}.
template <>
struct FieldCodec<Quaternion> {
    static std::string Read(const nlohmann::json& j, Quaternion& out, FieldContext&);
    static nlohmann::json Write(const Quaternion& q);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static std::string Read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) return "expected an array, got " + JsonTypeName(j);
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string err = FieldCodec<T>::Read(j[i], out[i], ctx);
            if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
        }
        return {};
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
};

// References to objects, transforms or components by object path; null allowed.
std::string ObjectPath(const GameObject* object);
std::string ResolveReference(FieldContext& ctx, const std::string& path, GameObject*& out);

template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject> ||
                                       std::is_same_v<T, Transform>>> {
    static std::string Read(const nlohmann::json& j, T*& out, FieldContext& ctx) {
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
