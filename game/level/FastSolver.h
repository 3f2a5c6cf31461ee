#pragma once
// The solver the tools and the game use: the same breadth-first search as
// LevelSolver, with the same visited set (the creature's cell and way up,
// every box's cell), the same order of swipes and so the same answers (the
// shortest way, the states visited, the branching), but over SolverModel's
// small states instead of whole snapshots, so most swipes cost a table
// look-up instead of a played step. LevelSolver stays the reference.
//
// On the desktop the frontier can be expanded by several threads, each with
// its own copy of the level; the new states are then filed one after another
// in the order a single thread files them, so the result does not depend on
// the number of threads.

#include "game/level/LevelSolver.h"
#include "game/level/SolverModel.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Plenara {

struct LevelDescription;

// Every state reachable from a start and where each swipe takes it.
struct SolverGraph {
    static constexpr int NOWHERE = -1;     // the step never comes to rest
    static constexpr int GOAL = -2;        // the level is passed
    std::vector<std::string> keys;         // LevelSolver::StateKey of each state, in the order found
    std::vector<std::array<int, 4>> next;  // per state and swipe: a state's index, NOWHERE or GOAL
    bool complete = false;                 // not cut off by the limit of states
};

class FastSolver {
public:
    // `pushing` false: the boxes stand like walls.
    explicit FastSolver(const LevelDescription& level, bool pushing = true);

    // Whether the level could be built, has a creature and comes to rest.
    bool Ready() const { return model_->Ready(); }

    // From the level's start, as LevelSolver::Solve on a freshly built level.
    SolveResult Solve(const SolveLimits& limits = {}, int threads = 1);
    // From a state of the level at rest (the hint's search).
    SolveResult SolveFrom(const LevelSnapshot& state, const SolveLimits& limits = {}, int threads = 1);
    // The whole graph from the level's start, up to `maxStates` states.
    SolverGraph Explore(std::size_t maxStates, int threads = 1);

    // Threads that use every core of this machine (1 where there are none to spare).
    static int AllCores();

    const SolverModel& model() const { return *model_; }
    SolverModel& model() { return *model_; }
    // What the last search cost: its states' memory in bytes at the end.
    std::size_t LastSearchBytes() const { return lastBytes_; }

private:
    struct Search;
    SolveResult Run(const LevelSnapshot& start, const SolveLimits& limits, int threads, SolverGraph* graph);

    std::unique_ptr<SolverModel> model_;
    std::size_t lastBytes_ = 0;
};

}  // namespace Plenara
