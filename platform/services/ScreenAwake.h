#pragma once
// Whether the screen is to be kept on, from the game's sleep time-out
// (Application::sleepTimeout) and when the player last touched or pressed
// anything. A phone game that waits for a thought must not go dark under the
// player, nor keep a screen lit in a pocket: the screen stays on until the
// time-out has passed since the last input, and again from the next one.
// The backends hold it on their own way (a wake lock, the screen saver
// switch) whenever Update says so.

namespace Platform {

class ScreenAwake {
public:
    // Once a frame: the time now in seconds, whether there was input in this
    // frame, and the time-out in seconds or a SleepTimeout value. True while
    // the screen is to be kept on.
    bool Update(double now, bool input, int sleepTimeout);

private:
    double lastInput_ = 0.0;
    bool started_ = false;
};

}  // namespace Platform
