/*
 * Renders each clip of a library in full, writes it as a WAV file and reports its measures as a
 * line of JSON. The rendered samples are turned into floats once, and both the file and the
 * measures are made from those floats. The first failed write ends the export; clips handled
 * before it already have their files and lines.
 */
#include "tools/sim/SoundExport.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMeasure.h"
#include "platform/audio/ClipData.h"
#include "platform/audio/WavFile.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <ostream>
#include <vector>

namespace Sim {

namespace {

// Rounds to the nearest multiple of step: 0.1234 with step 0.001 becomes 123 steps, 0.123.
float Round(float v, float step) { return std::round(v / step) * step; }

}  // namespace

std::string ExportSounds(const Platform::AudioClipLibrary& clips, const std::filesystem::path& dir,
                         std::ostream& report) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot make " + dir.string() + ": " + ec.message();
    for (const Platform::ClipInfo& info : clips.clips()) {
        Platform::ClipData data(info);
        // Only the rendering is timed, not the conversion, the write or the measures.
        const auto start = std::chrono::steady_clock::now();
        data.RenderTo(data.frames());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // A frame holds one sample for each channel, so 1000 stereo frames are 2000 samples.
        // Functions below that are given the channels take frames; Peak and Rms take the full
        // count.
        const auto count = static_cast<std::size_t>(data.frames() * data.channels());
        std::vector<float> samples(count);
        // Maps -32768 to -1 and 32767 to just under 1.
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<float>(data.samples()[i]) / 32768.0f;
        const auto frames = static_cast<std::size_t>(data.frames());
        const auto rate = static_cast<float>(info.sampleRate);
        if (std::string err = Platform::WriteWav(dir / (info.name + ".wav"), samples.data(), frames, info.sampleRate,
                                                 info.channels, Platform::WavFormat::Pcm16);
            !err.empty()) {
            return err;
        }
        const nlohmann::json line = {
            {"clip", info.name},
            {"kind", info.kind},
            {"seconds", Round(info.Length(), 0.001f)},
            {"peakDb", Round(Platform::ToDecibels(Platform::Peak(samples.data(), count)), 0.1f)},
            {"loudnessDb", Round(Platform::MomentaryLoudness(samples.data(), frames, info.channels, rate), 0.1f)},
            {"rmsDb", Round(Platform::ToDecibels(Platform::Rms(samples.data(), count)), 0.1f)},
            {"centroidHz", std::round(Platform::SpectralCentroid(samples.data(), frames, info.channels, rate))},
            {"toneShare", Round(Platform::ToneShare(samples.data(), frames, info.channels), 0.01f)},
            {"bytes", data.bytes()},
            {"renderMs", Round(static_cast<float>(ms), 0.1f)}};
        report << line.dump() << "\n";
    }
    return {};
}

}  // namespace Sim
