#pragma once
// WAV files: 16-bit PCM or 32-bit float, any rate, one or two channels.
// WavWriter streams frames to a file and fills in the sizes when closed, so a
// long capture never sits in memory; ReadWav reads either format back as
// floats (tests listen to captured sound through it).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Platform {

enum class WavFormat { Pcm16, Float32 };

class WavWriter {
public:
    // "" or why the file cannot be written.
    [[nodiscard]] std::string Open(const std::filesystem::path& file, int sampleRate, int channels, WavFormat format);
    void Write(const float* interleaved, std::size_t frames);
    std::string Close();
    ~WavWriter();

private:
    void WriteHeader();

    std::ofstream out_;
    std::filesystem::path path_;
    int sampleRate_ = 48000;
    int channels_ = 2;
    WavFormat format_ = WavFormat::Float32;
    std::uint64_t frames_ = 0;
};

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

std::string WriteWav(const std::filesystem::path& file, const float* interleaved, std::size_t frames, int sampleRate,
                     int channels, WavFormat format);
// "" or why the file is not a WAV file this can read.
[[nodiscard]] std::string ReadWav(const std::filesystem::path& file, WavData& out);

}  // namespace Platform
