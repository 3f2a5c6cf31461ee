#pragma once
// Hints: the next swipe of a shortest way to the goal from where the player
// stands now, boxes moved and gravity flipped as they are. The fast solver
// searches in private copies of the level (built from the same level
// description), so the level being played is not touched; the level's state
// is carried over as a snapshot. The solver is kept, so a later hint finds
// the creature's walks known; and the ways found are remembered, so a player
// who follows the hints gets the next one at once.

#include "game/level/Swipe.h"
#include "game/undo/LevelSnapshot.h"

#include <map>
#include <memory>
#include <string>

namespace Plenara {

class FastSolver;
struct LevelDescription;
struct SolveResult;

struct Hint {
    enum class Kind {
        Step,       // swipe `swipe`, `swipesLeft` to go
        NoWay,      // nothing passes the level from here: undo or restart
        OutOfTime,  // the budget ran out before a way was found
        NotNow,     // the level is busy, done, or was not built from a level file
    };
    Kind kind = Kind::NotNow;
    Swipe swipe = Swipe::none;
    int swipesLeft = 0;
    // Where the swipe takes the creature: the face it walks to (its centre and
    // way up) and the way it walks, for the arrow.
    Platform::Vector3 target{0.0f};
    Platform::Vector3 targetUp{0.0f, 1.0f, 0.0f};
    Platform::Vector3 direction{0.0f, 0.0f, 1.0f};
};

std::string_view HintKindName(Hint::Kind kind);

class LevelHints {
public:
    explicit LevelHints(std::shared_ptr<const LevelDescription> level);
    ~LevelHints();

    // The hint for a level at rest in `state`, searched for at most
    // `budgetSeconds` (a way remembered from before costs nothing).
    Hint Next(const LevelSnapshot& state, double budgetSeconds);

private:
    bool Open();
    void Remember(const SolveResult& way);

    std::shared_ptr<const LevelDescription> level_;
    std::unique_ptr<FastSolver> solver_;
    std::map<std::string, Hint> known_;  // state key -> its next step
};

}  // namespace Plenara
