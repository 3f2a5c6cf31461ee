/*
 * Turns SDL mouse, finger and key events into the touches and keys the game's input takes, so a
 * desktop window can drive a game made for a touch screen. The left button acts as one finger; the
 * right button and the wheel both act as one shared pair of fingers, so only one of them may hold
 * it at a time. SetDrawable has to run before events are handled, since positions are worked out
 * from its size and scale. Events arrive through Handle, then BeginFrame moves the wheel's pinch
 * along before the engine's frame.
 */
#include "platform/backends/desktop/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace Platform::Desktop {

namespace {

// Matches the key's meaning in the current layout, not its place on the keyboard. For a key not
// listed it returns false and leaves out unchanged.
bool KeyOf(SDL_Keycode key, KeyCode& out) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = KeyCode::Escape;
            return true;
        case SDLK_BACKSPACE:
            out = KeyCode::Backspace;
            return true;
        case SDLK_RETURN:
            out = KeyCode::Return;
            return true;
        case SDLK_SPACE:
            out = KeyCode::Space;
            return true;
        case SDLK_UP:
            out = KeyCode::UpArrow;
            return true;
        case SDLK_DOWN:
            out = KeyCode::DownArrow;
            return true;
        case SDLK_LEFT:
            out = KeyCode::LeftArrow;
            return true;
        case SDLK_RIGHT:
            out = KeyCode::RightArrow;
            return true;
        case SDLK_a:
            out = KeyCode::A;
            return true;
        case SDLK_c:
            out = KeyCode::C;
            return true;
        case SDLK_d:
            out = KeyCode::D;
            return true;
        case SDLK_e:
            out = KeyCode::E;
            return true;
        case SDLK_f:
            out = KeyCode::F;
            return true;
        case SDLK_h:
            out = KeyCode::H;
            return true;
        case SDLK_q:
            out = KeyCode::Q;
            return true;
        case SDLK_r:
            out = KeyCode::R;
            return true;
        case SDLK_s:
            out = KeyCode::S;
            return true;
        case SDLK_u:
            out = KeyCode::U;
            return true;
        case SDLK_w:
            out = KeyCode::W;
            return true;
        default:
            return false;
    }
}

}  // namespace

void SdlInput::SetDrawable(int width, int height, float pixelsPerPoint) {
    // At least one pixel each way, so a window reported with no size still gives a usable screen.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    scale_ = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
    input_.SetScreenSize(width_, height_);
    // The whole window is safe: nothing of a desktop screen covers it.
    input_.SetDeviceScale(scale_);
    input_.SetSafeAreaInsets({});
}

// With a scale of 2 and a height of 1200 pixels, the point (50, 100) becomes (100, 1000).
Vector2 SdlInput::FromPoints(int x, int y) const {
    // SDL counts from the top-left in points; the game from the bottom-left in pixels.
    return {static_cast<float>(x) * scale_, static_cast<float>(height_) - static_cast<float>(y) * scale_};
}

Vector2 SdlInput::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

// Stops at the first handler that claims the event. A handler also returns true for events of its
// type that it drops, so true does not mean the game received anything.
bool SdlInput::Handle(const SDL_Event& event) { return HandleMouse(event) || HandleFinger(event) || HandleKey(event); }

bool SdlInput::HandleMouse(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;  // made up from a touch
            const Vector2 p = FromPoints(event.button.x, event.button.y);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Acting only on a change of state keeps touch downs and ups in pairs: a release whose
            // press was not seen here feeds nothing.
            if (event.button.button == SDL_BUTTON_LEFT && down != leftDown_) {
                leftDown_ = down;
                if (down) {
                    input_.FeedTouchDown(MOUSE, p);
                } else {
                    input_.FeedTouchUp(MOUSE, p);
                }
            } else if (event.button.button == SDL_BUTTON_RIGHT && down != rightDown_ && !pinching_) {
                rightDown_ = down;
                if (down) {
                    PairDown(p, FINGER_GAP);
                } else {
                    PairUp();
                }
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            const Vector2 p = FromPoints(event.motion.x, event.motion.y);
            if (leftDown_) input_.FeedTouchMove(MOUSE, p);
            // The gap stays constant, so a right drag moves both fingers together without
            // pinching.
            if (rightDown_) PairMove(p, FINGER_GAP);
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            Wheel(static_cast<float>(event.wheel.y));
            return true;
        default:
            return false;
    }
}

bool SdlInput::HandleFinger(const SDL_Event& event) {
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) return false;
    const std::int64_t key = static_cast<std::int64_t>(event.tfinger.fingerId);
    const Vector2 p = FromNormalised(event.tfinger.x, event.tfinger.y);
    if (event.type == SDL_FINGERDOWN) {
        // A fresh id for each touch, so a finger id that SDL uses again is not taken for the
        // earlier touch.
        fingers_[key] = nextFinger_++;
        input_.FeedTouchDown(fingers_[key], p);
        return true;
    }
    auto it = fingers_.find(key);
    // A move or lift with no known press is swallowed.
    if (it == fingers_.end()) return true;
    if (event.type == SDL_FINGERMOTION) {
        input_.FeedTouchMove(it->second, p);
    } else {
        input_.FeedTouchUp(it->second, p);
        fingers_.erase(it);
    }
    return true;
}

bool SdlInput::HandleKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    KeyCode key{};
    if (!KeyOf(event.key.keysym.sym, key)) return true;
    if (event.type == SDL_KEYDOWN) {
        // Auto-repeat is dropped, so a held key goes down once.
        if (!event.key.repeat) input_.FeedKeyDown(key);
    } else {
        input_.FeedKeyUp(key);
    }
    return true;
}

// The fingers land halfGap to either side of the centre, twice that apart.
void SdlInput::PairDown(const Vector2& centre, float halfGap) {
    input_.FeedTouchDown(PAIR_A, centre - Vector2(halfGap, 0.0f));
    input_.FeedTouchDown(PAIR_B, centre + Vector2(halfGap, 0.0f));
}

void SdlInput::PairMove(const Vector2& centre, float halfGap) {
    input_.FeedTouchMove(PAIR_A, centre - Vector2(halfGap, 0.0f));
    input_.FeedTouchMove(PAIR_B, centre + Vector2(halfGap, 0.0f));
}

void SdlInput::PairUp() {
    input_.FeedTouchUp(PAIR_A, Vector2(0.0f));
    input_.FeedTouchUp(PAIR_B, Vector2(0.0f));
}

void SdlInput::Wheel(float steps) {
    // The right button already holds the pair's two touch ids.
    if (rightDown_ || steps == 0.0f) return;
    const Vector2 centre{0.5f * static_cast<float>(width_), 0.5f * static_cast<float>(height_)};
    // The first step puts the fingers down; later ones only change the gap, by 12 pixels a side
    // per step. In a 1280 by 720 window it ends at 0.45 * 720 = 324.
    if (!pinching_) {
        pinching_ = true;
        pinchGap_ = FINGER_GAP;
        PairDown(centre, pinchGap_);
    }
    // Wheel up spreads the fingers (the camera comes closer), down closes them.
    pinchGap_ = std::clamp(pinchGap_ + steps * 12.0f, 10.0f, 0.45f * static_cast<float>(std::min(width_, height_)));
    // Each step restarts the wait, so steps in quick succession make one long pinch.
    pinchIdle_ = 0.0f;
}

void SdlInput::BeginFrame(float deltaTime) {
    if (!pinching_) return;
    const Vector2 centre{0.5f * static_cast<float>(width_), 0.5f * static_cast<float>(height_)};
    // Moves before any lift below, so the last gap reaches the game even when the pinch ends in
    // this frame.
    PairMove(centre, pinchGap_);
    pinchIdle_ += deltaTime;
    if (pinchIdle_ >= PINCH_LINGER) {
        PairUp();
        pinching_ = false;
    }
}

}  // namespace Platform::Desktop
