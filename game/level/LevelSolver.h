#pragma once
// Searches a running level for a way to its goal with the game's own logic:
// every step is played for real, frame by frame, and taken back exactly with
// the instant step back, so the solver finds what a player could do.
//
// Iterative deepening over the four swipes: depth-first within a growing
// step limit, never revisiting a state (the creature's place and up axis,
// every box's place) unless by a shorter way, so the way found is a shortest.

#include "game/level/Swipe.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Platform {
class Engine;
}

namespace Plenara {

class Game;

struct SolveResult {
    bool solved = false;
    std::vector<Swipe> swipes;  // from the level's start
    std::size_t statesVisited = 0;
    std::size_t stepsPlayed = 0;
};

class LevelSolver {
public:
    static constexpr int DEFAULT_MAX_DEPTH = 40;
    static constexpr std::size_t DEFAULT_MAX_STATES = 20000;

    LevelSolver(Platform::Engine& engine, Game& game) : engine_(engine), game_(game) {}

    // Call on a level that has started and settled, before any step.
    SolveResult Solve(int maxDepth = DEFAULT_MAX_DEPTH, std::size_t maxStates = DEFAULT_MAX_STATES);

private:
    bool Search(int depth, int limit, SolveResult& result);
    // Plays one swipe until the level is idle again; false when it did not settle.
    bool Play(Swipe swipe);
    void TakeBack(std::size_t depthBefore);
    bool Settle();
    std::string StateKey() const;

    Platform::Engine& engine_;
    Game& game_;
    std::map<std::string, int> visited_;  // state -> fewest steps it was reached in
    int maxDepth_ = DEFAULT_MAX_DEPTH;
    std::size_t maxStates_ = DEFAULT_MAX_STATES;
};

}  // namespace Plenara
