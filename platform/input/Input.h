#pragma once
// What the player's fingers and keys did, as the game sees it each frame.
//
// Screen positions are in pixels with the origin at the bottom-left corner and
// y growing upwards. Backends (desktop window, browser, headless script) feed
// raw events at any time; they take effect together at the start of the next
// frame, so every handler of a frame sees the same input.

#include "platform/math/Math.h"

#include <vector>

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    Escape,  // the back key on phones
    Backspace,
    Return,
    Space,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    D,
    E,
    F,
    Q,
    R,
    S,
    U,
    W,
    Count
};

const char* KeyName(KeyCode key);
bool KeyFromName(const char* name, KeyCode& out);

class Input {
public:
    // --- fed by backends -------------------------------------------------
    void FeedTouchDown(int fingerId, Vector2 position);
    void FeedTouchMove(int fingerId, Vector2 position);
    void FeedTouchUp(int fingerId, Vector2 position);
    void FeedTouchCancel(int fingerId);
    void FeedKeyDown(KeyCode key);
    void FeedKeyUp(KeyCode key);
    void SetScreenSize(int width, int height);

    // Applies what was fed since the last frame. The engine calls it first
    // thing in every frame.
    void BeginFrame();

    // --- read by the game ------------------------------------------------
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)].touch; }

    // The primary pointer is the oldest finger on the screen.
    bool GetMouseButton() const;
    bool GetMouseButtonDown() const;
    bool GetMouseButtonUp() const;
    Vector2 mousePosition() const { return pointerPosition_; }

    bool GetKey(KeyCode key) const { return keyHeld_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return keyDown_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return keyUp_[Index(key)]; }
    bool backKeyDown() const { return GetKeyDown(KeyCode::Escape); }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    enum class EventKind { Down, Move, Up, Cancel, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id;
        Vector2 position;
    };
    struct Finger {
        Touch touch;
        bool endPending = false;  // lifted in the frame it went down: Began now, Ended next frame
        bool cancelPending = false;
    };

    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    Finger* FindFinger(int id);
    void Apply(const Event& e);

    std::vector<Event> queue_;
    std::vector<Finger> touches_;
    Vector2 pointerPosition_{0.0f};
    bool pointerWasDown_ = false;
    bool pointerDown_ = false;
    bool pointerWentDown_ = false;
    bool pointerWentUp_ = false;
    bool keyHeld_[static_cast<std::size_t>(KeyCode::Count)] = {};
    bool keyDown_[static_cast<std::size_t>(KeyCode::Count)] = {};
    bool keyUp_[static_cast<std::size_t>(KeyCode::Count)] = {};
    int screenWidth_ = 540;
    int screenHeight_ = 960;
};

}  // namespace Platform
