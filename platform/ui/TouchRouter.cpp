/*
 * Keeps the list of buttons and a claim for each finger that went down on one, and turns a frame's
 * raw touches into button events. Route first drops stale claims, then makes a claim for a touch
 * that begins on a button and passes its later phases to Follow. Handlers may call Remove while
 * this runs, so a claim can outlive its button: the button becomes null and the finger stays
 * claimed until it ends.
 */
#include "platform/ui/TouchRouter.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIElement.h"

#include <algorithm>
#include <climits>

namespace Platform {

void TouchRouter::Add(Button& button) {
    if (std::find(buttons_.begin(), buttons_.end(), &button) == buttons_.end()) buttons_.push_back(&button);
}

void TouchRouter::Remove(Button& button) {
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), &button), buttons_.end());
    // The claim itself stays: this may run inside an event raised by Follow, and the finger still
    // belongs to the interface.
    for (Claim& claim : claims_) {
        if (claim.button == &button) claim.button = nullptr;
    }
}

bool TouchRouter::Hits(const Button& button, const Vector2& screenPoint) {
    const UIElement* graphic = button.graphic();
    if (!graphic || !graphic->enabled()) return false;
    const Canvas* canvas = graphic->canvas();
    if (!canvas || !canvas->enabled()) return false;
    return graphic->GetScreenRect().Contains(screenPoint);
}

Button* TouchRouter::ButtonAt(const Vector2& screenPoint) const {
    Button* best = nullptr;
    int bestOrder = INT_MIN;
    for (Button* button : buttons_) {
        if (!Hits(*button, screenPoint)) continue;
        const int order = button->graphic()->canvas()->sortingOrder;
        // On a tie the later button in the list wins: with orders 0, 5, 5 the third is taken.
        if (order >= bestOrder) {
            best = button;
            bestOrder = order;
        }
    }
    return best;
}

TouchRouter::Claim* TouchRouter::FindClaim(int fingerId) {
    for (Claim& claim : claims_) {
        if (claim.fingerId == fingerId) return &claim;
    }
    return nullptr;
}

void TouchRouter::Route(Input& input) {
    // Claims of fingers that left the list without an end we saw go quietly.
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                 [&input](const Claim& c) { return !input.IsClaimed(c.fingerId); }),
                  claims_.end());
    for (int i = 0; i < input.rawTouchCount(); ++i) {
        const Touch touch = input.GetRawTouch(i);
        if (touch.phase == TouchPhase::Began) {
            // A second Began for a finger already held is ignored, so its button hears no second
            // PointerDown.
            if (FindClaim(touch.fingerId)) continue;
            Button* button = ButtonAt(touch.position);
            if (!button) continue;
            input.ClaimTouch(touch.fingerId);
            // Recorded before PointerDown, so that a handler that removes the button finds a claim
            // to clear.
            claims_.push_back({touch.fingerId, button});
            button->TrackPointer(touch.position);
            button->PointerDown();
            continue;
        }
        if (!FindClaim(touch.fingerId)) continue;
        Follow(touch.fingerId, touch.position, touch.phase == TouchPhase::Ended, touch.phase == TouchPhase::Canceled);
    }
}

void TouchRouter::Follow(int fingerId, const Vector2& position, bool lifted, bool cancelled) {
    // Every event may disable buttons (and so clear claims): look the claim up again after each.
    auto button = [this, fingerId]() -> Button* {
        const Claim* claim = FindClaim(fingerId);
        return claim ? claim->button : nullptr;
    };
    if (Button* b = button(); b && !cancelled) b->TrackPointer(position);
    if (Button* b = button(); b && !lifted && !cancelled) {
        const bool inside = Hits(*b, position);
        if (inside && !b->pointerInside()) b->PointerEnter();
        if (!inside && b->pointerInside()) b->PointerExit();
        return;
    }
    // Also reached when the button is gone: a finger still down keeps its claim.
    if (!lifted && !cancelled) return;
    if (Button* b = button()) {
        // Taken before PointerUp, whose handler may move or disable the graphic; a cancel gives
        // false, hence no click.
        const bool over = lifted && Hits(*b, position);
        b->PointerUp();
        if (over && button()) button()->Click();
        if (Button* still = button(); still && still->pointerInside()) still->PointerExit();
    }
    claims_.erase(
        std::remove_if(claims_.begin(), claims_.end(), [fingerId](const Claim& c) { return c.fingerId == fingerId; }),
        claims_.end());
}

}  // namespace Platform
