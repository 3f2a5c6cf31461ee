#include "game/audio/AudioManager.h"

#include "game/anim/Easing.h"
#include "game/settings/Settings.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace Plenara {

namespace {

// The progress a fade makes in this frame. A fade of no time (or a
// nonsensical one) finishes on its first step instead of dividing by zero.
float FadeStep(Platform::Engine& engine, float duration) {
    // Written as a negation so that NaN is caught along with zero and negative times. The 2
    // carries a fade in from 0 to 2 and a fade out from 1 to -1, past the end either way.
    if (!(duration > 0.0f)) return 2.0f;
    return engine.time().deltaTime() / duration;
}

// The fade curve, held to its ends: progress overshoots 0 or 1 by up to a
// frame, and the volume must not overshoot the sound's default or go below 0.
float FadeCurve(float progress) { return Easing::Cubic::InOut(std::clamp(progress, 0.0f, 1.0f)); }

// Milliseconds of vibration that go with a sound; 0 for none.
int VibrationFor(const std::string& name) {
    struct Pulse {
        const char* sound;
        int milliseconds;
    };
    static constexpr Pulse PULSES[] = {
        {"Sfx Footstep", 8}, {"Sfx Tovo Hit Ground", 25}, {"Sfx Level Pass", 60}, {"Sfx Final Level Pass", 120}};
    for (const Pulse& p : PULSES) {
        if (name == p.sound) return p.milliseconds;
    }
    return 0;
}

}  // namespace

AudioManager::~AudioManager() { engine().ForgetInstance(this); }

void AudioManager::DescribeFields(Platform::FieldList<AudioManager>& f) { f.Add("sounds", &AudioManager::sounds); }

// --- finding the manager ------------------------------------------------------

AudioManager* AudioManager::Live(Platform::Engine& engine) {
    // An instance whose object is already marked destroyed counts as none, so a replacement can
    // take its place at once.
    AudioManager* live = engine.Instance<AudioManager>();
    return live && !live->gameObject().IsDestroyed() ? live : nullptr;
}

AudioManager* AudioManager::FindInScene(Platform::Engine& engine) {
    for (AudioManager* manager : engine.FindObjectsOfType<AudioManager>()) {
        if (manager->gameObject().name == NAME && !manager->gameObject().IsDestroyed()) return manager;
    }
    return nullptr;
}

AudioManager& AudioManager::Create(Platform::Engine& engine) {
    Platform::GameObject* object = engine.Instantiate(NAME);
    AudioManager* made = object ? object->GetComponent<AudioManager>() : nullptr;
    if (!made) {
        // The template is missing or wrong, which is already reported; a
        // silent manager keeps every caller working.
        if (object) engine.Destroy(*object);
        object = engine.CreateObject(NAME);
        made = object->AddComponent<AudioManager>();
    }
    // FindInScene matches on this name, so it is set whatever name the object was given when it
    // was made.
    object->name = NAME;
    return *made;
}

AudioManager& AudioManager::Instance(Platform::Engine& engine) {
    if (AudioManager* live = Live(engine)) return *live;
    AudioManager* found = FindInScene(engine);
    AudioManager& manager = found ? *found : Create(engine);
    // Registering here lets the next call return at the first line, even if the manager that was
    // found has not woken up yet.
    engine.SetInstance(&manager);
    return manager;
}

void AudioManager::Awake() {
    // Instance may have registered this very manager before it woke up, hence the test against
    // this. A duplicate returns before LoadSounds and so never adds sources of its own.
    if (AudioManager* other = Live(engine()); other && other != this) {
        engine().log().Info("A second AudioManager was removed; the first one plays on.");
        engine().Destroy(*this);
        return;
    }
    engine().SetInstance(this);
    engine().DontDestroyOnLoad(gameObject());
    LoadSounds();
}

void AudioManager::OnDestroy() { engine().ForgetInstance(this); }

// --- sounds -------------------------------------------------------------------

void AudioManager::LoadSounds() {
    // A second pass would add another source to the object for each sound.
    if (soundsLoaded) return;
    soundsLoaded = true;
    for (Sound& sound : sounds) sound.CreateAudioSource(*this);
    // The preference outlives the session but the listener's volume has to be set again, which
    // Mute does.
    if (IsMuted()) Mute();
    // Comes after the loop because the mute flags are written to the sources, and a sound without
    // one is skipped.
    ToggleMutesForSolos();
}

Sound* AudioManager::GetSound(const std::string& name) {
    for (Sound& sound : sounds) {
        if (sound.name == name) return &sound;
    }
    engine().audio().ReportUnknownSound(name);
    return nullptr;
}

// Loading first means a request made before Awake still reaches a sound that has its source.
Sound* AudioManager::Named(const std::string& name) {
    LoadSounds();
    return GetSound(name);
}

Sound* AudioManager::At(std::size_t index) { return index < sounds.size() ? &sounds[index] : nullptr; }

void AudioManager::Play(const std::string& name) {
    Sound* sound = Named(name);
    if (!sound) return;
    sound->Play();
    // The moments a player feels as well as hears: a footstep, a landing, a
    // level passed (the pulse goes with its sound, muted or not).
    if (const int pulse = VibrationFor(name); pulse > 0) Settings(engine()).Vibrate(pulse);
}

void AudioManager::Pause(const std::string& name) {
    if (Sound* sound = Named(name)) sound->Pause();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* sound = Named(name)) sound->Stop();
}

// --- fades --------------------------------------------------------------------

void AudioManager::FadeIn(const std::string& name, float timeIn) {
    // The pointer's distance from the start of the vector is the sound's index: the third sound
    // gives 2.
    if (Sound* sound = Named(name)) StartCoroutine(FadeInTask(static_cast<std::size_t>(sound - sounds.data()), timeIn));
}

void AudioManager::FadeOut(const std::string& name, float time) {
    if (Sound* sound = Named(name)) {
        StartCoroutine(FadeOutTask(static_cast<std::size_t>(sound - sounds.data()), time, false));
    }
}

void AudioManager::FadeOutAndPause(const std::string& name, float time) {
    if (Sound* sound = Named(name)) {
        StartCoroutine(FadeOutTask(static_cast<std::size_t>(sound - sounds.data()), time, true));
    }
}

// The sound is looked up by index every frame, so a fade never holds on to a
// sound that has gone.
Platform::Task AudioManager::FadeInTask(std::size_t index, float timeIn) {
    if (Sound* sound = At(index)) {
        sound->SetVolume(0.0f);
        sound->Play();
    }
    float progress = 0.0f;
    do {
        progress += FadeStep(engine(), timeIn);
        Sound* sound = At(index);
        if (!sound) co_return;
        // Set before the first wait, so a volume that Play has just chosen in one of the cut modes
        // is replaced within the same frame.
        sound->SetVolume(sound->volume * FadeCurve(progress));
        co_await Platform::NextFrame{};
    } while (progress <= 1.0f);
    if (Sound* sound = At(index)) sound->SetToDefaultVolume();
}

Platform::Task AudioManager::FadeOutTask(std::size_t index, float time, bool pauseAtEnd) {
    float progress = 1.0f;
    do {
        progress -= FadeStep(engine(), time);
        Sound* sound = At(index);
        if (!sound) co_return;
        // The curve scales the sound's default volume, not the volume the source had when the fade
        // began.
        sound->SetVolume(sound->volume * FadeCurve(progress));
        co_await Platform::NextFrame{};
    } while (progress >= 0.0f);
    Sound* sound = At(index);
    if (!sound) co_return;
    if (pauseAtEnd) {
        sound->Pause();  // the volume stays at the fade's end, 0
    } else {
        // Stopping comes first; with the volume restored before it, the sound could be heard at
        // full level again.
        sound->Stop();
        sound->SetToDefaultVolume();
    }
}

// --- mute and solos -----------------------------------------------------------

void AudioManager::Mute() {
    engine().audio().SetListenerVolume(0.0f);
    engine().preferences().SetInt(AUDIO_MUTED, 1);
}

void AudioManager::UnMute() {
    engine().audio().SetListenerVolume(1.0f);
    engine().preferences().DeleteKey(AUDIO_MUTED);
}

bool AudioManager::IsMuted() const { return engine().preferences().GetInt(AUDIO_MUTED, 0) > 0; }

void AudioManager::ToggleMutesForSolos() {
    // One solo sound is enough to silence all sounds that are not solo; with none, each source
    // returns to its own mute setting.
    const bool anySolo = std::any_of(sounds.begin(), sounds.end(), [](const Sound& s) { return s.solo; });
    for (Sound& sound : sounds) {
        if (anySolo) {
            sound.MuteSourceIfSolo();
        } else {
            sound.UnMuteSource();
        }
    }
}

void AudioManager::ReportState(nlohmann::json& out) const {
    nlohmann::json playing = nlohmann::json::array();
    for (const Sound& sound : sounds) {
        // IsPlaying is also false for a sound without a source, so the lines below can read
        // through the pointer.
        if (!sound.IsPlaying()) continue;
        playing.push_back({{"name", sound.name}, {"volume", sound.source->volume}, {"pitch", sound.source->pitch}});
    }
    if (!playing.empty()) out["playing"] = std::move(playing);
}

}  // namespace Plenara
