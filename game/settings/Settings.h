#pragma once
// Every setting a player can change, each a preference with a default, read
// and written here only (no key is spelt anywhere else):
//
//   music and effects volume  the mixer's "Music" and "Effects" groups, 0 to 1,
//                             kept by the audio service as percentages (full by default)
//   vibration                 pulses on steps, landings and the level's pass, where
//                             the device can vibrate (on by default)
//   reduced motion            the camera's big moves become short fades; unless the
//                             player chose, whatever the device's own setting asks
//
// All of them are presentation: none changes what the rules decide.

namespace Platform {
class Engine;
}

namespace Plenara {

class Settings {
public:
    static constexpr const char* MUSIC_GROUP = "Music";
    static constexpr const char* EFFECTS_GROUP = "Effects";
    // 0 off; absent or anything else on.
    static constexpr const char* VIBRATION = "VIBRATION";
    // Absent: as the device asks; 0 off; anything else on.
    static constexpr const char* REDUCED_MOTION = "REDUCED_MOTION";
    // Seconds of the fades that stand in for the camera's moves.
    static constexpr float REDUCED_MOTION_FADE = 0.4f;

    explicit Settings(Platform::Engine& engine) : engine_(engine) {}

    float MusicVolume() const;
    void SetMusicVolume(float volume);
    float EffectsVolume() const;
    void SetEffectsVolume(float volume);

    bool VibrationAvailable() const;
    // The setting as chosen, available or not.
    bool VibrationChosen() const;
    void SetVibration(bool on);
    // A pulse, when the device has a motor and the player wants it.
    void Vibrate(int milliseconds) const;

    bool ReducedMotion() const;
    void SetReducedMotion(bool on);

private:
    Platform::Engine& engine_;
};

}  // namespace Plenara
