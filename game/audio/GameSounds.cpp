/*
 * Loads the effects file and then registers each theme with the clip library. An error from either
 * is reported and the work goes on, so one bad song does not keep out the rest.
 */
#include "game/audio/GameSounds.h"

#include "game/audio/Themes.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace Plenara {

void RegisterGameSounds(Platform::Engine& engine) {
    Platform::AudioClipLibrary& clips = engine.audio().clips();
    if (std::string err = clips.LoadSoundFile(engine.contentDir() / SOUND_FILE); !err.empty()) {
        engine.ReportContentError(err);
    }
    for (auto& [name, song] : Themes::All()) {
        if (std::string err = clips.RegisterSong(name, std::move(song)); !err.empty()) engine.ReportContentError(err);
    }
}

}  // namespace Plenara
