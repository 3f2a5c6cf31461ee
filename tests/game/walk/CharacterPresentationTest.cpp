// The creature's liveliness: blinks, eyes that follow the camera, footsteps,
// the celebration.

#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "game/walk/TriggerFootsteps.h"
#include "platform/anim/Animator.h"
#include "support/AudioLog.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;
using TestSupport::Plays;
namespace Math = Platform::Math;

namespace {

// Each test gets a freshly loaded goal.level that has already run one frame, with pointers to the
// creature and to the animator on its model. That frame counts towards the timings in the tests,
// which run at 60 frames a second. A failed assert in SetUp keeps the test body from running on
// null pointers.
struct Presentation : ::testing::Test {
    LevelScene scene{FixtureLevel("goal.level")};  // upright on 0 0 0 +y, facing +x
    Character* character = nullptr;
    Platform::Animator* animator = nullptr;
    void SetUp() override {
        ASSERT_EQ(scene.error, "");
        scene.Frames(1);
        character = Game::Instance(scene.engine)->character();
        animator = scene.engine.Find("Character/Model")->GetComponent<Platform::Animator>();
        ASSERT_NE(animator, nullptr);
    }
};

TEST_F(Presentation, TheFirstBlinkComesAfterOneSecond) {
    // 1 + 57 = 58 frames is about 0.97 s; the four more below make 62, just past the second.
    scene.Frames(57);  // 58 frames in: not yet
    EXPECT_FALSE(animator->IsInState("Blink"));
    scene.Frames(4);
    EXPECT_TRUE(animator->IsInState("Blink"));
}

TEST_F(Presentation, EyesAimAtAPointByItsSideAndHeight) {
    const Vector3 p = character->transform().position();
    character->EyesFollow(p + Vector3{0.0f, 5.0f, 0.0f});  // straight above
    EXPECT_NEAR(character->eyeLeftTarget().y, 0.06f, 1e-5f);
    EXPECT_NEAR(character->eyeLeftTarget().z, 0.07f, 1e-5f);
    EXPECT_NEAR(character->eyeRightTarget().y, 0.06f, 1e-5f);
    const Vector3 right = scene.engine.Find("Character/Model")->transform().right();
    // A sideways aim gives the two eyes different x targets, so each is checked against its own
    // number.
    character->EyesFollow(p + right * 5.0f);  // exactly to its right
    EXPECT_NEAR(character->eyeLeftTarget().x, 0.0088f, 1e-5f);
    EXPECT_NEAR(character->eyeRightTarget().x, 0.075f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("DisableEyeMovement"));

    // The eyes move over to the right, then return within 0.125 s once released.
    Platform::Transform& eye = scene.engine.Find("Character/Eye.L")->transform();
    const float restX = eye.localPosition().x;
    // The aim is given again before every frame, as a caller tracking a moving camera would do.
    for (int i = 0; i < 10; ++i) {
        character->EyesFollow(p + right * 5.0f);
        scene.Frames(1);
    }
    EXPECT_GT(eye.localPosition().x - restX, 0.05f);
    character->StopEyesFollowing();
    EXPECT_FALSE(animator->GetBool("DisableEyeMovement"));
    // Eight frames are 0.133 s, just longer than the return takes.
    scene.Frames(8);
    EXPECT_NEAR(eye.localPosition().x, restX, 0.01f);
}

TEST_F(Presentation, FootstepsAreHeardUnlessFalling) {
    character->TriggerFootstepSound();
    // Only the flag changes between the two calls, so a count of 1 shows that the second was
    // muted.
    character->isFalling = true;
    character->TriggerFootstepSound();
    EXPECT_EQ(Plays(scene.engine, "Sfx Footstep"), 1);
    character->isFalling = false;
    // The walk animation's hop pushes off with a footstep.
    ASSERT_GE(scene.Enter(), 0);
    Game::Instance(scene.engine)->InputMove(Swipe::topLeft);
    // Twenty frames cover a whole flat step. The log keeps the earlier direct call, so one hop
    // makes the count 2.
    scene.Frames(20);
    EXPECT_EQ(Plays(scene.engine, "Sfx Footstep"), 2);
}

TEST(Footsteps, WithoutALevelAFootstepIsSilent) {
    Platform::Engine engine;
    // The component sits on a bare object in an engine that has loaded no level, so the call must
    // cope without a game or creature.
    engine.CreateObject("Model")->AddComponent<TriggerFootsteps>()->TriggerFootstep();
    EXPECT_EQ(Plays(engine, "Sfx Footstep"), 0);
}

TEST_F(Presentation, TheCelebrationStartsATenthOfASecondAfterTheGoal) {
    character->LevelPassedAnimation();
    // Five frames are 0.083 s, still inside the delay; two more make 0.117 s.
    scene.Frames(5);
    EXPECT_FALSE(animator->IsInState("LevelPassed"));
    scene.Frames(2);
    EXPECT_TRUE(animator->IsInState("LevelPassed"));
}

}  // namespace
