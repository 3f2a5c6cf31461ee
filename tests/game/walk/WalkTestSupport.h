#pragma once
// Small helpers for the walk tests: vector comparison with a readable
// failure, walk nodes placed in an engine, and a fixture level entered with
// its creature at hand.

#include "game/level/Game.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "support/LevelFixture.h"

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

// A fixture level (tests/fixtures/levels/), entered until it takes input.
// Every fixture but goal-corner.level (which starts it on a wall) starts the
// creature upright facing +x: with the camera target at 0, topLeft steps +x,
// bottomRight -x, topRight -z, bottomLeft +z.
struct Level {
    explicit Level(const std::string& file) : scene(TestSupport::FixtureLevel(file)) {
        EXPECT_EQ(scene.error, "");
        EXPECT_GE(scene.Enter(), 0);
        game = Plenara::Game::Instance(scene.engine);
        character = game ? game->character() : nullptr;
        model = character ? character->transform().Find("Model") : nullptr;
        if (character) character->movingEnded.Add([this] { ++ended; });
    }
    Platform::Vector3 position() const { return character->transform().position(); }
    Platform::Vector3 up() const { return character->transform().up(); }
    void Step(Plenara::Swipe swipe, bool preventFalling = false) {
        game->InputMove(swipe, preventFalling);
        EXPECT_GE(game->Settle(), 0) << "the level did not settle";
    }

    TestSupport::LevelScene scene;
    Plenara::Game* game = nullptr;
    Plenara::Character* character = nullptr;
    Platform::Transform* model = nullptr;
    int ended = 0;  // movingEnded raised
};

}  // namespace WalkTest
