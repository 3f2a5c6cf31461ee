#pragma once
// The page's touches, mouse and keys as the engine's input. Touches on the
// canvas are the game's touches (ids of their own, pixels from the
// bottom-left, phases and movement worked out by Input); the callbacks
// return true, which keeps the browser from scrolling, zooming on a double
// tap and making mouse events up from them. On a desktop browser the left
// mouse button is one finger and the keys are the desk's keys. Escape and
// the browser's back (the history) are the back key.

#include "platform/input/Input.h"

#include <map>

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace Platform::Web {

class WebCanvas;

class WebInput {
public:
    WebInput(Input& input, const WebCanvas& canvas) : input_(input), canvas_(canvas) {}
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Attaches the callbacks to the canvas, the document and the history.
    void Listen();

    // The browser's back button: a back-key press, and the page stays.
    void BackPressed();

private:
    enum FingerIds : int { MOUSE = 1, FIRST_TOUCH = 10 };

    static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    bool Touch(int type, const EmscriptenTouchEvent& event);
    bool Mouse(int type, const EmscriptenMouseEvent& event);
    bool Key(int type, const EmscriptenKeyboardEvent& event);

    Input& input_;
    const WebCanvas& canvas_;
    std::map<long, int> fingers_;  // the browser's touch identifiers to ours
    int nextFinger_ = FIRST_TOUCH;
    bool mouseDown_ = false;
};

}  // namespace Platform::Web
