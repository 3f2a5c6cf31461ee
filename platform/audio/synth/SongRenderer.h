#pragma once
// The sequencer: plays a Song's notes on synthesizer voices and renders it,
// in order, in as many calls as the caller likes (the mixer renders a theme a
// slice at a time, ahead of where it plays). The samples do not depend on how
// the calls cut the song.
//
// A looping song starts "warm": before its first sample the renderer plays
// the song's last seconds silently, so the notes, echoes and reverb that ring
// over the end are already sounding at the beginning and the loop has no seam.

#include "platform/audio/synth/Reverb.h"
#include "platform/audio/synth/Song.h"
#include "platform/audio/synth/SynthVoice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Synth {

class SongRenderer {
public:
    explicit SongRenderer(std::shared_ptr<const Song> song);

    std::int64_t frames() const { return frames_; }
    // The next `count` frames, stereo interleaved; past the end gives silence.
    void Render(float* stereo, std::int64_t count);

private:
    struct Event {
        std::int64_t start;
        int track;
        std::uint32_t seed;
        Note note;
    };
    struct Voice {
        SynthVoice synth;
        float left;
        float right;
        float send;
    };

    void BuildEvents();
    void Step(float& left, float& right);
    float FadeAt(std::int64_t frame) const;
    float BlockDc(float x, float& state) const;

    std::shared_ptr<const Song> song_;
    float sampleRate_;
    std::int64_t frames_;
    std::int64_t position_ = 0;
    std::vector<Event> events_;
    std::size_t nextEvent_ = 0;
    std::vector<Voice> voices_;
    Echo echo_;
    Reverb reverb_;
    // A gentle high-pass at the output, so no offset ever reaches the mix.
    float dcLeft_ = 0.0f;
    float dcRight_ = 0.0f;
    float dcCoefficient_;
    bool warm_ = false;
    std::int64_t warmUpFrames_ = 0;
};

}  // namespace Platform::Synth
