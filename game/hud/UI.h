#pragma once
// The heads-up controls of a level, on the root of the "UI" template: menu,
// restart, undo (once per tap, repeating while held), the two quarter turns
// and the free camera, a swipe hint on the first level and the level number
// fading in and out on the others, and the level's one-time cards
// (LevelCards), one after another once the level has dropped in. Every action
// goes to the level controller; the template binds the operations to its
// buttons' events. The hint and the cards are pictures, not buttons: a touch
// on them still swipes the level, and only puts them away once they have
// shown for a moment, as a step made with a key does.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

#include <string>
#include <vector>

namespace Platform {
class Text;
}

namespace Plenara {

// The strips across the top and the bottom of the screen that the buttons
// stand in, in screen pixels from the bottom: the view keeps what matters
// between them.
struct ButtonBands {
    float bottomBandTop = 0.0f;
    float topBandBottom = 0.0f;
};

class UI : public ExtendedComponent {
public:
    static constexpr float undoHoldLimitInitial = 0.5f;
    static constexpr float undoHoldLimitAfter = 0.2f;

    static void DescribeFields(Platform::FieldList<UI>& f);
    static void DescribeOperations(Platform::OperationList<UI>& o);

    // --- bound to the buttons ----------------------------------------------------
    void Menu();
    void Restart();
    void Undo();
    // The undo button's click: one undo, unless holding it has already undone.
    void UndoClick();
    void UndoHoldDown();
    void UndoHoldUp();
    void RotateLeft();
    void RotateRight();
    void Freeform();
    void DisableGameSwipeEvents();
    void EnableGameSwipeEvents();
    void ShowSwipeHint();
    // A tap on the card: it is put away once it has shown for its time (at
    // once, or when that time is up). The card holds the finger, so the tap
    // never also steps the creature.
    void CardTapped();
    // --- called by the level controller and its enter animation ------------------
    void HideButtons();
    void ShowButtons();
    bool buttonsHidden() const;
    // The card on screen, or "".
    std::string cardShown() const;
    // Where the buttons stand once shown (hidden ones included), as the layout places them.
    ButtonBands Bands() const;

    Platform::GameObject* buttons = nullptr;
    Platform::GameObject* swipeHint = nullptr;
    Platform::GameObject* card = nullptr;
    Platform::GameObject* menuButton = nullptr;
    Platform::GameObject* restartButton = nullptr;
    Platform::GameObject* undoButton = nullptr;
    Platform::GameObject* rotateRightButton = nullptr;
    Platform::GameObject* rotateLeftButton = nullptr;
    Platform::GameObject* freeformButton = nullptr;
    Platform::Text* levelNumber = nullptr;
    bool undoHolded = false;
    float undoHoldTime = 0.0f;
    float undoHoldLimit = undoHoldLimitInitial;
    float swipeHintTimeOut = 2.5f;
    // Seconds the card on screen must be visible before it can be put away,
    // as the swipe hint's; counts down while the card is visible.
    static constexpr float CARD_TIME_OUT = 2.5f;
    float cardTimeOut = CARD_TIME_OUT;
    bool cardTapped = false;
    // The level's cards not yet dismissed, the one on screen (if any) first.
    std::vector<std::string> cardsToShow;
    // The free-camera button's picture while the free camera is off, and while it is on.
    std::string freeformOn;
    std::string freeformOff;

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    void FindParts();
    void ReadCards();
    // A touch went down, or a key made a step, in this frame.
    bool PlayerActed() const;
    void ShowNextCard();
    void DismissCard();
    void SetFreeformPicture(const std::string& sprite);
    Platform::Task AnimateLevelNumber();

    Platform::TaskHandle levelTextAnimator;
    bool undoHoldRepeated = false;
};

}  // namespace Plenara
