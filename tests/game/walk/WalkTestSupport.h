#pragma once
// Small helpers for the walk-node tests: vector comparison with a readable
// failure, and walk nodes placed in an engine.

#include "game/walk/CenterPoint.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace WalkTest {

inline std::string Show(const Platform::Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline ::testing::AssertionResult Near(const Platform::Vector3& actual, const Platform::Vector3& expected,
                                       float tolerance = 1e-5f) {
    if (Platform::Math::Approximately(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Show(actual) << " is not within " << tolerance << " of " << Show(expected);
}

// A node on a new object; the object is placed before the node wakes, as
// scene data would place it.
inline Plenara::CenterPoint* AddNode(Platform::Engine& engine, const std::string& name,
                                     const Platform::Vector3& position,
                                     const Platform::Quaternion& rotation = Platform::Math::Identity(),
                                     Platform::Transform* parent = nullptr) {
    Platform::GameObject* object = engine.CreateObject(name, parent);
    object->transform().SetPosition(position);
    object->transform().SetRotation(rotation);
    return object->AddComponent<Plenara::CenterPoint>();
}

}  // namespace WalkTest
