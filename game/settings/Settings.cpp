/*
 * Reads and writes the player's settings straight through the engine's audio, preferences and
 * application services. Nothing is cached here, so a change shows at the next read, also through
 * another Settings made on the same engine.
 */
#include "game/settings/Settings.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace Plenara {

float Settings::MusicVolume() const { return engine_.audio().groupVolume(MUSIC_GROUP); }

void Settings::SetMusicVolume(float volume) { engine_.audio().SetGroupVolume(MUSIC_GROUP, volume); }

float Settings::EffectsVolume() const { return engine_.audio().groupVolume(EFFECTS_GROUP); }

void Settings::SetEffectsVolume(float volume) { engine_.audio().SetGroupVolume(EFFECTS_GROUP, volume); }

bool Settings::VibrationAvailable() const { return engine_.application().canVibrate; }

bool Settings::VibrationChosen() const { return engine_.preferences().GetInt(VIBRATION, 1) != 0; }

void Settings::SetVibration(bool on) { engine_.preferences().SetInt(VIBRATION, on ? 1 : 0); }

void Settings::Vibrate(int milliseconds) const {
    if (VibrationAvailable() && VibrationChosen()) engine_.application().Vibrate(milliseconds);
}

bool Settings::ReducedMotion() const {
    const Platform::Preferences& preferences = engine_.preferences();
    // Tested by key, not by a default value, so a stored 0 still overrides a device that asks for
    // less motion.
    if (!preferences.HasKey(REDUCED_MOTION)) return engine_.application().prefersReducedMotion;
    return preferences.GetInt(REDUCED_MOTION, 0) != 0;
}

void Settings::SetReducedMotion(bool on) { engine_.preferences().SetInt(REDUCED_MOTION, on ? 1 : 0); }

}  // namespace Plenara
