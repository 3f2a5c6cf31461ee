// The steady view: over side walls it keeps the world's up, yet a swipe still
// steps along the screen diagonal it points along; and in either view the
// camera's up turns over a wrap without a jump between frames.

#include "game/level/CameraSettings.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/render/Camera.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;
namespace Math = Platform::Math;

namespace {

struct Wrap {
    const char* name;
    const char* level;
    std::vector<Vector3> steps;  // world directions that take the creature over the wrap
    Vector3 up;                  // the creature's up after it
};

const Wrap WRAPS[] = {
    {"climb onto a wall", "wall-wraps.level", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {-1, 0, 0}},
    {"bend down a side", "wall-wraps.level", {{-1, 0, 0}}, {-1, 0, 0}},
    {"bend down the side away from the camera", "wall-wraps.level", {{0, 0, 1}}, {0, 0, 1}},
    {"bend down the end away from the camera", "side-walls.level", {{1, 0, 0}, {1, 0, 0}}, {1, 0, 0}},
    {"round onto the underside", "wall-wraps.level", {{-1, 0, 0}, {0, -1, 0}}, {0, -1, 0}},
    {"flip onto the ceiling", "flip.level", {{1, 0, 0}}, {0, -1, 0}},
};

constexpr Swipe SWIPES[] = {Swipe::topLeft, Swipe::topRight, Swipe::bottomLeft, Swipe::bottomRight};

struct WrapScene {
    LevelScene scene;
    Game* game = nullptr;

    WrapScene(const Wrap& wrap, bool steady) : scene(FixtureLevel(wrap.level)) {
        if (scene.error.empty()) CameraSettings::SetSteady(scene.engine, steady);
        game = Game::Instance(scene.engine);
    }
    // Walks the wrap's steps, calling `frame` after every frame of them.
    template <typename Frame>
    void Walk(const Wrap& wrap, Frame frame) {
        for (const Vector3& step : wrap.steps) {
            game->character()->Move(step);
            for (int i = 0; i < Game::SETTLE_FRAME_LIMIT && !game->IsIdle(); ++i) {
                scene.Frames(1);
                frame();
            }
        }
        for (int i = 0; i < 60; ++i) {  // the view comes to rest
            scene.Frames(1);
            frame();
        }
    }
};

// Where a way along the creature's face points on screen, as a unit vector.
glm::vec2 OnScreen(const Platform::Camera& camera, const Vector3& from, const Vector3& way) {
    const Vector3 a = camera.WorldToScreenPoint(from);
    const Vector3 b = camera.WorldToScreenPoint(from + 0.5f * way);
    return glm::normalize(glm::vec2(b.x - a.x, b.y - a.y));
}

TEST(SteadyView, AfterAWrapASwipeStepsAlongTheDiagonalItPointsAlong) {
    for (const Wrap& wrap : WRAPS) {
        WrapScene s(wrap, true);
        ASSERT_EQ(s.scene.error, "") << wrap.name;
        ASSERT_GE(s.scene.Enter(), 0);
        s.Walk(wrap, [] {});
        const Platform::Transform& creature = s.game->character()->transform();
        ASSERT_TRUE(Math::Approximately(creature.up(), wrap.up, 1e-3f)) << wrap.name;
        // Over a side wall the view keeps the world's up; else it is the creature's.
        const Vector3 viewUp = s.game->viewFrame() * Math::Up;
        const Vector3 expectedViewUp = std::abs(wrap.up.y) > 0.5f ? wrap.up : Math::Up;
        EXPECT_TRUE(Math::Approximately(viewUp, expectedViewUp, 1e-3f)) << wrap.name;
        const Platform::Camera& camera = *s.game->mainCamera();
        // Every swipe walks a different way along the face, and each is seen
        // along its swipe's diagonal: within the 45 degrees a wall's up lies
        // from the two upper diagonals, nearer than any other diagonal.
        std::vector<Vector3> walked;
        for (Swipe swipe : SWIPES) {
            const Vector3 way = s.game->StepDirection(swipe);
            for (const Vector3& other : walked) EXPECT_LT(glm::dot(way, other), 0.5f) << wrap.name;
            walked.push_back(way);
            const glm::vec2 seen = OnScreen(camera, creature.position(), way);
            EXPECT_GE(glm::dot(seen, SwipeScreenDiagonal(swipe)), 0.68f)
                << wrap.name << ": " << SwipeName(swipe) << " walks " << way.x << " " << way.y << " " << way.z
                << ", seen towards (" << seen.x << ", " << seen.y << ")";
        }
        // And the swipe walks it: the first step after the wrap sets off that way.
        const Vector3 start = creature.position();
        const Vector3 asked = s.game->StepDirection(Swipe::topRight);
        s.game->InputMove(Swipe::topRight);
        s.scene.Frames(3);
        EXPECT_GT(glm::dot(creature.position() - start, asked), 0.0f) << wrap.name;
    }
}

TEST(SteadyView, TheViewsUpTurnsWithoutAJumpOverEveryWrapInEitherView) {
    constexpr float MOST_DEGREES_A_FRAME = 8.0f;
    for (bool steady : {false, true}) {
        for (const Wrap& wrap : WRAPS) {
            WrapScene s(wrap, steady);
            ASSERT_EQ(s.scene.error, "") << wrap.name;
            ASSERT_GE(s.scene.Enter(), 0);
            s.scene.Frames(120);  // the opening has ended
            const Platform::Transform& camera = s.game->mainCamera()->transform();
            Vector3 previous = camera.up();
            float largest = 0.0f;
            s.Walk(wrap, [&] {
                largest = std::max(largest, Math::Angle(previous, camera.up()));
                previous = camera.up();
            });
            EXPECT_LE(largest, MOST_DEGREES_A_FRAME) << wrap.name << (steady ? " (steady)" : " (following)");
        }
    }
}

TEST(SteadyView, IsAPreferenceThatDefaultsOffAndLogsEachSwitch) {
    LevelScene scene(FixtureLevel("goal.level"));
    ASSERT_EQ(scene.error, "");
    EXPECT_FALSE(CameraSettings::Steady(scene.engine));
    CameraSettings::ToggleSteady(scene.engine);
    EXPECT_TRUE(CameraSettings::Steady(scene.engine));
    EXPECT_EQ(scene.engine.preferences().GetInt(CameraSettings::STEADY_CAMERA), 1);
    CameraSettings::ToggleSteady(scene.engine);
    EXPECT_FALSE(CameraSettings::Steady(scene.engine));
    std::vector<std::string> lines;
    for (const Platform::LogLine& line : scene.engine.log().Lines()) {
        if (line.text.find("Steady camera") != std::string::npos) lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Steady camera on", "Steady camera off"}));
}

}  // namespace
