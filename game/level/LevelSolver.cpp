#include "game/level/LevelSolver.h"

#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>

namespace Plenara {

namespace {

std::string Cell(const Platform::Vector3& v) {
    const Platform::Vector3 r = Platform::Math::RoundHalfEven(v * 2.0f);
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d;", static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.z));
    return text;
}

}  // namespace

SolveResult LevelSolver::Solve(int maxDepth, std::size_t maxStates) {
    maxDepth_ = maxDepth;
    maxStates_ = maxStates;
    SolveResult result;
    game_.SettleEntry();  // the level takes no swipe while it opens
    Settle();
    if (game_.state() == GameState::LevelCompleted) {
        result.solved = true;
        return result;
    }
    const std::string start = StateKey();
    for (int limit = 1; limit <= maxDepth_ && result.statesVisited < maxStates_; ++limit) {
        visited_.clear();
        visited_[start] = 0;
        if (Search(0, limit, result)) {
            result.solved = true;
            return result;
        }
    }
    return result;
}

bool LevelSolver::Search(int depth, int limit, SolveResult& result) {
    if (depth >= limit) return false;
    for (Swipe swipe : {Swipe::topLeft, Swipe::topRight, Swipe::bottomRight, Swipe::bottomLeft}) {
        if (result.statesVisited >= maxStates_) return false;
        const std::size_t before = game_.undoSteps().size();
        ++result.stepsPlayed;
        if (!Play(swipe)) {
            TakeBack(before);
            continue;
        }
        if (game_.state() == GameState::LevelCompleted) {
            result.swipes.push_back(swipe);
            return true;
        }
        const std::string key = StateKey();
        const auto seen = visited_.find(key);
        if (seen == visited_.end() || seen->second > depth + 1) {
            visited_[key] = depth + 1;
            ++result.statesVisited;
            result.swipes.push_back(swipe);
            if (Search(depth + 1, limit, result)) return true;
            result.swipes.pop_back();
        }
        TakeBack(before);
    }
    return false;
}

bool LevelSolver::Play(Swipe swipe) {
    game_.InputMove(swipe);
    return Settle();
}

void LevelSolver::TakeBack(std::size_t depthBefore) {
    // A fall into the void has already stepped back by itself.
    while (game_.undoSteps().size() > depthBefore) {
        game_.OneStepBack();
        Settle();
    }
}

bool LevelSolver::Settle() { return game_.Settle() >= 0; }

std::string LevelSolver::StateKey() const {
    const Platform::Transform& creature = game_.character()->transform();
    std::string key = Cell(creature.position()) + Cell(creature.up());
    for (const PhysicsObject* box : game_.physicsObjects()) {
        key += box->isEnabled() ? Cell(box->transform().position()) : std::string("gone;");
    }
    return key;
}

}  // namespace Plenara
