#pragma once
// Makes the game's sounds known to the engine's clip library: the effects of
// the sound file (content/sounds.json) and the five themes. A sound file that
// cannot be read is a content error; the game then plays those sounds silent.

namespace Platform {
class Engine;
}

namespace Plenara {

constexpr const char* SOUND_FILE = "sounds.json";

void RegisterGameSounds(Platform::Engine& engine);

}  // namespace Plenara
