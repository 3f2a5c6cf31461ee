/*
 * Runs a level's heads-up controls. Button operations pass to the Game, which is looked up on
 * every call, and do nothing when there is none. Awake finds the child objects by name and leaves
 * null those the template lacks, so later code tests them before use. Update then drives the held
 * undo and the time-outs of the swipe hint and the card. Cards wait in cardsToShow: ReadCards
 * fills it, ShowNextCard shows its front, and DismissCard marks that one seen and moves on.
 */
#include "game/hud/UI.h"

#include "game/anim/Easing.h"
#include "game/controls/KeyboardControls.h"
#include "game/level/Game.h"
#include "game/level/LevelCards.h"
#include "game/level/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace Plenara {

using Platform::GameObject;

namespace {

GameObject* Child(const Platform::Transform& parent, const char* name) {
    Platform::Transform* t = parent.Find(name);
    return t ? &t->gameObject() : nullptr;
}

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void UI::DescribeFields(Platform::FieldList<UI>& f) {
    f.Add("freeformOn", &UI::freeformOn);
    f.Add("freeformOff", &UI::freeformOff);
    f.Add("swipeHintTimeOut", &UI::swipeHintTimeOut);
}

void UI::DescribeOperations(Platform::OperationList<UI>& o) {
    o.Add("Menu", &UI::Menu);
    o.Add("Restart", &UI::Restart);
    o.Add("Undo", &UI::Undo);
    o.Add("UndoClick", &UI::UndoClick);
    o.Add("UndoHoldDown", &UI::UndoHoldDown);
    o.Add("UndoHoldUp", &UI::UndoHoldUp);
    o.Add("RotateLeft", &UI::RotateLeft);
    o.Add("RotateRight", &UI::RotateRight);
    o.Add("Freeform", &UI::Freeform);
    o.Add("DisableGameSwipeEvents", &UI::DisableGameSwipeEvents);
    o.Add("EnableGameSwipeEvents", &UI::EnableGameSwipeEvents);
    o.Add("ShowSwipeHint", &UI::ShowSwipeHint);
    o.Add("CardTapped", &UI::CardTapped);
    o.Add("HideButtons", &UI::HideButtons);
    o.Add("ShowButtons", &UI::ShowButtons);
}

// --- creation and the frame ---------------------------------------------------------

void UI::Awake() {
    undoHoldTime = 0.0f;
    undoHoldLimit = undoHoldLimitInitial;
    // Comes first because the lines below work on the pointers it fills in.
    FindParts();
    SetShown(card, false);
    ReadCards();
    const int scene = engine().scenes().activeSceneIndex();
    if (levelNumber) levelNumber->text = std::to_string(scene);
    // The scene index doubles as the level number, so scene 7 reads "7". Scene 1 drops the number
    // and leaves the swipe hint as the template has it; other scenes do the reverse.
    if (scene == 1) {
        if (levelNumber) levelNumber->gameObject().SetActive(false);
    } else {
        SetShown(swipeHint, false);
        levelTextAnimator = StartCoroutine(AnimateLevelNumber());
    }
}

void UI::FindParts() {
    const Platform::Transform& root = transform();
    buttons = Child(root, "SafeArea");
    swipeHint = Child(root, "SwipeHint");
    card = Child(root, "Card");
    if (GameObject* number = Child(root, "LevelNumber")) levelNumber = number->GetComponent<Platform::Text>();
    // Without the safe area the button pointers stay null: buttonsHidden then gives true and Bands
    // leaves the full height free.
    if (!buttons) return;
    const Platform::Transform& safeArea = buttons->transform();
    menuButton = Child(safeArea, "Menu");
    restartButton = Child(safeArea, "Restart");
    undoButton = Child(safeArea, "Undo");
    rotateRightButton = Child(safeArea, "RotateRight");
    rotateLeftButton = Child(safeArea, "RotateLeft");
    freeformButton = Child(safeArea, "Freeform");
}

void UI::Update() {
    const float dt = engine().time().deltaTime();
    if (undoHolded && (!undoButton || !undoButton->activeInHierarchy())) {
        // Hidden under the finger (free camera, leaving the level): its lift
        // will never be heard, so the hold ends here, and the level listens
        // again unless it is over.
        UndoHoldUp();
        Game* game = Game::Instance(engine());
        if (game && game->state() == GameState::InProgress) EnableGameSwipeEvents();
    }
    if (undoHolded) {
        undoHoldTime += dt;
        // An unbroken hold undoes after about 0.5 s, then about every 0.2 s: near 0.5, 0.7 and 0.9
        // s. The timer restarts from zero instead of keeping the excess, so a long frame still
        // gives one undo and is not made up for later.
        if (undoHoldTime >= undoHoldLimit) {
            if (Game* game = Game::Instance(engine())) game->Undo();
            undoHoldRepeated = true;
            undoHoldTime = 0.0f;
            undoHoldLimit = undoHoldLimitAfter;
        }
    }
    const bool acted = PlayerActed();
    if (swipeHint) {
        // A touch made before the time is up is not remembered; the player has to act again. The
        // countdown below runs only while the hint is really visible, so it pauses under a hidden
        // parent.
        if (swipeHint->activeSelf() && acted && swipeHintTimeOut < 0.0f) swipeHint->SetActive(false);
        if (swipeHint->activeInHierarchy()) swipeHintTimeOut -= dt;
    }
    if (card) {
        // Unlike acted, cardTapped stays set: a tap 1 s after the card appears takes effect once
        // its 2.5 s have passed, with no second tap.
        if (card->activeSelf() && (acted || cardTapped) && cardTimeOut < 0.0f) DismissCard();
        if (card->activeInHierarchy()) cardTimeOut -= dt;
    }
}

bool UI::PlayerActed() const {
    const Platform::Input& input = engine().input();
    if (input.GetMouseButtonDown()) return true;
    // Only a key the level takes as a step: the keys rest with its touches.
    const Game* game = Game::Instance(engine());
    return game && !game->inputDisabled() && KeyboardControls::StepAsked(input) != Swipe::none;
}

// --- the cards ------------------------------------------------------------------------

void UI::ReadCards() {
    // Keeps the level's own order and leaves out cards already marked seen. This runs once, from
    // Awake, so a level that is not there by then shows no cards.
    cardsToShow.clear();
    const Game* game = Game::Instance(engine());
    const LevelDescription* level = game ? game->level() : nullptr;
    if (!level) return;
    const Platform::Preferences& prefs = engine().preferences();
    for (const std::string& name : level->cards) {
        if (prefs.GetInt(LevelCards::SeenKey(name), 0) == 0) cardsToShow.push_back(name);
    }
}

void UI::ShowNextCard() {
    // An active card blocks the next one, so calling ShowButtons again neither replaces the card
    // nor restarts its time.
    if (!card || card->activeSelf() || cardsToShow.empty()) return;
    const std::string& name = cardsToShow.front();
    const LevelCards::Card* shown = LevelCards::Find(name);
    if (!shown) return;
    const Platform::Transform& root = card->transform();
    if (GameObject* picture = Child(root, "Picture")) {
        if (auto* image = picture->GetComponent<Platform::Image>()) image->sprite = LevelCards::Picture(name);
    }
    if (GameObject* label = Child(root, "Label")) {
        if (auto* text = label->GetComponent<Platform::Text>()) text->text = shown->line;
    }
    // Both are reset for each card, or the tap and the spent time of the one before would put this
    // one away at once.
    cardTimeOut = CARD_TIME_OUT;
    cardTapped = false;
    card->SetActive(true);
}

void UI::CardTapped() { cardTapped = true; }

// The order matters. The card is switched off first because ShowNextCard does nothing while it is
// active, and the name is stored as seen before erase removes it from the front.
void UI::DismissCard() {
    card->SetActive(false);
    if (cardsToShow.empty()) return;
    engine().preferences().SetInt(LevelCards::SeenKey(cardsToShow.front()), 1);
    cardsToShow.erase(cardsToShow.begin());
    ShowNextCard();
}

std::string UI::cardShown() const {
    return card && card->activeSelf() && !cardsToShow.empty() ? cardsToShow.front() : std::string();
}

// Fades in over 0.8 s, holds for 0.2 s and fades out over 0.6 s, about 1.6 s in all. Clamping t
// makes each fade end at exactly 1 or 0, which also ends its loop. The text is held by reference
// across the waits, so it must outlive the coroutine.
Platform::Task UI::AnimateLevelNumber() {
    if (!levelNumber) co_return;
    Platform::Text& number = *levelNumber;
    float t = 0.0f;
    number.color = Platform::Color(1.0f, 1.0f, 1.0f, 0.0f);
    while (t < 1.0f) {
        t = std::min(1.0f, t + engine().time().deltaTime() / 0.8f);
        number.color.a = Easing::Sinusoidal::In(t);
        co_await Platform::NextFrame{};
    }
    co_await Platform::Seconds{0.2f};
    while (t > 0.0f) {
        t = std::max(0.0f, t - engine().time().deltaTime() / 0.6f);
        number.color.a = Easing::Sinusoidal::Out(t);
        co_await Platform::NextFrame{};
    }
    number.gameObject().SetActive(false);
}

// --- operations -----------------------------------------------------------------------

void UI::Menu() {
    if (Game* game = Game::Instance(engine())) game->AnimateToLevelSelection(1.5f);
}

void UI::Restart() {
    if (Game* game = Game::Instance(engine())) game->RestartLevel();
}

void UI::Undo() {
    if (Game* game = Game::Instance(engine())) game->Undo();
}

// Works whether the click comes before or after UndoHoldUp, because only the next UndoHoldDown
// clears undoHoldRepeated.
void UI::UndoClick() {
    // A lift after the hold has repeated would take one step more than the player watched go.
    if (!undoHoldRepeated) Undo();
}

void UI::UndoHoldDown() {
    undoHoldTime = 0.0f;
    undoHolded = true;
    undoHoldRepeated = false;
    undoHoldLimit = undoHoldLimitInitial;
    DisableGameSwipeEvents();
}

// Does not turn the level's swipes back on. That is left to EnableGameSwipeEvents, which Update
// calls itself when a hold is cut short.
void UI::UndoHoldUp() {
    undoHolded = false;
    undoHoldTime = 0.0f;
    undoHoldLimit = undoHoldLimitInitial;
}

void UI::RotateLeft() {
    Game* game = Game::Instance(engine());
    if (!game) return;
    // Stored before the turn, so that the record holds the view from before it.
    game->StoreUndo();
    game->RotateCamera(-90.0f, true);
}

void UI::RotateRight() {
    Game* game = Game::Instance(engine());
    if (!game) return;
    game->StoreUndo();
    game->RotateCamera(90.0f, true);
}

void UI::Freeform() {
    Game* game = Game::Instance(engine());
    if (!game) return;
    game->ToggleFreeformCamera();
    // Read back from the game rather than kept here, so the picture and the buttons match the
    // camera's actual state. The free-camera button is not in the list below, since it is the way
    // back. Hiding the undo button also makes Update end a hold in progress.
    const bool on = game->FreeformCamera();
    SetFreeformPicture(on ? freeformOff : freeformOn);
    for (GameObject* button : {menuButton, restartButton, undoButton, rotateRightButton, rotateLeftButton}) {
        SetShown(button, !on);
    }
}

void UI::SetFreeformPicture(const std::string& sprite) {
    if (!freeformButton) return;
    if (GameObject* icon = Child(freeformButton->transform(), "Icon")) {
        if (auto* image = icon->GetComponent<Platform::Image>()) image->sprite = sprite;
    }
}

void UI::DisableGameSwipeEvents() {
    if (Game* game = Game::Instance(engine())) game->DisableInput();
}

void UI::EnableGameSwipeEvents() {
    if (Game* game = Game::Instance(engine())) game->EnableInput();
}

void UI::ShowSwipeHint() { SetShown(swipeHint, true); }

// Bypasses DismissCard, so the card keeps its place at the front of the queue and ShowButtons
// brings it back with its full time.
void UI::HideButtons() {
    SetShown(buttons, false);
    // Left on screen, a card stays to be seen another time.
    SetShown(card, false);
}

void UI::ShowButtons() {
    SetShown(buttons, true);
    // The level has dropped in: its first new idea's card, if it has one.
    ShowNextCard();
}

bool UI::buttonsHidden() const { return !buttons || !buttons->activeSelf(); }

ButtonBands UI::Bands() const {
    const Platform::Input& input = engine().input();
    const float height = static_cast<float>(input.screenHeight());
    ButtonBands bands{0.0f, height};
    for (const GameObject* button :
         {menuButton, restartButton, undoButton, rotateRightButton, rotateLeftButton, freeformButton}) {
        const auto* element = button ? button->GetComponent<Platform::UIElement>() : nullptr;
        if (!element) continue;
        const Platform::ScreenRect rect = element->GetScreenRect();
        // On a screen 1000 pixels high, a button from 40 to 140 has its centre at 90 and raises
        // bottomBandTop to 140; one from 900 to 980 lowers topBandBottom to 900. The view then has
        // 140 to 900. A centre at exactly half height counts as top.
        if (rect.center().y < 0.5f * height) {
            bands.bottomBandTop = std::max(bands.bottomBandTop, rect.max.y);
        } else {
            bands.topBandBottom = std::min(bands.topBandBottom, rect.min.y);
        }
    }
    return bands;
}

// --- the trace --------------------------------------------------------------------------

void UI::ReportState(nlohmann::json& out) const {
    out["buttonsHidden"] = buttonsHidden();
    out["swipeHint"] = swipeHint && swipeHint->activeSelf();
    out["card"] = cardShown();
    // Stays true through the whole fade, even at zero alpha, until AnimateLevelNumber switches the
    // object off.
    out["levelNumber"] = levelNumber && levelNumber->gameObject().activeSelf();
    out["undoHolded"] = undoHolded;
}

}  // namespace Plenara
