/*
 * Turns the browser's touch, mouse, key and history events into calls on the engine's input.
 * Listen registers the static On* callbacks with this object as user data; they cast it back and
 * forward to Touch, Mouse and Key, which convert positions through the canvas. The mouse acts as
 * one more finger, present only while its left button is held. The browser's back button arrives
 * separately, through `historyListener`, and becomes an Escape press.
 */
#include "platform/backends/web/WebInput.h"

#include "platform/backends/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

namespace {

// The popstate handler has no user data, so the listening object is found here.
Platform::Web::WebInput* historyListener = nullptr;

// One extra history entry stands between the page and the one before it;
// going back pops it, which is the back key, and it is put back at once.
// clang-format off
EM_JS(void, plenara_web_listen_history, (), {
    history.pushState({plenara : 1}, "");
    window.addEventListener(
        'popstate', function() {
            // Without this new entry, the next back would leave the page instead of reaching the
            // game.
            history.pushState({plenara : 1}, "");
            _plenara_web_back();
        });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void plenara_web_back() {
    if (historyListener) historyListener->BackPressed();
}

namespace Platform::Web {

namespace {

struct KeyName {
    const char* key;
    KeyCode code;
};

// DOM `key` values; letters as typed, so a key does what its label says.
constexpr KeyName KEYS[] = {
    {"Escape", KeyCode::Escape},
    {"Backspace", KeyCode::Backspace},
    {"Enter", KeyCode::Return},
    {" ", KeyCode::Space},
    {"ArrowUp", KeyCode::UpArrow},
    {"ArrowDown", KeyCode::DownArrow},
    {"ArrowLeft", KeyCode::LeftArrow},
    {"ArrowRight", KeyCode::RightArrow},
    {"a", KeyCode::A},
    {"c", KeyCode::C},
    {"d", KeyCode::D},
    {"e", KeyCode::E},
    {"f", KeyCode::F},
    {"q", KeyCode::Q},
    {"r", KeyCode::R},
    {"s", KeyCode::S},
    {"u", KeyCode::U},
    {"w", KeyCode::W},
};

// Leaves `out` untouched when the key is not in the table.
bool KeyOf(const char* key, KeyCode& out) {
    char lower[EM_HTML5_SHORT_STRING_LEN_BYTES] = {};
    std::strncpy(lower, key, sizeof lower - 1);
    // Only a single capital letter is lowered, so "A" typed with Shift or Caps Lock finds "a",
    // while names such as "ArrowUp" keep the capitals the table has.
    if (lower[0] >= 'A' && lower[0] <= 'Z' && lower[1] == '\0') lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    for (const KeyName& k : KEYS) {
        if (std::strcmp(k.key, lower) == 0) {
            out = k.code;
            return true;
        }
    }
    return false;
}

}  // namespace

WebInput::~WebInput() {
    // The popstate handler is not removed with the other callbacks; with this cleared,
    // plenara_web_back does nothing.
    if (historyListener == this) historyListener = nullptr;
    emscripten_html5_remove_all_event_listeners();
}

// The browser keeps the raw `this` pointer, so the object must stay at its address while the
// callbacks are registered.
void WebInput::Listen() {
    const char* canvas = canvas_.selector();
    emscripten_set_touchstart_callback(canvas, this, true, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, true, &WebInput::OnTouch);
    emscripten_set_touchend_callback(canvas, this, true, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, true, &WebInput::OnTouch);
    emscripten_set_mousedown_callback(canvas, this, true, &WebInput::OnMouse);
    // Moves and the release are followed outside the canvas too, so a drag
    // that leaves it still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebInput::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebInput::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebInput::OnKey);
    historyListener = this;
    plenara_web_listen_history();
}

// Going back has no release event, so press and release are fed together and Escape is not left
// held.
void WebInput::BackPressed() {
    input_.FeedKeyDown(KeyCode::Escape);
    input_.FeedKeyUp(KeyCode::Escape);
}

int WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    // The result tells Emscripten whether the event was consumed; true also prevents the browser's
    // default action.
    return static_cast<WebInput*>(self)->Touch(type, *event);
}
int WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    return static_cast<WebInput*>(self)->Mouse(type, *event);
}
int WebInput::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    return static_cast<WebInput*>(self)->Key(type, *event);
}

bool WebInput::Touch(int type, const EmscriptenTouchEvent& event) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        // The event also lists fingers that are down but did nothing this time.
        if (!point.isChanged) continue;
        const Vector2 p = canvas_.FromCss(static_cast<double>(point.targetX), static_cast<double>(point.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // Browsers may reuse an identifier once its finger has lifted, so each new touch takes
            // a fresh id: identifier 0 pressed twice gives two different ids.
            const int id = nextFinger_++;
            fingers_[point.identifier] = id;
            input_.FeedTouchDown(id, p);
            continue;
        }
        const auto it = fingers_.find(point.identifier);
        // A touch whose start was not seen has no id, so its moves and end are ignored.
        if (it == fingers_.end()) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            input_.FeedTouchMove(it->second, p);
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
            input_.FeedTouchUp(it->second, p);
        } else {
            // The browser took the touch away, so it is fed as a cancel and not as a release,
            // which could count as a tap.
            input_.FeedTouchCancel(it->second);
        }
        fingers_.erase(it);
    }
    return true;
}

bool WebInput::Mouse(int type, const EmscriptenMouseEvent& event) {
    // The button is checked for presses and releases only, since a move is not caused by a button.
    // Other buttons stay with the browser.
    if (event.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
    // canvasX/Y are relative to Module.canvas, which the page sets.
    const Vector2 p = canvas_.FromCss(static_cast<double>(event.canvasX), static_cast<double>(event.canvasY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // A second press without a release between them is consumed but not fed, so MOUSE goes
        // down once per release.
        if (mouseDown_) return true;
        mouseDown_ = true;
        input_.FeedTouchDown(MOUSE, p);
        return true;
    }
    // Moves and releases come from the whole document; those not belonging to a press on the
    // canvas are left to the page.
    if (!mouseDown_) return false;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input_.FeedTouchMove(MOUSE, p);
    } else {
        mouseDown_ = false;
        input_.FeedTouchUp(MOUSE, p);
    }
    return true;
}

bool WebInput::Key(int type, const EmscriptenKeyboardEvent& event) {
    // Shortcuts of the browser (reload, close, copy) stay the browser's.
    if (event.ctrlKey || event.metaKey || event.altKey) return false;
    KeyCode code;
    if (!KeyOf(event.key, code)) return false;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // Auto-repeat is consumed but not fed, so holding a key gives one press.
        if (!event.repeat) input_.FeedKeyDown(code);
    } else {
        input_.FeedKeyUp(code);
    }
    return true;
}

}  // namespace Platform::Web
