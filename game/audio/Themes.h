#pragma once
// The game's five pieces of music, composed here as data for the platform's
// sequencer. All are in D major, slow and soft-edged. The level theme and its
// details layer loop together: they are exactly as long, so they stay on the
// beat however long a level takes. The intro fits the 18-second
// intro; the outro lasts past the end of the 50-second ending, counted from
// the level pass that starts it.

#include "platform/audio/synth/Song.h"

#include <string>
#include <utility>
#include <vector>

namespace Plenara::Themes {

Platform::Synth::Song Levels();
Platform::Synth::Song LevelsDetails();
Platform::Synth::Song LevelSelect();
Platform::Synth::Song Intro();
Platform::Synth::Song Outro();

// Clip name and song, for every theme.
std::vector<std::pair<std::string, Platform::Synth::Song>> All();

}  // namespace Plenara::Themes
