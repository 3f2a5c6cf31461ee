// A box's gravity: falls over edges, into the void, in columns, and the way
// the creature's gravity points.

#include "game/boxes/BoxTestSupport.h"
#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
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

// Runs frames until the box's slide is over; the gravity routine has then begun.
void FinishSlide(TestSupport::LevelScene& scene, const PhysicsObject& box) {
    for (int frame = 0; frame < SETTLE_LIMIT && box.isMoving(); ++frame) scene.Frames(1);
    ASSERT_FALSE(box.isMoving());
}

void ExpectShadowUnder(const PhysicsObject& box) {
    ASSERT_NE(box.shadow(), nullptr);
    const Vector3 g = Math::Normalized(box.gravity());
    const Platform::Transform& shadow = box.shadow()->transform();
    EXPECT_TRUE(Near(shadow.position(), box.transform().position() + 0.4f * g));
    EXPECT_TRUE(Near(shadow.forward(), g));
}

TEST(BoxGravity, APushOverAnEdgeFallsTwoCellsAcceleratingAndLandsWithOneSound) {
    SettledLevel level("box-fall.level");
    PhysicsObject* box = BoxAt(level.engine(), {1, 1, 0});
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Push({1, 0, 0}, PUSH_SPEED));
    FinishSlide(level.scene, *box);
    ASSERT_TRUE(box->isFalling());

    std::vector<float> heights{box->transform().position().y};
    for (int frame = 0; frame < SETTLE_LIMIT && box->isFalling(); ++frame) {
        level.scene.Frames(1);
        heights.push_back(box->transform().position().y);
    }
    EXPECT_EQ(box->transform().position(), Vector3(2, -1, 0));
    EXPECT_EQ(Plays(level.engine(), "Box Hit Ground"), 1);
    // Every frame of the fall drops further than the one before, until it lands.
    std::size_t landed = 0;
    while (landed < heights.size() && heights[landed] > -1.0f) ++landed;
    ASSERT_GE(landed, 4u);
    for (std::size_t i = 2; i < landed; ++i) {
        EXPECT_GT(heights[i - 1] - heights[i], heights[i - 2] - heights[i - 1]) << i;
    }
    ExpectShadowUnder(*box);
}

TEST(BoxGravity, ABoxPushedIntoTheVoidDropsTwentyAndIsHidden) {
    SettledLevel level("box-fall.level");
    PhysicsObject* box = BoxAt(level.engine(), {1, 1, 0});
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Push({0, 0, 1}, PUSH_SPEED));
    FinishSlide(level.scene, *box);
    ASSERT_GE(Settle(level.scene), 0);

    EXPECT_EQ(box->transform().position(), Vector3(1, 1 - 20, 1));
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isFalling());
    EXPECT_FALSE(box->boxCollider()->enabled());
    ASSERT_NE(box->model(), nullptr);
    EXPECT_FALSE(box->model()->activeSelf());
    EXPECT_FALSE(box->shadow()->activeSelf());
    ASSERT_FALSE(box->children().empty());
    for (const Platform::GameObject* child : box->children()) EXPECT_FALSE(child->activeSelf()) << child->name;
    // Nothing was hit, so nothing sounds.
    EXPECT_EQ(Plays(level.engine(), "Box Hit Ground"), 0);
    // A hidden box runs no gravity until an undo brings it back.
    box->ProcessGravity();
    EXPECT_FALSE(box->isFalling());
}

TEST(BoxGravity, AStackedColumnFallsTogether) {
    TestSupport::LevelScene scene(TestSupport::FixtureLevel("box-stack.level"));
    ASSERT_EQ(scene.error, "");
    PhysicsObject* lower = BoxAt(scene.engine, {1, 3, 0});
    PhysicsObject* upper = BoxAt(scene.engine, {1, 4, 0});
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    // Before the level's first frame: the upper box rests on a box that rests
    // on nothing, so neither is grounded, and the upper one will come to rest
    // one cell above the lower one's resting point.
    EXPECT_FALSE(upper->IsGrounded());
    EXPECT_FALSE(lower->IsGrounded());
    EXPECT_TRUE(Near(lower->GroundPoint(), {1, 1, 0}));
    EXPECT_TRUE(Near(upper->GroundPoint(), {1, 2, 0}));
    EXPECT_FALSE(upper->NothingUnderneath());

    scene.Frames(1);
    EXPECT_TRUE(lower->isFalling());
    EXPECT_TRUE(upper->isFalling());
    for (int frame = 0; frame < SETTLE_LIMIT && AnyBoxBusy(scene.engine); ++frame) {
        const float gap = upper->transform().position().y - lower->transform().position().y;
        EXPECT_NEAR(gap, 1.0f, 1e-4f) << frame;
        scene.Frames(1);
    }
    EXPECT_EQ(lower->transform().position(), Vector3(1, 1, 0));
    EXPECT_EQ(upper->transform().position(), Vector3(1, 2, 0));
    EXPECT_EQ(Plays(scene.engine, "Box Hit Ground"), 2);
    EXPECT_TRUE(upper->IsGrounded());
    EXPECT_TRUE(lower->IsGrounded());
}

TEST(BoxGravity, BoxesFallTheWayTheCreaturesGravityPoints) {
    SettledLevel level("box-stack.level");
    PhysicsObject* lower = BoxAt(level.engine(), {1, 1, 0});
    PhysicsObject* upper = BoxAt(level.engine(), {1, 2, 0});
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    Character* character = Game::Instance(level.engine())->character();
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(Near(lower->gravity(), {0, -1, 0}));

    // Upside down: the boxes now fall towards the ceiling at y 7.
    character->transform().SetRotation(Math::AngleAxis(180.0f, Math::Forward));
    lower->ProcessGravity();
    upper->ProcessGravity();
    ASSERT_GE(Settle(level.scene), 0);
    // The creature's turned up axis carries float rounding; the boxes land
    // within it.
    EXPECT_TRUE(Near(upper->transform().position(), {1, 6, 0}, 1e-5f));
    EXPECT_TRUE(Near(lower->transform().position(), {1, 5, 0}, 1e-5f));
    EXPECT_TRUE(Near(lower->gravity(), {0, 1, 0}));
    ExpectShadowUnder(*lower);
    ExpectShadowUnder(*upper);
    EXPECT_EQ(Plays(level.engine(), "Box Hit Ground"), 4);
}

// A box put together by hand, without a level: no creature, no model, no
// shadow, no collider, and a fall speed of 0.
TEST(BoxGravity, ABareBoxReportsItsMissingPartsAndFallsWorldDown) {
    Platform::Engine engine;
    PhysicsObject* box = nullptr;
    {
        Platform::Engine::CreationBatch batch(engine);
        engine.CreateObject("Block")->AddComponent<Platform::BoxCollider>();
        Platform::GameObject* object = engine.CreateObject("Bare box");
        object->transform().SetPosition({0, 3, 0});
        box = object->AddComponent<PhysicsObject>();
        box->speed = 0.0f;
    }
    auto logged = [&engine](const std::string& text) {
        for (const Platform::LogLine& line : engine.log().Lines()) {
            if (line.level == Platform::LogLevel::Error && line.text.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(logged("Model not found for PhysicsObject"));
    EXPECT_TRUE(logged("Shadow not found for PhysicsObject"));
    EXPECT_EQ(box->speed, PhysicsObject::DEFAULT_SPEED);
    EXPECT_EQ(box->gameObject().layer(), Layers::PhysicsObjectLayer);

    engine.Frame(STEP);
    ASSERT_NE(box->boxCollider(), nullptr);
    EXPECT_EQ(box->boxCollider()->size, Vector3(1.0f));
    EXPECT_TRUE(Near(box->gravity(), Math::Down));
    for (int frame = 0; frame < SETTLE_LIMIT && box->isFalling(); ++frame) engine.Frame(STEP);
    EXPECT_FALSE(box->isFalling());
    EXPECT_EQ(box->transform().position(), Vector3(0, 1, 0));
    EXPECT_TRUE(box->isEnabled());
}

}  // namespace

// Two boxes caught reaching into each other, each centre on a face of the
// other (the solver met it on a made-up level: a box riding stairs across
// one falling sideways), each find the other below: the fall ends on the
// other's face instead of the two asking each other round in a circle until
// the stack runs out.
TEST(BoxGravity, TwoBoxesReachingIntoEachOtherComeToRest) {
    SettledLevel level("box-stack.level");
    PhysicsObject* lower = BoxAt(level.engine(), {1, 1, 0});
    PhysicsObject* upper = BoxAt(level.engine(), {1, 2, 0});
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    upper->transform().SetPosition({1.5f, 1.25f, 0.0f});
    lower->ProcessGravity();
    upper->ProcessGravity();
    EXPECT_GE(Settle(level.scene), 0);
    EXPECT_TRUE(lower->isEnabled());
    EXPECT_TRUE(upper->isEnabled());
}
