#include "game/level/LevelHints.h"

#include "game/GameComponents.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelGeometry.h"
#include "game/level/LevelSolver.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"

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
    if (game_) return true;
    if (!level_) return false;
    engine_ = std::make_unique<Platform::Engine>();
    RegisterGameComponents(*engine_);
    LevelBuilder::Build(*engine_, *level_);
    engine_->Frame(1.0f / 60.0f);
    game_ = Game::Instance(*engine_);
    if (!game_ || !game_->character()) {
        game_ = nullptr;
        return false;
    }
    game_->SettleEntry();
    return game_->Settle() >= 0;
}

Hint LevelHints::Next(const LevelSnapshot& state, double budgetSeconds) {
    const std::string key = LevelSolver::StateKey(state);
    if (const auto known = known_.find(key); known != known_.end()) return known->second;
    Hint hint;
    if (!Open()) return hint;
    game_->RestoreSnapshot(state);
    SolveLimits limits;
    limits.maxSeconds = budgetSeconds;
    const SolveResult result = LevelSolver(*game_).Solve(limits);
    if (result.solved && !result.swipes.empty()) {
        Remember(result);
        // The copy has passed its level and stays passed: the next search builds it anew.
        game_ = nullptr;
        engine_.reset();
        return known_[key];
    }
    if (result.solved) return hint;  // already at the goal
    hint.kind = result.exhausted ? Hint::Kind::NoWay : Hint::Kind::OutOfTime;
    // A dead end stays one; running out of time may not happen next time.
    if (hint.kind == Hint::Kind::NoWay) known_[key] = hint;
    return hint;
}

void LevelHints::Remember(const SolveResult& way) {
    for (std::size_t i = 0; i < way.swipes.size(); ++i) {
        Hint hint;
        hint.kind = Hint::Kind::Step;
        hint.swipe = way.swipes[i];
        hint.swipesLeft = static_cast<int>(way.swipes.size() - i);
        game_->RestoreSnapshot(way.states[i]);  // the way swipes turn depends on the state
        hint.direction = game_->StepDirection(hint.swipe);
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
