/*
 * Loads the effects first, then registers the themes one by one; a failure is reported and the
 * remaining steps still run.
 */
#include "game/audio/GameSounds.h"

#include "game/audio/Themes.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace Plenara {

void RegisterGameSounds(Platform::Engine& engine) {
    Platform::AudioClipLibrary& clips = engine.audio().clips();
    if (const Platform::Fault fault = clips.LoadSoundFile(engine.contentDir() / SOUND_FILE)) {
        engine.ReportContentError(fault.Text());
    }
    // The list is a temporary that lives until the loop ends, so its songs can be moved out.
    for (auto& [name, song] : Themes::All()) {
        if (std::string err = clips.RegisterSong(name, std::move(song)); !err.empty()) engine.ReportContentError(err);
    }
}

}  // namespace Plenara
