/*
 * Turns raw touch and key events into a per-frame snapshot. The Feed methods only append to a
 * queue; BeginFrame drains it through Apply, works out each finger's phase and movement, then
 * calls RefreshView to derive the unclaimed lists and the primary pointer. ClaimTouch reruns that
 * last step in mid-frame, so pointer answers can change once the interface takes a finger. Setters
 * for screen size and scale bypass the queue and act at once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {
// Indexed by KeyCode's numeric value, so the order must match the enum exactly.
const char* const KEY_NAMES[] = {"escape", "backspace", "return", "space", "up", "down", "left", "right", "a", "c",
                                 "d",      "e",         "f",      "h",     "q",  "r",    "s",    "u",     "w"};
// Catches a key added without a name, but compares only the counts, not the order.
static_assert(sizeof(KEY_NAMES) / sizeof(KEY_NAMES[0]) == static_cast<std::size_t>(KeyCode::Count));
}  // namespace

// The key must be a real one; Count has no entry in the table.
const char* KeyName(KeyCode key) { return KEY_NAMES[static_cast<std::size_t>(key)]; }

// Matching is exact and case-sensitive; out stays untouched when the name is unknown.
bool KeyFromName(const char* name, KeyCode& out) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(KeyCode::Count); ++i) {
        if (std::strcmp(KEY_NAMES[i], name) == 0) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    // An alias accepted on input only: KeyName gives "escape" for the same key.
    if (std::strcmp(name, "back") == 0) {
        out = KeyCode::Escape;
        return true;
    }
    return false;
}

namespace {
// No screen is a million pixels across; a position past that (or no number
// at all) is a backend's or a script's garbage, held to the limit so that
// the game's geometry never meets infinities.
Vector2 Held(Vector2 position) {
    // fmax and fmin return the other operand when one is NaN, so NaN becomes -MAX_COORDINATE here.
    const auto hold = [](float v) { return std::fmin(std::fmax(v, -Input::MAX_COORDINATE), Input::MAX_COORDINATE); };
    return {hold(position.x), hold(position.y)};
}
}  // namespace

void Input::FeedTouchDown(int fingerId, Vector2 position) {
    queue_.push_back({EventKind::Down, fingerId, Held(position)});
}
void Input::FeedTouchMove(int fingerId, Vector2 position) {
    queue_.push_back({EventKind::Move, fingerId, Held(position)});
}
void Input::FeedTouchUp(int fingerId, Vector2 position) { queue_.push_back({EventKind::Up, fingerId, Held(position)}); }
void Input::FeedTouchCancel(int fingerId) { queue_.push_back({EventKind::Cancel, fingerId, {}}); }
void Input::FeedKeyDown(KeyCode key) { queue_.push_back({EventKind::KeyDown, static_cast<int>(key), {}}); }
void Input::FeedKeyUp(KeyCode key) { queue_.push_back({EventKind::KeyUp, static_cast<int>(key), {}}); }

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// The pointer aims into touches_, so a later push_back or erase can invalidate it.
Input::Finger* Input::FindFinger(int id) {
    for (auto& f : touches_) {
        if (f.touch.fingerId == id) return &f;
    }
    return nullptr;
}

void Input::Apply(const Event& e) {
    switch (e.kind) {
        case EventKind::Down: {
            Finger* existing = FindFinger(e.id);
            if (existing && existing->touch.phase != TouchPhase::Ended) {
                existing->touch.position = e.position;  // a repeated down is a move
                return;
            }
            Finger f;
            f.touch.fingerId = e.id;
            f.touch.position = e.position;
            f.touch.phase = TouchPhase::Began;
            touches_.push_back(f);
            return;
        }
        case EventKind::Move:
            if (Finger* f = FindFinger(e.id)) f->touch.position = e.position;
            return;
        case EventKind::Up:
            // Only flags the lift; BeginFrame sets the phase once the whole queue is applied. An
            // unknown finger is ignored.
            if (Finger* f = FindFinger(e.id)) {
                f->touch.position = e.position;
                f->endPending = true;
            }
            return;
        case EventKind::Cancel:
            if (Finger* f = FindFinger(e.id)) f->cancelPending = true;
            return;
        case EventKind::KeyDown: {
            const auto k = static_cast<std::size_t>(e.id);
            // Auto-repeated downs raise no second edge. A press and release in one frame leaves
            // both edges set and the key not held.
            if (!keyHeld_[k]) keyDown_[k] = true;
            keyHeld_[k] = true;
            return;
        }
        case EventKind::KeyUp: {
            const auto k = static_cast<std::size_t>(e.id);
            if (keyHeld_[k]) keyUp_[k] = true;
            keyHeld_[k] = false;
            return;
        }
    }
}

void Input::BeginFrame() {
    // Fingers that ended last frame leave the list now.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Finger& f) {
                                      return f.touch.phase == TouchPhase::Ended ||
                                             f.touch.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);

    // Positions before this frame's events, matched to touches_ by index. That holds because Apply
    // only appends. A finger at x 10 that moves to 15 and then 18 gets one delta of 8.
    std::vector<Vector2> previous;
    previous.reserve(touches_.size());
    for (const auto& f : touches_) previous.push_back(f.touch.position);
    const std::size_t existing = touches_.size();

    for (const Event& e : queue_) Apply(e);
    queue_.clear();

    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Finger& f = touches_[i];
        if (i >= existing) {
            // New this frame: Began, whatever else happened to it in the same frame.
            f.touch.deltaPosition = Vector2(0.0f);
            f.touch.phase = TouchPhase::Began;
            continue;
        }
        f.touch.deltaPosition = f.touch.position - previous[i];
        // Cancel outranks a lift, and both outrank movement, though deltaPosition still carries
        // the final movement.
        if (f.cancelPending) {
            f.touch.phase = TouchPhase::Canceled;
        } else if (f.endPending) {
            f.touch.phase = TouchPhase::Ended;
        } else if (f.touch.deltaPosition != Vector2(0.0f)) {
            f.touch.phase = TouchPhase::Moved;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
    }

    // Saved here and not in RefreshView, because ClaimTouch may rerun that within the frame and
    // the edges must still compare with the previous frame.
    pointerWasDown_ = pointerDown_;
    RefreshView();
}

// The lists hold indices into touches_, so they must be rebuilt whenever it changes. With no
// unclaimed touch, pointerPosition_ keeps its last value.
void Input::RefreshView() {
    visible_.clear();
    down_.clear();
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].claimed) continue;
        visible_.push_back(i);
        const TouchPhase phase = touches_[i].touch.phase;
        if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled) down_.push_back(i);
    }
    // Fingers lifting never hide one that stays or lands in the same frame.
    pointerDown_ = !down_.empty();
    bool primaryBegan = false;
    if (!visible_.empty()) {
        const Touch& primary = touches_[pointerDown_ ? down_.front() : visible_.front()].touch;
        pointerPosition_ = primary.position;
        primaryBegan = primary.phase == TouchPhase::Began;
    }
    // primaryBegan covers one finger lifting as another lands in the same frame: the pointer never
    // reads as up, yet a new press is reported.
    pointerWentDown_ = pointerDown_ && (!pointerWasDown_ || primaryBegan);
    pointerWentUp_ = !pointerDown_ && pointerWasDown_;
}

// Claiming a finger in the frame it lands, with no other down before or now, withdraws the press
// without reporting a release.
void Input::ClaimTouch(int fingerId) {
    Finger* f = FindFinger(fingerId);
    if (!f || f->claimed) return;
    f->claimed = true;
    RefreshView();
}

bool Input::IsClaimed(int fingerId) const {
    for (const auto& f : touches_) {
        if (f.touch.fingerId == fingerId) return f.claimed;
    }
    return false;
}

void Input::SetDeviceScale(float pixelsPerPoint) {
    // NaN, infinity, zero and negative scales all fall back to 1.
    deviceScale_ = std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
}

Vector2 Input::safeAreaMin() const {
    const Vector2 screen{static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    return glm::clamp(Vector2(insets_.left, insets_.bottom), Vector2(0.0f), screen);
}

Vector2 Input::safeAreaMax() const {
    const Vector2 screen{static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    // The outer max keeps the corners ordered: on a 100 pixel wide screen with left 70 and right
    // 60, the right edge would be 40 but is raised to 70.
    return glm::max(safeAreaMin(), glm::clamp(screen - Vector2(insets_.right, insets_.top), Vector2(0.0f), screen));
}

bool Input::GetMouseButton() const { return pointerDown_; }
bool Input::GetMouseButtonDown() const { return pointerWentDown_; }
bool Input::GetMouseButtonUp() const { return pointerWentUp_; }

bool Input::HasActivity() const {
    // Fingers that ended this frame still count, as they stay listed until the next BeginFrame.
    if (!touches_.empty()) return true;
    for (std::size_t k = 0; k < static_cast<std::size_t>(KeyCode::Count); ++k) {
        if (keyHeld_[k] || keyDown_[k] || keyUp_[k]) return true;
    }
    return false;
}

}  // namespace Platform
