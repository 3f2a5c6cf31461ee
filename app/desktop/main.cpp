// plenara: the game in a desktop window. Portrait 540x960 by default; the
// mouse is a finger, the right button drags two fingers, the wheel pinches,
// and the keyboard steps, undoes, restarts and turns the camera.

#include "game/GameComponents.h"
#include "platform/backends/desktop/DesktopLoop.h"
#include "platform/backends/headless/InputScript.h"
#include "platform/backends/sqlite/UseDataFolder.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/DataFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

const char* const USAGE = R"(usage: plenara [options]
  --fullscreen        fill the screen
  --size WxH          window size in points (default 540x960)
  --scene N           scene to start at (default 0, the map)
  --no-vsync          do not wait for the display
  --frames N          quit after N frames
  --quit-after SECS   quit after SECS seconds
  --content DIR       content folder (default: the source tree's content/)
  --no-sound          leave the audio device alone
  --data-dir DIR      keep progress, settings and the analytics database in DIR
                      (default: $XDG_DATA_HOME/plenara or ~/.local/share/plenara)
  --replay FILE       play an input script (plenara-sim --solve --emit-input
                      writes a level's solution as one) at a fixed 1/60 s a frame
)";

// Parse writes these and main passes them on: loop to the window loop, scene to LoadGame. An empty
// content, dataDir or replay means the option was not given, so the default folder is used or no
// script is played.
struct Args {
    Platform::Desktop::LoopOptions loop;
    int scene = 0;
    std::string content;
    std::string dataDir;
    std::string replay;
};

// True only when the whole text is a number. strtod stops at the first character it cannot use, so
// "540" leaves end on the terminator, while "540px" leaves it on the p and fails. Empty text also
// leaves end on the terminator, hence the separate test. out is written even on failure, so
// callers look at the result first.
bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// "" or what is wrong with the command line.
std::string Parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Help travels back as if it were an error. main picks out this exact word, prints the
        // usage to standard output and ends with status 0, so no real error may be worded "help".
        if (flag == "--help" || flag == "-h") return "help";
        if (flag == "--fullscreen") {
            args.loop.window.fullscreen = true;
            continue;
        }
        if (flag == "--no-vsync") {
            args.loop.window.vsync = false;
            continue;
        }
        if (flag == "--no-sound") {
            args.loop.sound = false;
            continue;
        }
        // The options without a value have already gone on to the next turn, so whatever gets here
        // takes the following argument. The ++i consumes that argument: after "--scene 3" the loop
        // carries on behind the 3 and does not read it as an option.
        if (i + 1 >= argc) return flag + " needs a value";
        const std::string value = argv[++i];
        double n = 0.0;
        if (flag == "--size") {
            const auto x = value.find('x');
            double w = 0.0;
            double h = 0.0;
            // "540x960" splits at index 3 into "540" and "960". The search for the x is tested
            // first, so the pieces are only cut out once there is a place to cut. Both sides may
            // run from 64 to 16384 inclusive, and the casts below drop fractions: 540.9 becomes
            // 540.
            if (x == std::string::npos || !Number(value.substr(0, x), w) || !Number(value.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384) {
                return "--size: expected WIDTHxHEIGHT, got '" + value + "'";
            }
            args.loop.window.width = static_cast<int>(w);
            args.loop.window.height = static_cast<int>(h);
        } else if (flag == "--replay") {
            args.replay = value;
        } else if (flag == "--scene") {
            if (!Number(value, n) || n < 0) return "--scene: expected a scene index, got '" + value + "'";
            args.scene = static_cast<int>(n);
        } else if (flag == "--frames") {
            // Anything below 1 is refused before the cast, so dropping the fraction cannot turn a
            // count into 0: 1.5 gives 1, and 0.5 is an error.
            if (!Number(value, n) || n < 1) return "--frames: expected a count, got '" + value + "'";
            args.loop.frames = static_cast<long long>(n);
        } else if (flag == "--quit-after") {
            // The negated comparison also refuses "nan", which strtod reads as a number but which
            // is not greater than anything.
            if (!Number(value, n) || !(n > 0.0)) return "--quit-after: expected seconds, got '" + value + "'";
            args.loop.quitAfterSeconds = n;
        } else if (flag == "--content") {
            args.content = value;
        } else if (flag == "--data-dir") {
            args.dataDir = value;
        } else {
            return "unknown option '" + flag + "'";
        }
    }
    return {};
}

// Progress kept by earlier builds in SDL's folder for the app
// (<data home>/Plenara/Plenara) is carried over once, so an update does not
// start the player from level 1 again.
void CarryOverOldPreferences(const std::filesystem::path& folder) {
    const std::filesystem::path target = folder / Platform::DataFolder::PREFERENCES_FILE;
    // The old folder is looked for beside the new one: for ~/.local/share/plenara this is
    // ~/.local/share/Plenara/Plenara/preferences.json.
    const std::filesystem::path source = folder.parent_path() / "Plenara" / "Plenara" / "preferences.json";
    std::error_code error;
    // A preferences file already in the new folder ends it here, so newer progress is not replaced
    // by old. The calls take an error_code and do not throw for file system errors, so a failed
    // copy does not stop the game from starting.
    if (std::filesystem::exists(target, error) || !std::filesystem::exists(source, error)) return;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy_file(source, target, error);
}

// The per-user data folder, or the one asked for; progress and analytics
// stay in memory when there is none.
void KeepData(Platform::Engine& engine, const std::string& asked) {
    const std::filesystem::path folder = asked.empty() ? Platform::DataFolder::ForUser() : std::filesystem::path(asked);
    if (folder.empty()) {
        engine.log().Error("no data folder (neither XDG_DATA_HOME nor HOME is set); progress lasts for this run only");
        return;
    }
    // Only the default folder inherits old progress; one given with --data-dir starts with what it
    // holds. The copy comes before UseDataFolder, so the file is in place when the engine is
    // pointed at the folder.
    if (asked.empty()) CarryOverOldPreferences(folder);
    Platform::UseDataFolder(engine, folder);
}

}  // namespace

// Ends with 2 when the command line, the replay file or the game's loading fails, and with 1 when
// the window cannot be opened or Run returns 0. The replay is read before the window opens, so a
// bad script is reported without a window.
int main(int argc, char** argv) {
    Args args;
    if (std::string err = Parse(argc, argv, args); !err.empty()) {
        if (err == "help") {
            std::cout << USAGE;
            return 0;
        }
        std::cerr << USAGE << "plenara: " << err << "\n";
        return 2;
    }

    std::unique_ptr<Platform::InputScript> replay;
    if (!args.replay.empty()) {
        replay = std::make_unique<Platform::InputScript>();
        if (const Platform::Fault fault = replay->LoadFile(args.replay)) {
            std::cerr << "plenara: " << fault.Text() << "\n";
            return 2;
        }
        // With a fixed step a script's frame number means the same game time on any display: frame
        // 120 comes after 120 steps of 1/60 s, or 2 s. It has to be set before Open is given the
        // options.
        args.loop.fixedStep = 1.0f / 60.0f;
    }
    Platform::Desktop::DesktopLoop loop;
    if (std::string err = loop.Open(args.loop); !err.empty()) {
        std::cerr << "plenara: cannot open a window (" << err
                  << "); without a display use the headless runner: plenara-sim --scene N --shot FRAME:PATH\n";
        return 1;
    }

    Platform::Engine engine;
    // Echoing is turned on before KeepData, so its message about a missing data folder reaches the
    // terminal.
    engine.log().SetEcho(Platform::Log::EchoToStderr);
    engine.application().platformName = "desktop";
    if (!args.content.empty()) engine.SetContentDir(args.content);
    KeepData(engine, args.dataDir);
    // The empty string means no error, so nothing PrepareSound runs into is reported to LoadGame
    // through this result. The captured references stay valid because loop and engine live until
    // main returns.
    const auto openSound = [&loop, &engine] {
        loop.PrepareSound(engine);
        return std::string();
    };
    if (std::string err = Plenara::LoadGame(engine, {.build = {}, .scene = args.scene, .openDevices = openSound});
        !err.empty()) {
        std::cerr << "plenara: " << err << "\n";
        return 2;
    }
    if (replay) loop.SetBeforeFrame([&replay, &engine](long long frame) { replay->Feed(frame, engine.input()); });
    if (loop.Run(engine) == 0) return 1;
    return 0;
}
