// Every loader of a file the game is given reads it through the one reader:
// a FIFO, a device, a folder or a file past the loader's limit is refused at
// once with one line naming the file, whichever loader was asked. And no
// loader of a JSON file throws on one that is malformed or holds values of
// the wrong type: the browser build has no exceptions, and a throw there
// ends the game.

#include "game/GameComponents.h"
#include "game/level/LevelFile.h"
#include "game/map/LevelSelectionUI.h"
#include "platform/audio/SoundFile.h"
#include "platform/backends/headless/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Preferences.h"
#include "support/TempFolder.h"
#include "support/ThrowCount.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The engine's last content error, or its last log line when it has none.
std::string LastReport(Platform::Engine& engine) {
    if (!engine.contentErrors().empty()) return engine.contentErrors().back();
    return engine.log().Lines().empty() ? "" : engine.log().Lines().back().text;
}

struct Loader {
    const char* name;
    const char* file;  // where the loader looks, under the content folder
    std::size_t limit;
    // Loads from the content folder and returns the line the loader reported.
    std::function<std::string(const fs::path& content)> load;
    // The line expected for the file at `path` refused for `reason`.
    std::function<std::string(const fs::path& path, const std::string& reason)> line;
    bool json = true;
    // Well-formed JSON with values of the wrong type for this loader.
    std::vector<std::string> mismatched = {};
};

const std::vector<std::string> MISMATCHED_SCENES = {
    "[]",
    R"({"objects": {}})",
    R"({"objects": [{"name": 5}]})",
    R"({"objects": [{"components": [{"type": 7}]}]})",
    R"({"objects": [{"components": [{"type": "Transform", "fields": []}]}]})",
    R"({"objects": [{"layer": [1], "position": "up", "active": 1}]})",
    R"({"objects": [{"template": 3}]})",
    R"({"objects": [{"children": {"a": 1}}]})",
};

std::string PathAndReason(const fs::path& path, const std::string& reason) { return path.string() + ": " + reason; }

const std::vector<Loader>& Loaders() {
    static const std::vector<Loader> loaders = {
        {"scene", "scenes/pipe.json", Platform::SceneFile::MAX_FILE_BYTES,
         [](const fs::path& content) {
             Platform::Engine engine;
             return engine.scenes().LoadSceneFileNow(content / "scenes/pipe.json");
         },
         PathAndReason, true, MISMATCHED_SCENES},
        {"template", "templates/Pipe.json", Platform::SceneFile::MAX_FILE_BYTES,
         [](const fs::path& content) {
             Platform::Engine engine;
             engine.SetContentDir(content);
             return engine.Instantiate("Pipe") ? std::string("built") : LastReport(engine);
         },
         PathAndReason, true, MISMATCHED_SCENES},
        {"build list",
         Plenara::BUILD_FILE,
         Platform::SceneFile::MAX_FILE_BYTES,
         [](const fs::path& content) {
             Platform::Engine engine;
             return engine.scenes().LoadBuildSettings(content / Plenara::BUILD_FILE).Text();
         },
         PathAndReason,
         true,
         {"[]", R"({"scenes": {}})", R"({"scenes": [5]})", R"({"scenes": [{"path": 5}]})",
          R"({"scenes": [{"name": "Map"}]})"}},
        {"level", "levels/pipe.level", Plenara::LevelFile::MAX_FILE_BYTES,
         [](const fs::path& content) {
             Plenara::LevelDescription level;
             return Plenara::LevelFile::Load((content / "levels/pipe.level").string(), level).Text();
         },
         [](const fs::path& path, const std::string& reason) { return path.filename().string() + ":0: " + reason; },
         false},
        {"links",
         Plenara::LevelSelectionUI::LINKS_FILE,
         Platform::SceneFile::MAX_FILE_BYTES,
         [](const fs::path& content) {
             Platform::Engine engine;
             engine.SetContentDir(content);
             const std::string url = Plenara::LevelSelectionUI::LinkFor(engine, Plenara::UIAction::Facebook);
             return url.empty() ? LastReport(engine) : url;
         },
         PathAndReason,
         true,
         {"[]", R"("https://example.org")", R"({"facebook": 5})", R"({"facebook": ["https://example.org"]})",
          R"({"facebook": null})"}},
        {"sounds",
         "sounds.json",
         Platform::MAX_SOUND_FILE_BYTES,
         [](const fs::path& content) {
             std::vector<Platform::Synth::SoundEffect> effects;
             return Platform::ReadSoundFile(content / "sounds.json", effects).Text();
         },
         PathAndReason,
         true,
         {"[]", R"({"kinds": [], "sounds": []})", R"({"kinds": {"k": 1}, "sounds": []})",
          R"({"kinds": {"k": {"loudness": "loud"}}, "sounds": []})", R"({"kinds": {}, "sounds": [{"clip": 5}]})",
          R"({"kinds": {"k": {"loudness": -9}}, "sounds": [{"clip": "c", "kind": "k", "layers": [{"wave": 5}]}]})",
          R"({"kinds": {"k": {"loudness": -9}}, "sounds": [{"clip": "c", "kind": "k", "layers": [{"delay": "x"}]}]})",
          R"({"kinds": {"k": {"loudness": -9}}, "sounds": [{"clip": "c", "kind": "k", "seed": "x", "layers": 3}]})",
          R"({"kinds": {"k": {"loudness": -9}}, "sounds": [{"clip": "c", "kind": "k", "loudness": [], "layers": []}]})"}},
        {"preferences",
         "preferences.json",
         Platform::Preferences::MAX_FILE_BYTES,
         [](const fs::path& content) {
             std::string report;
             Platform::Preferences prefs(content / "preferences.json", [&](const std::string& r) { report = r; });
             return report;
         },
         [](const fs::path& path, const std::string& reason) {
             return "preferences: cannot read " + path.string() + " (" +
                    (reason == "not a regular file" ? reason : "file too large") + "); starting empty";
         },
         true,
         {"[]", R"({"A": "x"})", R"({"A": 1.5})", R"({"A": [1]})", R"({"A": null})", R"({"A": {"B": 1}})"}},
        {"input script", "play.input", Platform::InputScript::MAX_FILE_BYTES,
         [](const fs::path& content) {
             return Platform::InputScript().LoadFile((content / "play.input").string()).Text();
         },
         PathAndReason, false},
    };
    return loaders;
}

struct Plant {
    const char* name;
    std::function<void(const fs::path& file, std::size_t limit)> make;
    const char* reason;  // "" for the size limit, which names the loader's limit
};

const Plant PLANTS[] = {
    {"fifo", [](const fs::path& file, std::size_t) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
     "not a regular file"},
    {"link to /dev/zero", [](const fs::path& file, std::size_t) { fs::create_symlink("/dev/zero", file); },
     "not a regular file"},
    {"folder", [](const fs::path& file, std::size_t) { fs::create_directory(file); }, "not a regular file"},
    {"file one byte past the limit",
     [](const fs::path& file, std::size_t limit) {
         std::ofstream(file, std::ios::binary) << std::string(limit + 1, ' ');
     },
     ""},
};

TEST(ContentFilesTest, EveryLoaderRefusesWhatIsNotAWholeRegularFileAtOnce) {
    const TestSupport::TempFolder dir;
    std::map<std::string, double> slowest;  // milliseconds, by what was planted
    int index = 0;
    for (const Loader& loader : Loaders()) {
        for (const Plant& plant : PLANTS) {
            SCOPED_TRACE(std::string(loader.name) + ", " + plant.name);
            // A folder of its own for each case, so no message is one already reported.
            const fs::path content = dir / std::to_string(index++);
            const fs::path file = content / loader.file;
            fs::create_directories(file.parent_path());
            plant.make(file, loader.limit);
            const auto start = std::chrono::steady_clock::now();
            const std::string report = loader.load(content);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowest[plant.name] = std::max(slowest[plant.name], took.count());
            const std::string reason = *plant.reason
                                           ? std::string(plant.reason)
                                           : "file larger than the limit of " + std::to_string(loader.limit) + " bytes";
            EXPECT_EQ(report, loader.line(file, reason));
        }
    }
    for (const auto& [plant, ms] : slowest)
        std::printf("figure: slowest refusal of a %s: %.3f ms\n", plant.c_str(), ms);
}

// Texts no JSON parser accepts, each for a different reason.
const std::vector<std::string> MALFORMED = {
    "",
    R"({"objects": [)",
    R"({"objects": [],})",
    R"({"objects": [1e400]})",
    R"({"objects": ["\ud800"]})",
    "{\"objects\": [\"\xff\"]}",
    R"({"objects": []} {})",
    "nul",
};

TEST(ContentFilesTest, NoLoaderThrowsOnMalformedOrMistypedJson) {
    // The count sees a throw that is caught at once, or no check below could fail.
    const long first = TestSupport::ThrowsSoFar();
    try {
        throw std::runtime_error("counted");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(TestSupport::ThrowsSoFar(), first + 1);
    const TestSupport::TempFolder dir;
    int index = 0;
    for (const Loader& loader : Loaders()) {
        if (!loader.json) continue;
        std::vector<std::pair<std::string, bool>> texts;  // the text, and whether it is malformed
        for (const std::string& text : MALFORMED) texts.emplace_back(text, true);
        for (const std::string& text : loader.mismatched) texts.emplace_back(text, false);
        for (const auto& [text, malformed] : texts) {
            SCOPED_TRACE(std::string(loader.name) + ": " + text);
            const fs::path content = dir / std::to_string(index++);
            const fs::path file = content / loader.file;
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << text;
            const long throwsBefore = TestSupport::ThrowsSoFar();
            const std::string report = loader.load(content);
            EXPECT_EQ(TestSupport::ThrowsSoFar(), throwsBefore);
            EXPECT_FALSE(report.empty());
            EXPECT_EQ(report.find('\n'), std::string::npos) << report;
            // A parse error names the file; a wrong value may name the template or the sound instead.
            if (malformed) {
                EXPECT_NE(report.find(file.string()), std::string::npos) << report;
            }
        }
    }
}

}  // namespace
