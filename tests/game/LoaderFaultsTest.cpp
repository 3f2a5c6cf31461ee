// A loader's fault names the file and, for a fault on a line, the line, as
// values a caller can read without taking the message apart.

#include "game/level/LevelFile.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/SoundFile.h"
#include "platform/backends/headless/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Platform::Fault;

// One row of a table test: `load` turns `text` into a Fault, and the last three fields are what
// that fault must hold. The loaders share one signature so that text parsers and file readers fit
// the same table; those that parse text directly leave the folder unnamed.
struct LoaderCase {
    const char* name;
    // Loads `text` (from a file in `dir` when the loader reads files).
    std::function<Fault(const fs::path& dir, const std::string& text)> load;
    std::string text;
    std::string file;  // the file the fault names
    // Counted from 1. A level's fault as a whole has 0, and a loader that keeps no lines gives
    // Fault::NO_LINE.
    int line;
    std::string message;
};

// The name passed beside the text is only a label here, and the fault must hand it back unchanged
// as its file.
Fault ParseLevel(const fs::path&, const std::string& text) {
    Plenara::LevelDescription level;
    return Plenara::LevelFile::Parse(text, "t.level", level);
}

Fault LoadLevel(const fs::path& dir, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load opens the file. The other file helpers rely on the same.
    std::ofstream(dir / "bad.level") << text;
    Plenara::LevelDescription level;
    return Plenara::LevelFile::Load((dir / "bad.level").string(), level);
}

Fault ParseScript(const fs::path&, const std::string& text) { return Platform::InputScript().Parse(text, "s.input"); }

Fault LoadScript(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "bad.input") << text;
    return Platform::InputScript().LoadFile((dir / "bad.input").string());
}

Fault ReadSounds(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "sounds.json") << text;
    std::vector<Platform::Synth::SoundEffect> effects;
    return Platform::ReadSoundFile(dir / "sounds.json", effects);
}

// Takes the same file as ReadSounds but goes through the clip library, so a fault must come
// through registration with its file and message intact.
Fault LoadSounds(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "sounds.json") << text;
    return Platform::AudioClipLibrary().LoadSoundFile(dir / "sounds.json");
}

Fault ParseScene(const fs::path&, const std::string& text) {
    nlohmann::json document;
    return Platform::SceneFile::Parse(text, "scene.json", document);
}

Fault LoadScene(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "scene.json") << text;
    nlohmann::json document;
    return Platform::SceneFile::Load(dir / "scene.json", document);
}

Fault LoadBuild(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "build.json") << text;
    // The engine lives only for this call. The fault is returned by value and is read after the
    // engine is gone.
    Platform::Engine engine;
    return engine.scenes().LoadBuildSettings(dir / "build.json");
}

const std::string LEVEL = "layer 0\n###\nstart 0 0 0 +y +x\ngoal 2 0 0 +y\n";

TEST(LoaderFaults, EachLoaderNamesTheFileAndTheLineOfItsFault) {
    const TestSupport::TempFolder dir;
    // Level faults carry the bare file name even when loaded by full path, while script faults
    // keep the path as given.
    const LoaderCase cases[] = {
        {"level text", ParseLevel, LEVEL + "par 3\nbogus\n", "t.level", 6, "unknown word 'bogus'"},
        {"level text as a whole", ParseLevel, "layer 0\n###\ngoal 2 0 0 +y\n", "t.level", 0,
         "no start (add 'start X Y Z FACE FACING')"},
        {"level file", LoadLevel, LEVEL + "\nlayer x\n", "bad.level", 6, "layer height 'x' is not a whole number"},
        {"input script text", ParseScript, "wait 3\n\ntap 0 1\n", "s.input", 3, "expected \"tap ID X Y\""},
        {"input script file", LoadScript, "# taps\nfling 0\n", (dir / "bad.input").string(), 2,
         "unknown command 'fling'"},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Fault fault = c.load(dir.path(), c.text);
        // Stops the test here when a loader accepts its bad text, since the fields below would
        // then describe no fault.
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault.File(), c.file);
        EXPECT_EQ(fault.Line(), c.line);
        EXPECT_EQ(fault.Message(), c.message);
        // For the script text this gives: s.input:3: expected "tap ID X Y".
        EXPECT_EQ(fault.Text(), c.file + ":" + std::to_string(c.line) + ": " + c.message);
    }
}

// JSON files have no lines a reader keeps: the fault names the file and the
// place in it.
TEST(LoaderFaults, AJsonLoadersFaultNamesTheFileWithoutALine) {
    const TestSupport::TempFolder dir;
    const std::string file = (dir / "sounds.json").string();
    // Expected messages are exact, so a new size limit or other wording from the JSON parser shows
    // up here. Places count from 0: /scenes/1 is the second scene, which has no path. Columns
    // count from 1: the cut-off build text has 12 characters, so its end is reported at column 13.
    const LoaderCase cases[] = {
        {"sound file", ReadSounds, "{\"kinds\": [", file, Fault::NO_LINE, "not valid JSON"},
        {"sounds registered", LoadSounds, R"({"kinds": {}, "sounds": [{"clip": "a", "kind": "none", "layers": []}]})",
         file, Fault::NO_LINE, "sound 'a': kind 'none' is not among \"kinds\""},
        // A syntax error's line and column stay in the message, where the parser found them.
        {"scene text", ParseScene, "{\"objects\": [\n  {,}\n]}", "scene.json", Fault::NO_LINE,
         "line 2, column 4: syntax error while parsing object key - unexpected ','; expected string literal"},
        {"scene file", LoadScene, std::string(Platform::SceneFile::MAX_FILE_BYTES + 1, ' '),
         (dir / "scene.json").string(), Fault::NO_LINE, "file larger than the limit of 4194304 bytes"},
        {"build settings", LoadBuild, R"({"scenes": [{"path": "a.json"}, {"name": "B"}]})",
         (dir / "build.json").string(), Fault::NO_LINE, "/scenes/1: expected {\"name\", \"path\"}"},
        {"build settings text", LoadBuild, "{\"scenes\": [", (dir / "build.json").string(), Fault::NO_LINE,
         "line 1, column 13: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
         "literal"},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that share a file name can follow each other in one folder, because opening the
        // stream for writing empties the old file.
        const Fault fault = c.load(dir.path(), c.text);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault.File(), c.file);
        EXPECT_EQ(fault.Line(), c.line);
        EXPECT_EQ(fault.Message(), c.message);
        // With NO_LINE the number and its colon are left out, not printed as a placeholder.
        EXPECT_EQ(fault.Text(), c.file + ": " + c.message);
    }
}

TEST(LoaderFaults, AFileThatCannotBeReadIsNamedWithoutALineOrAsAWhole) {
    const TestSupport::TempFolder dir;
    Plenara::LevelDescription level;
    // Nothing creates this file, so the fault comes from the failed read and not from the
    // contents.
    const Fault levelFault = Plenara::LevelFile::Load((dir / "missing.level").string(), level);
    EXPECT_EQ(levelFault.File(), "missing.level");
    EXPECT_EQ(levelFault.Line(), 0);  // a level file's faults always carry a line; 0 is the file
    const Fault scriptFault = Platform::InputScript().LoadFile((dir / "missing.input").string());
    EXPECT_EQ(scriptFault.File(), (dir / "missing.input").string());
    EXPECT_EQ(scriptFault.Line(), Fault::NO_LINE);
    // The wording is left open here; the message just has to say something.
    EXPECT_FALSE(scriptFault.Message().empty());
}

}  // namespace
