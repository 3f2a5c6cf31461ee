#pragma once
// Random input for one stretch of play, written as an input script so that
// any run that breaks something replays exactly in plenara-sim: every
// gesture the game reads (swipes, taps, holds, two-finger turns and pinches,
// three-finger touches, cancelled touches), every key, positions far off the
// screen and frame times from a millionth of a second to ten seconds.

#include <cstdint>
#include <string>

namespace Monkey {

std::string RandomScript(std::uint64_t seed, std::int64_t frames, int screenWidth, int screenHeight);

}  // namespace Monkey
