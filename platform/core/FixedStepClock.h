#pragma once
// Turns a display's irregular frame times into whole steps of the game's
// fixed logic step. A 120 Hz screen gets a step every other frame, a 30 Hz
// one two per frame; a slow device catches up by whole steps, never more
// than `maxSteps` at once, and a stall (a hidden tab, a debugger) is dropped
// rather than replayed at speed.
//
// Display timestamps jitter by a fraction of a millisecond around the
// refresh period. Time within `tolerance` of a whole number of steps counts
// as that number, so a 60 Hz display yields exactly one step per frame
// instead of an occasional zero followed by a two.

namespace Platform {

class FixedStepClock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0, int maxSteps = 4, double tolerance = 0.1);

    // The number of steps to run for a frame shown at `now` (seconds, any
    // origin). The first call starts the clock and asks for one step.
    int Advance(double now);

    double step() const { return step_; }
    // Time carried to the next frame, as a fraction of a step (-tolerance .. 1).
    double carried() const { return carried_ / step_; }
    // Steps dropped by the catch-up cap since the clock started.
    long long droppedSteps() const { return dropped_; }

private:
    double step_;
    int maxSteps_;
    double tolerance_;
    double last_ = 0.0;
    double carried_ = 0.0;
    long long dropped_ = 0;
    bool started_ = false;
};

}  // namespace Platform
