#pragma once
// Turns SDL's events into the engine's touches and keys. Fingers on a touch
// screen are touches; the left mouse button is one finger (mouse events SDL
// makes up from touches are dropped, so nothing counts twice); dragging with
// the right button moves two fingers side by side, which turns and tilts the
// camera; the wheel spreads or closes two fingers, a pinch.

#include "platform/input/Input.h"

#include <cstdint>
#include <map>

union SDL_Event;

namespace Platform::Desktop {

class SdlInput {
public:
    // Half the gap between the two emulated fingers, in pixels.
    static constexpr float FINGER_GAP = 80.0f;
    // The pinch ends this long after the wheel stops.
    static constexpr float PINCH_LINGER = 0.25f;

    explicit SdlInput(Input& input) : input_(input) {}

    void SetDrawable(int width, int height, float pixelsPerPoint);
    // Returns false for events it does not use.
    bool Handle(const SDL_Event& event);
    // Once per frame before the engine's frame: moves and ends the wheel's pinch.
    void BeginFrame(float deltaTime);

private:
    enum FingerIds : int { MOUSE = 1, PAIR_A = 2, PAIR_B = 3, FIRST_TOUCH = 10 };

    Vector2 FromPoints(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;
    void PairDown(const Vector2& centre, float halfGap);
    void PairMove(const Vector2& centre, float halfGap);
    void PairUp();
    bool HandleMouse(const SDL_Event& event);
    bool HandleFinger(const SDL_Event& event);
    bool HandleKey(const SDL_Event& event);
    void Wheel(float steps);

    Input& input_;
    int width_ = 540;
    int height_ = 960;
    float scale_ = 1.0f;
    std::map<std::int64_t, int> fingers_;
    int nextFinger_ = FIRST_TOUCH;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool pinching_ = false;
    float pinchGap_ = FINGER_GAP;
    float pinchIdle_ = 0.0f;
};

}  // namespace Platform::Desktop
