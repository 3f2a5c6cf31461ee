// The runner's sound: a capture in step with the frames that is the same
// byte for byte on every run, and the export of every clip for a designer.

#include "platform/audio/AudioMeasure.h"
#include "platform/audio/WavFile.h"
#include "support/SimProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using TestSupport::Sim;

const std::string FIXTURES = std::string(PLENARA_TEST_DIR) + "/fixtures/";

// The process id and the test's name make the folder unique, so tests running in parallel keep
// apart. It must be built inside a running test, since current_test_info() is null outside one.
// The destructor clears the folder even when an ASSERT returns early.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("plenara-sound-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// A file that cannot be opened reads as an empty string, so equal bytes alone do not prove that a
// capture was written; the ReadWav after the comparison does.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AudioRunner, CaptureKeepsStepWithTheFramesAndRepeatsExactly) {
    TempDir dir;
    const std::string run = "--scene 1 --frames 150 --input " + FIXTURES + "swipe.input --audio-out ";
    ASSERT_EQ(Sim(run + (dir.path / "a.wav").string() + " --out /dev/null").status, 0);
    ASSERT_EQ(Sim(run + (dir.path / "b.wav").string() + " --out /dev/null").status, 0);
    EXPECT_EQ(Bytes(dir.path / "a.wav"), Bytes(dir.path / "b.wav"));

    Platform::WavData wav;
    ASSERT_EQ(Platform::ReadWav(dir.path / "a.wav", wav), "");
    EXPECT_EQ(wav.sampleRate, 48000);
    EXPECT_EQ(wav.channels, 2);
    // One frame at 60 a second is 48000 / 60 = 800 sample frames, so 150 frames give 120000, or
    // 2.5 seconds.
    EXPECT_EQ(wav.frames(), 150u * 800u);
    // The level's music fades in and the step is heard.
    EXPECT_GT(Platform::Rms(wav.samples.data() + 2 * 60000, 2 * 48000), 0.005f);
    EXPECT_LE(Platform::Peak(wav.samples.data(), wav.samples.size()), 1.0f);
}

TEST(AudioRunner, ExportWritesEveryClipWithItsMeasures) {
    TempDir dir;
    const auto result = Sim("--export-sounds " + dir.path.string());
    ASSERT_EQ(result.status, 0) << result.out;
    std::istringstream lines(result.out);
    int clips = 0;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        SCOPED_TRACE(line);
        Platform::WavData wav;
        ASSERT_EQ(Platform::ReadWav(dir.path / (j["clip"].get<std::string>() + ".wav"), wav), "");
        // The cast comes before the division to keep the fraction; 0.001 seconds allows 48 sample
        // frames at 48000 Hz.
        EXPECT_NEAR(static_cast<double>(wav.frames()) / wav.sampleRate, j["seconds"].get<double>(), 0.001);
        EXPECT_LT(j["peakDb"].get<double>(), 0.0);
        ++clips;
    }
    EXPECT_EQ(clips, 28);  // 23 effect clips (three footsteps) and five themes
    // Nothing can be created under /proc, even by root, so the export has to fail here whoever
    // runs the test.
    EXPECT_NE(Sim("--export-sounds /proc/no-such-place").status, 0);
}

}  // namespace
