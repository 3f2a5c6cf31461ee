#pragma once
// Scene and template documents: JSON describing objects, their children and
// their components with fields.
//
//   {"objects": [
//     {"name": "Spinner", "layer": "Default", "active": true,
//      "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}],
//      "children": [ ... ]},
//     {"template": "UI", "name": "Controls"}
//   ]}
//
// Every fault is reported with the source name and the JSON path of the value
// at fault (or the line and column of a syntax error); nothing is defaulted
// silently.

#include "platform/core/Fault.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

class Engine;
class GameObject;
class Transform;

class SceneFile {
public:
    // Limits of what a scene or template document may hold (docs/limits.md).
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
    static constexpr int MAX_NESTING = 100;             // arrays and objects inside each other
    static constexpr std::size_t MAX_OBJECTS = 100000;  // objects alive in the engine

    // Reads and parses a JSON file. The fault names the file (or the source
    // name) and, for a syntax error, the line and column in its message.
    static Fault Load(const std::filesystem::path& path, nlohmann::json& out);
    static Fault Parse(const std::string& text, const std::string& sourceName, nlohmann::json& out);

    // Creates the document's objects (inside one creation batch) under
    // `parent`, appending its root objects to `roots`. On error, the objects
    // made so far are destroyed and the error is returned.
    [[nodiscard]] static std::string Build(Engine& engine, const nlohmann::json& document,
                                           const std::string& sourceName, Transform* parent,
                                           std::vector<GameObject*>& roots);
};

}  // namespace Platform
