#pragma once
// The levels the benchmarks measure, each loaded as the only level of a build:
// scene 1, with the same file standing in for the map as scene 0.

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/BigLevel.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace BenchSupport {

// The made-up 1,500-block level, written once to the temp folder under a name
// of this process (two runs on one machine do not write over each other) and
// removed when the process ends.
inline std::filesystem::path BigLevelFile() {
    struct File {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("plenara-bench-1500-" + std::to_string(::getpid()) + ".level");
        File() { std::ofstream(path) << TestSupport::BigLevelText(1500); }
        ~File() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const File file;
    return file.path;
}

// Registers the game's components and loads FILE; the load's error, or "".
inline std::string LoadAsOnlyLevel(Platform::Engine& engine, const std::filesystem::path& file) {
    Plenara::RegisterGameComponents(engine);
    engine.scenes().SetBuildScenes({{"Map", file}, {"Big", file}});
    return engine.scenes().LoadSceneNow(1);
}

}  // namespace BenchSupport
