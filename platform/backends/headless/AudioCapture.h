#pragma once
// What a headless run would have sounded like, to a WAV file: after every
// engine frame the mixer renders exactly the samples of that frame's time
// (800 at 60 frames a second), so the same run gives the same file, byte for
// byte, and a sound asked for in frame N is heard in frame N's samples.

#include "platform/audio/WavFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

class Engine;
class Mixer;

class AudioCapture {
public:
    // Opens the engine's mixer and the file (32-bit float, 48 kHz stereo).
    std::string Open(Engine& engine, const std::filesystem::path& file);
    // Renders the samples of one frame of `step` seconds.
    void AfterFrame(float step);
    std::string Close();

    std::int64_t framesWritten() const { return written_; }

private:
    Mixer* mixer_ = nullptr;
    WavWriter writer_;
    std::vector<float> block_;
    double seconds_ = 0.0;
    std::int64_t written_ = 0;
};

}  // namespace Platform
