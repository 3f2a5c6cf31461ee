// plenara-sim: runs a scene headless with scripted input and prints a JSON
// trace, and renders frames to PNG files on request. Exit status: 0 done,
// 2 bad arguments, input script or content (or a shot that cannot be written),
// 3 frames asked for but no GL to render them with.

#include "game/GameComponents.h"
#include "game/level/FastSolver.h"
#include "game/level/Game.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelGeometry.h"
#include "game/level/LevelSolver.h"
#include "game/walk/CharacterFeedback.h"
#include "platform/audio/Audio.h"
#include "platform/backends/headless/AudioCapture.h"
#include "platform/backends/headless/HeadlessRun.h"
#include "platform/backends/sqlite/AnalyticsReport.h"
#include "platform/backends/sqlite/UseDataFolder.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PrintableText.h"
#include "tools/sim/SolutionScript.h"
#include "tools/sim/SoundExport.h"
#include "tools/sim/demo/Patrol.h"

#ifdef PLENARA_HAVE_FRAME_CAPTURE
#include "platform/backends/gles3/headless/FrameCapture.h"
#endif

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fail returns this. Status 1 is kept apart from it: Solve returns that when it found no way to
// the goal.
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_NO_RENDERER = 3;

// Printed to standard output for --help and to standard error ahead of a complaint about the
// arguments. A new option needs a line here and a branch in ParseArgs.
const char* const USAGE = R"(usage: plenara-sim [options]
  --scene S          scene to load: build index, scene name or file path (default 0)
  --frames N         frames to run (default 60)
  --input FILE       input script (see docs/headless-runner.md)
  --step SECONDS     fixed frame time (default 1/60)
  --seed N           random seed (default 1)
  --screen WxH       screen size in pixels (default 540x960)
  --device-scale S   pixels per point, as a phone's screen has (default 1)
  --safe-area L,T,R,B  pixels a notch, rounded corners or a home bar cover at the
                     left, top, right and bottom edges (default 0,0,0,0)
  --trace-every K    snapshot every K-th frame
  --trace-frame F    snapshot frame F (repeatable)
  --only TEXT        snapshot only objects whose path contains TEXT (repeatable)
  --out FILE         write the trace to FILE instead of standard output
  --content DIR      content folder (default: the source tree's content/)
  --build FILE       build settings (default: CONTENT/build.json)
  --prefs FILE       keep preferences in FILE (default: in memory)
  --data-dir DIR     keep preferences (unless --prefs) and the analytics
                     database in DIR (default: both in memory)
  --report DB        print per level what the analytics database DB holds:
                     starts, completions, quits, restarts, completion rate,
                     median steps, undos and time; nothing is run
  --csv              the report as comma-separated values
  --solve            search the level for a shortest way to its goal with the
                     game's own logic and print it with its par, the states
                     visited, states per second and the branching (exit 1
                     when there is none); the fast solver, on every core
  --reference        with --solve: the reference solver instead, which plays
                     every swipe of every state in the game (same answers)
  --closing-in       with --solve: no swipe may end farther from the diamond
                     than it began (a level that needs a detour finds no way)
  --no-pushback      with --solve: no box may be pushed back the way its last
                     push took it (a level that needs a push back finds no way)
  --emit-input FILE  with --solve: also write the way as an input script of
                     swipe gestures that passes the level (--input replays it)
  --hint             after the run, print the next swipe of a shortest way
                     from where the level stands (or that none is left)
  --echo-log         also print log lines to standard error as they happen
  --shot FRAME:PATH  render frame FRAME to the PNG file PATH, at the --screen
                     size, without a display (repeatable)
  --audio-out FILE   write what the run sounds like to FILE (WAV, 32-bit float,
                     48 kHz stereo), the samples of each frame with that frame
  --export-sounds DIR
                     write every sound and theme to DIR as WAV files, print a
                     line of measures for each, and exit
)";

struct Args {
    std::string scene = "0";
    std::string input;
    std::string out;
    std::string content;
    std::string build;
    std::string prefs;
    std::string audioOut;
    std::string exportSounds;
    std::string dataDir;
    std::string report;
    bool csv = false;
    bool echoLog = false;
    bool solve = false;
    // This and the next two, like emitInput, are read only in Solve; without --solve they are
    // accepted and change nothing.
    bool reference = false;
    bool closingIn = false;
    bool noPushback = false;
    bool hint = false;
    std::string emitInput;
    // Handed whole to HeadlessRun both in main and in EmitInput, so a solution is written for the
    // same screen and seed as the run itself.
    Platform::HeadlessOptions options;
    // A multimap, so that two --shot options for the same frame both get their file.
    std::multimap<long long, std::string> shots;  // frame -> PNG file
};

// A whole decimal number that fits a long long (no saturation at its ends).
bool ParseNumber(const std::string& text, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test: strtoll leaves end at the terminator there, just as after a
    // full parse, and gives 0. Trailing characters fail, so 12x is refused, while leading spaces
    // and a sign pass; callers check the range themselves.
    return !text.empty() && *end == '\0' && errno != ERANGE;
}

// Four whole, non-negative pixel counts "L,T,R,B".
bool ParseInsets(const std::string& text, Platform::ScreenInsets& out) {
    long long values[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three values end at a comma and the fourth at the end of the text. In
        // 0,47,0,34 the fourth is 34; in 0,47,0,34,5 it is 34,5, which ParseNumber refuses. An
        // empty value is refused the same way.
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        if (!ParseNumber(text.substr(start, comma - start), values[i]) || values[i] < 0 || values[i] > 16384) {
            return false;
        }
        start = comma + 1;
    }
    out = {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
           static_cast<float>(values[3])};
    return true;
}

// Returns "" or what is wrong with the command line.
[[nodiscard]] std::string ParseArgs(int argc, char** argv, Args& args) {
    // Options without a value are handled first and skip the rest of the loop. Everything below
    // the value check consumes the next argument, whatever it looks like, so --out --help names a
    // file. A repeated option keeps its last value, except --trace-frame, --only and --shot, which
    // add up.
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") return "help";
        if (flag == "--echo-log") {
            args.echoLog = true;
            continue;
        }
        if (flag == "--solve") {
            args.solve = true;
            continue;
        }
        if (flag == "--reference") {
            args.reference = true;
            continue;
        }
        if (flag == "--closing-in") {
            args.closingIn = true;
            continue;
        }
        if (flag == "--no-pushback") {
            args.noPushback = true;
            continue;
        }
        if (flag == "--hint") {
            args.hint = true;
            continue;
        }
        if (flag == "--csv") {
            args.csv = true;
            continue;
        }
        if (i + 1 >= argc) return flag + " needs a value";
        const std::string value = argv[++i];
        long long n = 0;
        if (flag == "--scene") {
            args.scene = value;
        } else if (flag == "--emit-input") {
            args.emitInput = value;
        } else if (flag == "--frames") {
            if (!ParseNumber(value, n) || n < 0 || n > Platform::InputScript::MAX_FRAME) {
                return "--frames: expected a count from 0 to " + std::to_string(Platform::InputScript::MAX_FRAME) +
                       ", got '" + value + "'";
            }
            args.options.frames = n;
        } else if (flag == "--input") {
            args.input = value;
        } else if (flag == "--step") {
            char* end = nullptr;
            const float step = std::strtof(value.c_str(), &end);
            // A negated comparison, so that nan, which strtof accepts, is refused too. Empty text
            // parses as 0 and fails the same test. --device-scale below relies on the same form.
            if (*end != '\0' || !(step > 0.0f) || step > 1.0f)
                return "--step: expected seconds in (0, 1], got '" + value + "'";
            args.options.step = step;
        } else if (flag == "--seed") {
            if (!ParseNumber(value, n) || n < 0) return "--seed: expected a non-negative integer, got '" + value + "'";
            args.options.seed = static_cast<std::uint64_t>(n);
        } else if (flag == "--screen") {
            const auto x = value.find('x');
            long long w = 0;
            long long h = 0;
            if (x == std::string::npos || !ParseNumber(value.substr(0, x), w) || !ParseNumber(value.substr(x + 1), h) ||
                w < 1 || h < 1 || w > 16384 || h > 16384) {
                return "--screen: expected WIDTHxHEIGHT, got '" + value + "'";
            }
            args.options.screenWidth = static_cast<int>(w);
            args.options.screenHeight = static_cast<int>(h);
        } else if (flag == "--device-scale") {
            char* end = nullptr;
            const float scale = std::strtof(value.c_str(), &end);
            if (*end != '\0' || !(scale >= 0.25f) || scale > 8.0f)
                return "--device-scale: expected pixels per point in [0.25, 8], got '" + value + "'";
            args.options.deviceScale = scale;
        } else if (flag == "--safe-area") {
            if (!ParseInsets(value, args.options.safeArea))
                return "--safe-area: expected LEFT,TOP,RIGHT,BOTTOM in pixels, got '" + value + "'";
        } else if (flag == "--trace-every") {
            if (!ParseNumber(value, n) || n < 1) return "--trace-every: expected a frame count >= 1";
            args.options.traceEvery = n;
        } else if (flag == "--trace-frame") {
            if (!ParseNumber(value, n) || n < 1) return "--trace-frame: expected a frame number >= 1";
            args.options.traceFrames.insert(n);
        } else if (flag == "--only") {
            args.options.only.push_back(value);
        } else if (flag == "--out") {
            args.out = value;
        } else if (flag == "--content") {
            args.content = value;
        } else if (flag == "--build") {
            args.build = value;
        } else if (flag == "--prefs") {
            args.prefs = value;
        } else if (flag == "--audio-out") {
            args.audioOut = value;
        } else if (flag == "--export-sounds") {
            args.exportSounds = value;
        } else if (flag == "--data-dir") {
            args.dataDir = value;
        } else if (flag == "--report") {
            args.report = value;
        } else if (flag == "--shot") {
            // Split at the first colon, so the path may hold more of them: 30:out/a:b.png renders
            // frame 30 to out/a:b.png. An empty path is refused.
            const auto colon = value.find(':');
            if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), n) || n < 1 ||
                colon + 1 == value.size()) {
                return "--shot: expected FRAME:PATH with a frame number >= 1, got '" + value + "'";
            }
            args.shots.emplace(n, value.substr(colon + 1));
        } else {
            return "unknown option '" + flag + "'";
        }
    }
    // Checked after the loop because --frames may follow --shot on the command line. With the
    // default of 60 frames, --shot 61:a.png is refused here instead of never being rendered.
    for (const auto& [frame, path] : args.shots) {
        if (frame > args.options.frames) {
            return "--shot: frame " + std::to_string(frame) + " is past the last frame (" +
                   std::to_string(args.options.frames) + ")";
        }
    }
    return {};
}

// Renders the asked-for frames to PNG files as the run reaches them; the
// first failure to write one is kept and reported after the run.
class ShotTaker {
public:
    // "" or why frames cannot be rendered here.
    [[nodiscard]] std::string Open(const Args& args) {
#ifdef PLENARA_HAVE_FRAME_CAPTURE
        std::string error;
        capture_ = Platform::Gles::FrameCapture::Create(args.options.screenWidth, args.options.screenHeight, error);
        // A null capture means failure, with the reason in error. OnRender uses capture_ without a
        // test, so main installs the render hook only after Open has returned empty.
        if (!capture_) return "no GL for --shot (" + error + "); frames cannot be rendered on this machine";
        shots_ = args.shots;
        return {};
#else
        (void)args;
        return "this build has no renderer (it needs EGL and libpng), so --shot cannot work";
#endif
    }

    void OnRender(Platform::Engine& engine) {
#ifdef PLENARA_HAVE_FRAME_CAPTURE
        const auto range = shots_.equal_range(engine.time().frameCount());
        for (auto it = range.first; it != range.second; ++it) {
            const std::string err = capture_->SavePng(engine, it->second);
            if (!err.empty() && error_.empty()) error_ = err;
        }
#else
        (void)engine;
#endif
    }

    const std::string& error() const { return error_; }

private:
#ifdef PLENARA_HAVE_FRAME_CAPTURE
    std::unique_ptr<Platform::Gles::FrameCapture> capture_;
    std::multimap<long long, std::string> shots_;
#endif
    std::string error_;
};

// Tries the readings in a fixed order: a whole number is a build index, text with a slash or a dot
// is a file, and the rest is a scene name. So 2 is the third scene of the build, levels/a.json a
// file and Intro a name. A scene whose name is a number or holds a dot has to be opened by index
// or path. Returns empty on success.
[[nodiscard]] std::string LoadScene(Platform::SceneManager& scenes, const std::string& scene) {
    long long index = 0;
    if (ParseNumber(scene, index)) {
        // Checked before narrowing, so 4294967297 is not scene 1.
        if (index < 0 || index >= scenes.sceneCountInBuildSettings()) {
            return "scene index " + scene + " is not in the build (0.." +
                   std::to_string(scenes.sceneCountInBuildSettings() - 1) + ")";
        }
        return scenes.LoadSceneNow(static_cast<int>(index));
    }
    if (scene.find('/') != std::string::npos || scene.find('.') != std::string::npos) {
        // Made absolute from the working directory, so a relative path means what it means in the
        // shell and not a place in the content folder.
        return scenes.LoadSceneFileNow(std::filesystem::absolute(scene));
    }
    return scenes.LoadSceneNow(scene);
}

// Prints one line to standard error and gives back the exit status, so that callers can return its
// result directly. The message goes through PrintableText because it can quote arguments and
// content.
int Fail(const std::string& message) {
    std::cerr << "plenara-sim: " << Platform::PrintableText(message) << "\n";
    return EXIT_BAD_INPUT;
}

}  // namespace

// The content, the game with the runner's own components, and the build
// settings of a run; the scene is the run's to open.
std::string SetUp(Platform::Engine& engine, const Args& args) {
    // The folder is set before LoadGame because the build settings are looked for in it when
    // --build is not given.
    if (!args.content.empty()) engine.SetContentDir(args.content);
    engine.registry().Register<Sim::Patrol>("Patrol");
    engine.registry().Register<Sim::TriggerLog>("TriggerLog");
    return Plenara::LoadGame(engine, {.build = args.build, .scene = Plenara::GameOptions::NO_SCENE, .openDevices = {}});
}

// Plays the way in a fresh run of the level, as `--input` would replay it,
// and writes it as an input script.
int EmitInput(const Args& args, const std::vector<Plenara::Swipe>& swipes) {
    // Not the engine Solve used: that one has already run a frame, and WriteSolutionScript needs a
    // level with none, or its frame numbers would not fit a replay. Setup, run and scene follow
    // main's order.
    Platform::Engine engine;
    if (std::string err = SetUp(engine, args); !err.empty()) return Fail(err);
    Platform::HeadlessRun run(engine, args.options);  // the screen and the seed of the run
    if (std::string err = LoadScene(engine.scenes(), args.scene); !err.empty()) return Fail(err);
    Sim::SolutionScript script;
    if (std::string err = Sim::WriteSolutionScript(engine, args.options.step, swipes, script); !err.empty()) {
        return Fail("--emit-input: " + err);
    }
    // Binary mode keeps the line ends as they are. The test after the write also notices a file
    // that did not open, since writing to it fails as well.
    std::ofstream out(args.emitInput, std::ios::binary);
    out << script.text;
    if (!out) return Fail("cannot write " + args.emitInput);
    std::cerr << "plenara-sim: wrote " << args.emitInput << "; replay it with --input " << args.emitInput
              << " --frames " << script.frames << "\n";
    return 0;
}

// Prints {"hint", "swipe", "swipesLeft"} for the level as the run left it.
int PrintHint(Platform::Engine& engine) {
    Plenara::Game* game = Plenara::Game::Instance(engine);
    if (!game) return Fail("--hint needs a level");
    game->SettleEntry();
    game->Settle();
    const Plenara::Hint hint = game->FindHint(10.0);
    // swipe and swipesLeft are added only for a Step and advice only for NoWay; any other kind
    // prints hint alone, so a reader has to look at hint first.
    nlohmann::json out = {{"hint", std::string(Plenara::HintKindName(hint.kind))}};
    if (hint.kind == Plenara::Hint::Kind::Step) {
        out["swipe"] = std::string(Plenara::SwipeName(hint.swipe));
        out["swipesLeft"] = hint.swipesLeft;
    } else if (hint.kind == Plenara::Hint::Kind::NoWay) {
        out["advice"] = "undo or restart";
    }
    std::cout << out.dump() << "\n";
    return 0;
}

// Prints what the solver found for the loaded level as one JSON line.
int Solve(Platform::Engine& engine, const Args& args) {
    // The first frame starts the level; the game and its creature are looked up only after it.
    engine.Frame(1.0f / 60.0f);
    Plenara::Game* game = Plenara::Game::Instance(engine);
    if (!game || !game->character()) return Fail("--solve needs a level with a creature");
    Plenara::SolveLimits limits;
    // Only one rule can hold. --closing-in wins when both are given, but it needs the level's data
    // for the goal's position; without that data it is passed over.
    if (args.closingIn && game->level()) {
        limits.rule =
            Plenara::LevelSolver::NeverFartherFrom(Plenara::LevelGeometry::NodePosition(game->level()->goal.face));
    } else if (args.noPushback) {
        limits.rule = Plenara::LevelSolver::NoBoxPushedBack();
    }
    Plenara::SolveResult result;
    // The fast solver is built from the level's data alone, so a scene without any falls back to
    // the reference solver, which takes the running game, even if --reference was not given.
    if (args.reference || !game->level()) {
        result = Plenara::LevelSolver(*game).Solve(limits);
    } else {
        Plenara::FastSolver solver(*game->level());
        result = solver.Solve(limits, Plenara::FastSolver::AllCores());
    }
    nlohmann::json swipes = nlohmann::json::array();
    for (Plenara::Swipe swipe : result.swipes) swipes.push_back(std::string(Plenara::SwipeName(swipe)));
    // A par of 0 stands for none and is printed as null, as is shortest when no way was found. A
    // level with par 0 solved in 7 swipes prints shortest 7 and par null.
    const int par = game->level() ? game->level()->par : 0;
    const nlohmann::json out = {
        {"solved", result.solved},
        {"exhausted", result.exhausted},
        {"swipes", swipes},
        {"shortest", result.solved ? nlohmann::json(result.swipes.size()) : nlohmann::json(nullptr)},
        {"par", par > 0 ? nlohmann::json(par) : nlohmann::json(nullptr)},
        {"statesVisited", result.statesVisited},
        {"stepsPlayed", result.stepsPlayed},
        {"seconds", result.seconds},
        {"statesPerSecond", result.StatesPerSecond()},
        {"branching", result.branching}};
    std::cout << out.dump() << "\n";
    if (!result.solved) return 1;
    return args.emitInput.empty() ? 0 : EmitInput(args, result.swipes);
}

// Prints the analytics report of a database.
int Report(const Args& args) {
    Platform::AnalyticsReport report;
    if (std::string err = report.Read(args.report); !err.empty()) return Fail(err);
    std::cout << (args.csv ? report.Csv() : report.Table());
    return 0;
}

// Works in stages whose order matters: preferences and data folder, then the game, then the run
// with its screen and seed, then the hooks, then the scene, and the script last. --report,
// --export-sounds, --solve and --hint each leave early with their own output in place of the
// trace. What the hooks refer to are locals here, which have to stay alive until the last frame.
int main(int argc, char** argv) {
    Args args;
    if (std::string err = ParseArgs(argc, argv, args); !err.empty()) {
        if (err == "help") {
            std::cout << USAGE;
            return 0;
        }
        std::cerr << USAGE;
        return Fail(err);
    }
    if (!args.report.empty()) return Report(args);

    Platform::Engine engine;
    if (args.echoLog) engine.log().SetEcho(Platform::Log::EchoToStderr);
    // Opened before SetUp loads the game. When --prefs is given, the flag passed to UseDataFolder
    // below is false, which leaves the preferences in this file and only the analytics database to
    // the data folder.
    if (!args.prefs.empty()) engine.preferences().Open(args.prefs);
    // Without a data folder the analytics events are only recorded, so the
    // trace lists them and runs stay byte for byte the same.
    if (!args.dataDir.empty()) Platform::UseDataFolder(engine, args.dataDir, {args.prefs.empty()});
    if (std::string err = SetUp(engine, args); !err.empty()) return Fail(err);

    if (!args.exportSounds.empty()) {
        if (std::string err = Sim::ExportSounds(engine.audio().clips(), args.exportSounds, std::cout); !err.empty()) {
            return Fail(err);
        }
        // Content errors turn the status to 2 even though the sounds have been written by now, and
        // only the first is printed.
        return engine.contentErrors().empty() ? 0 : Fail(engine.contentErrors().front());
    }

    Platform::InputScript script;
    if (!args.input.empty()) {
        if (const Platform::Fault fault = script.LoadFile(args.input)) return Fail(fault.Text());
    }

    ShotTaker shots;
    if (!args.shots.empty()) {
        // Fail is not used here because it returns 2: status 3 lets a caller tell a machine
        // without GL from a wrong command line.
        if (std::string err = shots.Open(args); !err.empty()) {
            std::cerr << "plenara-sim: " << err << "\n";
            return EXIT_NO_RENDERER;
        }
        engine.onRender = [&shots, &engine] { shots.OnRender(engine); };
    }

    // Has to come before LoadScene, so that the scene finds the asked-for screen size and seed in
    // place when it loads.
    Platform::HeadlessRun run(engine, args.options);
    Platform::AudioCapture capture;
    if (!args.audioOut.empty()) {
        if (std::string err = capture.Open(engine, args.audioOut); !err.empty()) return Fail(err);
        // The step is copied into the hook. It is the time each frame's sound has to cover: at
        // 1/60 s and 48 kHz that is 800 samples a channel.
        run.SetAfterFrame([&capture, step = args.options.step] { capture.AfterFrame(step); });
    }
    // The game is looked up at each call, since no scene is loaded yet when the section is added.
    // A scene without a level yields null.
    run.AddSection("game", [&engine] {
        nlohmann::json state = nullptr;
        if (const Plenara::Game* game = Plenara::Game::Instance(engine)) game->ReportState(state);
        return state;
    });
    // What the creature showed for swipes that got it nowhere: presentation, not steps.
    run.AddTraceKey("feedback", [&engine] { return Plenara::FeedbackLog::Of(engine).ToJson(); });
    if (std::string err = LoadScene(engine.scenes(), args.scene); !err.empty()) return Fail(err);
    // Leaves before the script is set, so --input has no effect on a search.
    if (args.solve) return Solve(engine, args);
    run.SetScript(std::move(script));
    run.Run();
    if (args.hint) return PrintHint(engine);

    // Names from content are not always UTF-8; the trace stays valid JSON.
    const std::string text = run.Trace().dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (args.out.empty()) {
        std::cout << text;
    } else {
        std::ofstream out(args.out, std::ios::binary);
        out << text;
        if (!out) return Fail("cannot write " + args.out);
    }
    // These checks come after the trace is written, so a run with a lost sound file, a failed shot
    // or broken content still leaves its trace to read and then exits with 2. Only the first
    // problem in this order is printed.
    if (std::string err = capture.Close(); !err.empty()) return Fail(err);
    if (!shots.error().empty()) return Fail(shots.error());
    if (!engine.contentErrors().empty()) return Fail(engine.contentErrors().front());
    return 0;
}
