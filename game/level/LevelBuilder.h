#pragma once
// Turns a checked level into scene objects: the level controller, the camera,
// the blocks with their walk nodes, boxes, stairs, tiles, the goal, the
// creature and decorations. Everything is made inside one creation batch, so
// every object exists before any creation handler runs, as with any scene.

#include "game/level/LevelFile.h"

#include <filesystem>
#include <string>

namespace Platform {
class Engine;
}

namespace Plenara {

class LevelBuilder {
public:
    // The level must have passed LevelFile's checks; building it cannot fail.
    static void Build(Platform::Engine& engine, const LevelDescription& level);

    // The scene loader for level files: parse, check, build. Returns "" or the
    // error naming the file, the line and the fault.
    [[nodiscard]] static std::string Load(Platform::Engine& engine, const std::filesystem::path& path);
};

}  // namespace Plenara
