#pragma once
// What the player's fingers and keys did, as the game sees it each frame.
//
// Screen positions are in pixels with the origin at the bottom-left corner and
// y growing upwards. Backends (desktop window, browser, headless script) feed
// raw events at any time; they take effect together at the start of the next
// frame, so every handler of a frame sees the same input.
//
// A touch that went down on an interface element is claimed by it (see
// ui/TouchRouter.h) until it lifts: the touch list and the primary pointer
// the game's gestures read leave claimed touches out; the raw list keeps them.

#include "platform/math/Math.h"

#include <vector>

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Margins of the screen that a notch, rounded corners or a home bar cover, in pixels.
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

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
    C,
    D,
    E,
    F,
    H,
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
    // Touch positions are held within this many pixels of the origin either way.
    static constexpr float MAX_COORDINATE = 1.0e6f;

    // --- fed by backends -------------------------------------------------
    void FeedTouchDown(int fingerId, Vector2 position);
    void FeedTouchMove(int fingerId, Vector2 position);
    void FeedTouchUp(int fingerId, Vector2 position);
    void FeedTouchCancel(int fingerId);
    void FeedKeyDown(KeyCode key);
    void FeedKeyUp(KeyCode key);
    void SetScreenSize(int width, int height);
    // Insets larger than the screen leave a safe area of zero size, never a negative one.
    void SetSafeAreaInsets(const ScreenInsets& insets) { insets_ = insets; }
    // Pixels per point: 1 on an ordinary desktop screen, 2 or 3 on phones.
    void SetDeviceScale(float pixelsPerPoint);

    // Applies what was fed since the last frame. The engine calls it first
    // thing in every frame.
    void BeginFrame();

    // --- the interface's claims -----------------------------------------
    // Every touch, claimed or not, in the order the fingers went down.
    int rawTouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetRawTouch(int index) const { return touches_[static_cast<std::size_t>(index)].touch; }
    // The touch belongs to an interface element until it lifts or is cancelled.
    void ClaimTouch(int fingerId);
    bool IsClaimed(int fingerId) const;

    // --- read by the game ------------------------------------------------
    // The unclaimed touches, in the order the fingers went down.
    int touchCount() const { return static_cast<int>(visible_.size()); }
    const Touch& GetTouch(int index) const { return touches_[visible_[static_cast<std::size_t>(index)]].touch; }

    // The unclaimed fingers still on the screen: the touch list less the
    // touches that lifted or were cancelled this frame, in the same order.
    int fingersDownCount() const { return static_cast<int>(down_.size()); }
    const Touch& GetFingerDown(int index) const { return touches_[down_[static_cast<std::size_t>(index)]].touch; }

    // The primary pointer is the oldest unclaimed finger still down; when the
    // last one lifts, it is that finger, up where it lifted, for that frame.
    bool GetMouseButton() const;
    bool GetMouseButtonDown() const;
    bool GetMouseButtonUp() const;
    Vector2 mousePosition() const { return pointerPosition_; }

    bool GetKey(KeyCode key) const { return keyHeld_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return keyDown_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return keyUp_[Index(key)]; }
    bool backKeyDown() const { return GetKeyDown(KeyCode::Escape); }
    // A finger on the screen (claimed or not) or a key held this frame: the
    // player is there, so the screen stays on.
    bool HasActivity() const;

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float deviceScale() const { return deviceScale_; }
    const ScreenInsets& safeAreaInsets() const { return insets_; }
    // The part of the screen nothing covers, in pixels from the bottom-left
    // corner, as {left, bottom} and {right, top}.
    Vector2 safeAreaMin() const;
    Vector2 safeAreaMax() const;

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
        bool claimed = false;
    };

    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    Finger* FindFinger(int id);
    void Apply(const Event& e);
    // Rebuilds what the game reads (touch list, primary pointer) from the
    // touches and their claims.
    void RefreshView();

    std::vector<Event> queue_;
    std::vector<Finger> touches_;
    std::vector<std::size_t> visible_;  // indices of the unclaimed touches
    std::vector<std::size_t> down_;     // those of them still down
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
    float deviceScale_ = 1.0f;
    ScreenInsets insets_;
};

}  // namespace Platform
