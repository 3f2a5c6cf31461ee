#pragma once
// Decides, once per frame before any per-frame handler, which touches belong
// to the interface: a touch whose down lands on a button is claimed for that
// button until it lifts or is cancelled, and the button hears what it does
// (Button.h). The level's gestures never see a claimed touch, because the
// input's touch list and primary pointer leave it out.
//
// Where buttons overlap, the one on the canvas with the higher sorting order
// takes the touch, and on one canvas the button enabled later.

#include "platform/math/Math.h"

#include <vector>

namespace Platform {

class Button;
class Input;

class TouchRouter {
public:
    void Add(Button& button);
    void Remove(Button& button);

    void Route(Input& input);

    // The button a touch going down here would land on, or null.
    Button* ButtonAt(const Vector2& screenPoint) const;
    // Buttons that can take touches now, in the order they were enabled.
    const std::vector<Button*>& buttons() const { return buttons_; }

private:
    struct Claim {
        int fingerId = 0;
        Button* button = nullptr;  // null once the button is disabled or gone
    };

    static bool Hits(const Button& button, const Vector2& screenPoint);
    Claim* FindClaim(int fingerId);
    void Follow(int fingerId, const Vector2& position, bool lifted, bool cancelled);

    std::vector<Button*> buttons_;
    std::vector<Claim> claims_;
};

}  // namespace Platform
