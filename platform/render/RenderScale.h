#pragma once
// How many drawing-buffer pixels a screen point gets. A phone at three pixels
// a point draws at two by default (the difference is hard to see and costs
// more than twice the fill); when frames run long the scale steps down, as
// far as one pixel a point, and back up once there is time again.
//
// Frames are judged by their average over about a second: a hitch (a scene
// load, a shader compiled) moves nothing unless it costs the second its pace. A step down takes one slow
// second; a step up takes several roomy ones in a row, so a scale that was
// too much is not tried again at once.

namespace Platform {

class RenderScale {
public:
    static constexpr float MAX_SCALE = 2.0f;
    static constexpr float MIN_SCALE = 1.0f;
    static constexpr float STEP = 0.25f;
    static constexpr double WINDOW_SECONDS = 1.0;
    // Above this a frame has missed a 60 Hz screen's refresh.
    static constexpr double SLOW_FRAME_SECONDS = 0.018;
    // Below this a frame has room to draw more pixels.
    static constexpr double ROOMY_FRAME_SECONDS = 0.012;
    static constexpr int ROOMY_WINDOWS_TO_STEP_UP = 3;
    // A longer gap is a pause (the page hidden, the app switched), not a frame.
    static constexpr double LONGEST_FRAME_SECONDS = 0.25;

    // The screen's own pixels per point: the scale never goes above it.
    explicit RenderScale(float devicePixelRatio);

    // One frame's time, from the start of the previous frame to the start of
    // this one. True when the scale changed.
    bool AddFrame(double seconds);

    float scale() const { return scale_; }
    float top() const { return top_; }
    // The average frame time of the last whole window, in seconds (0 before one).
    double lastAverage() const { return lastAverage_; }

private:
    void EndWindow();

    float top_;
    float bottom_;
    float scale_;
    double windowSum_ = 0.0;
    int windowFrames_ = 0;
    int roomyWindows_ = 0;
    double lastAverage_ = 0.0;
};

}  // namespace Platform
