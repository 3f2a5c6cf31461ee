/*
 * Tells the next swipe from a given state by solving the level from there and remembering a hint
 * for each state a swipe of the found way starts from. A player who follows the way is then
 * answered from known_ without another search. The solver is built at the first question that
 * known_ cannot answer.
 */
#include "game/level/LevelHints.h"

#include "game/level/FastSolver.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelGeometry.h"
#include "game/level/LevelSolver.h"

namespace Plenara {

std::string_view HintKindName(Hint::Kind kind) {
    switch (kind) {
        case Hint::Kind::Step:
            return "step";
        case Hint::Kind::NoWay:
            return "noWay";
        case Hint::Kind::OutOfTime:
            return "outOfTime";
        case Hint::Kind::NotNow:
            break;
    }
    return "notNow";
}

LevelHints::LevelHints(std::shared_ptr<const LevelDescription> level) : level_(std::move(level)) {}

LevelHints::~LevelHints() = default;

bool LevelHints::Open() {
    if (!level_) return false;
    // The solver is kept even when it is not ready, so later calls ask it again but do not build
    // it again.
    if (!solver_) solver_ = std::make_unique<FastSolver>(*level_);
    return solver_->Ready();
}

Hint LevelHints::Next(const LevelSnapshot& state, double budgetSeconds) {
    const std::string key = LevelSolver::StateKey(state);
    if (const auto known = known_.find(key); known != known_.end()) return known->second;
    Hint hint;
    if (!Open()) return hint;
    SolveLimits limits;
    limits.maxSeconds = budgetSeconds;
    const SolveResult result = solver_->SolveFrom(state, limits, FastSolver::AllCores());
    if (result.solved && !result.swipes.empty()) {
        Remember(result);
        // Relies on the way's first state having the same key as the one asked about; otherwise
        // operator[] would add and return a default hint.
        return known_[key];
    }
    if (result.solved) return hint;  // already at the goal
    hint.kind = result.exhausted ? Hint::Kind::NoWay : Hint::Kind::OutOfTime;
    // A dead end stays one; running out of time may not happen next time.
    if (hint.kind == Hint::Kind::NoWay) known_[key] = hint;
    return hint;
}

// Needs solver_, so it runs only after Open has succeeded, and needs a state for each swipe.
void LevelHints::Remember(const SolveResult& way) {
    for (std::size_t i = 0; i < way.swipes.size(); ++i) {
        Hint hint;
        hint.kind = Hint::Kind::Step;
        hint.swipe = way.swipes[i];
        // Counts this swipe too: a way of three gives 3, 2, 1.
        hint.swipesLeft = static_cast<int>(way.swipes.size() - i);
        // The way swipes turn depends on the state.
        hint.direction = solver_->model().StepDirection(way.states[i], hint.swipe);
        // The target is where the swipe leaves the creature; if the way holds no state after its
        // last swipe, the goal face stands in.
        if (i + 1 < way.states.size()) {
            const CreatureState& next = way.states[i + 1].creature;
            hint.target = next.position;
            hint.targetUp = next.rotation * Platform::Math::Up;
        } else {
            hint.target = LevelGeometry::NodePosition(level_->goal.face);
            hint.targetUp = Platform::Vector3(level_->goal.face.normal);
        }
        known_[LevelSolver::StateKey(way.states[i])] = hint;
    }
}

}  // namespace Plenara
