#pragma once
// Finding and settling the boxes of a fixture level, for the box tests.

#include "game/boxes/PhysicsObject.h"
#include "platform/core/Engine.h"
#include "support/LevelFixture.h"

#include <cmath>
#include <string>

namespace BoxTest {

using Platform::Vector3;

constexpr float STEP = TestSupport::LevelScene::STEP;
// The creature's walking speed, with which it pushes.
constexpr float PUSH_SPEED = 4.15f;
// Longer than any box motion in the fixtures.
constexpr int SETTLE_LIMIT = 600;

// Whole frames a motion of `seconds` takes at the test frame rate.
inline int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / STEP - 1e-3f)); }

inline bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    return Platform::Math::Approximately(a, b, eps);
}

// The box standing in a cell, hidden boxes included.
inline Plenara::PhysicsObject* BoxAt(Platform::Engine& engine, const Vector3& cell) {
    for (Plenara::PhysicsObject* box : engine.FindObjectsOfType<Plenara::PhysicsObject>(true)) {
        if (Near(box->transform().position(), cell)) return box;
    }
    return nullptr;
}

inline bool AnyBoxBusy(Platform::Engine& engine) {
    for (const Plenara::PhysicsObject* box : engine.FindObjectsOfType<Plenara::PhysicsObject>(true)) {
        if (box->isMoving() || box->isFalling()) return true;
    }
    return false;
}

// Runs frames until no box slides or falls; returns how many it took, or -1
// if the boxes were still busy after SETTLE_LIMIT frames.
inline int Settle(TestSupport::LevelScene& scene) {
    for (int frames = 0; frames < SETTLE_LIMIT; ++frames) {
        if (!AnyBoxBusy(scene.engine)) return frames;
        scene.Frames(1);
    }
    return -1;
}

// A fixture level after its first frame, when every box has started its
// gravity, settled.
struct SettledLevel {
    explicit SettledLevel(const std::string& name) : scene(TestSupport::FixtureLevel(name)) {
        EXPECT_EQ(scene.error, "");
        scene.Frames(1);
        EXPECT_GE(Settle(scene), 0);
    }
    Platform::Engine& engine() { return scene.engine; }
    TestSupport::LevelScene scene;
};

}  // namespace BoxTest
