// The map: first run and returning visits, the progress rule, taps, drags
// and pinches, the level start and the node count that follows the build.

#include "game/map/LevelSelectionUI.h"
#include "game/map/LevelSelector.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "support/MapFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::MapScene;
using TestSupport::MapStart;
namespace Math = Platform::Math;

namespace {

constexpr const char* COMPLETED = Progress::LEVEL_COMPLETED;
constexpr const char* LINES = Progress::LINES_DRAWN_TO_LEVEL;

// The tint is black while the ring waits, so its red channel tells whether the pulse has begun.
Platform::Color RingTint(const MapScene& map) {
    return map.controller()->levelSelectionIndicator->GetComponent<Platform::Renderer>()->material().GetColor(
        "_TintColor");
}

// The two waits add up to 17.9 s and 18.1 s, which pins the change to level 1 between them without
// asking for an exact frame.
TEST(MapTest, FirstRunPlaysTheIntroAndOpensLevelOneWithoutInput) {
    MapScene map({.introPlayed = false});
    ASSERT_EQ(map.error, "");
    EXPECT_FALSE(map.controller()->gameObject().activeSelf());  // the map is hidden for the intro
    EXPECT_TRUE(map.Logged("Intro started"));
    map.Seconds(17.9f);
    EXPECT_EQ(map.sceneIndex(), 0);
    map.Seconds(0.2f);
    EXPECT_EQ(map.sceneIndex(), 1);
    EXPECT_TRUE(MapSession::Of(map.engine).introPlayed);
}

// Both engines are alive at once, so an intro flag shared by the whole process would leave the
// second game without its intro.
TEST(MapTest, TwoGamesInOneProcessEachPlayTheirOwnIntro) {
    // Nothing is set up by hand: each engine starts as the game does.
    auto startGame = [](Platform::Engine& engine) {
        RegisterGameComponents(engine);
        engine.scenes().SetBuildScenes(
            {{"Map", "scenes/map.json"}, {"Level 1", TestSupport::FixtureLevel("walk.level")}});
        return engine.scenes().LoadSceneNow(0);
    };
    auto intros = [](Platform::Engine& engine) {
        int n = 0;
        // The comparison adds 1 for a matching line and 0 for any other.
        for (const auto& line : engine.log().Lines()) n += line.text == "Intro started";
        return n;
    };
    Platform::Engine first;
    ASSERT_EQ(startGame(first), "");
    EXPECT_EQ(intros(first), 1);
    Platform::Engine second;
    ASSERT_EQ(startGame(second), "");
    EXPECT_EQ(intros(second), 1);
    // Within one game the intro stays played: the map comes back without it.
    ASSERT_EQ(first.scenes().LoadSceneNow(0), "");
    EXPECT_EQ(intros(first), 1);
    // The controller is looked up again because the reload built the map anew. Its object is
    // active here, whereas an intro would have hidden it.
    EXPECT_TRUE(first.FindObjectOfType<LevelSelectionController>()->gameObject().activeSelf());
}

TEST(MapTest, ReturningWithNothingCompletedSelectsLevelOneAndOneTapStartsIt) {
    MapScene map;
    ASSERT_EQ(map.error, "");
    map.Frames(1);
    LevelSelectionController& c = *map.controller();
    EXPECT_FALSE(map.Logged("Intro started"));
    EXPECT_EQ(c.selectedLevelIndex, 1);
    EXPECT_EQ(c.levelNumber->text, "1/50");
    // The ring waits dark on node 1 for 1.95 s, then pulses from a quarter in.
    EXPECT_TRUE(c.levelSelectionIndicator->activeSelf());
    map.Seconds(1.9f);
    EXPECT_EQ(RingTint(map).r, 0.0f);
    map.Frames(6);  // 2.0 s: three frames into the pulse
    EXPECT_GT(RingTint(map).r, 0.25f);
    EXPECT_NEAR(c.levelSelectionIndicator->transform().localScale().x, 0.55f, 0.03f);

    map.Seconds(1.0f);  // the camera is in place
    // Node 1 is already selected on arrival, so the first tap starts it. A tap on an unselected
    // node would only select it.
    map.Tap(map.node(1)->transform().position());
    EXPECT_TRUE(map.Logged("Loading level: 1..."));
    EXPECT_TRUE(c.disableInput);
    // The scene must still be the map 2.45 s after the tap and the level 0.1 s later, so the start
    // animation lasts about 2.5 s.
    map.Seconds(2.45f);
    EXPECT_EQ(map.sceneIndex(), 0);
    map.Seconds(0.1f);
    EXPECT_EQ(map.sceneIndex(), 1);
}

TEST(MapTest, TheLineToANewlyOpenedLevelDrawsOnceAndIsThereOnTheNextVisit) {
    MapStart start{.preferences = {{COMPLETED, 1}}};
    {
        MapScene map(start);
        map.Frames(1);
        // The new line is stored in the first frame, long before it has finished drawing, so
        // leaving the map halfway does not make it draw again on the next visit.
        EXPECT_EQ(map.engine.preferences().GetInt(LINES), 2);
        LevelSelector& one = *map.node(1);
        ASSERT_EQ(one.lineRenderers.size(), 1u);
        const Vector3 from = one.transform().position();
        const Vector3 to = map.node(2)->transform().position();
        map.Seconds(1.5f);
        // Point 1 is the moving end of the line. After 1.5 s it must be clear of both nodes, which
        // shows that the line grows instead of appearing whole; after about 3.1 s it has reached
        // node 2.
        const Vector3 halfway = one.lineRenderers[0]->GetPosition(1);
        EXPECT_GT(Math::Distance(halfway, from), 0.2f);
        EXPECT_GT(Math::Distance(halfway, to), 0.2f);
        map.Seconds(1.6f);
        EXPECT_TRUE(Math::Approximately(one.lineRenderers[0]->GetPosition(1), to, 1e-4f));
        EXPECT_TRUE(one.highlighted);
        EXPECT_FALSE(map.node(2)->highlighted);  // it flickers from the next visit on
        // Everything the first visit stored becomes the second scene's starting preferences, so
        // the second scene stands for the player's next visit.
        start.preferences = {map.engine.preferences().Values().begin(), map.engine.preferences().Values().end()};
    }
    MapScene again(start);
    again.Frames(1);
    LevelSelector& one = *again.node(1);
    ASSERT_EQ(one.lineRenderers.size(), 1u);
    // One frame is too short for any drawing, so an end point already on node 2 means the line was
    // placed complete.
    EXPECT_TRUE(Math::Approximately(one.lineRenderers[0]->GetPosition(1), again.node(2)->transform().position()));
    EXPECT_TRUE(again.node(2)->highlighted);
    EXPECT_FALSE(again.node(3)->highlighted);
}

TEST(MapTest, ProgressRuleLightsAndDrawsUpToTheFurthestLineAndAnimatesOnlyTheNewOne) {
    struct Case {
        int completed;
        int linesDrawn;
        int lit;          // nodes 1..lit are lit
        int storedLines;  // LINES_DRAWN_TO_LEVEL after the start
        bool newLineDraws;
    };
    // The lit count is the larger of the two stored numbers, and at least 1 for the root. A new
    // line draws only when the lines do not yet reach past a completed level: 3 and 3 store 4,
    // while 3 and 5 leave 5 as it is.
    const Case cases[] = {
        {0, 0, 1, 0, false},  // nothing completed: only the root, nothing stored
        {3, 3, 3, 4, true},   // level 4 just opened
        {3, 5, 5, 5, false},  // lines drawn beyond the completed level: none animates
        {49, 49, 49, 50, true},
    };
    for (const Case& c : cases) {
        MapScene map({.preferences = {{COMPLETED, c.completed}, {LINES, c.linesDrawn}}});
        map.Frames(1);
        for (int i = 1; i <= 50; ++i) EXPECT_EQ(map.node(i)->highlighted, i <= c.lit) << c.completed << " node " << i;
        EXPECT_EQ(map.engine.preferences().GetInt(LINES), c.storedLines) << c.completed;
        int lines = 0;
        for (int i = 1; i <= 50; ++i) lines += static_cast<int>(map.node(i)->lineRenderers.size());
        // A chain of lit nodes has one line fewer than nodes, and a line being drawn adds one
        // towards a node that is not lit yet. For 3 and 3 that is 2 + 1 = 3 lines; for 3 and 5 it
        // is 4 + 0.
        EXPECT_EQ(lines, c.lit - 1 + (c.newLineDraws ? 1 : 0)) << c.completed;
    }
}

TEST(MapTest, StoredProgressOutsideTheBuildIsReadAsTheNearestLevelAndNeverLocksTheMap) {
    const TestSupport::TempFolder dir;
    const std::filesystem::path file = dir / "preferences.json";
    struct Case {
        const char* stored;  // the file's text
        int completed;       // lastCompletedLevel as read
        int drawnTo;
        int selected;
        bool reported;  // a line says what was read instead
    };
    const int none = LevelSelectionController::NO_SELECTION;
    // Completed levels are held between 0 and 50. The lines reach at least to the last completed
    // level and at least to node 1, but never past 50, so -5 beside 3 completed reads as 3. The
    // selected node is the one after the last completed, or none when all 50 are done.
    const Case cases[] = {
        {R"({"LEVEL_COMPLETED": -3})", 0, 1, 1, true},
        {R"({"LEVEL_COMPLETED": -1})", 0, 1, 1, true},
        {R"({"LEVEL_COMPLETED": 0})", 0, 1, 1, false},
        {R"({"LEVEL_COMPLETED": 51})", 50, 50, none, true},
        {R"({"LEVEL_COMPLETED": 2147483647})", 50, 50, none, true},
        {R"({"LEVEL_COMPLETED": "7"})", 0, 1, 1, false},  // the store reads as empty and says so itself
        {R"({"LEVEL_COMPLETED": 3, "LINES_DRAWN_TO_LEVEL": 2147483647})", 3, 50, 4, true},
        {R"({"LEVEL_COMPLETED": 3, "LINES_DRAWN_TO_LEVEL": -5})", 3, 3, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the map reads it. Truncating drops whatever the previous case left in the file.
        std::ofstream(file, std::ios::trunc) << c.stored;
        MapScene map({.preferencesFile = file});
        ASSERT_EQ(map.error, "");
        map.Frames(1);
        LevelSelectionController& controller = *map.controller();
        EXPECT_EQ(controller.lastCompletedLevel, c.completed);
        EXPECT_EQ(controller.drawLinesToLevel, c.drawnTo);
        EXPECT_EQ(controller.selectedLevelIndex, c.selected);
        int reports = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        for (const auto& line : map.engine.log().Lines()) reports += line.text.rfind("map: the stored ", 0) == 0;
        EXPECT_EQ(reports, c.reported ? 1 : 0);
        // Whatever was stored, the map answers: a node is open and a tap on
        // the selected one (or two taps on another) starts its level.
        map.Seconds(3.0f);
        // With all levels completed nothing is selected but every node is open, so node 3 serves
        // as an example. It then needs one tap to select it and a second to start it.
        const int open = c.selected == none ? 3 : c.selected;
        map.Tap(map.node(open)->transform().position());
        if (c.selected == none) {
            map.Seconds(0.5f);
            map.Tap(map.node(open)->transform().position());
        }
        EXPECT_TRUE(map.Logged("Loading level: " + std::to_string(open) + "..."));
    }
}

TEST(MapTest, AllCompletedSelectsNothingAndPlaysTheAllCompletedParticles) {
    // Eight levels and fifty must end alike: completion is measured against the build's own level
    // count, not against the number of nodes in the scene.
    for (const int levels : {8, 50}) {
        MapScene map({.levels = levels, .preferences = {{COMPLETED, levels}}});
        map.Frames(1);
        LevelSelectionController& c = *map.controller();
        EXPECT_EQ(c.selectedLevelIndex, LevelSelectionController::NO_SELECTION);
        EXPECT_EQ(c.levelNumber->text, std::to_string(levels) + "/" + std::to_string(levels));
        EXPECT_FALSE(c.particleDetails->isEmitting());
        EXPECT_TRUE(c.particlesAllCompleted->isEmitting());
        EXPECT_TRUE(Math::Approximately(c.particlesAllCompleted->transform().position(),
                                        Vector3{0.0f, c.levelSelectionBounds.center.y, 0.0f}));
        map.Seconds(2.6f);
        // With no node to fly to, the camera rests over the middle of the map at -50, much further
        // back than the -20 it has when a level is selected.
        EXPECT_TRUE(Math::Approximately(map.camera()->transform().position(),
                                        Vector3{0.0f, c.levelSelectionBounds.center.y, -50.0f}, 1e-3f));
        const Vector3 three = map.node(3)->transform().position();
        // Finishing the game leaves the levels playable, under the same rule of one tap to select
        // and another to start.
        map.Tap(three);
        EXPECT_EQ(c.selectedLevelIndex, 3);
        map.Seconds(0.5f);
        map.Tap(three);
        EXPECT_TRUE(map.Logged("Loading level: 3..."));
    }
}

TEST(MapTest, TapsSelectWithinTheirRadiusAndFallBackToTheButtons) {
    MapScene map({.preferences = {{COMPLETED, 10}}});
    map.Seconds(3.0f);
    LevelSelectionController& c = *map.controller();
    ASSERT_EQ(c.selectedLevelIndex, 11);
    const Vector3 five = map.node(5)->transform().position();
    struct Case {
        Vector3 offset;
        bool selects;
    };
    // Nodes sit at least 1.85 apart, so a tap near node 5 is nearest to it.
    const Case cases[] = {{{0.7f, 0.0f, 0.0f}, true},
                          {{0.0f, -0.7f, 0.0f}, true},
                          {{0.71f, 0.0f, 0.0f}, false},
                          {{0.0f, 0.71f, 0.0f}, false}};
    // Offsets of 0.7 hit and 0.71 miss, on both axes, so the limit itself still counts as a hit.
    for (const Case& k : cases) {
        // The selection is put back before each case. Otherwise the second hit would land on node
        // 5 while it is already selected and start the level instead of selecting it.
        c.selectedLevelIndex = 11;
        map.Tap(five + k.offset);
        EXPECT_EQ(c.selectedLevelIndex, k.selects ? 5 : 11) << k.offset.x << "," << k.offset.y;
        map.Seconds(0.5f);
    }
    // A locked node is no candidate, however close the tap.
    map.Tap(map.node(12)->transform().position());
    // With 10 levels completed, node 11 is the furthest open one. Another open node may take this
    // tap, so only node 12 is ruled out.
    EXPECT_NE(c.selectedLevelIndex, 12);

    // Away from the nodes the buttons answer, within 0.5 units.
    Platform::GameObject* audio = map.engine.Find("Audio");
    ASSERT_NE(audio, nullptr);
    map.camera()->transform().SetPosition({audio->transform().position().x, -27.0f, -20.0f});
    const Vector3 button = audio->transform().position();
    map.Tap(button + Vector3{0.6f, 0.0f, 0.0f});
    // A miss must not even store the key, so its absence shows that the button was never pressed,
    // not that it was pressed twice.
    EXPECT_FALSE(map.engine.preferences().HasKey("AUDIO_MUTED"));
    map.Tap(button + Vector3{0.0f, 0.45f, 0.0f});
    EXPECT_EQ(map.engine.preferences().GetInt("AUDIO_MUTED"), 1);
}

// The selection changes only on a short press. The 15-frame press reaches the quarter second
// exactly and is refused, while the 14-frame press lasts about 0.233 s and selects, which also
// shows that the spot itself was right.
TEST(MapTest, APressOfAQuarterSecondIsNeverATap) {
    MapScene map({.preferences = {{COMPLETED, 10}}});
    map.Seconds(3.0f);
    LevelSelectionController& c = *map.controller();
    const Vector3 five = map.node(5)->transform().position();
    map.Press(five, 14);  // 15 frames of 1/60 s: 0.25 s
    EXPECT_EQ(c.selectedLevelIndex, 11);
    map.Press(five, 13);
    EXPECT_EQ(c.selectedLevelIndex, 5);
}

TEST(MapTest, DragsAndPinchesMoveTheCameraWithinTheMapsBounds) {
    MapScene map;
    map.Seconds(3.0f);
    LevelSelectionController& c = *map.controller();
    Platform::Input& input = map.engine.input();
    Platform::Transform& camera = map.camera()->transform();
    ASSERT_NEAR(camera.position().z, -20.0f, 1e-4f);

    // Fingers moving apart by a tenth of the short side in one frame: 5 units nearer.
    const float side = 540.0f;
    input.FeedTouchDown(0, {270.0f - 100.0f, 480.0f});
    input.FeedTouchDown(1, {270.0f + 100.0f, 480.0f});
    map.Frames(1);
    // Each finger moves 27 pixels outward, so the gap grows by 54, a tenth of 540, and the camera
    // goes from -20 to -15. The positions are absolute, so the next step doubles the offset to add
    // the same amount again.
    input.FeedTouchMove(0, {270.0f - 100.0f - side * 0.05f, 480.0f});
    input.FeedTouchMove(1, {270.0f + 100.0f + side * 0.05f, 480.0f});
    map.Frames(1);
    EXPECT_NEAR(camera.position().z, -15.0f, 1e-3f);
    input.FeedTouchMove(0, {270.0f - 100.0f - side * 0.1f, 480.0f});
    input.FeedTouchMove(1, {270.0f + 100.0f + side * 0.1f, 480.0f});
    map.Frames(1);
    EXPECT_NEAR(camera.position().z, -10.0f, 1e-3f);
    input.FeedTouchMove(0, {270.0f - 100.0f - side * 0.15f, 480.0f});
    input.FeedTouchMove(1, {270.0f + 100.0f + side * 0.15f, 480.0f});
    map.Frames(1);
    EXPECT_NEAR(camera.position().z, -10.0f, 1e-3f);  // no nearer than -10
    // Both fingers are lifted and the frames run before the next part, so that the drags below
    // start with a single finger and are not taken for a pinch.
    input.FeedTouchUp(0, {0.0f, 0.0f});
    input.FeedTouchUp(1, {0.0f, 0.0f});
    map.Frames(2);

    // One finger drags the map far to each side: the camera stops at the bounds.
    const Vector3 lo = c.levelSelectionBounds.min();
    const Vector3 hi = c.levelSelectionBounds.max();
    struct Drag {
        Platform::Vector2 move;
        int axis;
        float limit;
    };
    // The map follows the finger, so the camera goes the opposite way: a drag to the right ends at
    // the left bound. The margin beyond the nodes is 1 unit at the sides and the top, but 3 at the
    // bottom.
    const Drag drags[] = {{{4000.0f, 0.0f}, 0, lo.x - 1.0f},
                          {{-4000.0f, 0.0f}, 0, hi.x + 1.0f},
                          {{0.0f, 20000.0f}, 1, lo.y - 3.0f},
                          {{0.0f, -20000.0f}, 1, hi.y + 1.0f}};
    // The camera is not reset between drags. Each one starts where the last ended and is long
    // enough to reach its bound from there.
    for (const Drag& d : drags) {
        input.FeedTouchDown(0, {270.0f, 480.0f});
        map.Frames(1);
        for (int i = 1; i <= 20; ++i) {
            input.FeedTouchMove(0, Platform::Vector2{270.0f, 480.0f} + d.move * (static_cast<float>(i) / 20.0f));
            map.Frames(1);
        }
        input.FeedTouchUp(0, Platform::Vector2{270.0f, 480.0f} + d.move);
        map.Frames(1);
        EXPECT_NEAR(camera.position()[d.axis], d.limit, 1e-3f) << d.move.x << "," << d.move.y;
    }

    // Fingers reported absurdly far off the screen neither pan nor zoom the
    // camera into numbers that are not numbers.
    const Platform::Vector2 extremes[] = {{3e38f, 480.0f}, {270.0f, -3e38f}};
    for (const Platform::Vector2& far : extremes) {
        input.FeedTouchDown(0, {270.0f, 480.0f});
        input.FeedTouchDown(1, {300.0f, 500.0f});
        map.Frames(1);
        // The fingers jump one after the other. The first frame has a huge gap between them; in
        // the second both are at the same far point, so the gap is zero while the sum of their
        // positions overflows.
        input.FeedTouchMove(1, far);
        map.Frames(1);
        input.FeedTouchMove(0, far);
        map.Frames(1);
        input.FeedTouchUp(0, far);
        input.FeedTouchUp(1, far);
        map.Frames(1);
        const Vector3 p = camera.position();
        // A finite check refuses infinity as well as values that are not numbers.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << far.x << "," << far.y;
    }
}

TEST(MapTest, ALevelStartBeyondTheScenesFliesBackIn) {
    MapScene map({.levels = 8, .preferences = {{COMPLETED, 2}}});
    map.Seconds(3.0f);
    LevelSelectionController& c = *map.controller();
    // A build of 8 levels has no node 9 to tap, so the start animation is run directly.
    c.StartCoroutine(c.LoadLevelAnimation(9));
    EXPECT_TRUE(c.disableInput);
    // A level that exists would have loaded by now, since its start takes about 2.5 s. The second
    // wait gives the camera time to return and input time to come back.
    map.Seconds(2.6f);
    EXPECT_EQ(map.sceneIndex(), 0);
    map.Seconds(2.6f);
    EXPECT_EQ(map.sceneIndex(), 0);
    EXPECT_FALSE(c.disableInput);
    // The camera returns to node 3, the next level after the 2 completed, and not to where the
    // missing level would be.
    const Vector3 next = map.node(3)->transform().position();
    EXPECT_NEAR(map.camera()->transform().position().x, next.x, 1e-3f);
    EXPECT_NEAR(map.camera()->transform().position().y, next.y, 1e-3f);
}

TEST(MapTest, TheMapShowsOnlyTheNodesTheBuildHasLevelsFor) {
    MapScene map({.levels = 8, .preferences = {{COMPLETED, 8}}});
    map.Frames(1);
    LevelSelectionController& c = *map.controller();
    EXPECT_EQ(c.maxLevels, 8);
    ASSERT_EQ(c.levelSelectors.size(), 8u);
    for (int i = 1; i <= 8; ++i) EXPECT_NE(map.node(i), nullptr) << i;
    int lines = 0;
    for (const LevelSelector* n : c.levelSelectors) lines += static_cast<int>(n->lineRenderers.size());
    // Eight nodes are joined by seven lines. Although level 8 is completed, no line leads on
    // towards a ninth node.
    EXPECT_EQ(lines, 7);
    EXPECT_TRUE(map.Logged("The map shows 8 of its 50 level nodes for the 8 levels of this build"));
    // Said once in a game, not at every visit.
    ASSERT_EQ(map.engine.scenes().LoadSceneNow(0), "");
    EXPECT_EQ(map.TimesLogged("The map shows 8 of its 50 level nodes for the 8 levels of this build"), 1);
    // The controller is fetched anew because the reload replaced the one that c refers to. Its
    // node list is filled in the first frame, not by the load itself.
    EXPECT_EQ(map.controller()->levelSelectors.size(), 0u);  // not started yet
    map.Frames(1);
    EXPECT_EQ(map.controller()->levelSelectors.size(), 8u);
}

TEST(MapTest, TheBackKeyQuitsWhileBrowsingAndWhileALevelLoads) {
    MapScene map;
    map.Frames(1);
    map.engine.input().FeedKeyDown(Platform::KeyCode::Escape);
    map.Frames(1);
    EXPECT_TRUE(map.engine.application().quitRequested);
    // The second map has its own engine, so the quit already requested in the first cannot make
    // this half pass.
    MapScene loading;
    loading.Seconds(3.0f);
    loading.Tap(loading.node(1)->transform().position());
    // Disabled input shows that the level start is under way. The back key must work even then,
    // when taps and drags are ignored.
    ASSERT_TRUE(loading.controller()->disableInput);
    loading.engine.input().FeedKeyDown(Platform::KeyCode::Escape);
    loading.Frames(1);
    EXPECT_TRUE(loading.engine.application().quitRequested);
}

}  // namespace
