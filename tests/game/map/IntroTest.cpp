// The intro's timeline, the finger's sparkles, the twinkling and spinning stars.

#include "game/map/Intro.h"
#include "game/map/IntroStar.h"
#include "game/map/Star.h"
#include "platform/anim/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "support/MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::MapScene;
namespace Math = Platform::Math;

namespace {

// Drives the intro frame by frame to chosen moments and compares the lights, the animator's state
// and speed, and the camera with the expected timeline. The fixture starts a map whose intro has
// not played, SetUp finds the Intro in it, and RunTo advances the scene from the shared `now`, so
// the moments within a test must come in rising order. The sparkle and twinkle tests use the same
// running scene, while the spinning star is checked on an ordinary map without the fixture.
struct IntroRun : ::testing::Test {
    MapScene map{{.introPlayed = false}};
    Intro* intro = nullptr;
    float now = 0.0f;

    void SetUp() override {
        // A fatal failure in SetUp makes the test body be skipped, so the tests can use `intro`
        // and its animator without checking them again.
        ASSERT_EQ(map.error, "");
        intro = map.engine.FindObjectOfType<Intro>();
        ASSERT_NE(intro, nullptr);
        ASSERT_NE(intro->animator, nullptr);
    }
    void RunTo(float seconds) {
        // Rounded rather than cut off, since a float difference may fall just short of a whole
        // frame: from 1.2 to 1.3 s must give 6 frames, not 5.
        const int frames = static_cast<int>(std::lround((seconds - now) * 60.0f));
        map.Frames(frames);
        // Adds the frames really run, not the time asked for, so rounding doesn't build up over
        // many calls.
        now += static_cast<float>(frames) / 60.0f;
    }
    Platform::GameObject& Lights(const char* name) { return intro->character->transform().Find(name)->gameObject(); }
    Vector3 CameraAt() const { return intro->introCamera->transform().position(); }
};

TEST_F(IntroRun, FollowsItsTimeline) {
    Platform::Animator& animator = *intro->animator;
    struct Mark {
        float at;
        bool lights;
        const char* state;  // "" for none in particular
        bool inState;
    };
    // The marks lie in pairs close around each change: the lights come on between 1.2 and 1.3 s,
    // Blink starts between 1.85 and 1.95 s and again between 6.45 and 6.55 s, and Intro starts
    // between 7.95 and 8.05 s.
    const Mark marks[] = {
        {1.2f, false, "Blink", false}, {1.3f, true, "", false},       {1.85f, true, "Blink", false},
        {1.95f, true, "Blink", true},  {2.15f, true, "Blink", true},  {6.45f, true, "Blink", false},
        {6.55f, true, "Blink", true},  {7.95f, true, "Intro", false}, {8.05f, true, "Intro", true},
    };
    for (const Mark& m : marks) {
        RunTo(m.at);
        EXPECT_EQ(Lights("PlayerLights").activeSelf(), m.lights) << m.at;
        EXPECT_EQ(Lights("GlobalLights").activeSelf(), m.lights) << m.at;
        // An empty name starts with the terminating zero, so such a mark checks the lights alone.
        if (*m.state) {
            EXPECT_EQ(animator.IsInState(m.state), m.inState) << m.at << " " << m.state;
        }
    }
}

TEST_F(IntroRun, TheWalkEasesInAndTheCameraPullsBackThenShootsUp) {
    RunTo(2.4f);
    EXPECT_TRUE(Math::Approximately(CameraAt(), intro->cameraStart, 1e-4f));
    RunTo(4.6f);
    EXPECT_LT(intro->animator->speed, 0.05f);  // the walk starts from nearly still
    EXPECT_TRUE(intro->animator->GetBool("isWalking"));
    RunTo(5.6f);
    EXPECT_NEAR(intro->animator->speed, 0.4f, 0.01f);
    RunTo(9.05f);
    EXPECT_EQ(intro->animator->speed, 1.0f);
    RunTo(11.2f);
    EXPECT_TRUE(Math::Approximately(CameraAt(), intro->cameraEnd, 0.02f));
    RunTo(14.6f);  // half the rise's time: hardly moved
    EXPECT_LT(CameraAt().y - intro->cameraEnd.y, 0.1f);
    RunTo(17.95f);
    EXPECT_GT(CameraAt().y - intro->cameraEnd.y, 15.0f);
    // Just before 18 s the map scene is still the loaded one.
    EXPECT_EQ(map.sceneIndex(), 0);
}

TEST_F(IntroRun, AHeldFingerLeavesSparklesAndDoesNothingElse) {
    RunTo(3.0f);
    map.engine.input().FeedTouchDown(0, {270.0f, 300.0f});
    map.Frames(60);
    Platform::ParticleSystem& sparkles = *intro->introParticles;
    // Over 60 held frames this allows at most one sparkle per frame, without fixing the exact
    // number.
    EXPECT_GT(sparkles.particleCount(), 15);
    EXPECT_LT(sparkles.particleCount(), 61);
    // The dot product with the camera's forward gives the depth alone, so the finger's place on
    // the screen doesn't matter.
    const Vector3 fromCamera = sparkles.transform().position() - CameraAt();
    // Placed in the frame's handlers, before the camera's own task moved it on a little.
    EXPECT_NEAR(Math::Dot(fromCamera, intro->introCamera->transform().forward()), 20.0f, 0.05f);
    map.engine.input().FeedTouchUp(0, {270.0f, 300.0f});
    map.Frames(2);
    EXPECT_TRUE(map.controller()->disableInput);
}

TEST_F(IntroRun, StarsTwinkleAroundTheirOwnBrightness) {
    std::vector<IntroStar*> stars = map.engine.FindObjectsOfType<IntroStar>();
    // Without a star the loops below would pass without checking anything.
    ASSERT_FALSE(stars.empty());
    map.Frames(1);
    for (int f = 0; f < 600; ++f) {
        map.Frames(1);
        for (const IntroStar* star : stars) {
            const float a = star->renderer->material().GetColor("_TintColor").a;
            // The star's own alpha lies in 0.3 to 0.5 and the swing is 0.1 either way, so the
            // shown alpha stays within 0.2 to 0.6. The 1e-5 only absorbs rounding.
            ASSERT_GE(a, star->alpha - 0.1f - 1e-5f);
            ASSERT_LE(a, star->alpha + 0.1f + 1e-5f);
            ASSERT_GE(star->alpha, 0.3f);
            ASSERT_LE(star->alpha, 0.5f);
        }
    }
}

TEST(StarTest, TurnsAQuarterPerSecondAboutItsUp) {
    MapScene map;
    Star* star = map.engine.FindObjectOfType<Star>();
    ASSERT_NE(star, nullptr);
    map.Frames(1);
    const Platform::Quaternion before = star->transform().rotation();
    map.Frames(60);
    // Undoing the starting rotation expresses the turn in the star's own axes, so a tilted star
    // gives the same result: after 60 frames, or 1 s, forward has become right.
    const Vector3 turned = Math::Inverse(before) * (star->transform().rotation() * Math::Forward);
    EXPECT_TRUE(Math::Approximately(turned, Math::Right, 1e-3f));
}

}  // namespace
