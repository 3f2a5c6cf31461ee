/*
 * Polls the keyboard once a frame and turns what went down into calls on the level controller.
 * Update asks StepAsked for a step first and looks at the command keys only when there is none, so
 * a frame leads to one action at most. StepAsked finds the key and StepFor maps it to a direction;
 * both are static and keep no state, so the heads-up controls can ask the same question.
 */
#include "game/controls/KeyboardControls.h"

#include "game/hud/UI.h"
#include "game/level/CameraSettings.h"
#include "game/level/Game.h"
#include "platform/core/Engine.h"

namespace Plenara {

using Platform::KeyCode;

Swipe KeyboardControls::StepFor(KeyCode key) {
    switch (key) {
        case KeyCode::UpArrow:
        case KeyCode::W:
            return Swipe::topRight;
        case KeyCode::RightArrow:
        case KeyCode::D:
            return Swipe::bottomRight;
        case KeyCode::DownArrow:
        case KeyCode::S:
            return Swipe::bottomLeft;
        case KeyCode::LeftArrow:
        case KeyCode::A:
            return Swipe::topLeft;
        default:
            return Swipe::none;
    }
}

Swipe KeyboardControls::StepAsked(const Platform::Input& input) {
    // The order is the priority: if Up and D go down in the same frame, Up is met first and the
    // step is topRight. A key added here needs its case in StepFor too, or it would give none and
    // hide the keys after it.
    constexpr KeyCode STEP_KEYS[] = {KeyCode::UpArrow,   KeyCode::W, KeyCode::RightArrow, KeyCode::D,
                                     KeyCode::DownArrow, KeyCode::S, KeyCode::LeftArrow,  KeyCode::A};
    for (KeyCode key : STEP_KEYS) {
        if (input.GetKeyDown(key)) return StepFor(key);
    }
    return Swipe::none;
}

void KeyboardControls::Update() {
    Game* game = Game::Instance(engine());
    // Keys stand in for the level's touches and buttons, so they rest with them.
    if (!game || game->inputDisabled()) return;
    const Platform::Input& input = engine().input();
    if (const Swipe step = StepAsked(input); step != Swipe::none) {
        game->InputMove(step);
        return;
    }
    if (input.GetKeyDown(KeyCode::U) || input.GetKeyDown(KeyCode::Backspace)) {
        game->Undo();
    } else if (input.GetKeyDown(KeyCode::H)) {
        game->ShowHint();
    } else if (input.GetKeyDown(KeyCode::R)) {
        game->RestartLevel();
    } else if (input.GetKeyDown(KeyCode::Q) || input.GetKeyDown(KeyCode::E)) {
        // As the turn buttons do: the turn is a step that undo takes back.
        game->StoreUndo();
        game->RotateCamera(input.GetKeyDown(KeyCode::Q) ? -90.0f : 90.0f);
    } else if (input.GetKeyDown(KeyCode::C)) {
        CameraSettings::ToggleSteady(engine());
    } else if (input.GetKeyDown(KeyCode::F)) {
        // Through the heads-up controls, so their buttons and picture follow the camera.
        if (UI* ui = engine().FindObjectOfType<UI>()) {
            ui->Freeform();
        } else {
            game->ToggleFreeformCamera();
        }
    }
}

}  // namespace Plenara
