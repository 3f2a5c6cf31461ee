/*
 * Each target takes raw bytes and returns an empty string when the input is refused by its parser
 * or every checked property holds, and otherwise a sentence naming the broken one. Level and Scene
 * build into a fresh engine and run a few frames. Scene and Preferences go through files in one
 * scratch folder, which each run overwrites.
 */
#include "fuzz/FuzzTargets.h"

#include "game/GameComponents.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "platform/backends/headless/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/services/Preferences.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace FuzzTargets {

namespace {

constexpr float STEP = 1.0f / 60.0f;

// One scratch folder per process, holding the fuzzed template and the
// preferences file; the shipped templates are copied in once so scenes can
// create them too.
const std::filesystem::path& Scratch() {
    // Filled once, on the first call; the process id in the name keeps fuzzers running side by
    // side out of each other's files.
    static const std::filesystem::path dir = [] {
        const auto path = std::filesystem::temp_directory_path() / ("plenara-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "templates");
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(PLENARA_CONTENT_DIR "/templates", ec)) {
            std::filesystem::copy_file(entry.path(), path / "templates" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return path;
    }();
    return dir;
}

std::string Text(const std::uint8_t* data, std::size_t size) {
    // The explicit length keeps zero bytes in the middle of the input.
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::string Level(const std::uint8_t* data, std::size_t size) {
    Plenara::LevelDescription level;
    if (Plenara::LevelFile::Parse(Text(data, size), "fuzz.level", level)) return {};
    Platform::Engine engine;
    Plenara::RegisterGameComponents(engine);
    Plenara::LevelBuilder::Build(engine, level);
    for (int i = 0; i < 3; ++i) engine.Frame(STEP);
    // A level the parser accepts builds without a content fault.
    if (!engine.contentErrors().empty()) return "a parsed level reported: " + engine.contentErrors().front();
    return {};
}

std::string Scene(const std::uint8_t* data, std::size_t size) {
    const std::string text = Text(data, size);
    // One input carries two documents, the scene before the separator and the template after it.
    // In "{}\n----\n[]" the split is 2 and the template starts at 2 + 6 = 8. Without a separator
    // the whole text is the scene.
    const std::size_t split = text.find("\n----\n");
    Platform::Engine engine;
    Plenara::RegisterGameComponents(engine);
    engine.SetContentDir(Scratch());
    // Written even when there is no template part, so nothing from the previous run is left; the
    // temporary stream closes the file before Build runs.
    std::ofstream(Scratch() / "templates" / "Fuzz.json", std::ios::binary | std::ios::trunc)
        << (split == std::string::npos ? std::string() : text.substr(split + 6));
    nlohmann::json document;
    if (Platform::SceneFile::Parse(text.substr(0, split), "fuzz.json", document)) return {};
    std::vector<Platform::GameObject*> roots;
    const std::string err = Platform::SceneFile::Build(engine, document, "fuzz.json", nullptr, roots);
    // A refused document leaves nothing of itself behind.
    if (!err.empty() && !roots.empty()) return "a refused document still handed back objects";
    // Runs after a refused document too: the engine must still get through its frames.
    for (int i = 0; i < 3; ++i) engine.Frame(STEP);
    return {};
}

std::string InputScript(const std::uint8_t* data, std::size_t size) {
    Platform::InputScript script;
    if (script.Parse(Text(data, size), "fuzz.input")) return {};
    // Sorted and without duplicates: events at frames 3, 1, 3 are fed as 1, then 3. Empty frames
    // are skipped, so a huge frame number costs no long loop.
    std::set<std::int64_t> frames;
    for (const Platform::ScriptEvent& e : script.events()) {
        if (e.frame < 1 || e.frame > script.lastFrame()) return "an event outside the script's frames";
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) return "a position that is no number";
        frames.insert(e.frame);
    }
    Platform::Input input;
    for (std::int64_t frame : frames) {
        script.Feed(frame, input);
        input.BeginFrame();
    }
    return {};
}

std::string Preferences(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Scratch() / "prefs.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << Text(data, size);
    std::map<std::string, int> read;
    {
        // Reports are dropped, as malformed bytes are no fault here. The block ends this store
        // before the second one opens the file.
        Platform::Preferences prefs(file, [](const std::string&) {});
        read = prefs.Values();
        if (!prefs.Save()) return "a store that was read could not be saved";
    }
    // What was read survives a save and a second read exactly.
    const Platform::Preferences again(file, [](const std::string&) {});
    if (again.Values() != read) return "values changed across a save";
    return {};
}

}  // namespace FuzzTargets
