#pragma once
// The four screen diagonals a one-finger swipe can mean, and the state of one
// attempt at a level.

#include <string_view>

namespace Plenara {

enum class Swipe { none = 0, topLeft = 1, bottomRight = 2, bottomLeft = 3, topRight = 4 };

enum class GameState { InProgress = 0, LevelCompleted = 1, QuitToMenu = 2 };

// The turn about the creature's up axis that a swipe adds to the step direction.
float SwipeTurnDegrees(Swipe swipe);
std::string_view SwipeName(Swipe swipe);
std::string_view GameStateName(GameState state);

}  // namespace Plenara
