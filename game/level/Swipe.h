#pragma once
// The four screen diagonals a one-finger swipe can mean, and the state of one
// attempt at a level.

#include <glm/vec2.hpp>

#include <string_view>

namespace Plenara {

enum class Swipe { none = 0, topLeft = 1, bottomRight = 2, bottomLeft = 3, topRight = 4 };

enum class GameState { InProgress = 0, LevelCompleted = 1, QuitToMenu = 2 };

// The turn about the creature's up axis that a swipe adds to the step direction.
float SwipeTurnDegrees(Swipe swipe);
// The unit screen direction of a swipe's diagonal (y up); zero for none.
glm::vec2 SwipeScreenDiagonal(Swipe swipe);
std::string_view SwipeName(Swipe swipe);
std::string_view GameStateName(GameState state);

}  // namespace Plenara
