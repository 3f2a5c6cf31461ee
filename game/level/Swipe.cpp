/*
 * Maps swipes and game states to turns, screen directions and names through stateless switches,
 * where the neutral value falls out to the return at the end.
 */
#include "game/level/Swipe.h"

namespace Plenara {

float SwipeTurnDegrees(Swipe swipe) {
    switch (swipe) {
        case Swipe::topRight:
            return 90.0f;
        case Swipe::bottomRight:
            return 180.0f;
        case Swipe::bottomLeft:
            return -90.0f;
        // topLeft is the zero of the scale, a step straight ahead, so it shares its result with
        // none; the result alone cannot tell them apart.
        case Swipe::topLeft:
        case Swipe::none:
            break;
    }
    return 0.0f;
}

glm::vec2 SwipeScreenDiagonal(Swipe swipe) {
    // The square root of one half: 0.5 + 0.5 makes each diagonal one unit long, so dot products
    // with other unit directions are plain cosines.
    constexpr float S = 0.70710678f;
    switch (swipe) {
        case Swipe::topLeft:
            return {-S, S};
        case Swipe::topRight:
            return {S, S};
        case Swipe::bottomLeft:
            return {-S, -S};
        case Swipe::bottomRight:
            return {S, -S};
        case Swipe::none:
            break;
    }
    return {0.0f, 0.0f};
}

// The views point at string literals, so callers may keep them for as long as they like.
std::string_view SwipeName(Swipe swipe) {
    switch (swipe) {
        case Swipe::topLeft:
            return "topLeft";
        case Swipe::bottomRight:
            return "bottomRight";
        case Swipe::bottomLeft:
            return "bottomLeft";
        case Swipe::topRight:
            return "topRight";
        case Swipe::none:
            break;
    }
    return "none";
}

std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::LevelCompleted:
            return "LevelCompleted";
        case GameState::QuitToMenu:
            return "QuitToMenu";
        case GameState::InProgress:
            break;
    }
    return "InProgress";
}

}  // namespace Plenara
