#pragma once
// Named templates under content/templates/<name>.json: object structures the
// game creates at run time ("UI", "AudioManager", ...). Parsed once, then
// instantiated as often as asked.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace Platform {

class Engine;
class GameObject;
class Transform;

class TemplateLibrary {
public:
    // Templates inside templates inside ...: deeper than this is refused.
    static constexpr std::size_t MAX_DEPTH = 16;

    explicit TemplateLibrary(Engine& engine) : engine_(engine) {}

    // The first root object of the new instance, or nullptr after reporting
    // a content error (missing file, bad document).
    GameObject* Instantiate(const std::string& name, Transform* parent, bool worldPositionStays);
    bool Exists(const std::string& name) const;

private:
    const nlohmann::json* Document(const std::string& name, std::string& error);
    std::string NestingFault(const std::string& name) const;

    Engine& engine_;
    std::map<std::string, nlohmann::json> cache_;
    // The templates being built right now, outermost first, to refuse a
    // template that (through others) creates itself.
    std::vector<std::string> building_;
};

}  // namespace Platform
