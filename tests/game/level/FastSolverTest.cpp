// The fast solver against the game: for every shipped level and for made-up
// small levels (blocks, stairs blocks, boxes, gravity flips, walk-through
// faces, half steps and edge marks, thrown together and kept when the loader
// takes them), the graph of every state reachable and every swipe's successor
// is the one the game itself plays, state by state, swipe by swipe; and its
// answers (the way, the states, the branching) are the reference solver's.
// PLENARA_SOLVER_LEVELS sets how many made-up levels and PLENARA_SOLVER_SEED
// their seed, PLENARA_SOLVER_SHIPPED_STATES how much of a shipped level's
// graph is compared (`make fuzz` runs more levels, seeded by the date, and
// the whole graphs).

#include "game/GameComponents.h"
#include "game/boxes/PhysicsObject.h"
#include "game/level/FastSolver.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelGeometry.h"
#include "game/level/LevelSolver.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Plenara;
using TestSupport::LevelScene;

namespace {

// A level built into an engine of its own, as the level checks build one.
struct BuiltGame {
    Platform::Engine engine;
    Game* game = nullptr;
    BuiltGame(const LevelDescription& level, bool pushing) {
        RegisterGameComponents(engine);
        LevelBuilder::Build(engine, level);
        for (PhysicsObject* box : engine.FindObjectsOfType<PhysicsObject>()) box->pushable = pushing;
        engine.Frame(LevelScene::STEP);
        game = Game::Instance(engine);
    }
};

// The graph as the game plays it: every state restored from the snapshot it
// was first met with, every swipe played to rest. A copy that passes its
// level is built anew, since a passed level stays passed.
SolverGraph GameGraph(const LevelDescription& level, std::size_t maxStates, bool pushing = true) {
    SolverGraph graph;
    auto built = std::make_unique<BuiltGame>(level, pushing);
    if (!built->game || !built->game->character()) return graph;
    built->game->SettleEntry();
    if (built->game->Settle() < 0 || built->game->state() == GameState::LevelCompleted) return graph;
    std::vector<LevelSnapshot> states{built->game->TakeSnapshot()};
    std::unordered_map<std::string, int> index{{LevelSolver::StateKey(states[0]), 0}};
    graph.keys.push_back(LevelSolver::StateKey(states[0]));
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states.size() >= maxStates) return graph;
        std::array<int, 4> edges{};
        for (std::size_t s = 0; s < 4; ++s) {
            built->game->RestoreSnapshot(states[i]);
            built->game->InputMove(LevelSolver::SWIPES[s]);
            if (built->game->Settle() < 0) {
                edges[s] = SolverGraph::NOWHERE;
                continue;
            }
            if (built->game->state() == GameState::LevelCompleted) {
                edges[s] = SolverGraph::GOAL;
                built = std::make_unique<BuiltGame>(level, pushing);
                built->game->SettleEntry();
                built->game->Settle();
                continue;
            }
            LevelSnapshot after = built->game->TakeSnapshot();
            const std::string key = LevelSolver::StateKey(after);
            const auto [it, added] = index.emplace(key, static_cast<int>(states.size()));
            if (added) {
                states.push_back(std::move(after));
                graph.keys.push_back(key);
            }
            edges[s] = it->second;
        }
        graph.next.push_back(edges);
    }
    graph.complete = true;
    return graph;
}

std::string KeyText(const std::string& key) {
    std::ostringstream out;
    for (std::size_t i = 0; i + 1 < key.size(); i += 2) {
        const auto value = static_cast<std::int16_t>(static_cast<unsigned char>(key[i]) |
                                                     (static_cast<unsigned char>(key[i + 1]) << 8));
        out << (i % 6 == 0 && i > 0 ? " | " : " ") << value / 2.0;
    }
    return out.str();
}

// "" when the fast solver's graph is the game's; else the first difference.
std::string CompareGraphs(const SolverGraph& game, const SolverGraph& fast) {
    if (game.complete != fast.complete) return "one graph is cut off, the other not";
    const std::size_t states = std::min(game.keys.size(), fast.keys.size());
    for (std::size_t i = 0; i < states; ++i) {
        if (game.keys[i] != fast.keys[i]) {
            return "state " + std::to_string(i) + ": the game has" + KeyText(game.keys[i]) + ", the fast solver" +
                   KeyText(fast.keys[i]);
        }
        if (i >= game.next.size() || i >= fast.next.size()) break;
        for (std::size_t s = 0; s < 4; ++s) {
            const auto target = [](const SolverGraph& g, int to) {
                return to < 0 ? std::to_string(to) : g.keys[static_cast<std::size_t>(to)];
            };
            if (target(game, game.next[i][s]) == target(fast, fast.next[i][s])) continue;
            const auto name = [](const SolverGraph& g, int to) {
                if (to == SolverGraph::NOWHERE) return std::string(" nowhere");
                if (to == SolverGraph::GOAL) return std::string(" the goal");
                return KeyText(g.keys[static_cast<std::size_t>(to)]);
            };
            return "from state" + KeyText(game.keys[i]) + " the swipe " +
                   std::string(SwipeName(LevelSolver::SWIPES[s])) + " leads in the game to" +
                   name(game, game.next[i][s]) + ", in the fast solver to" + name(fast, fast.next[i][s]);
        }
    }
    if (game.keys.size() != fast.keys.size()) {
        return "the game finds " + std::to_string(game.keys.size()) + " states, the fast solver " +
               std::to_string(fast.keys.size());
    }
    return "";
}

// Small levels thrown together from every kind of piece the loader knows.
class LevelMaker {
public:
    explicit LevelMaker(unsigned seed) : random_(seed) {}

    std::string Make() {
        const int sx = Range(2, 5);
        const int sz = Range(2, 5);
        const bool steps = Chance(0.15);  // a level with half steps holds no boxes
        std::vector<std::string> grid(static_cast<std::size_t>(3 * sx * sz), ".");
        const auto at = [&](int x, int y, int z) -> std::string& {
            return grid[static_cast<std::size_t>((y * sz + z) * sx + x)];
        };
        std::vector<std::string> lines;
        for (int y = 0; y < 3; ++y) {
            for (int z = 0; z < sz; ++z) {
                for (int x = 0; x < sx; ++x) {
                    const double roll = Uniform();
                    const double block = y == 0 ? 0.8 : (y == 1 ? 0.2 : 0.12);
                    if (roll < block) {
                        at(x, y, z) = "#";
                    } else if (roll < block + 0.05) {
                        at(x, y, z) = "s";
                        lines.push_back("stairs " + Cell(x, y, z) + " " + StairsAxes());
                    } else if (!steps && y > 0 && roll < block + (y == 1 ? 0.2 : 0.1)) {
                        at(x, y, z) = "b";
                    }
                }
            }
        }
        std::string text = "title Made up\n";
        for (int y = 0; y < 3; ++y) {
            text += "layer " + std::to_string(y) + "\n";
            for (int z = sz - 1; z >= 0; --z) {
                for (int x = 0; x < sx; ++x) text += at(x, y, z);
                text += "\n";
            }
        }
        const auto solid = [&](int x, int y, int z) {
            return x >= 0 && x < sx && z >= 0 && z < sz && y >= 0 && y < 3 &&
                   (at(x, y, z) == "#" || at(x, y, z) == "s");
        };
        const auto open = [&](int x, int y, int z) {
            return !(x >= 0 && x < sx && z >= 0 && z < sz && y >= 0 && y < 3) || at(x, y, z) == ".";
        };
        // Faces open to the air.
        std::vector<std::string> faces;
        std::vector<std::string> tops;
        const int axes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        const char* names[6] = {"+x", "-x", "+y", "-y", "+z", "-z"};
        for (int y = 0; y < 3; ++y) {
            for (int z = 0; z < sz; ++z) {
                for (int x = 0; x < sx; ++x) {
                    if (!solid(x, y, z)) continue;
                    for (int a = 0; a < 6; ++a) {
                        if (!open(x + axes[a][0], y + axes[a][1], z + axes[a][2])) continue;
                        faces.push_back(Cell(x, y, z) + " " + names[a]);
                        if (a == 2) tops.push_back(Cell(x, y, z));
                    }
                }
            }
        }
        if (tops.empty() || faces.size() < 2) return "";
        const std::string facing[4] = {"+x", "-x", "+z", "-z"};
        lines.push_back("start " + Pick(tops) + " +y " + facing[Range(0, 3)]);
        lines.push_back("goal " + Pick(faces));
        for (int i = Range(0, 2); i > 0; --i) lines.push_back("flip " + Pick(faces));
        for (int i = Range(0, 1); i > 0; --i) lines.push_back("walkthrough " + Pick(faces));
        const std::string kinds[] = {"none",           "drop",          "normal",          "convex",          "concave",
                                     "twistClockwise", "stairsUpwards", "stairsDownwards", "stairsFromCenter"};
        for (int i = Range(0, 2); i > 0; --i) {
            const std::string face = Pick(faces);
            lines.push_back("edge " + face + " " + InPlane(face) + " " + kinds[Range(0, 8)]);
        }
        if (steps) {
            // A flight of two treads down off a top, as the format's example builds one.
            const std::string top = Pick(tops);
            std::istringstream in(top);
            int x = 0, y = 0, z = 0;
            in >> x >> y >> z;
            const int dx = Chance(0.5) ? 1 : 0;
            const int dz = 1 - dx;
            lines.push_back("step " + Cell(2 * (x + dx), 2 * y + 1, 2 * (z + dz)) + " +y");
            lines.push_back("step " + Cell(2 * (x + dx) + dx, 2 * y, 2 * (z + dz) + dz) + " +y");
            const std::string way = dx ? "+x" : "+z";
            lines.push_back("stepedge " + Cell(2 * (x + dx), 2 * y + 1, 2 * (z + dz)) + " " + way +
                            " stairsFromCenter");
            lines.push_back("stepedge " + Cell(2 * (x + dx) + dx, 2 * y, 2 * (z + dz) + dz) + " " + way +
                            " stairsFromCenter");
        }
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

private:
    int Range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
    bool Chance(double p) { return Uniform() < p; }
    const std::string& Pick(const std::vector<std::string>& from) {
        return from[static_cast<std::size_t>(Range(0, static_cast<int>(from.size()) - 1))];
    }
    static std::string Cell(int x, int y, int z) {
        return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
    }
    std::string StairsAxes() {
        const std::string pairs[] = {"+y +x", "+y -x", "+y +z", "+y -z", "+x +y", "-z +y"};
        return pairs[Range(0, 5)];
    }
    // An axis in the plane of a face written "X Y Z AXIS".
    std::string InPlane(const std::string& face) {
        const char axis = face.back();
        std::vector<std::string> options;
        for (const char* a : {"+x", "-x", "+y", "-y", "+z", "-z"}) {
            if (a[1] != axis) options.push_back(a);
        }
        return Pick(options);
    }

    std::mt19937 random_;
};

std::size_t FromEnvironment(const char* name, std::size_t otherwise) {
    const char* value = std::getenv(name);
    return value ? static_cast<std::size_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

std::size_t MadeUpLevels() { return FromEnvironment("PLENARA_SOLVER_LEVELS", 120); }

// How much of a shipped level's graph and searches: the first 300 states,
// the whole for most levels (`make fuzz` compares every one whole).
std::size_t ShippedStates() { return FromEnvironment("PLENARA_SOLVER_SHIPPED_STATES", 300); }

std::vector<std::string> ShippedLevelFiles() {
    Platform::Engine engine;
    std::vector<std::string> files;
    if (engine.scenes().LoadBuildSettings(engine.contentDir() / "build.json")) return files;
    for (const Platform::SceneEntry& scene : engine.scenes().buildScenes()) {
        if (scene.path.extension() != ".level") continue;
        files.push_back((scene.path.is_absolute() ? scene.path : engine.contentDir() / scene.path).string());
    }
    return files;
}

// The variants of a search the level checks run: free, with boxes that stand
// like walls, and kept to each restricting rule the level's `needs` calls for.
struct Variant {
    const char* name;
    bool pushing;
    StepRule rule;
};

std::vector<Variant> VariantsOf(const LevelDescription& level) {
    std::vector<Variant> variants{{"free", true, {}}};
    if (level.needsBox) variants.push_back({"boxes as walls", false, {}});
    if (level.needsDetour) {
        variants.push_back(
            {"closing in", true, LevelSolver::NeverFartherFrom(LevelGeometry::NodePosition(level.goal.face))});
    }
    if (level.needsPushback) variants.push_back({"no push back", true, LevelSolver::NoBoxPushedBack()});
    return variants;
}

class FastSolverShipped : public ::testing::TestWithParam<std::string> {};

// Its whole graph is the game's; and what the level checks and levels.md
// read (the way, the states, the branching) is the reference solver's, in
// every variant of the search.
TEST_P(FastSolverShipped, HasTheGamesGraphAndTheReferencesAnswers) {
    LevelDescription level;
    ASSERT_EQ(LevelFile::Load(GetParam(), level).Text(), "");
    {
        const SolverGraph game = GameGraph(level, ShippedStates());
        FastSolver fast(level);
        ASSERT_TRUE(fast.Ready());
        EXPECT_EQ(CompareGraphs(game, fast.Explore(ShippedStates(), 3)), "");
    }
    for (const Variant& variant : VariantsOf(level)) {
        SCOPED_TRACE(variant.name);
        SolveLimits limits;
        limits.rule = variant.rule;
        limits.maxStates = ShippedStates();  // a search cut off there must agree too
        BuiltGame built(level, variant.pushing);
        const SolveResult reference = LevelSolver(*built.game).Solve(limits);
        const SolveResult fast = FastSolver(level, variant.pushing).Solve(limits, 2);
        EXPECT_EQ(fast.solved, reference.solved);
        EXPECT_EQ(fast.exhausted, reference.exhausted);
        EXPECT_EQ(fast.swipes, reference.swipes);
        EXPECT_EQ(fast.statesVisited, reference.statesVisited);
        EXPECT_EQ(fast.branching, reference.branching);
        ASSERT_EQ(fast.states.size(), reference.states.size());
        for (std::size_t i = 0; i < fast.states.size(); ++i)
            EXPECT_EQ(LevelSolver::StateKey(fast.states[i]), LevelSolver::StateKey(reference.states[i])) << i;
    }
}

std::string ShippedName(const ::testing::TestParamInfo<std::string>& param) {
    return "Level" + std::to_string(param.index + 1);
}

INSTANTIATE_TEST_SUITE_P(Build, FastSolverShipped, ::testing::ValuesIn(ShippedLevelFiles()), ShippedName);

// The made-up levels in four shards, side by side under ctest.
constexpr int SHARDS = 4;

class FastSolverMadeUp : public ::testing::TestWithParam<int> {};

TEST_P(FastSolverMadeUp, LevelsHaveTheGamesGraph) {
    const std::size_t wanted = (MadeUpLevels() + SHARDS - 1) / SHARDS;
    LevelMaker maker(static_cast<unsigned>(FromEnvironment("PLENARA_SOLVER_SEED", 20270103) * SHARDS +
                                           static_cast<std::size_t>(GetParam())));
    std::size_t compared = 0;
    std::size_t withBoxes = 0;
    for (std::size_t tries = 0; compared < wanted && tries < 40 * wanted + 100; ++tries) {
        const std::string text = maker.Make();
        LevelDescription level;
        if (text.empty() || LevelFile::Parse(text, "made-up.level", level)) continue;
        const SolverGraph game = GameGraph(level, 1500);
        if (game.keys.empty()) continue;
        ++compared;
        withBoxes += text.find('b') != std::string::npos ? 1 : 0;
        FastSolver fast(level);
        const std::string difference = CompareGraphs(game, fast.Explore(1500, compared % 3 == 0 ? 2 : 1));
        ASSERT_EQ(difference, "") << "in the level\n" << text;
    }
    EXPECT_EQ(compared, wanted) << "too few made-up levels loaded";
    EXPECT_GT(withBoxes, compared / 4) << "too few made-up levels with boxes";
}

INSTANTIATE_TEST_SUITE_P(Shards, FastSolverMadeUp, ::testing::Range(0, SHARDS));

// A made-up level where a box is left resting on a box that has fallen away:
// the game lets it fall at the creature's next step though no box is near
// the walk, so the walk played without boxes must not stand for that step.
TEST(FastSolver, ABoxWhoseSupportFellAwayFallsAtTheNextStep) {
    const std::string text =
        "layer 0\n#.###\n#####\n.####\n###.#\n"
        "layer 1\n#.b#b\n...sb\n....b\n.bs#s\n"
        "layer 2\n.....\n#.b..\n.....\n.....\n"
        "stairs 2 1 0 +y +x\nstairs 4 1 0 +y -z\nstairs 3 1 2 +y +z\n"
        "start 2 1 0 +y -x\ngoal 3 1 2 -z\nflip 3 1 2 +y\nflip 2 1 0 +z\n"
        "walkthrough 3 0 1 +y\nedge 4 1 0 +y -x drop\n";
    LevelDescription level;
    ASSERT_FALSE(LevelFile::Parse(text, "support.level", level));
    const SolverGraph game = GameGraph(level, 1500);
    ASSERT_FALSE(game.keys.empty());
    FastSolver fast(level);
    EXPECT_EQ(CompareGraphs(game, fast.Explore(1500, 1)), "");
}

// Threads change how fast, never what: a graph too big for one chunk of
// work, expanded by one thread and by four.
TEST(FastSolver, ThreadsFindTheSameGraph) {
    std::string text = "layer 0\n";
    for (int z = 0; z < 7; ++z) text += "#######\n";
    text += "layer 1\n.......\n.......\n.b...b.\n.......\n..b....\n.......\n.......\n";
    text += "start 0 0 0 +y +x\ngoal 6 0 6 -y\n";
    LevelDescription level;
    ASSERT_EQ(LevelFile::Parse(text, "slab.level", level).Text(), "");
    FastSolver one(level);
    FastSolver four(level);
    const SolverGraph single = one.Explore(1600, 1);
    const SolverGraph many = four.Explore(1600, 4);
    EXPECT_EQ(single.keys.size(), 1600u);
    EXPECT_EQ(CompareGraphs(single, many), "");
}

}  // namespace
