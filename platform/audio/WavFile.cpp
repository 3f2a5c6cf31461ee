/*
 * Writes and reads WAV files byte by byte in little-endian order, whatever the host's own order. A
 * WavWriter goes through Open, any number of Write calls and Close: Open puts down a header for
 * zero frames, Write appends samples and counts frames, and Close goes back to write the header
 * again with the real count. ReadWav walks the chunks of a whole file in memory and turns the
 * samples into floats.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// Low byte first: 0x1234 is written as 0x34, 0x12.
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not run
// into the sign bit of an int.
std::uint32_t Get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

std::string WavWriter::Open(const std::filesystem::path& file, int sampleRate, int channels, WavFormat format) {
    path_ = file;
    sampleRate_ = sampleRate;
    channels_ = channels;
    format_ = format;
    frames_ = 0;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) return "cannot write " + file.string();
    WriteHeader();
    return {};
}

// Runs twice per file, from Open and from Close. Its length depends only on format_ (44 bytes for
// PCM, 58 for float), so the second run covers the first exactly and leaves the samples after it
// alone.
void WavWriter::WriteHeader() {
    const std::uint16_t bytesPerSample = format_ == WavFormat::Pcm16 ? 2 : 4;
    const auto dataBytes =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(frames_ * channels_ * bytesPerSample, 0xffffffe0u));
    // Float data takes the longer format chunk and a fact chunk.
    const bool isFloat = format_ == WavFormat::Float32;
    out_.write("RIFF", 4);
    // Counts everything after this field: 4 for "WAVE", 24 for the PCM format chunk and 8 for the
    // data chunk's header make 36; float adds 2 bytes of format and a 12-byte fact chunk, making
    // 50.
    Put32(out_, (isFloat ? 50 : 36) + dataBytes);
    out_.write("WAVEfmt ", 8);
    Put32(out_, isFloat ? 18 : 16);
    // Format tags of the WAV standard: 1 is integer PCM, 3 is IEEE float.
    Put16(out_, format_ == WavFormat::Pcm16 ? 1 : 3);
    Put16(out_, static_cast<std::uint16_t>(channels_));
    Put32(out_, static_cast<std::uint32_t>(sampleRate_));
    Put32(out_, static_cast<std::uint32_t>(sampleRate_ * channels_ * bytesPerSample));
    Put16(out_, static_cast<std::uint16_t>(channels_ * bytesPerSample));
    Put16(out_, static_cast<std::uint16_t>(bytesPerSample * 8));
    if (isFloat) {
        // The length of the format extension, here none; these two bytes bring the chunk to its
        // 18.
        Put16(out_, 0);
        out_.write("fact", 4);
        Put32(out_, 4);
        Put32(out_, static_cast<std::uint32_t>(std::min<std::uint64_t>(frames_, 0xffffffffu)));
    }
    out_.write("data", 4);
    Put32(out_, dataBytes);
}

// Does nothing unless a file is open, so calls after a failed Open are harmless.
void WavWriter::Write(const float* interleaved, std::size_t frames) {
    if (!out_.is_open()) return;
    const std::size_t count = frames * static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < count; ++i) {
        const float v = interleaved[i];
        if (format_ == WavFormat::Pcm16) {
            // Clamping comes first because a louder sample would not fit 16 bits. The scale is
            // symmetric: 1.0 becomes 32767 and -1.0 becomes -32767. The float branch does not
            // clamp.
            Put16(out_, static_cast<std::uint16_t>(
                            static_cast<std::int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
        } else {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            Put32(out_, bits);
        }
    }
    frames_ += frames;
}

// Also the place where a failed Write shows up: the stream stays in its failed state until the
// test after close. A second call finds the file closed and returns "".
std::string WavWriter::Close() {
    if (!out_.is_open()) return {};
    out_.seekp(0);
    WriteHeader();
    out_.close();
    if (!out_) return "cannot write " + path_.string();
    return {};
}

// Finishes the header if the owner did not, but drops the error; call Close to learn of one.
WavWriter::~WavWriter() { (void)Close(); }

std::string WriteWav(const std::filesystem::path& file, const float* interleaved, std::size_t frames, int sampleRate,
                     int channels, WavFormat format) {
    WavWriter writer;
    if (std::string err = writer.Open(file, sampleRate, channels, format); !err.empty()) return err;
    writer.Write(interleaved, frames);
    return writer.Close();
}

// out is assigned only on success. A file with a format chunk but no data chunk succeeds with no
// samples.
std::string ReadWav(const std::filesystem::path& file, WavData& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return file.string() + ": not a WAV file";
    }
    int format = 0;
    int bits = 0;
    WavData data;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Get32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        // A chunk may claim more bytes than the file holds; only those present are read, so a
        // truncated recording still yields its beginning.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            format = Get16(body);
            data.channels = Get16(body + 2);
            data.sampleRate = static_cast<int>(Get32(body + 4));
            bits = Get16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // Relies on the format chunk coming before the data; otherwise both values are still 0
            // and the file is refused.
            if (format == 1 && bits == 16) {
                for (std::size_t i = 0; i + 1 < available; i += 2) {
                    // Dividing by 32768 maps -32768 to exactly -1, so a 1.0 written as PCM reads
                    // back as about 0.99997.
                    data.samples.push_back(static_cast<float>(static_cast<std::int16_t>(Get16(body + i))) / 32768.0f);
                }
            } else if (format == 3 && bits == 32) {
                for (std::size_t i = 0; i + 3 < available; i += 4) {
                    const std::uint32_t word = Get32(body + i);
                    float v = 0.0f;
                    std::memcpy(&v, &word, sizeof v);
                    data.samples.push_back(v);
                }
            } else {
                return file.string() + ": only 16-bit PCM and 32-bit float are read";
            }
        }
        at += 8 + size + (size & 1);
    }
    if (data.channels < 1) return file.string() + ": no format chunk";
    out = std::move(data);
    return {};
}

}  // namespace Platform
