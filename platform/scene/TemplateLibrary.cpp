/*
 * Turns a template name into live objects: the name is checked, its JSON is parsed on first use
 * and cached, and SceneFile builds the objects from it, which are then put under the requested
 * parent. Failures go to the engine as content errors and give the caller nullptr. The stack of
 * names being built spans nested calls, which is how cycles and runaway depth are caught.
 */
#include "platform/scene/TemplateLibrary.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"

#include <algorithm>

namespace Platform {

namespace {
// Dots and slashes are not in the allowed set, so "../x" fails at its first character.
bool IsPlainName(const std::string& name) {
    // Template names come from scene data: keep them inside the templates folder.
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

// With A and B being built and A asked for again, this gives "template cycle: 'A' -> 'B' -> 'A'".
std::string TemplateLibrary::NestingFault(const std::string& name) const {
    std::string chain;
    for (const std::string& outer : building_) chain += "'" + outer + "' -> ";
    chain += "'" + name + "'";
    const bool cycle = std::find(building_.begin(), building_.end(), name) != building_.end();
    if (cycle) return "template cycle: " + chain;
    return "templates nested deeper than " + std::to_string(MAX_DEPTH) + ": " + chain;
}

// True says only that the file is there; Instantiate can still fail on its contents.
bool TemplateLibrary::Exists(const std::string& name) const {
    return IsPlainName(name) && std::filesystem::exists(engine_.contentDir() / "templates" / (name + ".json"));
}

const nlohmann::json* TemplateLibrary::Document(const std::string& name, std::string& error) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return &it->second;
    if (!IsPlainName(name)) {
        error = "template '" + name + "': not a valid template name";
        return nullptr;
    }
    const auto path = engine_.contentDir() / "templates" / (name + ".json");
    if (!std::filesystem::exists(path)) {
        error = "template '" + name + "' not found (" + path.string() + ")";
        return nullptr;
    }
    nlohmann::json doc;
    if (const Fault fault = SceneFile::Load(path, doc)) {
        error = fault.Text();
        return nullptr;
    }
    // Map nodes do not move, so this pointer stays valid while nested templates add their own
    // entries. Failures are not cached, so a later call tries the file again.
    return &cache_.emplace(name, std::move(doc)).first->second;
}

GameObject* TemplateLibrary::Instantiate(const std::string& name, Transform* parent, bool worldPositionStays) {
    std::string error;
    const nlohmann::json* doc = Document(name, error);
    if (!doc) {
        engine_.ReportContentError(error);
        return nullptr;
    }
    // Sixteen templates may be open at once; a seventeenth is refused.
    if (std::find(building_.begin(), building_.end(), name) != building_.end() || building_.size() >= MAX_DEPTH) {
        engine_.ReportContentError(NestingFault(name));
        return nullptr;
    }
    // One batch around building and parenting, so the instance's creation
    // handlers already see it in its place.
    Engine::CreationBatch batch(engine_);
    std::vector<GameObject*> roots;
    building_.push_back(name);
    error = SceneFile::Build(engine_, *doc, "template '" + name + "'", nullptr, roots);
    // Popped before the error check, so a failed build does not leave its name behind and make the
    // next request look like a cycle.
    building_.pop_back();
    if (!error.empty()) {
        engine_.ReportContentError(error);
        return nullptr;
    }
    if (roots.empty()) {
        engine_.ReportContentError("template '" + name + "' has no objects");
        return nullptr;
    }
    if (parent) {
        for (GameObject* root : roots) root->transform().SetParent(parent, worldPositionStays);
    }
    // Further roots are parented too, but the caller gets only the first.
    return roots.front();
}

}  // namespace Platform
