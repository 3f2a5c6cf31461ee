// Boxes on stairs blocks: which way the steps lead, the ride itself, the
// model's tumble, runs of stairs and a ride whose foot is taken.

#include "game/boxes/BoxTestSupport.h"
#include "game/boxes/PhysicsObject.h"
#include "game/boxes/Stairs.h"
#include "platform/physics/BoxCollider.h"
#include "support/AudioLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Plenara;
using namespace BoxTest;
using TestSupport::Plays;
namespace Math = Platform::Math;

namespace {

constexpr float STAIRS_TIME = 0.2f;

// The model has rolled over the edge it rode across: its top now points
// the way it travelled, or has turned by another quarter turn each ride.
float DegreesFrom(const PhysicsObject& box, const Platform::Quaternion& expected) {
    return Math::Angle(box.model()->transform().rotation(), expected);
}

void Orient(Stairs& stairs, const Vector3& up, const Vector3& right) {
    stairs.transform().SetRotation(Math::LookRotation(Math::Cross(right, up), up));
}

TEST(BoxStairs, TheStepsLeadTheBoxDownOnlyWhenTheyFaceItsGravity) {
    struct Case {
        const char* what;
        Vector3 up;
        Vector3 right;
        bool rides;
        Vector3 restsAt;
    };
    const Case cases[] = {
        {"on the up face, high side +x", {0, 1, 0}, {1, 0, 0}, true, {0, 0, 1}},
        {"on the up face, high side -x", {0, 1, 0}, {-1, 0, 0}, true, {2, 0, 1}},
        {"on the up face, high side +z", {0, 1, 0}, {0, 0, 1}, true, {1, 0, 0}},
        {"on the up face, high side -z", {0, 1, 0}, {0, 0, -1}, true, {1, 0, 2}},
        {"on the -right face, up +x", {1, 0, 0}, {0, -1, 0}, true, {2, 0, 1}},
        {"on the -right face, up +z", {0, 0, 1}, {0, -1, 0}, true, {1, 0, 2}},
        {"on the right face", {1, 0, 0}, {0, 1, 0}, false, {1, 1, 1}},
        {"on the down face", {0, -1, 0}, {1, 0, 0}, false, {1, 1, 1}},
        {"on a side face", {0, 0, 1}, {1, 0, 0}, false, {1, 1, 1}},
    };
    const Vector3 start{1, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::LevelScene scene(TestSupport::FixtureLevel("box-stairs-single.level"));
        ASSERT_EQ(scene.error, "");
        Stairs* stairs = scene.engine.FindObjectOfType<Stairs>();
        PhysicsObject* box = BoxAt(scene.engine, start);
        ASSERT_NE(stairs, nullptr);
        ASSERT_NE(box, nullptr);
        Orient(*stairs, c.up, c.right);
        EXPECT_EQ(stairs->IsFacingSteps({0, -1, 0}), c.rides);

        scene.Frames(FramesFor(STAIRS_TIME));
        EXPECT_TRUE(Near(box->transform().position(), c.restsAt));
        ASSERT_GE(Settle(scene), 0);
        EXPECT_TRUE(Near(box->transform().position(), c.restsAt, 1e-5f));
        EXPECT_EQ(Plays(scene.engine, "Box Stairs"), c.rides ? 1 : 0);
        EXPECT_EQ(Plays(scene.engine, "Box Hit Ground"), 0);
        const Vector3 travel = c.restsAt - start - Vector3(0, -1, 0);
        const Platform::Quaternion rolled = c.rides ? Math::FromToRotation(Math::Up, travel) : Math::Identity();
        EXPECT_LT(DegreesFrom(*box, rolled), 0.01f);
    }
}

TEST(BoxStairs, ARideGoesOneCellDownAndSidewaysInItsTimeAndARunOfStairsCarriesOn) {
    TestSupport::LevelScene scene(TestSupport::FixtureLevel("box-stairs.level"));
    ASSERT_EQ(scene.error, "");
    PhysicsObject* box = BoxAt(scene.engine, {3, 1, 0});
    ASSERT_NE(box, nullptr);
    const int rideFrames = FramesFor(STAIRS_TIME);
    const Vector3 top{3, 1, 0}, middle{2, 0, 0}, bottom{1, -1, 0};

    // The ride starts with the level.
    scene.Frames(rideFrames / 2);
    EXPECT_TRUE(box->isFalling());
    EXPECT_EQ(Plays(scene.engine, "Box Stairs"), 1);
    EXPECT_TRUE(Near(box->transform().position(), Math::Lerp(top, middle, 0.5f)));
    const float halfway = DegreesFrom(*box, Math::Identity());
    EXPECT_NEAR(halfway, 45.0f, 0.5f);

    scene.Frames(rideFrames - rideFrames / 2 - 1);
    EXPECT_FALSE(Near(box->transform().position(), middle));
    scene.Frames(1);
    EXPECT_TRUE(Near(box->transform().position(), middle));
    scene.Frames(1);
    // Squared after the ride: a quarter turn towards -x.
    EXPECT_LT(DegreesFrom(*box, Math::AngleAxis(90.0f, Math::Forward)), 1e-3f);
    EXPECT_EQ(Plays(scene.engine, "Box Stairs"), 1);

    // Resting on the next stairs block, the box rides on.
    ASSERT_GE(Settle(scene), 0);
    EXPECT_EQ(Plays(scene.engine, "Box Stairs"), 2);
    EXPECT_EQ(Plays(scene.engine, "Box Hit Ground"), 0);
    EXPECT_TRUE(Near(box->transform().position(), bottom, 1e-5f));
    EXPECT_LT(DegreesFrom(*box, Math::AngleAxis(180.0f, Math::Forward)), 1e-3f);

    // Both rides were recorded for undo, one point per frame, the first along
    // the straight line from the top to the middle.
    ASSERT_EQ(box->undoSteps().size(), 1u);
    const std::vector<Vector3>& path = *box->undoSteps().back().movementPath;
    ASSERT_EQ(static_cast<int>(path.size()), 2 * rideFrames);
    for (int i = 0; i < rideFrames; ++i) {
        const float st = static_cast<float>(i + 1) / static_cast<float>(rideFrames);
        EXPECT_TRUE(Near(path[static_cast<std::size_t>(i)], Math::Lerp(top, middle, st))) << i;
    }
    EXPECT_TRUE(Near(path.back(), bottom));
}

TEST(BoxStairs, ARideWhoseFootIsTakenStaysOnTheStairsIdle) {
    SettledLevel level("box-stairs-blocked.level");
    PhysicsObject* rider = BoxAt(level.engine(), {1, 1, 0});
    PhysicsObject* blocker = BoxAt(level.engine(), {0, 0, 0});
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(blocker, nullptr);
    EXPECT_FALSE(rider->isFalling());
    EXPECT_EQ(Plays(level.engine(), "Box Stairs"), 1);
    EXPECT_LT(DegreesFrom(*rider, Math::Identity()), 1e-3f);

    // After the next step it tries again, and stays again.
    rider->ProcessGravity();
    EXPECT_FALSE(rider->isFalling());
    EXPECT_EQ(Plays(level.engine(), "Box Stairs"), 2);
    EXPECT_EQ(rider->transform().position(), Vector3(1, 1, 0));

    // Pushed out of the way (into the void), the foot is free.
    ASSERT_TRUE(blocker->Push({0, 0, -1}, PUSH_SPEED));
    ASSERT_GE(Settle(level.scene), 0);
    ASSERT_FALSE(blocker->isEnabled());
    rider->ProcessGravity();
    ASSERT_GE(Settle(level.scene), 0);
    EXPECT_TRUE(Near(rider->transform().position(), {0, 0, 0}, 1e-5f));
    EXPECT_EQ(Plays(level.engine(), "Box Stairs"), 3);
}

TEST(BoxStairs, AColumnOnStairsFollowsItsLowerBoxDown) {
    SettledLevel level("box-stairs-column.level");
    // The lower box rides away; the upper one, resting only on a moving box,
    // is not grounded, so it drops onto the stairs, where the foot is now taken.
    PhysicsObject* lower = BoxAt(level.engine(), {0, 0, 0});
    PhysicsObject* upper = BoxAt(level.engine(), {1, 1, 0});
    EXPECT_NE(lower, nullptr);
    EXPECT_NE(upper, nullptr);
    EXPECT_EQ(BoxAt(level.engine(), {1, 2, 0}), nullptr);
    EXPECT_EQ(Plays(level.engine(), "Box Stairs"), 2);
    EXPECT_EQ(Plays(level.engine(), "Box Hit Ground"), 1);
}

TEST(BoxStairs, ATriggerVolumeAtTheFootBlocksTheRide) {
    TestSupport::LevelScene scene(TestSupport::FixtureLevel("box-stairs-single.level"));
    ASSERT_EQ(scene.error, "");
    Platform::GameObject* trigger = scene.engine.CreateObject("Trigger");
    trigger->transform().SetPosition({0, 0, 1});
    auto* collider = trigger->AddComponent<Platform::BoxCollider>();
    collider->isTrigger = true;
    collider->size = Vector3(0.25f);
    collider->Refresh();
    PhysicsObject* box = BoxAt(scene.engine, {1, 1, 1});
    ASSERT_NE(box, nullptr);
    scene.Frames(1);
    EXPECT_FALSE(box->isFalling());
    EXPECT_EQ(Plays(scene.engine, "Box Stairs"), 1);
    ASSERT_GE(Settle(scene), 0);
    EXPECT_EQ(box->transform().position(), Vector3(1, 1, 1));
}

}  // namespace
