#pragma once
// The engine's mixer heard through Web Audio. The browser toolchain has no
// audio worklets, so a script processor node pulls the mix on the page's
// main thread, a buffer at a time, the same Mixer::Mix the desktop's audio
// callback calls. Browsers start sound only inside a tap or a click, so the
// page's "tap to start" resumes the context (Resume).
//
// The context is asked for the mixer's 48 kHz; where a browser insists on
// another rate, the mix is resampled to it linearly, carrying the phase and
// the last frame from buffer to buffer so nothing skips or repeats.

#include <vector>

namespace Platform {
class Engine;
class Mixer;
}  // namespace Platform

namespace Platform::Web {

struct AudioFigures {
    bool running = false;
    double contextRate = 0.0;
    int bufferFrames = 0;
    double baseLatency = 0.0;    // seconds, as the browser reports them
    double outputLatency = 0.0;  // 0 where the browser does not say
    long long buffersMixed = 0;
    // The loudest sample of each output group (by the mixer's group index)
    // over the last PEAK_BUFFERS buffers, before the listener's volume.
    std::vector<float> groupPeaks;
};

class WebAudio {
public:
    // Frames per script-processor buffer: 1024 at 48 kHz is 21 ms, which
    // phones keep fed without gaps.
    static constexpr int BUFFER_FRAMES = 1024;
    // About a third of a second of buffers for the groups' peaks.
    static constexpr int PEAK_BUFFERS = 16;

    explicit WebAudio(Engine& engine) : engine_(engine) {}
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Makes the context and the node; call inside the first tap or click.
    // False where the browser has no Web Audio.
    bool Resume();
    // Renders the effects ahead, a slice per call, away from the audio
    // callback; the loop calls it once per frame.
    void Idle();

    // The audio callback: `frames` interleaved stereo frames at the context's rate.
    float* Mix(int frames, double contextRate);
    AudioFigures Figures() const;

private:
    void KeepGroupPeaks();
    Engine& engine_;
    Mixer* mixer_ = nullptr;
    std::vector<float> out_;
    std::vector<float> source_;
    float carried_[2] = {0.0f, 0.0f};
    double phase_ = 0.0;
    long long buffersMixed_ = 0;
    bool effectsRendered_ = false;
    std::vector<std::vector<float>> recentPeaks_;  // one per buffer, the newest at buffersMixed_ % PEAK_BUFFERS
};

}  // namespace Platform::Web
