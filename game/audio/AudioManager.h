#pragma once
// Every sound of the game, played by name.
//
// One manager lives on an object that survives scene loads, so music and
// fades carry on from a level into the map and back. Each Sound gets its own
// audio source on that object when the sounds are loaded; playing never makes
// sources or objects.
//
// Reaching the manager: the game has no global engine, so callers pass the
// one their component runs in:
//     AudioManager::Instance(engine()).Play("Box Push");
// The manager that wakes up first in an engine remembers itself as that
// engine's instance, and forgets it when destroyed. Without one, Instance
// takes the active object named "AudioManager" that carries a manager, or
// creates one from the template "AudioManager". A manager that wakes up while
// another one lives (a scene that brings its own copy back) removes itself.
//
// Asking for a name that no sound has does nothing and logs nothing; the name
// is only noted in the engine's list of unknown sounds.

#include "game/audio/Sound.h"
#include "platform/core/ComponentRegistry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Plenara {

class AudioManager : public Platform::Component {
public:
    // Object and template name.
    static constexpr const char* NAME = "AudioManager";
    // Preference key of the mute switch; greater than 0 means muted.
    static constexpr const char* AUDIO_MUTED = "AUDIO_MUTED";
    static constexpr float DEFAULT_FADE_TIME = 3.0f;

    std::vector<Sound> sounds;
    bool soundsLoaded = false;

    AudioManager() = default;
    // Forgets itself as the instance even if it never woke up (a scene that
    // failed to load), so the instance can never dangle.
    ~AudioManager() override;

    static void DescribeFields(Platform::FieldList<AudioManager>& f);

    // This engine's manager, found or created on first use. If the template
    // cannot be created (reported as a content error), a manager without
    // sounds stands in, so callers never need to check.
    static AudioManager& Instance(Platform::Engine& engine);

    // Creates the sources once; later calls do nothing.
    void LoadSounds();
    // The first sound of that exact name, or nullptr.
    Sound* GetSound(const std::string& name);

    void Play(const std::string& name);
    void Pause(const std::string& name);
    void Stop(const std::string& name);
    // Fades run as tasks of the manager, one frame at a time. A fade does not
    // cancel an earlier fade of the same sound: both set its volume each frame.
    void FadeIn(const std::string& name, float timeIn = DEFAULT_FADE_TIME);
    void FadeOut(const std::string& name, float time = DEFAULT_FADE_TIME);
    void FadeOutAndPause(const std::string& name, float time = DEFAULT_FADE_TIME);

    // The persisted switch: silences or restores everything at once.
    void Mute();
    void UnMute();
    bool IsMuted() const;

    // With any sound marked solo, only solo sounds can be heard.
    void ToggleMutesForSolos();

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static AudioManager* Live(Platform::Engine& engine);
    static AudioManager* FindInScene(Platform::Engine& engine);
    static AudioManager& Create(Platform::Engine& engine);

    // The sound to act on by name, with the sources made; nullptr if unknown.
    Sound* Named(const std::string& name);
    Sound* At(std::size_t index);
    Platform::Task FadeInTask(std::size_t index, float timeIn);
    Platform::Task FadeOutTask(std::size_t index, float time, bool pauseAtEnd);
};

}  // namespace Plenara
