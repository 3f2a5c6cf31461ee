#pragma once
// Turns a checked level into a scene document: the level controller, the
// camera, the blocks with their walk nodes, boxes, stairs, tiles, the goal,
// the creature and decorations. The document is built by the same scene
// builder as every other scene, so a level and a hand-written scene make the
// same objects.

#include "game/level/LevelFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace Platform {
class Engine;
}

namespace Plenara {

class LevelBuilder {
public:
    static nlohmann::json ToScene(const LevelDescription& level);

    // The scene loader for level files: parse, check, build. Returns "" or the
    // error naming the file, the line and the fault.
    static std::string Load(Platform::Engine& engine, const std::filesystem::path& path);
};

}  // namespace Plenara
