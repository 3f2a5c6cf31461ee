// The creature's steps, run frame by frame on small fixture levels.

#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/pieces/Goal.h"
#include "game/walk/Character.h"
#include "game/walk/WalkTestSupport.h"
#include "platform/physics/Rigidbody.h"
#include "support/AudioLog.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;
using TestSupport::Plays;
using WalkTest::Level;
namespace Math = Platform::Math;

namespace {

// The tail, the footsteps, the boxes and the block shading ask the engine for
// its creature: each engine has its own, and none is left once it is gone.
TEST(CharacterInstance, EachEngineKnowsItsOwnCreatureUntilItGoes) {
    LevelScene first(FixtureLevel("walk.level"));
    LevelScene second(FixtureLevel("box-push.level"));
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(second.error, "");
    Character* creature = Character::Instance(first.engine);
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature, Game::Instance(first.engine)->character());
    EXPECT_EQ(Character::Instance(second.engine), Game::Instance(second.engine)->character());
    EXPECT_NE(Character::Instance(second.engine), creature);
    first.engine.ClearScene();
    EXPECT_EQ(Character::Instance(first.engine), nullptr);
    EXPECT_NE(Character::Instance(second.engine), nullptr);
}

TEST(CharacterStep, AFlatStepEndsExactlyOnTheNextNodeInTheFifteenthFrame) {
    Level level("walk.level");
    ASSERT_NE(level.character, nullptr);
    level.game->InputMove(Swipe::topLeft);  // the walk's first frame runs inside the request
    EXPECT_TRUE(level.character->isMoving);
    level.scene.Frames(13);
    EXPECT_LT(level.position().x, 1.0f);  // 14 frames walked
    level.scene.Frames(1);
    EXPECT_EQ(level.position(), Vector3(1.0f, 0.5f, 0.0f));  // the 15th lands exactly
    EXPECT_TRUE(level.character->isMoving);
    level.scene.Frames(1);
    EXPECT_FALSE(level.character->isMoving);  // and the step ends one frame later
    EXPECT_EQ(level.ended, 1);
    EXPECT_EQ(level.game->stepsCount(), 1);
}

TEST(CharacterStep, AWallTurnsTheCreatureBackToWhereItStarted) {
    Level level("walk.level");
    level.Step(Swipe::topLeft);
    const Platform::Quaternion startRotation = level.character->transform().rotation();
    level.game->InputMove(Swipe::topLeft);
    bool sawTurnBack = false;
    for (int i = 0; i < 60 && level.character->isMoving; ++i) {
        level.scene.Frames(1);
        if (level.character->isInversed && level.character->lastAnimationState() == "Blink") sawTurnBack = true;
    }
    EXPECT_TRUE(sawTurnBack);
    level.game->Settle();
    EXPECT_EQ(level.position(), Vector3(1.0f, 0.5f, 0.0f));
    EXPECT_LT(Math::Angle(level.character->transform().rotation(), startRotation), 1e-2f);
    EXPECT_FALSE(level.character->isInversed);  // cleared when the level settled
    EXPECT_EQ(level.ended, 2);
}

TEST(CharacterStep, OverAConvexEdgeTheUpAxisBecomesTheNewFaceNormal) {
    Level level("walk.level");
    level.Step(Swipe::bottomRight);  // -x: round the open edge onto the block's side
    EXPECT_TRUE(Math::Approximately(level.position(), {-0.5f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Math::Approximately(level.up(), {-1.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_EQ(Plays(level.scene.engine, "Rotate Platform"), 1);
}

TEST(CharacterStep, WalkingOffAnEdgeDropsOntoTheGroundBelowAndWalksOn) {
    Level level("drop.level");
    level.Step(Swipe::topLeft);
    level.Step(Swipe::topLeft);
    EXPECT_TRUE(Math::Approximately(level.position(), {3.0f, -2.5f, 0.0f}, 1e-4f));
    EXPECT_TRUE(Math::Approximately(level.up(), {0.0f, 1.0f, 0.0f}, 1e-5f));
    EXPECT_EQ(Plays(level.scene.engine, "Sfx Tovo Hit Ground"), 1);
    EXPECT_EQ(Plays(level.scene.engine, "Sfx Tovo Fall To Death"), 0);
}

TEST(CharacterStep, TheVoidTakesTheStepBackAndPreventFallingRefusesIt) {
    Level level("drop.level");
    level.game->InputMove(Swipe::bottomRight, true);  // a held finger's repeat never walks into the void
    EXPECT_FALSE(level.character->isMoving);
    EXPECT_EQ(level.position(), Vector3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(level.ended, 0);

    level.Step(Swipe::bottomRight);
    EXPECT_EQ(Plays(level.scene.engine, "Sfx Tovo Fall To Death"), 1);
    EXPECT_EQ(level.position(), Vector3(1.0f, 0.5f, 0.0f));  // back where the step began
    nlohmann::json state;
    level.character->ReportState(state);
    EXPECT_EQ(state["afterFallParticles"], 1);
    EXPECT_EQ(level.ended, 1);
}

TEST(CharacterStep, AWalkOffARimThatComesDownOnItsOwnBlockIsNoWay) {
    // After stairs the walk off the edge reaches only a tenth of a block, so
    // it would land beside the node on the block it stands on.
    for (const bool preventFalling : {false, true}) {
        SCOPED_TRACE(preventFalling ? "held" : "swiped");
        Level level("stairs-rim.level");
        level.Step(Swipe::bottomRight, preventFalling);  // -x, away from the stairs
        EXPECT_EQ(level.position(), Vector3(0.0f, 0.5f, 0.0f));
        EXPECT_FALSE(level.character->isMoving);
        EXPECT_EQ(level.game->stepsCount(), 0);
        EXPECT_EQ(level.ended, 0);
    }
}

TEST(CharacterStep, AGravityFlipLandsTheCreatureUpsideDownOnTheCeiling) {
    Level level("flip.level");
    level.game->InputMove(Swipe::topLeft);
    const int frames = level.game->Settle();
    EXPECT_GE(frames, 90);  // the flip alone takes 1.5 s
    EXPECT_TRUE(Math::Approximately(level.position(), {1.0f, 3.5f, 0.0f}, 1e-4f));
    EXPECT_TRUE(Math::Approximately(level.up(), {0.0f, -1.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Math::Approximately(level.character->transform().forward(), {-1.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_EQ(Plays(level.scene.engine, "Sfx Gravity Flip"), 1);
    EXPECT_EQ(Plays(level.scene.engine, "Sfx Tovo Hit Ground"), 1);
    // The turn is squared off: every axis lies on a world axis.
    for (const Vector3& axis :
         {level.character->transform().right(), level.up(), level.character->transform().forward()}) {
        EXPECT_TRUE(Math::Approximately(axis, Math::RoundHalfEven(axis), 1e-6f));
    }
}

TEST(CharacterStep, SnapVectorRoundsHalvesToEven) {
    EXPECT_EQ(Character::SnapVector({0.5f, -1.5f, 2.5f}), Vector3(0.0f, -2.0f, 2.0f));
}

TEST(Goal, PassesOnlyWhenTheCreatureStandsTheGoalsWayUp) {
    {
        Level level("goal.level");
        // Upside down inside the trigger: nothing.
        level.character->transform().SetPositionAndRotation({1.0f, 0.5f, 0.0f}, Math::AngleAxis(180.0f, Math::Forward));
        level.scene.Frames(2);
        EXPECT_EQ(level.game->state(), GameState::InProgress);
    }
    {
        // A box in the trigger (given a body so the contact is reported) does nothing.
        Level level("pieces.level");
        level.game->Settle();
        Platform::GameObject& box = level.scene.engine.FindObjectOfType<PhysicsObject>()->gameObject();
        box.AddComponent<Platform::Rigidbody>();
        box.transform().SetPosition({4.0f, 1.0f, 2.0f});  // over the goal face 4 0 2 +y
        level.scene.Frames(1);
        EXPECT_EQ(level.game->state(), GameState::InProgress);
    }
    Level level("goal.level");
    level.scene.engine.preferences().SetInt("LEVEL_COMPLETED", 0);
    level.Step(Swipe::topLeft);
    EXPECT_EQ(level.game->state(), GameState::LevelCompleted);
    Goal* goal = level.scene.engine.FindObjectOfType<Goal>();
    ASSERT_NE(goal, nullptr);
    EXPECT_FALSE(goal->diamond->gameObject().activeSelf());
    EXPECT_EQ(goal->particlePlays, 1);
}

TEST(Goal, PassesWhenTheCreatureTurnsOntoItFromInsideItsTrigger) {
    // On the wall beside a goal in a corner the creature already touches the
    // goal's trigger, the wrong way up: that is not the goal, however long it stays.
    Level level("goal-corner.level");
    level.scene.Frames(30);
    EXPECT_EQ(level.game->state(), GameState::InProgress);
    // The step down the corner onto the goal never leaves the trigger.
    level.Step(Swipe::topLeft);
    EXPECT_EQ(level.position(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(level.game->state(), GameState::LevelCompleted);

    // The same from a snapshot put back, as the solver and the hint do: the
    // creature is back on the wall without having entered anything.
    Level restored("goal-corner.level");
    const LevelSnapshot onTheWall = restored.game->TakeSnapshot();
    restored.Step(Swipe::bottomRight);  // up onto the wall block's top, out of the trigger
    EXPECT_EQ(restored.position(), Vector3(1.0f, 1.5f, 0.0f));
    restored.game->RestoreSnapshot(onTheWall);
    restored.Step(Swipe::topLeft);
    EXPECT_EQ(restored.position(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(restored.game->state(), GameState::LevelCompleted);
}

TEST(Undo, AStepAnimatesBackAndTheBottomOfTheStacksHolds) {
    Level level("walk.level");
    const Vector3 start = level.position();
    level.Step(Swipe::topLeft);
    EXPECT_EQ(level.position(), Vector3(1.0f, 0.5f, 0.0f));
    level.game->Undo();
    EXPECT_TRUE(level.game->undoRunning());
    const int frames = level.game->Settle();
    EXPECT_GE(frames, 9);  // 0.14 s and the frame the creature spends stopping
    EXPECT_LE(frames, 12);
    EXPECT_EQ(level.position(), start);
    for (int i = 0; i < 3; ++i) {  // undos at the bottom keep the start
        level.game->Undo();
        level.game->Settle();
        EXPECT_EQ(level.position(), start);
    }
    EXPECT_EQ(level.game->undosCount(), 4);
}

TEST(Undo, RecordsAfterWhichNothingChangedAreDroppedOnTheWay) {
    Level level("walk.level");
    level.Step(Swipe::topLeft);  // to 1 0 0
    // A request the creature cannot follow stores a record but changes nothing.
    level.game->InputMove(Swipe::topLeft);  // into the wall: turns back
    level.game->Settle();
    EXPECT_EQ(level.position(), Vector3(1.0f, 0.5f, 0.0f));
    level.game->Undo();  // drops the wall record at once and animates the first step back
    level.game->Settle();
    EXPECT_EQ(level.position(), Vector3(0.0f, 0.5f, 0.0f));
}

TEST(Undo, AnUndoDuringAStepStopsItAndGoesBack) {
    Level level("walk.level");
    level.game->InputMove(Swipe::topLeft);
    level.scene.Frames(5);
    ASSERT_TRUE(level.character->isMoving);
    level.game->Undo();
    level.game->Settle();
    EXPECT_EQ(level.position(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(level.character->isMoving);
}

}  // namespace
