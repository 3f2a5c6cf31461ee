#pragma once
// Random input for one stretch of play, written as an input script so that
// any run that breaks something replays exactly in plenara-sim: every
// gesture the game reads (swipes, taps, holds, two-finger turns and pinches,
// three-finger touches, cancelled touches), fingers that lift one at a time
// while others stay down (a key or a new finger in between), taps and holds
// on the interface's buttons, every key, positions far off the screen and
// frame times from a millionth of a second to ten seconds.

#include "platform/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Monkey {

// `buttons` are the centres of the buttons the scene lays out on this screen.
std::string RandomScript(std::uint64_t seed, std::int64_t frames, int screenWidth, int screenHeight,
                         const std::vector<Platform::Vector2>& buttons = {});

}  // namespace Monkey
