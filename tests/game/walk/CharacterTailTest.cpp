// The tail: its own object from the scene's start, on the creature's
// turning model every frame, left behind while the creature falls.

#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "game/walk/CharacterTail.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;
namespace Math = Platform::Math;

namespace {

// drop.level, opened, with its creature and the tail at hand.
struct DropLevel {
    LevelScene scene{FixtureLevel("drop.level")};
    Game* game = nullptr;
    const Character* creature = nullptr;
    const CharacterTail* tail = nullptr;

    // Fails the test unless the level opened with a creature and its tail.
    void Open() {
        ASSERT_EQ(scene.error, "");
        ASSERT_GE(scene.Enter(), 0);
        game = Game::Instance(scene.engine);
        creature = game->character();
        tail = scene.engine.FindObjectOfType<CharacterTail>();
        ASSERT_NE(tail, nullptr);
    }
};

TEST(CharacterTail, FollowsTheTurningCreatureAndStaysBehindWhileItFalls) {
    // drop.level: upright on 1 0 0 facing +x; a step ahead, an edge down to ground three below.
    DropLevel level;
    ASSERT_NO_FATAL_FAILURE(level.Open());
    auto& [scene, game, creature, tail] = level;
    const Platform::Transform& model = *creature->transform().Find("Model");
    EXPECT_EQ(tail->transform().parent(), nullptr);  // its own object now
    ASSERT_NE(tail->transform().Find("Tail Mesh"), nullptr);
    auto onTheModel = [&] {
        return Math::Approximately(tail->transform().position(), model.position(), 1e-5f) &&
               std::fabs(std::fabs(glm::dot(tail->transform().rotation(), model.rotation())) - 1.0f) < 1e-5f;
    };
    EXPECT_TRUE(onTheModel());

    int framesFalling = 0;
    int framesWalking = 0;
    Vector3 heldAt{0.0f};
    // Two steps: to the edge, then off it.
    for (int i = 0; i < 600; ++i) {
        if (game->IsIdle()) {
            if (game->stepsCount() == 2) break;
            game->InputMove(Swipe::topLeft);
        }
        const bool wasFalling = creature->isFalling;
        const Vector3 before = tail->transform().position();
        scene.Frames(1);
        if (creature->isFalling) {
            // Held from the first frame of the fall: not a frame of it followed.
            if (!wasFalling) heldAt = before;
            ++framesFalling;
            EXPECT_TRUE(tail->frozen());
            EXPECT_EQ(tail->transform().position(), heldAt) << "frame " << i;  // left behind
        } else {
            ++framesWalking;
            EXPECT_TRUE(onTheModel()) << "frame " << i;
        }
    }
    EXPECT_GT(framesFalling, 5);
    EXPECT_GT(framesWalking, 5);
    EXPECT_LT(creature->transform().position().y, -2.0f);  // it landed below
    EXPECT_TRUE(onTheModel());                             // and the tail is back on it
}

TEST(CharacterTail, StaysBehindFromTheFirstFrameOfAFallIntoTheVoidUntilTheStepIsTakenBack) {
    // drop.level: the start's -x edge drops, and nothing lies below it. The
    // walk's path runs on flat for a few frames after nothing is found below,
    // so the creature's own falling flag clears there; the tail must not.
    DropLevel level;
    ASSERT_NO_FATAL_FAILURE(level.Open());
    auto& [scene, game, creature, tail] = level;
    Swipe towardVoid = Swipe::none;
    for (Swipe swipe : {Swipe::topLeft, Swipe::topRight, Swipe::bottomRight, Swipe::bottomLeft}) {
        if (glm::dot(game->StepDirection(swipe), Vector3{-1, 0, 0}) > 0.99f) towardVoid = swipe;
    }
    ASSERT_NE(towardVoid, Swipe::none);
    const Vector3 start = creature->transform().position();
    game->InputMove(towardVoid);

    std::optional<Vector3> heldAt;
    int framesHeld = 0;
    for (int i = 0; i < 600 && creature->isMoving; ++i) {
        const Vector3 before = tail->transform().position();
        scene.Frames(1);
        if (!creature->isMoving) break;
        if (creature->isFalling && !heldAt) heldAt = before;
        if (!heldAt) continue;
        ++framesHeld;
        EXPECT_EQ(tail->transform().position(), *heldAt) << "frame " << i << ": the tail followed into the fall";
    }
    EXPECT_GT(framesHeld, 10);
    ASSERT_GE(game->Settle(), 0);
    EXPECT_TRUE(Math::Approximately(creature->transform().position(), start, 1e-4f));  // taken back
    scene.Frames(1);
    EXPECT_FALSE(tail->frozen());  // and the tail is on the creature again
}

}  // namespace
