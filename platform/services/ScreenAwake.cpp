#include "platform/services/ScreenAwake.h"

#include "platform/services/Application.h"

namespace Platform {

bool ScreenAwake::Update(double now, bool input, int sleepTimeout) {
    // The start counts as input: the player has just opened the game.
    if (input || !started_) lastInput_ = now;
    started_ = true;
    if (sleepTimeout == SleepTimeout::NeverSleep) return true;
    if (sleepTimeout < 0) return false;  // the system's own setting decides
    return now - lastInput_ < static_cast<double>(sleepTimeout);
}

}  // namespace Platform
