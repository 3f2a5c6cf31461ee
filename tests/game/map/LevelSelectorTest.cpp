// Level nodes: the depth-first numbering, lighting, finished and animated
// lines, and the ending's staggered cascade.

#include "game/GameComponents.h"
#include "game/audio/AudioManager.h"
#include "game/map/LevelSelectionController.h"
#include "game/map/LevelSelector.h"
#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/AudioLog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Plenara;
using Platform::Vector3;
using TestSupport::Plays;
namespace Math = Platform::Math;

namespace {

struct Tree {
    Platform::Engine engine;
    std::map<std::string, LevelSelector*> nodes;

    LevelSelector* Node(const std::string& name, const Vector3& at) {
        Platform::GameObject* object = engine.CreateObject(name);
        object->transform().SetPosition(at);
        object->AddComponent<Platform::SpriteRenderer>();
        auto* node = object->AddComponent<LevelSelector>();
        nodes[name] = node;
        return node;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    Tree() { RegisterGameComponents(engine); }
};

// root -> [A, B], A -> [C]
struct SmallTree : Tree {
    LevelSelector* root = Node("root", {0, 0, 0});
    LevelSelector* a = Node("A", {2, 0, 0});
    LevelSelector* b = Node("B", {0, 2, 0});
    LevelSelector* c = Node("C", {4, 0, 0});
    SmallTree() {
        root->nexts = {a, b};
        a->nexts = {c};
    }
};

TEST(LevelSelectorTest, NumbersTheTreeDepthFirstAndNamesTheNodes) {
    SmallTree t;
    EXPECT_EQ(t.root->DrawLines(1, 1, 1), 3);
    EXPECT_EQ(t.root->levelIndex, 1);
    EXPECT_EQ(t.a->levelIndex, 2);
    EXPECT_EQ(t.c->levelIndex, 3);
    EXPECT_EQ(t.b->levelIndex, 4);
    EXPECT_EQ(t.root->gameObject().name, "Level - index 2");
    EXPECT_EQ(t.b->gameObject().name, "Level - index 5");
    // Nothing completed: only the root is lit, no line, nothing stored.
    EXPECT_TRUE(t.root->highlighted);
    EXPECT_FALSE(t.a->highlighted);
    EXPECT_TRUE(t.root->lineRenderers.empty());
    EXPECT_FALSE(t.engine.preferences().HasKey(Progress::LINES_DRAWN_TO_LEVEL));
}

TEST(LevelSelectorTest, MissingEntriesAreDroppedAndTheNextNodeTakesTheirNumber) {
    SmallTree t;
    t.root->nexts = {t.a, nullptr, t.b};
    EXPECT_EQ(t.root->DrawLines(1, 1, 1), 3);
    EXPECT_EQ(t.root->nexts.size(), 2u);
    EXPECT_EQ(t.b->levelIndex, 4);
}

// A scene file can link the nodes into a loop or give a node two parents;
// every walk over the map would then never end. Only the links to nodes
// already reached go.
TEST(LevelSelectorTest, LinksThatLoopBackOrShareANodeAreCutSoTheMapIsATree) {
    SmallTree t;
    t.c->nexts = {t.root, t.b};  // a loop back to the start, and B with a second parent
    t.b->nexts = {t.b};          // a node that leads to itself
    const std::vector<std::string> dropped = LevelSelector::CutToTree(*t.root);
    EXPECT_EQ(dropped.size(), 3u);
    EXPECT_TRUE(t.c->nexts.empty());
    EXPECT_TRUE(t.b->nexts.empty());
    ASSERT_EQ(t.root->nexts.size(), 2u);  // the tree's own links stay
    EXPECT_EQ(t.a->nexts.size(), 1u);
    EXPECT_EQ(LevelSelector::Number(*t.root), 3);
    EXPECT_EQ(t.b->levelIndex, 4);
    EXPECT_TRUE(LevelSelector::CutToTree(*t.root).empty());  // a tree is left as it is
}

TEST(LevelSelectorTest, ReachedNodesGetFinishedLinesAndTheNewLevelsLineDrawsItself) {
    SmallTree t;
    t.root->DrawLines(1, 2, 3);
    EXPECT_TRUE(t.root->highlighted);
    EXPECT_TRUE(t.a->highlighted);
    EXPECT_FALSE(t.b->highlighted);
    ASSERT_EQ(t.root->lineRenderers.size(), 1u);  // root-A only: B is neither reached nor next
    EXPECT_TRUE(Math::Approximately(t.root->lineRenderers[0]->GetPosition(1), t.a->transform().position()));
    ASSERT_EQ(t.a->lineRenderers.size(), 1u);
    EXPECT_EQ(t.engine.preferences().GetInt(Progress::LINES_DRAWN_TO_LEVEL), 3);

    Platform::LineRenderer& line = *t.a->lineRenderers[0];
    const Vector3 from = t.a->transform().position();
    const Vector3 to = t.c->transform().position();
    t.Frames(90);  // halfway in time, halfway along the cubic ease
    EXPECT_NEAR(Math::Distance(line.GetPosition(1), from), 1.0f, 0.1f);
    const float tint = t.c->material()->GetColor("_TintColor").a;
    EXPECT_NEAR(tint, 0.3f, 0.02f);  // brightening linearly in time towards 0.5
    t.Frames(95);
    EXPECT_TRUE(Math::Approximately(line.GetPosition(1), to));
    EXPECT_EQ(t.c->material()->GetColor("_TintColor"), LevelSelector::highlightColor);
    EXPECT_FALSE(t.c->highlighted);
}

TEST(LevelSelectorTest, TheUnlockSoundPlaysOnceAfterSeventyPercentAndNotWithoutAudio) {
    Tree t;
    AudioManager::Instance(t.engine).LoadSounds();
    LevelSelector* a = t.Node("a", {0, 0, 0});
    LevelSelector* b = t.Node("b", {1, 0, 0});
    Platform::LineRenderer* line = a->AddLineRenderer();
    a->StartCoroutine(a->AnimateLineRenderer(line, {0, 0, 0}, {1, 0, 0}, b, 3.0f));
    t.Frames(1);  // after the delay, even one of 0 s
    EXPECT_EQ(Plays(t.engine, "Sfx New Level Path"), 1);
    t.Frames(123);  // progress 124 / 180: not yet above 0.7
    EXPECT_EQ(Plays(t.engine, "Sfx Level Unlock"), 0);
    t.Frames(6);
    EXPECT_EQ(Plays(t.engine, "Sfx Level Unlock"), 1);
    t.Frames(60);
    EXPECT_EQ(Plays(t.engine, "Sfx Level Unlock"), 1);

    Platform::LineRenderer* quiet = b->AddLineRenderer();
    b->StartCoroutine(b->AnimateLineRenderer(quiet, {1, 0, 0}, {2, 0, 0}, a, 0.5f, 0.0f, false));
    t.Frames(60);
    EXPECT_EQ(Plays(t.engine, "Sfx New Level Path"), 1);
    EXPECT_EQ(Plays(t.engine, "Sfx Level Unlock"), 1);
}

TEST(LevelSelectorTest, TheEndingCascadeStaggersEveryLineAndCallsBackOnceAtTheLast) {
    Tree t;
    std::vector<LevelSelector*> chain;
    for (int i = 0; i < 50; ++i) chain.push_back(t.Node("n" + std::to_string(i), {static_cast<float>(i), 0, 0}));
    for (int i = 0; i + 1 < 50; ++i) chain[i]->nexts = {chain[i + 1]};
    int calls = 0;
    EXPECT_EQ(chain[0]->DrawLinesForEndingAnimation(1, 50, [&] { ++calls; }), 49);
    EXPECT_EQ(chain[49]->levelIndex, 50);
    auto grown = [&](int into) {  // the line into node `into` has started
        const auto& lines = chain[into - 2]->lineRenderers;
        return !lines.empty() && lines[0]->positionCount() == 2;
    };
    t.Frames(8);  // 0.133 s: the line into node 2 starts at 0.16 s
    EXPECT_FALSE(grown(2));
    t.Frames(3);
    EXPECT_TRUE(grown(2));
    t.Frames(228);  // 4.0 s: the line into node 50 starts now
    EXPECT_TRUE(grown(49));
    EXPECT_EQ(calls, 0);
    t.Frames(35);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(chain[48]->highlighted);
    EXPECT_FALSE(chain[49]->highlighted);
    t.Frames(60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
