/*
 * Feeds the engine's mixer to the browser's Web Audio output. Resume opens the mixer, makes this
 * object the one in `output` and starts the JavaScript side, whose script processor then calls
 * plenara_web_audio_mix for each buffer. That lands in Mix, which renders at the mixer's rate and
 * resamples when the context runs at another. Each buffer's group peaks go into a ring that
 * Figures reduces to one maximum per group.
 */
#include "platform/backends/web/WebAudio.h"

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>

namespace {

// The callback from JavaScript carries no object, so the WebAudio it should reach is kept here;
// null once that one is destroyed.
Platform::Web::WebAudio* output = nullptr;

// clang-format off
// Returns 1 once the context exists (it may still be resuming).
EM_JS(int, plenara_web_audio_start, (int mixerRate, int bufferFrames), {
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return 0;
    var audio = Module.plenaraAudio;
    if (!audio) {
        var context;
        try {
            context = new AudioContextType({sampleRate : mixerRate, latencyHint : "interactive"});
        } catch (e) {
            // Some browsers refuse a requested sample rate. The context then runs at its own rate,
            // and Mix makes up the difference.
            context = new AudioContextType();
        }
        var node = context.createScriptProcessor(bufferFrames, 0, 2);
        node.onaudioprocess = function(event) {
            var left = event.outputBuffer.getChannelData(0);
            var right = event.outputBuffer.getChannelData(1);
            var frames = left.length;
            // The mix returns a byte address; shifting by 2 turns it into an index of 4-byte
            // floats in HEAPF32.
            var mixed = _plenara_web_audio_mix(frames, context.sampleRate) >> 2;
            for (var i = 0; i < frames; ++i) {
                left[i] = HEAPF32[mixed + 2 * i];
                right[i] = HEAPF32[mixed + 2 * i + 1];
            }
        };
        // A script processor is only pulled while connected to a destination.
        node.connect(context.destination);
        audio = Module.plenaraAudio = {context : context, node : node, bufferFrames : bufferFrames};
        // A phone suspends sound when the page goes to the background; the
        // next touch brings it back.
        var wake = function() {
            if (context.state !== "running") context.resume();
        };
        document.addEventListener("touchend", wake, true);
        document.addEventListener("click", wake, true);
    }
    if (audio.context.state !== "running") audio.context.resume();
    return 1;
});

// `which` picks from the array by position, so its order must match the indices Figures passes.
// Latencies the browser lacks become 0.
EM_JS(double, plenara_web_audio_figure, (int which), {
    var audio = Module.plenaraAudio;
    if (!audio) return 0;
    var c = audio.context;
    return [ c.state === "running" ? 1 : 0, c.sampleRate, audio.bufferFrames, c.baseLatency || 0,
             c.outputLatency || 0 ][which];
});
// clang-format on

}  // namespace

// Called by the script processor: mixes `frames` interleaved stereo frames
// at the context's rate and returns their address.
extern "C" EMSCRIPTEN_KEEPALIVE float* plenara_web_audio_mix(int frames, double contextRate) {
    return output ? output->Mix(frames, contextRate) : nullptr;
}

namespace Platform::Web {

WebAudio::~WebAudio() {
    // Another WebAudio may have resumed since and taken the slot, which must then stay.
    if (output == this) output = nullptr;
}

// Can be called again: the mixer and the context are made once, and later calls only resume a
// suspended context.
bool WebAudio::Resume() {
    if (!mixer_) mixer_ = &engine_.audio().OpenMixer();
    output = this;
    return plenara_web_audio_start(Mixer::SAMPLE_RATE, BUFFER_FRAMES) != 0;
}

void WebAudio::Idle() {
    // RenderAhead returning false ends the work for good; until Resume has opened the mixer
    // nothing is rendered.
    if (mixer_ && !effectsRendered_) effectsRendered_ = !mixer_->RenderAhead(1);
}

float* WebAudio::Mix(int frames, double contextRate) {
    out_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    if (!mixer_ || frames <= 0) return out_.data();
    ++buffersMixed_;
    const double ratio = contextRate > 0.0 ? Mixer::SAMPLE_RATE / contextRate : 1.0;
    if (ratio == 1.0) {
        mixer_->Mix(out_.data(), frames);
        KeepGroupPeaks();
        return out_.data();
    }
    // Output frame i sits at phase_ + i * ratio in the mixer's frames, where
    // frame 0 is the one carried over from the last buffer.
    const double last = phase_ + (frames - 1) * ratio;
    const double next = phase_ + frames * ratio;
    const auto lastIndex = static_cast<std::size_t>(last);
    const auto nextIndex = static_cast<std::size_t>(next);
    // Interpolation reads up to lastIndex + 1 and the carry reads nextIndex, so the span reaches
    // the further one. At 44100 Hz with phase 0 and 1024 frames, last is 1113.47 and next 1114.56:
    // span is 1115, of which 1114 are newly mixed.
    const std::size_t span = std::max(lastIndex + 2, nextIndex + 1);
    source_.resize(span * 2);
    source_[0] = carried_[0];
    source_[1] = carried_[1];
    mixer_->Mix(source_.data() + 2, static_cast<int>(span - 1));
    for (int i = 0; i < frames; ++i) {
        const double at = phase_ + i * ratio;
        const auto j = static_cast<std::size_t>(at);
        const auto f = static_cast<float>(at - static_cast<double>(j));
        for (std::size_t c = 0; c < 2; ++c) {
            out_[static_cast<std::size_t>(i) * 2 + c] = source_[j * 2 + c] * (1.0f - f) + source_[(j + 1) * 2 + c] * f;
        }
    }
    carried_[0] = source_[nextIndex * 2];
    carried_[1] = source_[nextIndex * 2 + 1];
    // Only the fraction is kept, 0.56 in that example, because the frame at nextIndex becomes
    // frame 0 of the next buffer.
    phase_ = next - static_cast<double>(nextIndex);
    KeepGroupPeaks();
    return out_.data();
}

void WebAudio::KeepGroupPeaks() {
    recentPeaks_.resize(PEAK_BUFFERS);
    // Mix has already counted this buffer, so the first goes to slot 1, the sixteenth to slot 0,
    // and the seventeenth replaces the first.
    recentPeaks_[static_cast<std::size_t>(buffersMixed_ % PEAK_BUFFERS)] = mixer_->TakeGroupPeaks();
}

AudioFigures WebAudio::Figures() const {
    AudioFigures f;
    f.running = plenara_web_audio_figure(0) != 0.0;
    f.contextRate = plenara_web_audio_figure(1);
    f.bufferFrames = static_cast<int>(plenara_web_audio_figure(2));
    f.baseLatency = plenara_web_audio_figure(3);
    f.outputLatency = plenara_web_audio_figure(4);
    f.buffersMixed = buffersMixed_;
    for (const std::vector<float>& peaks : recentPeaks_) {
        // Slots can be empty or differ in length, so the result grows to the longest: {0.2, 0.5}
        // and {0.4} give {0.4, 0.5}.
        f.groupPeaks.resize(std::max(f.groupPeaks.size(), peaks.size()), 0.0f);
        for (std::size_t g = 0; g < peaks.size(); ++g) f.groupPeaks[g] = std::max(f.groupPeaks[g], peaks[g]);
    }
    return f;
}

}  // namespace Platform::Web
