#pragma once
// A small stereo room for the music: parallel damped combs into series
// all-passes per channel, the two channels slightly detuned for width, and a
// ping-pong echo in front. Lengths are set for the sample rate given.

#include <cstddef>
#include <vector>

namespace Platform::Synth {

class Reverb {
public:
    Reverb(int sampleRate, float decay);
    // One mono input sample in, a stereo pair out.
    void Process(float in, float& left, float& right);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t at = 0;
    };
    static float Run(Comb& comb, float in, float feedback, float damp);
    static float Run(AllPass& pass, float in);

    std::vector<Comb> combs_[2];
    std::vector<AllPass> passes_[2];
    float feedback_;
    float damp_ = 0.3f;
};

class Echo {
public:
    Echo(int sampleRate, float seconds, float feedback);
    void Process(float in, float& left, float& right);

private:
    std::vector<float> left_;
    std::vector<float> right_;
    std::size_t at_ = 0;
    float feedback_;
    float tone_ = 0.0f;  // a gentle low-pass in the loop, so repeats darken
};

}  // namespace Platform::Synth
