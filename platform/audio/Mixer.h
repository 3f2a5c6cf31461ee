#pragma once
// The mixer: every sounding voice summed into float stereo at 48 kHz.
//
// It lives on the audio side. The main thread only pushes MixerCommands into
// its queue; everything else here (voices, sources, clip samples) is touched
// by the thread that calls Mix, so there are no locks. Mix is the whole pull
// interface a backend needs: fill N frames, whether from an SDL callback, a
// Web Audio processor or the headless runner's fixed share of each frame.
//
// Inside, Mix works in blocks of BLOCK frames. Volume changes (fades, mute,
// group and listener volume) ramp across one block, stop and pause fade out
// over one block, so no change of level clicks; after a silent block the
// listener's volume changes at once, as there is nothing to click. A limiter with an instant
// attack and a smooth release keeps the sum at or below LIMIT however many
// voices play, turning the whole mix down for a moment instead of clipping.

#include "platform/audio/ClipData.h"
#include "platform/audio/MixerCommand.h"
#include "platform/audio/SpscQueue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Mixer {
public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int BLOCK = 128;
    static constexpr std::size_t MAX_VOICES = 256;
    static constexpr std::size_t MAX_ONE_SHOTS_PER_SOURCE = 32;
    static constexpr std::size_t MAX_GROUPS = 16;
    static constexpr std::size_t QUEUE_CAPACITY = 8192;
    static constexpr float LIMIT = 0.95f;  // the limiter's ceiling
    static constexpr float LIMITER_RELEASE_SECONDS = 0.15f;
    // Music paused this long gives its samples back too; un-pausing renders
    // them again up to where it stopped.
    static constexpr int HELD_BLOCKS_BEFORE_RELEASE = 2 * SAMPLE_RATE / BLOCK;

    explicit Mixer(const std::vector<ClipInfo>& clips);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Producer side: the one main thread.
    bool Push(const MixerCommand& command) { return queue_.Push(command); }

    // Consumer side: the audio thread. Applies the commands that have arrived,
    // then fills `frames` interleaved stereo frames.
    void Mix(float* out, int frames);
    // Renders up to `chunks` slices of the clips kept in memory (the effects)
    // not yet complete; false once they all are. Music renders as it plays.
    bool RenderAhead(int chunks);

    // Audio side, for reports and tests.
    std::size_t clipBytes() const;
    std::size_t voiceCount() const { return voices_.size(); }
    const ClipData& clip(std::size_t id) const { return *clips_[id]; }
    std::size_t clipCount() const { return clips_.size(); }
    // The loudest sample each output group put into the mix since the last
    // call (its voices after their own and the group's volume, before the
    // listener's volume and the limiter), and starts counting again.
    std::vector<float> TakeGroupPeaks();

private:
    struct Source {
        float volume = 1.0f;
        float pitch = 1.0f;
        std::uint8_t group = 0;
        bool loop = false;
        bool mute = false;
        bool paused = false;
    };
    struct Voice {
        std::uint16_t source = 0;
        std::int32_t clip = -1;
        bool main = false;
        bool stopping = false;
        double position = 0.0;
        std::int64_t end = 0;  // the clip's length, or where a trimmed play stops
        float scale = 1.0f;
        float gain = 0.0f;   // where the last block's ramp ended
        int heldBlocks = 0;  // blocks spent paused in silence
    };

    void Apply(const MixerCommand& c);
    Source& SourceAt(std::uint16_t id);
    void StartVoice(std::uint16_t source, std::int32_t clip, bool main, float scale, float length);
    void StopVoices(std::uint16_t source, bool mainOnly);
    float TargetGain(const Voice& v) const;
    void MixBlock(float* out, int frames);
    // False when the voice has ended.
    bool MixVoice(Voice& v, float* mix, int frames);
    void Limit(float* out, int frames);
    void ReleaseIdleClips();

    SpscQueue<MixerCommand> queue_;
    std::vector<std::unique_ptr<ClipData>> clips_;
    std::vector<Source> sources_;
    std::vector<Voice> voices_;
    std::vector<float> groupVolume_;
    std::vector<float> groupPeak_;
    std::vector<float> mix_;
    std::vector<char> clipInUse_;
    float listener_ = 1.0f;
    float listenerGain_ = 1.0f;
    // Nothing sounded in the last block (before the listener's volume).
    bool silentBefore_ = true;
    float limiterGain_ = 1.0f;
    float limiterRelease_;
};

}  // namespace Platform
