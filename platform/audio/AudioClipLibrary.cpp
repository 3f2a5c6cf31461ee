/*
 * Keeps the clips that can be played, each with its format and a factory for renderers, and
 * settles what a clip reference from scene data means. Effects and songs are both turned into a
 * ClipInfo and pass through Register, which checks them and gives each name an id, its index in
 * clips_. Nothing is synthesised at registration: samples are made when a renderer is created or
 * asked for them.
 */
#include "platform/audio/AudioClipLibrary.h"

#include "platform/audio/SoundFile.h"
#include "platform/audio/synth/SongRenderer.h"

#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// An effect is rendered whole (its loudness needs all of it), then handed out.
class EffectRenderer : public ClipRenderer {
public:
    explicit EffectRenderer(const Synth::SoundEffect& effect)
        : samples_(Synth::RenderSoundEffect(effect, static_cast<float>(AudioClipLibrary::EFFECT_SAMPLE_RATE))) {}
    void Render(float* out, std::int64_t count) override {
        // Past its last sample an effect gives silence, so a caller may ask for more frames than
        // it has.
        for (std::int64_t i = 0; i < count; ++i, ++at_) out[i] = at_ < samples_.size() ? samples_[at_] : 0.0f;
    }

private:
    std::vector<float> samples_;
    std::size_t at_ = 0;
};

class SongClipRenderer : public ClipRenderer {
public:
    explicit SongClipRenderer(std::shared_ptr<const Synth::Song> song) : renderer_(std::move(song)) {}
    void Render(float* out, std::int64_t count) override { renderer_.Render(out, count); }

private:
    Synth::SongRenderer renderer_;
};

}  // namespace

// A known clip can be shortened but not lengthened: if the real length is 0.5 seconds, a reference
// asking for 0.3 keeps 0.3, while 0.8, 0 or NaN becomes 0.5. An unknown name keeps any positive
// finite length.
AudioClip AudioClipLibrary::Resolve(const AudioClip& reference) const {
    if (reference.empty()) return {};
    AudioClip clip = reference;
    if (const int id = IdOf(clip.name); id >= 0) {
        const float real = clips_[static_cast<std::size_t>(id)].Length();
        const bool trimmed = std::isfinite(clip.length) && clip.length > 0.0f && clip.length < real;
        if (!trimmed) clip.length = real;
        return clip;
    }
    // Every playable clip has a length, so every play ends or loops.
    if (!std::isfinite(clip.length) || clip.length <= 0.0f) clip.length = DEFAULT_LENGTH;
    return clip;
}

std::string AudioClipLibrary::Register(ClipInfo info) {
    if (info.name.empty()) return "a clip needs a name";
    if (info.frames <= 0 || info.channels < 1 || info.channels > 2 || info.sampleRate < 8000 ||
        info.sampleRate > 192000) {
        return "clip '" + info.name + "': needs frames, one or two channels and a sample rate of 8 to 192 kHz";
    }
    // A name registered again replaces its clip in place, so its id stays valid and the clip limit
    // does not apply.
    if (const auto it = ids_.find(info.name); it != ids_.end()) {
        clips_[static_cast<std::size_t>(it->second)] = std::move(info);
        return {};
    }
    if (clips_.size() >= MAX_CLIPS) return "more than " + std::to_string(MAX_CLIPS) + " clips";
    // The id must be stored before the push, which moves the name out of info.
    ids_[info.name] = static_cast<int>(clips_.size());
    clips_.push_back(std::move(info));
    return {};
}

std::string AudioClipLibrary::RegisterEffect(const Synth::SoundEffect& effect) {
    ClipInfo info;
    info.name = effect.clip;
    info.kind = effect.kind;
    info.sampleRate = EFFECT_SAMPLE_RATE;
    info.channels = 1;
    // Rounded up so the tail is not cut: 100.2 samples become 101 frames.
    info.frames = static_cast<std::int64_t>(std::ceil(effect.Length() * static_cast<float>(EFFECT_SAMPLE_RATE)));
    // Captures a copy, since the caller's effect may be gone when a renderer is made;
    // LoadSoundFile's list ends with that call.
    info.makeRenderer = [effect] { return std::make_unique<EffectRenderer>(effect); };
    return Register(std::move(info));
}

std::string AudioClipLibrary::RegisterSong(const std::string& name, Synth::Song song) {
    // One immutable song is shared by all its renderers, so starting another does not copy it.
    auto shared = std::make_shared<const Synth::Song>(std::move(song));
    ClipInfo info;
    info.name = name;
    info.kind = "theme";
    info.sampleRate = shared->sampleRate;
    info.channels = 2;
    // Computed in double because a float holds every whole number only up to 16,777,216, which a
    // long song's frame count can pass.
    info.frames = std::llround(static_cast<double>(shared->Length()) * shared->sampleRate);
    info.seamlessLoop = shared->loop;
    info.keepWhenIdle = false;
    info.makeRenderer = [shared] { return std::make_unique<SongClipRenderer>(shared); };
    return Register(std::move(info));
}

// Stops at the first effect refused; those before it stay registered.
Fault AudioClipLibrary::LoadSoundFile(const std::filesystem::path& file) {
    std::vector<Synth::SoundEffect> effects;
    if (Fault fault = ReadSoundFile(file, effects)) return fault;
    for (const Synth::SoundEffect& effect : effects) {
        if (std::string err = RegisterEffect(effect); !err.empty()) return Fault(file.string(), err);
    }
    return {};
}

int AudioClipLibrary::IdOf(const std::string& name) const {
    const auto it = ids_.find(name);
    return it == ids_.end() ? -1 : it->second;
}

}  // namespace Platform
