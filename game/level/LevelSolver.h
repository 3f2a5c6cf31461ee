#pragma once
// Searches a running level for a shortest way to its goal with the game's own
// logic: breadth first over the level's states, each one reached by restoring
// its exact snapshot and playing one swipe for real, frame by frame at the
// player's frame rate, until the level is idle again. One visited set holds
// every state met (the creature's cell and up axis, every box's cell), so a
// state is expanded once and the first way to the goal has the fewest swipes.
// It is the reference: FastSolver gives the same answers sooner, and the
// tools use that one (plenara-sim --solve --reference runs this one).

#include "game/level/Swipe.h"
#include "game/undo/LevelSnapshot.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Plenara {

class Game;

// A rule every step of a restricted search keeps: it sees the level before
// and after a swipe and says whether the swipe may be taken. What it writes to
// `memory` travels on along the way and is part of the state, for rules about
// what happened earlier (the way a box was last pushed, say).
using StepRule = std::function<bool(const LevelSnapshot& before, const LevelSnapshot& after, std::string& memory)>;

struct SolveLimits {
    std::size_t maxStates = 500000;
    double maxSeconds = 0.0;  // 0: no time limit
    StepRule rule;            // empty: every step may be taken
};

struct SolveResult {
    bool solved = false;
    // Every state reachable was searched (so when not solved, there is no way).
    bool exhausted = false;
    std::vector<Swipe> swipes;          // from where the search started
    std::vector<LevelSnapshot> states;  // the state before each of the swipes
    std::size_t statesVisited = 0;
    std::size_t stepsPlayed = 0;
    double seconds = 0.0;
    // Distinct new states per expanded state: how wide the level opens up.
    double branching = 0.0;

    double StatesPerSecond() const;
};

class LevelSolver {
public:
    static constexpr Swipe SWIPES[] = {Swipe::topLeft, Swipe::topRight, Swipe::bottomRight, Swipe::bottomLeft};

    explicit LevelSolver(Game& game) : game_(game) {}

    // Searches from the level's current state; call it on an idle level. A
    // level solved is left completed; otherwise it is put back where it was.
    SolveResult Solve(const SolveLimits& limits = {});

    // The key under which the visited set files a state: grid cells only, so
    // two ways to the same place meet.
    static std::string StateKey(const LevelSnapshot& snapshot);

    // The creature never ends a swipe farther from `goal` than it began it:
    // a level that cannot be passed so needs a step away from the diamond.
    static StepRule NeverFartherFrom(const Platform::Vector3& goal);
    // No box is ever pushed back the way its last push took it: a level that
    // cannot be passed so needs a box brought back.
    static StepRule NoBoxPushedBack();

private:
    Game& game_;
};

}  // namespace Plenara
