#pragma once
// Keys for players at a desk: the arrows or W A S D step along the four screen
// diagonals (up and W up-right, right and D down-right, down and S down-left,
// left and A up-left), U or Backspace undoes, R restarts, Q and E turn the
// camera a quarter left and right, F frees the camera, C switches the steady
// view (the view's up kept over side walls) on and off. Escape is the back
// key, which the game reads itself. A level carries them on its controller's
// object; without a level they do nothing.

#include "game/anim/ExtendedComponent.h"
#include "game/level/Swipe.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/input/Input.h"

namespace Plenara {

class KeyboardControls : public ExtendedComponent {
public:
    // The step a key asks for, or Swipe::none.
    static Swipe StepFor(Platform::KeyCode key);
    // The step the keys ask for in this frame (the first step key that went
    // down), or Swipe::none: what the level is asked to do, and what puts
    // away a hint or a card as a touch does.
    static Swipe StepAsked(const Platform::Input& input);

protected:
    void Update() override;
};

}  // namespace Plenara
