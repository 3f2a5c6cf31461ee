// The level controller: step directions from swipes, the swipe kept in
// reserve, the camera rig and the end of an attempt.

#include "game/GameComponents.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "support/AudioLog.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

using namespace Plenara;
using Platform::Vector2;
using Platform::Vector3;
using TestSupport::FixtureLevel;
using TestSupport::LevelScene;
using TestSupport::Plays;
namespace Math = Platform::Math;

namespace {

// Where the scripted swipes start: the middle of the screen.
const Vector2 SWIPE_START{270, 480};

// pieces.level starts the creature upright on 0 0 0 +y, facing +z.
struct GameTest : ::testing::Test {
    LevelScene scene{FixtureLevel("pieces.level")};
    Game* game = nullptr;
    Character* character = nullptr;

    void SetUp() override {
        ASSERT_EQ(scene.error, "");
        ASSERT_GE(scene.Enter(), 0);  // the level opens; the box has run its gravity
        game = Game::Instance(scene.engine);
        ASSERT_NE(game, nullptr);
        character = game->character();
        ASSERT_NE(character, nullptr);
    }
    Platform::Input& input() { return scene.engine.input(); }
    // After `finger` went down at the middle of the screen: a swipe up and
    // to the left, released after 6 frames, and the step it makes.
    void FinishSwipeUpLeft(int finger) {
        scene.Frames(1);
        for (int i = 1; i <= 6; ++i) {
            input().FeedTouchMove(finger, SWIPE_START + Vector2{-10, 10} * static_cast<float>(i));
            scene.Frames(1);
        }
        input().FeedTouchUp(finger, SWIPE_START + Vector2{-60, 60});
        scene.Frames(30);
    }
};

TEST_F(GameTest, SwipesTurnIntoWorldStepsRelativeToTheCameraTarget) {
    struct Case {
        float target;
        Swipe swipe;
        Vector3 expected;
    };
    const Case cases[] = {
        {0, Swipe::topLeft, {0, 0, 1}},       {0, Swipe::topRight, {1, 0, 0}},    {0, Swipe::bottomRight, {0, 0, -1}},
        {0, Swipe::bottomLeft, {-1, 0, 0}},   {90, Swipe::topLeft, {1, 0, 0}},    {90, Swipe::topRight, {0, 0, -1}},
        {90, Swipe::bottomRight, {-1, 0, 0}}, {90, Swipe::bottomLeft, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        game->cameraRig.rotationHorizontalTarget = c.target;
        EXPECT_TRUE(Math::Approximately(game->StepDirection(c.swipe), c.expected, 1e-5f))
            << c.target << " " << SwipeName(c.swipe);
    }
    // An accepted request counts and starts the step that way.
    game->cameraRig.rotationHorizontalTarget = 0;
    game->InputMove(Swipe::topRight);
    EXPECT_EQ(game->stepsCount(), 1);
    EXPECT_TRUE(character->isMoving);
    EXPECT_GT(character->transform().position().x, 0.0f);
}

TEST_F(GameTest, OneSwipeIsKeptWhileAStepRunsAndRefusedRequestsLeaveNoTrace) {
    character->isMoving = true;
    game->InputMove(Swipe::topLeft);
    game->InputMove(Swipe::bottomLeft);
    EXPECT_EQ(game->storedSwipe(), Swipe::bottomLeft);  // the last one wins
    game->InputMove(Swipe::topRight, true);             // a held finger's repeat is dropped
    EXPECT_EQ(game->storedSwipe(), Swipe::bottomLeft);
    EXPECT_EQ(game->stepsCount(), 0);

    character->isMoving = false;
    character->movingEnded.Invoke();  // the step ends: the level settles, then replays the swipe
    for (int i = 0; i < 10 && game->waitingForStepToComplete(); ++i) scene.Frames(1);
    EXPECT_EQ(game->storedSwipe(), Swipe::none);
    EXPECT_EQ(game->stepsCount(), 1);
    EXPECT_TRUE(character->isMoving);
    EXPECT_LT(character->transform().position().x, 0.0f);  // bottomLeft walks -x
    EXPECT_FALSE(game->waitingForStepToComplete());
    for (int i = 0; i < 60 && character->isMoving; ++i) scene.Frames(1);

    game->DisableInput();
    game->InputMove(Swipe::topLeft);
    game->EnableInput();
    game->InputMove(Swipe::none);
    EXPECT_EQ(game->stepsCount(), 1);
    EXPECT_EQ(game->storedSwipe(), Swipe::none);
}

TEST_F(GameTest, AScriptedSwipeReachesTheStep) {
    // A swipe up and to the left, released after 6 frames, is one topLeft step.
    input().FeedTouchDown(0, SWIPE_START);
    FinishSwipeUpLeft(0);
    EXPECT_EQ(game->stepsCount(), 1);
    EXPECT_TRUE(Math::Approximately(character->transform().position(), {0, 0.5f, 1}, 1e-5f));  // topLeft: +z
    // A tiny swipe that lifts late does nothing.
    input().FeedTouchDown(0, {270, 480});
    scene.Frames(25);
    input().FeedTouchUp(0, {272, 481});
    scene.Frames(2);
    EXPECT_EQ(game->stepsCount(), 1);
}

Vector2 FingerPlace(int finger) { return {100.0f + 100.0f * static_cast<float>(finger), 200.0f}; }

TEST_F(GameTest, AFingerLandingAsThreeLiftIsANewTouchThatSwipes) {
    game->InputMove(Swipe::topLeft);
    ASSERT_GE(game->Settle(), 0);
    const Vector3 stepped = character->transform().position();
    // Three fingers touch: one undo.
    for (int finger = 0; finger < 3; ++finger) input().FeedTouchDown(finger, FingerPlace(finger));
    scene.Frames(30);
    EXPECT_EQ(game->undosCount(), 1);
    EXPECT_TRUE(Math::Approximately(character->transform().position(), {0, 0.5f, 0}, 1e-5f));
    // They lift in the frame a fourth lands, which then swipes up and to the left.
    for (int finger = 0; finger < 3; ++finger) input().FeedTouchUp(finger, FingerPlace(finger));
    input().FeedTouchDown(3, SWIPE_START);
    FinishSwipeUpLeft(3);
    EXPECT_EQ(game->stepsCount(), 2);
    EXPECT_EQ(game->undosCount(), 1);
    EXPECT_TRUE(Math::Approximately(character->transform().position(), stepped, 1e-5f));
}

TEST(GameCamera, DistanceFollowsTheLevelAndTheScreenShape) {
    struct Case {
        int level;
        int width, height;
        float expected;
    };
    const Case cases[] = {
        {1, 540, 960, 17},   {33, 540, 960, 33}, {36, 540, 960, 29}, {1, 960, 540, 19},
        {33, 960, 540, 35},  {36, 960, 540, 31}, {1, 540, 1200, 19}, {33, 540, 1200, 35},
        {36, 540, 1200, 31}, {60, 540, 960, 21}, {50, 540, 960, 21}, {23, 540, 960, 25},
    };
    for (const Case& c : cases) {
        LevelScene scene(FixtureLevel("pieces.level"), c.level);
        ASSERT_EQ(scene.error, "");
        scene.engine.input().SetScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(Game::Instance(scene.engine)->GetCameraDistanceForLevel(), c.expected)
            << "level " << c.level << " at " << c.width << "x" << c.height;
    }
    // A level opened from its file, outside the build, is not the map: it gets a level's distance.
    LevelScene byFile(FixtureLevel("pieces.level"));
    ASSERT_EQ(byFile.error, "");
    EXPECT_FLOAT_EQ(Game::Instance(byFile.engine)->GetCameraDistanceForLevel(), 21.0f);
}

// A level file's camera line: its distance stands in for the table's (a wide
// or very tall screen still adds 2), and the pivot rests where it says, from
// the first frame and again after the free camera.
TEST(GameCamera, ALevelsCameraLineSetsItsDistanceAndWhereThePivotRests) {
    const std::string path = ::testing::TempDir() + "/camera-line.level";
    std::ofstream(path) << "layer 0\n#####\nstart 0 0 0 +y +x\ngoal 4 0 0 +y\npar 4\ncamera 30 0.5\n";
    struct Case {
        int width, height;
        float expected;
    };
    for (const Case& c : {Case{540, 960, 30}, Case{960, 540, 32}}) {
        LevelScene scene(path, 1);
        ASSERT_EQ(scene.error, "");
        scene.engine.input().SetScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(Game::Instance(scene.engine)->GetCameraDistanceForLevel(), c.expected) << c.width;
    }
    LevelScene scene(path, 1);
    ASSERT_EQ(scene.error, "");
    Game& game = *Game::Instance(scene.engine);
    EXPECT_FLOAT_EQ(game.CameraDistance(), 30.0f);
    EXPECT_FLOAT_EQ(game.cameraRig.aroundLerp, 0.5f);
    ASSERT_GE(scene.Enter(), 0);
    EXPECT_FLOAT_EQ(game.cameraRig.aroundLerp, 0.5f);
    game.ToggleFreeformCamera();
    scene.Frames(40);
    EXPECT_FLOAT_EQ(game.cameraRig.aroundLerp, 1.0f);
    game.ToggleFreeformCamera();
    scene.Frames(40);
    EXPECT_FLOAT_EQ(game.cameraRig.aroundLerp, 0.5f);
    // Halfway along the ease between the creature (x 0) and the centre (x 2).
    const Vector3 onScreen = game.mainCamera()->WorldToScreenPoint({1.0f, -0.5f, 0.0f});
    EXPECT_NEAR(onScreen.x, 270.0f, 0.5f);
}

// A level's camera is its file's, wherever it stands in the build: two levels
// swapped in the shipped build open as they did in their own places. Only a
// file without a camera line takes the distance of its place.
TEST(GameCamera, SwappingTwoLevelsInTheBuildKeepsEachOnesCamera) {
    struct Camera {
        float distance;
        float around;
        bool operator==(const Camera&) const = default;
    };
    const auto open = [](int first, int second, int scene) {
        Platform::Engine engine;
        EXPECT_EQ(LoadGame(engine, {.build = {}, .scene = GameOptions::NO_SCENE, .openDevices = {}}), "");
        std::vector<Platform::SceneEntry> scenes = engine.scenes().buildScenes();
        std::swap(scenes.at(static_cast<std::size_t>(first)), scenes.at(static_cast<std::size_t>(second)));
        scenes.push_back({"No camera line", FixtureLevel("pieces.level")});
        engine.scenes().SetBuildScenes(std::move(scenes));
        EXPECT_EQ(engine.scenes().LoadSceneNow(scene), "");
        const Game* game = Game::Instance(engine);
        return game ? Camera{game->CameraDistance(), game->cameraRig.aroundLerp} : Camera{-1.0f, -1.0f};
    };
    // Levels 22 and 23 stand at places the old table framed at 21 and 25.
    for (const auto& [first, second] : {std::pair{22, 23}, std::pair{8, 33}}) {
        SCOPED_TRACE(std::to_string(first) + " and " + std::to_string(second));
        const Camera firstInPlace = open(first, first, first);
        const Camera secondInPlace = open(second, second, second);
        EXPECT_NE(firstInPlace, secondInPlace) << "the two levels should differ for the swap to show";
        EXPECT_EQ(open(first, second, second), firstInPlace);
        EXPECT_EQ(open(first, second, first), secondInPlace);
    }
    // The fixture has no camera line: past the table (place 51) it takes the
    // table's last distance.
    EXPECT_FLOAT_EQ(open(1, 1, 51).distance, 21.0f);
}

// The step a swipe asks for comes from the creature's frame and the camera's
// target turn alone: how far the camera stands, or where its pivot rests,
// changes nothing.
TEST_F(GameTest, StepsDoNotDependOnTheCamerasDistanceOrPivot) {
    const Swipe swipes[] = {Swipe::topLeft, Swipe::topRight, Swipe::bottomLeft, Swipe::bottomRight};
    for (float target : {0.0f, 90.0f, 180.0f, 270.0f}) {
        game->cameraRig.rotationHorizontalTarget = target;
        game->cameraRig.distance = 17;
        game->cameraRig.aroundLerp = 0;
        scene.Frames(1);
        std::vector<Vector3> before;
        for (Swipe swipe : swipes) before.push_back(game->StepDirection(swipe));
        game->cameraRig.distance = 40;
        game->cameraRig.aroundLerp = 1;
        game->ToggleFreeformCamera();  // holds the pivot on the level's centre
        scene.Frames(1);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(game->StepDirection(swipes[i]), before[i]) << target << " " << SwipeName(swipes[i]);
        }
        game->ToggleFreeformCamera();
        scene.Frames(30);
    }
}

TEST_F(GameTest, QuarterTurnsAddUpOnTheTargetAndSnapHalvesToEven) {
    game->RotateCamera(90);
    game->RotateCamera(90);
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontalTarget, 180);
    scene.Frames(20);  // 0.23 s of animation and one frame to land
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontal, 180);
    EXPECT_FLOAT_EQ(game->cameraRig.rotationVertical, 0);
    for (const auto& [from, to] : {std::pair{45.0f, 0.0f}, {135.0f, 180.0f}, {-45.0f, 0.0f}, {100.0f, 90.0f}}) {
        game->cameraRig.rotationHorizontalTarget = from;
        game->RotateCamera(0);
        EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontalTarget, to) << from;
    }
}

// Two fingers that land while the camera still glides to its last quarter
// turn take the camera over: the drag counts from its first frame.
TEST_F(GameTest, ATwoFingerTurnRightAfterAnotherTurnsBack) {
    scene.Frames(200);  // the level has dropped in; input is open
    const float before = game->cameraRig.rotationHorizontalTarget;
    auto drag = [this](float dx) {
        input().FeedTouchDown(0, {200, 400});
        input().FeedTouchDown(1, {200, 560});
        scene.Frames(1);
        for (int i = 1; i <= 5; ++i) {
            const float x = 200 + dx * static_cast<float>(i) / 5;
            input().FeedTouchMove(0, {x, 400});
            input().FeedTouchMove(1, {x, 560});
            scene.Frames(1);
        }
        input().FeedTouchUp(0, {200 + dx, 400});
        input().FeedTouchUp(1, {200 + dx, 560});
        scene.Frames(2);  // the lifted fingers are seen for one frame, then the turn snaps
    };
    drag(100);  // two thirds of a quarter turn: snaps to a quarter
    const float turned = game->cameraRig.rotationHorizontalTarget;
    EXPECT_FLOAT_EQ(std::fabs(turned - before), 90);
    drag(-100);  // at once, within the snap's glide
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontalTarget, before);
    scene.Frames(20);
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontal, before);
}

TEST_F(GameTest, FreeCameraOffSnapsToTheNearestQuarterTurn) {
    game->ToggleFreeformCamera();
    EXPECT_TRUE(game->FreeformCamera());
    scene.Frames(40);
    EXPECT_FLOAT_EQ(game->cameraRig.aroundLerp, 1.0f);  // the pivot glided to the level's centre
    game->cameraRig.rotationHorizontal = 100;
    const int rotateSounds = Plays(scene.engine, "Camera Rotate");
    game->ToggleFreeformCamera();
    EXPECT_EQ(Plays(scene.engine, "Camera Rotate"), rotateSounds + 1);
    EXPECT_FALSE(game->FreeformCamera());
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontalTarget, 90);
    scene.Frames(30);
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontal, 90);
    EXPECT_FLOAT_EQ(game->cameraRig.aroundLerp, 0.0f);
}

TEST_F(GameTest, CameraSitsBehindAndAboveTheCreatureTurnedAnEighth) {
    scene.Frames(100);  // the camera has dropped into place
    character->transform().SetPositionAndRotation(Math::Zero, Math::Identity());
    game->cameraRig.distance = 10;
    scene.Frames(1);
    const Platform::Camera* camera = game->mainCamera();
    ASSERT_NE(camera, nullptr);
    // The offset (0, 1.2, -1) normalised, turned 45 degrees about up: behind-left and above.
    const float back = 10.0f / std::sqrt(2.44f);
    const Vector3 pivot{0, -0.5f, 0};
    const Vector3 expected = pivot + Vector3{-back / std::sqrt(2.0f), 1.2f * back, -back / std::sqrt(2.0f)};
    EXPECT_TRUE(Math::Approximately(camera->transform().position(), expected, 1e-4f));
    // It looks at the pivot, 4 degrees above it: the pivot sits below the centre of the view.
    const Vector3 toPivot = glm::normalize(pivot - camera->transform().position());
    EXPECT_NEAR(Math::Angle(camera->transform().forward(), toPivot), 4.0f, 1e-2f);
    const Vector3 onScreen = camera->WorldToScreenPoint(pivot);
    EXPECT_NEAR(onScreen.x, 270.0f, 0.5f);
    EXPECT_LT(onScreen.y, 480.0f);
}

TEST(GameSounds, LevelsOpenPassAndQuitWithTheirSounds) {
    struct Case {
        int level;
        bool pass;
        std::vector<std::string> heard;
        std::vector<std::string> silent;
    };
    const Case cases[] = {
        {1,
         true,
         {"Theme Levels", "Theme Levels Details", "Sfx Level Pass"},
         {"Sfx Level Established", "Sfx Quit to Menu", "Sfx Final Level Pass"}},
        {2, true, {"Sfx Level Established", "Sfx Level Pass"}, {"Sfx Quit to Menu"}},
        {50, true, {"Sfx Final Level Pass", "Theme Outro"}, {"Sfx Level Pass", "Sfx Quit to Menu"}},
        {7, false, {"Sfx Quit to Menu"}, {"Sfx Level Pass"}},
    };
    for (const Case& c : cases) {
        LevelScene run(FixtureLevel("pieces.level"), c.level);
        ASSERT_EQ(run.error, "");
        run.Frames(1);
        if (c.pass) {
            Game::Instance(run.engine)->LevelPassed();
        } else {
            Game::Instance(run.engine)->AnimateToLevelSelection(1.5f);
        }
        run.Frames(2);
        for (const std::string& name : c.heard) EXPECT_EQ(Plays(run.engine, name), 1) << c.level << " " << name;
        for (const std::string& name : c.silent) EXPECT_EQ(Plays(run.engine, name), 0) << c.level << " " << name;
        EXPECT_TRUE(run.engine.audio().unknownSounds().empty());
    }
}

TEST_F(GameTest, PassingALevelKeepsTheHighestCompletedLevel) {
    for (const auto& [level, stored, expected] : {std::tuple{3, 10, 10}, {11, 10, 11}}) {
        LevelScene run(FixtureLevel("pieces.level"), level);
        ASSERT_EQ(run.error, "");
        run.engine.preferences().SetInt("LEVEL_COMPLETED", stored);
        run.Frames(1);
        Game::Instance(run.engine)->LevelPassed();
        EXPECT_EQ(run.engine.preferences().GetInt("LEVEL_COMPLETED"), expected);
        EXPECT_EQ(Game::Instance(run.engine)->state(), GameState::LevelCompleted);
        EXPECT_TRUE(Game::Instance(run.engine)->inputDisabled());
        // After the five-second swing out, the map loads.
        run.Frames(5 * 60 + 2);
        EXPECT_EQ(run.engine.scenes().activeSceneIndex(), 0);
    }
}

TEST_F(GameTest, TheCameraStaysANumberWhateverTheFingersAndTheFrameTimeDo) {
    auto finite = [this] {
        const Vector3 p = game->mainCamera()->transform().position();
        return std::isfinite(game->cameraRig.distance) && std::isfinite(game->cameraRig.rotationHorizontal) &&
               std::isfinite(game->cameraRig.rotationVertical) && std::isfinite(p.x + p.y + p.z);
    };
    // Two fingers, one of them reported absurdly far off the screen.
    input().FeedTouchDown(0, {200, 400});
    input().FeedTouchDown(1, {300, 500});
    scene.Frames(2);
    input().FeedTouchMove(1, {1e20f, 1e20f});
    scene.Frames(2);
    EXPECT_TRUE(finite());
    EXPECT_GE(game->cameraRig.distance, 10.0f);
    EXPECT_LE(game->cameraRig.distance, 42.0f);
    input().FeedTouchUp(0, {200, 400});
    input().FeedTouchUp(1, {1e20f, 1e20f});
    scene.Frames(30);
    EXPECT_TRUE(finite());
    // A quarter turn through frames longer than the whole turn.
    game->RotateCamera(90);
    for (int i = 0; i < 3; ++i) {
        scene.engine.Frame(0.25f);
        EXPECT_TRUE(finite()) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(game->cameraRig.rotationHorizontal, game->cameraRig.rotationHorizontalTarget);
    // The free camera's glide out to the level's distance, to its very end.
    game->ToggleFreeformCamera();
    scene.Frames(40);
    EXPECT_TRUE(finite());
}

TEST(GameSteps, AFingerHeldAtTheVoidNeitherCountsStepsNorStoresRecords) {
    LevelScene scene{FixtureLevel("drop.level")};  // upright on 1 0 0, the void behind it (-x)
    ASSERT_EQ(scene.error, "");
    ASSERT_GE(scene.Enter(), 0);
    Game* game = Game::Instance(scene.engine);
    const Vector3 start = game->character()->transform().position();
    const std::size_t records = game->undoSteps().size();
    // The held finger's repeats: each is refused at the edge.
    for (int i = 0; i < 97; ++i) {
        game->InputMove(Swipe::bottomRight, true);
        scene.Frames(1);
    }
    EXPECT_EQ(game->stepsCount(), 0);
    EXPECT_EQ(game->undoSteps().size(), records);
    EXPECT_EQ(game->character()->undoSteps().size(), records);
    EXPECT_EQ(game->character()->transform().position(), start);
    // A swipe that does walk into the void is a step: it moved, then came back.
    game->InputMove(Swipe::bottomRight);
    for (int i = 0; i < 300 && !game->IsIdle(); ++i) scene.Frames(1);
    EXPECT_EQ(game->stepsCount(), 1);
    EXPECT_EQ(game->character()->transform().position(), start);
}

TEST(GameInstance, BelongsToItsOwnEngineAndGoesWithItsScene) {
    LevelScene first(FixtureLevel("pieces.level"));
    LevelScene second(FixtureLevel("walk.level"));
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(second.error, "");
    Game* a = Game::Instance(first.engine);
    Game* b = Game::Instance(second.engine);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(&a->engine(), &first.engine);
    first.engine.ClearScene();
    EXPECT_EQ(Game::Instance(first.engine), nullptr);
    EXPECT_EQ(Game::Instance(second.engine), b);
}

}  // namespace
