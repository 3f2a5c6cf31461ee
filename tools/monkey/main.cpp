// plenara-monkey: random input over every scene of the build, checking the
// game's invariants after every frame (tools/monkey/Invariants.h). Each
// stretch of play is an input script; one that breaks an invariant is
// written to a file and printed with the command that replays it in
// plenara-sim. Exit status: 0 nothing broke, 1 something did, 2 bad arguments.

#include "game/GameComponents.h"
#include "platform/backends/headless/HeadlessRun.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElement.h"
#include "tools/monkey/Invariants.h"
#include "tools/monkey/MonkeyScript.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const USAGE = R"(usage: plenara-monkey [options]
  --frames N     frames to play in all, spread over every scene (default 200000)
  --seed N       seed of the whole run (default: today's date, YYYYMMDD)
  --stretch N    frames of one stretch of play, from a fresh load (default 1500)
  --out DIR      where scripts that broke something are written (default .)
)";

// The seed's 0 is only a placeholder: ParseArgs puts the date there before it reads any flag.
struct Args {
    long long frames = 200000;
    long long seed = 0;
    long long stretch = 1500;
    std::filesystem::path out = ".";
};

// Accepts the text only if strtoll reads all of it: "12x" stops at the x and fails. The empty
// check is needed because an empty string also ends at its terminator. out is written even when
// the result is false.
bool ParseCount(const std::string& text, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno != ERANGE && out >= 0;
}

long long Today() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0. The sum puts the year, two digits of month and
    // two of day side by side in one decimal number, in UTC whatever the machine's time zone.
    return (utc.tm_year + 1900) * 10000LL + (utc.tm_mon + 1) * 100LL + utc.tm_mday;
}

// Returns "" when the arguments are good, "help" when help was asked for, and otherwise the
// message to print.
std::string ParseArgs(int argc, char** argv, Args& args) {
    args.seed = Today();
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") return "help";
        // Every flag except help takes a value, so this test comes before the flag's name is
        // looked at.
        if (i + 1 >= argc) return flag + " needs a value";
        const std::string value = argv[++i];
        bool ok = true;
        if (flag == "--frames") {
            ok = ParseCount(value, args.frames) && args.frames <= Platform::InputScript::MAX_FRAME;
        } else if (flag == "--seed") {
            ok = ParseCount(value, args.seed);
        } else if (flag == "--stretch") {
            ok = ParseCount(value, args.stretch) && args.stretch >= 1 && args.stretch <= 100000;
        } else if (flag == "--out") {
            args.out = value;
        } else {
            return "unknown option '" + flag + "'";
        }
        if (!ok) return flag + ": bad value '" + value + "'";
    }
    return {};
}

struct Stretch {
    int scene = 0;
    std::uint64_t seed = 0;
    std::int64_t frames = 0;
};

// The script's lines up to the frame that broke, which is all a replay needs.
std::string LinesUpTo(const std::string& script, std::int64_t frame) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        // Skips the '@' and reads up to the space, so "@120 tap 3" gives 120. Every line is tested
        // instead of stopping at the first late one, since overlapping gestures put earlier frames
        // after later ones.
        if (std::strtoll(line.c_str() + 1, nullptr, 10) <= frame) out += line + "\n";
    }
    return out;
}

// The centres of the scene's buttons as it lays them out on this screen,
// hidden ones too: the heads-up controls show only once a level has dropped in.
std::vector<Platform::Vector2> ButtonPlaces(const Platform::Engine& engine) {
    std::vector<Platform::Vector2> places;
    for (const Platform::Button* button : engine.FindObjectsOfType<Platform::Button>(true)) {
        if (const Platform::UIElement* graphic = button->graphic()) places.push_back(graphic->GetScreenRect().center());
    }
    return places;
}

// Plays one stretch; returns the frames played and prints what broke, if anything.
std::int64_t Play(const Stretch& stretch, const Args& args, bool& broke, long& rests) {
    // Each stretch has an engine of its own and so starts as a new game does
    // (the intro included), so that plenara-sim replays it exactly.
    Platform::Engine engine;
    Platform::HeadlessOptions options;
    options.seed = stretch.seed;
    options.frames = stretch.frames;
    // As plenara-sim does it: the game, the run (screen, seed), the scene, then the script.
    if (std::string err =
            Plenara::LoadGame(engine, {.build = {}, .scene = Plenara::GameOptions::NO_SCENE, .openDevices = {}});
        !err.empty()) {
        std::cerr << "plenara-monkey: " << err << "\n";
        std::exit(2);
    }
    Platform::HeadlessRun run(engine, options);
    if (std::string err = engine.scenes().LoadSceneNow(stretch.scene); !err.empty()) {
        std::cerr << "plenara-monkey: scene " << stretch.scene << ": " << err << "\n";
        broke = true;
        return 0;
    }
    const std::string text = Monkey::RandomScript(stretch.seed, stretch.frames, options.screenWidth,
                                                  options.screenHeight, ButtonPlaces(engine));
    Platform::InputScript script;
    if (const Platform::Fault fault = script.Parse(text, "monkey")) {
        std::cerr << "plenara-monkey: wrote a script it cannot read: " << fault.Text() << "\n";
        std::exit(2);
    }
    run.SetScript(std::move(script));
    Monkey::Invariants invariants(engine);
    // Counted however the stretch ends.
    struct CountRests {
        const Monkey::Invariants& invariants;
        long& rests;
        ~CountRests() { rests += invariants.restsChecked(); }
    } countRests{invariants, rests};
    for (std::int64_t frame = 1; frame <= stretch.frames; ++frame) {
        run.RunFrames(1);
        const std::string fault = invariants.AfterFrame();
        if (fault.empty()) continue;
        broke = true;
        const std::filesystem::path file =
            args.out / ("monkey-" + std::to_string(args.seed) + "-scene" + std::to_string(stretch.scene) + "-" +
                        std::to_string(stretch.seed) + ".input");
        const std::string lines = LinesUpTo(text, frame);
        std::ofstream(file) << lines;
        std::cout << "FAIL seed " << args.seed << ", scene " << stretch.scene << ", stretch seed " << stretch.seed
                  << ", frame " << frame << " (in " << engine.scenes().activeSceneName() << "): " << fault << "\n"
                  << "replay: plenara-sim --scene " << stretch.scene << " --seed " << stretch.seed << " --frames "
                  << frame << " --input " << file.string() << "\n"
                  << "--- script\n"
                  << lines << "---\n";
        return frame;
    }
    return stretch.frames;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (std::string err = ParseArgs(argc, argv, args); !err.empty()) {
        if (err == "help") {
            std::cout << USAGE;
            return 0;
        }
        std::cerr << USAGE << "plenara-monkey: " << err << "\n";
        return 2;
    }
    std::filesystem::create_directories(args.out);
    int scenes = 0;
    {
        Platform::Engine engine;
        if (const Platform::Fault fault =
                engine.scenes().LoadBuildSettings(engine.contentDir() / Plenara::BUILD_FILE)) {
            std::cerr << "plenara-monkey: " << fault.Text() << "\n";
            return 2;
        }
        scenes = engine.scenes().sceneCountInBuildSettings();
    }
    long long played = 0;
    long rests = 0;
    int stretches = 0;
    int failures = 0;
    // Scenes take turns, a stretch each, until the frames are spent.
    for (int turn = 0; played < args.frames && scenes > 0; ++turn) {
        Stretch stretch;
        stretch.scene = turn % scenes;
        stretch.seed = static_cast<std::uint64_t>(args.seed) * 1000003ull + static_cast<std::uint64_t>(turn);
        stretch.frames = std::min<long long>(args.stretch, args.frames - played);
        bool broke = false;
        played += Play(stretch, args, broke, rests);
        ++stretches;
        failures += broke ? 1 : 0;
    }
    std::cout << "monkey: seed " << args.seed << ", " << played << " frames (" << rests << " of them at rest) in "
              << stretches << " stretches over " << scenes << " scenes: " << failures << " broke an invariant\n";
    return failures == 0 ? 0 : 1;
}
