// The desktop window's sound reaches an audio device: SDL's file-writing
// driver stands in for a sound card, under a virtual display.

#include "platform/audio/AudioMeasure.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef PLENARA_DESKTOP_PATH

namespace {

TEST(DesktopSound, TheIntroIsHeardThroughTheDevice) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run not installed";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plenara-desktop-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path raw = dir / "device.raw";
    // A fresh preferences folder: the first start plays the intro, unmuted.
    // Under the sanitizers, X11, D-Bus and the GL driver report their own
    // process-lifetime allocations as leaks when SDL unloads them at exit.
    const std::string command = "env ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" + dir.string() +
                                " HOME=" + dir.string() + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string() +
                                " xvfb-run -a -s '-screen 0 540x960x24' " + PLENARA_DESKTOP_PATH + " --quit-after 5 >" +
                                (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    for (float s = 0.0f; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    std::filesystem::remove_all(dir);
    ASSERT_GT(samples.size(), 2u * 48000u * 3u);  // seconds of float stereo
    const std::size_t lastSecond = samples.size() - 2 * 48000;
    EXPECT_GT(Platform::Rms(samples.data() + lastSecond, 2 * 48000), 0.005f);
    EXPECT_LE(Platform::Peak(samples.data(), samples.size()), 1.0f);
}

}  // namespace

#endif
