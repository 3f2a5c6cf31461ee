// What the creature shows for a swipe that gets it nowhere, on small fixture
// levels: the feedback event, the sound, the model's lean and fade, and that
// none of it changes a step count, a transform or an undo record.

#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "game/walk/CharacterFeedback.h"
#include "game/walk/WalkTestSupport.h"
#include "platform/render/Renderer.h"
#include "support/AudioLog.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Plenara;
using Platform::Quaternion;
using Platform::Vector3;
using TestSupport::Plays;
using WalkTest::Level;
namespace Math = Platform::Math;

namespace {

const std::deque<FeedbackEvent>& Events(WalkTest::Level& level) { return FeedbackLog::Of(level.scene.engine).events(); }

TEST(CharacterFeedback, EachSwipeThatGetsNowhereShowsItsKindAndTheRulesStayAsTheyWere) {
    struct Row {
        const char* name;
        const char* level;
        Swipe swipe;
        std::optional<Swipe> storedDuringTheStep;
        std::optional<FeedbackKind> kind;  // none: no feedback at all
        Vector3 direction;
        int refusedSounds;
        // What the rules decide, as they decided it before there was feedback.
        int steps;
        Vector3 endsAt;
    };
    const Row rows[] = {
        {"no path", "refusals.level", Swipe::topRight, {}, FeedbackKind::refused, {0, 0, -1}, 1, 0, {1, 0.5f, 0}},
        {"the void ahead of a stored swipe",
         "refusals.level",
         Swipe::bottomRight,
         Swipe::bottomLeft,
         FeedbackKind::refused,
         {0, 0, 1},
         1,
         1,
         {0, 0.5f, 0}},
        {"a turn at a wall", "refusals.level", Swipe::topLeft, {}, FeedbackKind::wall, {1, 0, 0}, 1, 1, {1, 0.5f, 0}},
        {"ice sliding into the void",
         "ice-void.level",
         Swipe::topLeft,
         {},
         FeedbackKind::voidFall,
         {1, 0, 0},
         0,
         1,
         {0, 0.5f, 0}},
        {"a gravity flip into the void",
         "flip-void.level",
         Swipe::topLeft,
         {},
         FeedbackKind::voidFall,
         {1, 0, 0},
         0,
         1,
         {0, 0.5f, 0}},
        {"an ordinary step", "refusals.level", Swipe::bottomRight, {}, {}, {}, 0, 1, {0, 0.5f, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Level level(row.level);
        ASSERT_NE(level.character, nullptr);
        const Quaternion startRotation = level.character->transform().rotation();
        level.game->InputMove(row.swipe);
        if (row.storedDuringTheStep) {
            ASSERT_TRUE(level.character->isMoving);
            level.game->InputMove(*row.storedDuringTheStep);
        }
        ASSERT_GE(level.game->Settle(), 0);
        level.scene.Frames(30);  // the lean and the fade are over

        if (row.kind) {
            ASSERT_EQ(Events(level).size(), 1u);
            EXPECT_EQ(Events(level).front().kind, *row.kind);
            EXPECT_TRUE(Math::Approximately(Events(level).front().direction, row.direction, 1e-5f));
        } else {
            EXPECT_TRUE(Events(level).empty());
        }
        EXPECT_EQ(Plays(level.scene.engine, FeedbackPose::REFUSED_SOUND), row.refusedSounds);
        EXPECT_EQ(level.game->stepsCount(), row.steps);
        EXPECT_EQ(level.character->transform().position(), row.endsAt);
        EXPECT_LT(Math::Angle(level.character->transform().rotation(), startRotation), 1e-3f);
        EXPECT_EQ(level.character->modelOpacity(), 1.0f);
        EXPECT_EQ(level.character->feedbackLean(), 0.0f);
    }
}

TEST(CharacterFeedback, TheLeanGoesTowardsTheSwipeAndReturnsExactlyToRest) {
    Level level("refusals.level");
    level.game->InputMove(Swipe::topRight);  // no way: refused inside the request
    const Quaternion facing = level.model->localRotation();
    const Vector3 towards = level.model->forward();
    EXPECT_TRUE(Math::Approximately(towards, {0, 0, -1}, 1e-5f));  // turned to the swipe before leaning
    const float headHeightBefore = glm::dot(level.model->up(), towards);

    level.scene.Frames(6);  // half-way: the furthest out
    EXPECT_NEAR(level.character->feedbackLean(), FeedbackPose::LEAN_DEGREES, 1.5f);
    EXPECT_NEAR(Math::Angle(level.model->localRotation(), facing), level.character->feedbackLean(), 0.1f);
    EXPECT_GT(glm::dot(level.model->up(), towards), headHeightBefore + 0.2f);  // the head goes the swipe's way

    level.scene.Frames(7);  // past LEAN_SECONDS
    EXPECT_EQ(level.character->feedbackLean(), 0.0f);
    EXPECT_EQ(level.model->localRotation(), facing);  // bit for bit
    EXPECT_EQ(level.character->transform().position(), Vector3(1, 0.5f, 0));
}

TEST(CharacterFeedback, AStepTakenDuringTheLeanRecordsTheFacingNotTheLean) {
    Level level("refusals.level");
    level.game->InputMove(Swipe::topRight);
    const Quaternion facing = level.model->rotation();
    level.scene.Frames(5);
    ASSERT_GT(level.character->feedbackLean(), 10.0f);
    level.game->InputMove(Swipe::bottomRight);  // its undo record is taken mid-lean
    ASSERT_GE(level.game->Settle(), 0);
    level.game->Undo();
    ASSERT_GE(level.game->Settle(), 0);
    EXPECT_EQ(level.character->transform().position(), Vector3(1, 0.5f, 0));
    EXPECT_LT(Math::Angle(level.model->rotation(), facing), 1e-2f);
}

TEST(CharacterFeedback, AFallIntoTheVoidFadesOutWithinAShortDropAndBackInWhereItBegan) {
    // A walk off the ice drops 18 units; a flip with nothing above drops 20.
    for (const char* file : {"ice-void.level", "flip-void.level"}) {
        SCOPED_TRACE(file);
        Level level(file);
        level.game->InputMove(Swipe::topLeft);
        float brink = 0.0f;
        float farthestSeen = 0.0f;
        bool hidden = false;
        for (int i = 0; i < 600 && level.character->isMoving; ++i) {
            level.scene.Frames(1);
            const Vector3 p = level.character->transform().position();
            if (!level.character->isFalling) brink = p.y;
            if (level.character->modelOpacity() > 0.0f) farthestSeen = std::max(farthestSeen, std::fabs(p.y - brink));
            hidden = hidden || level.character->modelOpacity() == 0.0f;
        }
        EXPECT_TRUE(hidden);
        EXPECT_LT(farthestSeen, 1.5f);  // seen for a short way of the drop, no further
        EXPECT_EQ(level.character->transform().position(), Vector3(0, 0.5f, 0));
    }
}

TEST(CharacterFeedback, AfterTheVoidTheModelFadesBackToOpaque) {
    Level level("ice-void.level");
    std::vector<Platform::Renderer*> body;
    level.model->gameObject().GetComponentsInChildren(body);
    ASSERT_FALSE(body.empty());
    level.game->InputMove(Swipe::topLeft);
    for (int i = 0; i < 300 && level.character->isMoving; ++i) level.scene.Frames(1);
    // Taken back to the start, exactly as the rules always did, and faded in there.
    EXPECT_EQ(level.character->transform().position(), Vector3(0, 0.5f, 0));
    EXPECT_LT(level.character->modelOpacity(), 0.5f);
    EXPECT_EQ(body.front()->material().blend(), Platform::BlendMode::Transparent);
    level.scene.Frames(30);
    EXPECT_EQ(level.character->modelOpacity(), 1.0f);
    EXPECT_EQ(body.front()->material().color().a, 1.0f);
    EXPECT_EQ(body.front()->material().blend(), Platform::BlendMode::Opaque);
}

TEST(CharacterFeedback, AHeldFingerThatAsksEveryFrameIsRefusedOnceAndASecondSwipeAgain) {
    Level level("refusals.level");
    for (int i = 0; i < 30; ++i) {
        level.game->InputMove(Swipe::bottomLeft, true);  // the void ahead, as a held finger repeats it
        level.scene.Frames(1);
        if (i == 5) {
            EXPECT_GT(level.character->feedbackLean(), 10.0f);  // it leans on through the repeats
        }
    }
    EXPECT_EQ(Events(level).size(), 1u);
    EXPECT_EQ(Plays(level.scene.engine, FeedbackPose::REFUSED_SOUND), 1);
    level.scene.Frames(10);
    level.game->InputMove(Swipe::bottomLeft, true);  // lifted and held again
    level.game->InputMove(Swipe::topRight);          // and another way at once
    EXPECT_EQ(Events(level).size(), 3u);
    EXPECT_EQ(Plays(level.scene.engine, FeedbackPose::REFUSED_SOUND), 3);
    EXPECT_EQ(level.game->stepsCount(), 0);
}

TEST(CharacterFeedback, TheRefusedSoundDrawsNothingFromTheSeededRandomSource) {
    Level level("refusals.level");
    const Platform::Random before = level.scene.engine.random();
    level.game->InputMove(Swipe::topRight);
    level.game->InputMove(Swipe::bottomLeft, true);  // a held finger's repeat into the void
    EXPECT_EQ(Plays(level.scene.engine, FeedbackPose::REFUSED_SOUND), 2);
    // Only the step's own draw (which foot leads) came out of it, once per request.
    Platform::Random expected = before;
    expected.Range(0.0f, 1.0f);
    expected.Range(0.0f, 1.0f);
    EXPECT_EQ(level.scene.engine.random().NextUInt(), expected.NextUInt());
}

TEST(CharacterFeedback, TheLogListsEventsAsTheTraceDoesAndKeepsTheNewest) {
    FeedbackLog log;
    log.Add({12, FeedbackKind::wall, {0.0f, 0.0f, -0.99999f}});
    EXPECT_EQ(log.ToJson(), nlohmann::json::parse(R"([{"frame": 12, "kind": "wall", "direction": [0, 0, -1]}])"));
    for (std::size_t i = 0; i < FeedbackLog::MAX_EVENTS; ++i) log.Add({13, FeedbackKind::voidFall, {}});
    EXPECT_EQ(log.events().size(), FeedbackLog::MAX_EVENTS);
    EXPECT_EQ(log.dropped(), 1u);
    EXPECT_EQ(log.events().front().kind, FeedbackKind::voidFall);
}

}  // namespace
