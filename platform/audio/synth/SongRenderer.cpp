/*
 * Renders a Song to interleaved stereo one frame at a time. The constructor turns the notes into a
 * sorted list of events; Step starts the voices that are due, mixes them, feeds their sends
 * through the echo and then the reverb, and advances position_. A looping song starts at a
 * negative position, so the notes near its end are already ringing at frame 0. Render continues
 * where its last call stopped, so the calls must run in playing order.
 */
#include "platform/audio/synth/SongRenderer.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {

namespace {

constexpr float RING_SECONDS = 5.0f;  // how long echo and reverb are heard after a note

std::int64_t ToFrames(double seconds, float sampleRate) {
    return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(sampleRate)));
}

}  // namespace

float Song::Length() const { return beats * SecondsPerBeat() + (loop ? 0.0f : tail); }

SongRenderer::SongRenderer(std::shared_ptr<const Song> song)
    : song_(std::move(song)),
      sampleRate_(static_cast<float>(song_->sampleRate)),
      frames_(ToFrames(song_->Length(), sampleRate_)),
      echo_(song_->sampleRate, song_->echoBeats * song_->SecondsPerBeat(), song_->echoFeedback),
      reverb_(song_->sampleRate, song_->reverbDecay),
      dcCoefficient_(1.0f - std::exp(-2.0f * 3.14159265f * 20.0f / sampleRate_)) {
    BuildEvents();
}

// The warm-up must cover the longest note's hold, decay and ring, but is at most one loop. At 90
// beats per minute and 24000 Hz, a 64-beat loop has 1024000 frames; one-beat notes with a decay of
// 0.5 seconds need 148000. A note at beat 60 starts at 960000, so its copy at -64000 falls inside
// the warm-up.
void SongRenderer::BuildEvents() {
    const auto spb = static_cast<double>(song_->SecondsPerBeat());
    float ring = RING_SECONDS;
    for (const Track& track : song_->tracks) {
        for (const Note& note : track.notes) {
            ring = std::max(ring, static_cast<float>(static_cast<double>(note.beats) * spb) + track.instrument.decay +
                                      RING_SECONDS);
        }
    }
    const std::int64_t loopFrames = ToFrames(static_cast<double>(song_->beats) * spb, sampleRate_);
    warmUpFrames_ = song_->loop ? std::min(loopFrames, ToFrames(ring, sampleRate_)) : 0;
    std::uint32_t seed = 1;
    for (std::size_t t = 0; t < song_->tracks.size(); ++t) {
        for (const Note& note : song_->tracks[t].notes) {
            const std::int64_t start = ToFrames(static_cast<double>(note.beat) * spb, sampleRate_);
            // The seed moves on once per note, so adding a note changes the seeds of those after
            // it. Both copies of a note share one seed, so they sound alike on either side of the
            // seam.
            seed = seed * 1664525u + 1013904223u;
            events_.push_back({start, static_cast<int>(t), seed, note});
            // The end of the loop, heard again before its beginning.
            if (song_->loop && start - loopFrames >= -warmUpFrames_) {
                events_.push_back({start - loopFrames, static_cast<int>(t), seed, note});
            }
        }
    }
    // Step only moves forward through the list, so it must be sorted; a stable sort keeps notes
    // that start together in track order.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
    position_ = -warmUpFrames_;
}

// Squares a straight ramp: halfway through the fade the gain is 0.25, and the last frame gets 0.
// If the fade rounds to zero frames, the second early return avoids the division.
float SongRenderer::FadeAt(std::int64_t frame) const {
    if (song_->loop || song_->fadeOut <= 0.0f) return 1.0f;
    const auto fadeFrames = static_cast<float>(ToFrames(song_->fadeOut, sampleRate_));
    const auto left = static_cast<float>(frames_ - 1 - frame);
    if (left >= fadeFrames) return 1.0f;
    const float g = std::max(0.0f, left / fadeFrames);
    return g * g;
}

// Subtracts a slow running average, which removes any constant offset. Each channel needs its own
// state.
float SongRenderer::BlockDc(float x, float& state) const {
    state += dcCoefficient_ * (x - state);
    return x - state;
}

void SongRenderer::Step(float& left, float& right) {
    while (nextEvent_ < events_.size() && events_[nextEvent_].start <= position_) {
        const Event& e = events_[nextEvent_++];
        const Track& track = song_->tracks[static_cast<std::size_t>(e.track)];
        SynthParams params = track.instrument;
        params.frequency = NoteFrequency(e.note.pitch);
        // The attack counts as part of the held time: a note of 0.667 seconds with an attack of
        // 0.1 sustains for 0.567.
        params.sustain = std::max(0.0f, e.note.beats * song_->SecondsPerBeat() - params.attack);
        params.volume *= e.note.velocity * track.gain;
        // Equal-power panning: the angle runs from 0 at the left to a quarter turn at the right,
        // so the centre gives each side 0.707 and the squares always add up to 1.
        const float angle = (std::clamp(track.pan, -1.0f, 1.0f) + 1.0f) * 0.78539816f;
        voices_.push_back({SynthVoice(params, sampleRate_, e.seed), std::cos(angle), std::sin(angle), track.send});
    }
    float dryLeft = 0.0f;
    float dryRight = 0.0f;
    float send = 0.0f;
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        const float s = v.synth.Next();
        dryLeft += s * v.left;
        dryRight += s * v.right;
        send += s * v.send;
        if (v.synth.done()) {
            // The last voice takes the free slot and i stays put, so that voice is still heard in
            // this frame.
            voices_[i] = std::move(voices_.back());
            voices_.pop_back();
        } else {
            ++i;
        }
    }
    float echoLeft = 0.0f;
    float echoRight = 0.0f;
    echo_.Process(send, echoLeft, echoRight);
    float roomLeft = 0.0f;
    float roomRight = 0.0f;
    // The room hears the echoes too, as the average of their two sides.
    reverb_.Process(send + 0.5f * (echoLeft + echoRight), roomLeft, roomRight);
    left = BlockDc(dryLeft + song_->echoMix * echoLeft + song_->reverbMix * roomLeft, dcLeft_);
    right = BlockDc(dryRight + song_->echoMix * echoRight + song_->reverbMix * roomRight, dcRight_);
    ++position_;
}

void SongRenderer::Render(float* stereo, std::int64_t count) {
    // Runs once, before the first frame: the warm-up output is thrown away, but voices, echo,
    // reverb and DC state carry over. A song that does not loop starts at 0 and skips it.
    if (!warm_) {
        float l = 0.0f;
        float r = 0.0f;
        while (position_ < 0) Step(l, r);
        warm_ = true;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        float l = 0.0f;
        float r = 0.0f;
        if (position_ < frames_) {
            // Taken before Step, which moves position_ on. Past the end of the song the loop
            // writes silence.
            const float g = FadeAt(position_) * song_->gain;
            Step(l, r);
            l *= g;
            r *= g;
        }
        stereo[2 * i] = l;
        stereo[2 * i + 1] = r;
    }
}

}  // namespace Platform::Synth
