#pragma once
// The frame clock. Game code reads time only from here, so a run driven with
// a fixed step and a recorded input script replays exactly.

#include <cstdint>

namespace Platform {

class Time {
public:
    float deltaTime() const { return deltaTime_; }
    // Seconds since the engine started, summed from the frame times.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    std::int64_t frameCount() const { return frameCount_; }

    void BeginFrame(float deltaTime) {
        deltaTime_ = deltaTime;
        time_ += static_cast<double>(deltaTime);
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    double time_ = 0.0;
    std::int64_t frameCount_ = 0;
};

}  // namespace Platform
