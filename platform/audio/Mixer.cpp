/*
 * Turns the commands queued by the main thread into stereo sound. Mix drains the queue through
 * Apply, which only changes source settings and starts or marks voices, then MixBlock sums the
 * voices block by block, applies the listener's volume and runs the limiter. A voice leaves
 * voices_ only when MixVoice returns false, so stopping is a flag that lets the fade finish first.
 * Clips share one ClipData between their voices, and after each call those that need not stay in
 * memory are released once no voice is using them.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;

// std::clamp would pass a NaN through, as its comparisons are all false, and one NaN gain would
// spoil the whole mix; here it becomes 0.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

Mixer::Mixer(const std::vector<ClipInfo>& clips)
    : queue_(QUEUE_CAPACITY),
      groupVolume_(MAX_GROUPS, 1.0f),
      groupPeak_(MAX_GROUPS, 0.0f),
      mix_(static_cast<std::size_t>(BLOCK) * 2),
      limiterRelease_(1.0f - std::exp(-1.0f / (LIMITER_RELEASE_SECONDS * static_cast<float>(SAMPLE_RATE)))) {
    for (const ClipInfo& info : clips) clips_.push_back(std::make_unique<ClipData>(info));
    voices_.reserve(MAX_VOICES);
}

// Grows the table to reach the id: id 5 on an empty table makes six default sources. Growing can
// move the table, so a reference from here must not be kept across another call.
Mixer::Source& Mixer::SourceAt(std::uint16_t id) {
    if (id >= sources_.size()) sources_.resize(static_cast<std::size_t>(id) + 1);
    return sources_[id];
}

void Mixer::StopVoices(std::uint16_t source, bool mainOnly) {
    for (Voice& v : voices_) {
        if (v.source == source && (v.main || !mainOnly)) v.stopping = true;
    }
}

// The voice starts at its target gain, without a ramp, so the attack of a sound is kept. On a
// paused source that target is 0, and the voice waits at position 0 until the pause ends. A clip
// index outside the table, such as -1, starts nothing.
void Mixer::StartVoice(std::uint16_t source, std::int32_t clip, bool main, float scale, float length) {
    if (clip < 0 || static_cast<std::size_t>(clip) >= clips_.size()) return;
    if (!main) {
        // Past the limit the oldest one-shot of the source gives way.
        std::size_t count = 0;
        Voice* oldest = nullptr;
        for (Voice& v : voices_) {
            if (v.source != source || v.main || v.stopping) continue;
            // Voices are appended and erased in order, so the first match is the oldest. Those
            // already stopping are not counted, or each new one-shot would cut off more than one.
            if (!oldest) oldest = &v;
            ++count;
        }
        if (count >= MAX_ONE_SHOTS_PER_SOURCE && oldest) oldest->stopping = true;
    }
    // Fading voices still take up room here. With the table full the new play is dropped, and
    // voices_ never outgrows the storage reserved for it.
    if (voices_.size() >= MAX_VOICES) return;
    Voice v;
    v.source = source;
    v.clip = clip;
    v.main = main;
    v.scale = Clamp01(scale);
    const ClipData& data = *clips_[static_cast<std::size_t>(clip)];
    v.end = data.frames();
    if (length > 0.0f) {
        // Half a second of a 48000 Hz clip ends at frame 24000; a length beyond the clip ends at
        // its last frame, and a tiny one still plays one frame.
        const auto trimmed = static_cast<std::int64_t>(static_cast<double>(length) * data.info().sampleRate);
        v.end = std::clamp<std::int64_t>(trimmed, 1, data.frames());
    }
    v.gain = TargetGain(v);
    voices_.push_back(v);
}

void Mixer::Apply(const MixerCommand& c) {
    switch (c.type) {
        case MixerCommand::Type::SourceState: {
            Source& s = SourceAt(c.source);
            s.volume = Clamp01(c.volume);
            s.pitch = std::isnan(c.pitch) ? 0.0f : c.pitch;
            s.loop = c.loop;
            s.mute = c.mute;
            // An unknown group falls back to group 0, which keeps the index into groupVolume_ and
            // groupPeak_ in range.
            s.group = c.group < MAX_GROUPS ? c.group : 0;
            return;
        }
        case MixerCommand::Type::Play:
            StopVoices(c.source, true);
            // The pause must end before StartVoice works out the starting gain, or the new clip
            // would fade in from 0. The old main voice fades out under the new one.
            SourceAt(c.source).paused = false;
            StartVoice(c.source, c.clip, true, 1.0f, c.length);
            return;
        case MixerCommand::Type::OneShot:
            StartVoice(c.source, c.clip, false, c.volume, c.length);
            return;
        case MixerCommand::Type::Pause:
            SourceAt(c.source).paused = true;
            return;
        case MixerCommand::Type::UnPause:
            SourceAt(c.source).paused = false;
            return;
        case MixerCommand::Type::Stop:
            SourceAt(c.source).paused = false;
            StopVoices(c.source, false);
            return;
        case MixerCommand::Type::Release:
            StopVoices(c.source, false);
            // The id starts afresh for its next owner. The old voices still fade out, since their
            // stopping flag alone makes their target 0.
            SourceAt(c.source) = Source{};
            return;
        case MixerCommand::Type::Listener:
            listener_ = Clamp01(c.volume);
            return;
        case MixerCommand::Type::GroupVolume:
            if (c.group < MAX_GROUPS) groupVolume_[c.group] = Clamp01(c.volume);
            return;
    }
}

float Mixer::TargetGain(const Voice& v) const {
    if (v.stopping || v.source >= sources_.size()) return 0.0f;
    const Source& s = sources_[v.source];
    if (s.paused || s.mute) return 0.0f;
    return s.volume * v.scale * groupVolume_[s.group];
}

bool Mixer::MixVoice(Voice& v, float* mix, int frames) {
    const Source& s = sources_[v.source];
    const float target = TargetGain(v);
    ClipData& clip = *clips_[static_cast<std::size_t>(v.clip)];
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 moves 0.5, at pitch 2 it moves 1. A
    // negative pitch counts as 0.
    const double step = static_cast<double>(std::max(0.0f, s.pitch)) * clip.info().sampleRate / SAMPLE_RATE;
    const std::int64_t length = v.end;
    const bool loop = v.main && s.loop;
    // Both ends of the ramp must be 0: a voice just muted or paused still has its fade-out to
    // play, and one just unmuted its fade-in. No samples are rendered on this path.
    if (v.gain == 0.0f && target == 0.0f) {
        // Silent: a stopped voice goes, a paused one holds still, and one at
        // volume 0 or muted plays on unheard.
        if (v.stopping) return false;
        if (s.paused) {
            ++v.heldBlocks;
            return true;
        }
        v.position += step * frames;
        if (v.position < static_cast<double>(length)) return true;
        if (!loop) return false;
        v.position = std::fmod(v.position, static_cast<double>(length));
        return true;
    }
    v.heldBlocks = 0;
    // The extra 2 covers the fraction cut off and the neighbour used for interpolation. From 100.5
    // at step 1, 128 frames end by reading 227 and 228, and 230 frames are asked for. The sample
    // pointer is fetched afterwards, as rendering may move the buffer.
    clip.RenderTo(static_cast<std::int64_t>(v.position + step * frames) + 2);
    const std::int16_t* data = clip.samples();
    const int channels = clip.channels();
    const float dg = (target - v.gain) / static_cast<float>(frames);
    float g = v.gain;
    double pos = v.position;
    bool ended = false;
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        g += dg;
        const auto at = static_cast<std::int64_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(at));
        // The last frame blends into frame 0 when looping, otherwise into silence. With next at -1
        // the offset b is meaningless, so it is read only behind the next >= 0 tests.
        const std::int64_t next = at + 1 < length ? at + 1 : (loop ? 0 : -1);
        const std::size_t a = static_cast<std::size_t>(at) * static_cast<std::size_t>(channels);
        const std::size_t b = static_cast<std::size_t>(next) * static_cast<std::size_t>(channels);
        const float l0 = data[a];
        const float l1 = next >= 0 ? data[b] : 0.0f;
        const float left = (l0 + (l1 - l0) * frac) * SAMPLE_SCALE * g;
        float right = left;
        if (channels == 2) {
            const float r0 = data[a + 1];
            const float r1 = next >= 0 ? data[b + 1] : 0.0f;
            right = (r0 + (r1 - r0) * frac) * SAMPLE_SCALE * g;
        }
        mix[2 * i] += left;
        mix[2 * i + 1] += right;
        peak = std::max(peak, std::max(std::fabs(left), std::fabs(right)));
        pos += step;
        if (pos >= static_cast<double>(length)) {
            if (!loop) {
                ended = true;
                break;
            }
            pos -= static_cast<double>(length);
        }
    }
    // Stored exactly rather than as the summed g, whose rounding could leave a faint remainder and
    // defeat the test for 0 in the next block.
    v.gain = target;
    v.position = pos;
    // The loudest single voice of the group, not the sum of its voices.
    groupPeak_[s.group] = std::max(groupPeak_[s.group], peak);
    return !ended && !(v.stopping && target == 0.0f);
}

std::vector<float> Mixer::TakeGroupPeaks() {
    std::vector<float> peaks(MAX_GROUPS, 0.0f);
    peaks.swap(groupPeak_);
    return peaks;
}

void Mixer::Limit(float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // A peak of 1.9 needs a gain of 0.5, taken at once. Afterwards the gain regains about
        // 1/7200 of the missing part per frame, but never more than the current frame allows. Both
        // channels share it, which keeps the stereo balance.
        const float needed = peak > LIMIT ? LIMIT / peak : 1.0f;
        if (needed < limiterGain_) {
            limiterGain_ = needed;
        } else {
            limiterGain_ += (1.0f - limiterGain_) * limiterRelease_;
            limiterGain_ = std::min(limiterGain_, needed);
        }
        l = std::clamp(l * limiterGain_, -LIMIT, LIMIT);
        r = std::clamp(r * limiterGain_, -LIMIT, LIMIT);
    }
}

void Mixer::MixBlock(float* out, int frames) {
    std::fill(mix_.begin(), mix_.begin() + 2 * frames, 0.0f);
    for (std::size_t i = 0; i < voices_.size();) {
        if (MixVoice(voices_[i], mix_.data(), frames)) {
            ++i;
        } else {
            // The next voice slides into slot i, so i stays put. Erasing keeps the start order
            // that StartVoice relies on.
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // After silence a new listener volume cannot click, so it holds from the
    // first sample: a game that starts muted is silent from its first sound,
    // where a ramp from the opening volume would let that sound through.
    if (silentBefore_) listenerGain_ = listener_;
    const float dg = (listener_ - listenerGain_) / static_cast<float>(frames);
    float g = listenerGain_;
    for (int i = 0; i < frames; ++i) {
        g += dg;
        out[2 * i] = mix_[2 * i] * g;
        out[2 * i + 1] = mix_[2 * i + 1] * g;
    }
    listenerGain_ = listener_;
    silentBefore_ = std::all_of(mix_.begin(), mix_.begin() + 2 * frames, [](float s) { return s == 0.0f; });
    Limit(out, frames);
}

void Mixer::Mix(float* out, int frames) {
    MixerCommand command;
    while (queue_.Pop(command)) Apply(command);
    for (int done = 0; done < frames;) {
        // 300 frames become blocks of 128, 128 and 44. mix_ holds only BLOCK frames, so no block
        // may be longer.
        const int n = std::min(BLOCK, frames - done);
        MixBlock(out + 2 * done, n);
        done += n;
    }
    ReleaseIdleClips();
}

void Mixer::ReleaseIdleClips() {
    // One voice that is sounding, or only briefly paused, is enough to keep a clip; voices paused
    // for 750 blocks, two seconds of full blocks, no longer count.
    clipInUse_.assign(clips_.size(), 0);
    for (const Voice& v : voices_) {
        if (v.heldBlocks < HELD_BLOCKS_BEFORE_RELEASE) clipInUse_[static_cast<std::size_t>(v.clip)] = 1;
    }
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (!clipInUse_[i] && !clips_[i]->info().keepWhenIdle && clips_[i]->rendered() > 0) clips_[i]->Release();
    }
}

bool Mixer::RenderAhead(int chunks) {
    for (auto& clip : clips_) {
        if (!clip->info().keepWhenIdle) continue;
        while (!clip->complete()) {
            // Tested only while a clip is incomplete, so true means work is left, and spending the
            // last chunk on the last clip still gives false.
            if (chunks-- <= 0) return true;
            clip->RenderChunk();
        }
    }
    return false;
}

std::size_t Mixer::clipBytes() const {
    std::size_t bytes = 0;
    for (const auto& clip : clips_) bytes += clip->bytes();
    return bytes;
}

}  // namespace Platform
