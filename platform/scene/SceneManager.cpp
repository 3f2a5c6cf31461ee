/*
 * Keeps the build's scene list and swaps the engine's current scene for another, with a loader
 * chosen by file extension. Requests made during a frame are only noted, and ApplyPendingLoad
 * carries out the latest one. Loads by index, name or file all end in LoadEntry, which clears the
 * engine, records the active scene and runs the loader. Errors come back as text; for a deferred
 * load they are reported to the engine and then to onLoadFailed.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"

namespace Platform {

namespace {
std::string BuildJsonScene(Engine& engine, const std::filesystem::path& path) {
    nlohmann::json doc;
    if (const Fault fault = SceneFile::Load(path, doc)) return fault.Text();
    std::vector<GameObject*> roots;
    return SceneFile::Build(engine, doc, path.string(), nullptr, roots);
}
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) { RegisterLoader(".json", BuildJsonScene); }

// The key needs its leading dot and matches by exact case, as it is compared with the path's
// extension. Registering an extension again replaces its loader.
void SceneManager::RegisterLoader(const std::string& extension, Loader loader) {
    loaders_[extension] = std::move(loader);
}

Fault SceneManager::LoadBuildSettings(const std::filesystem::path& file) {
    nlohmann::json doc;
    if (Fault fault = SceneFile::Load(file, doc)) return fault;
    const std::string src = file.string();
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        return Fault(src, "/scenes: expected an array of scenes");
    }
    // Filled aside and moved in at the end, so a fault in any entry leaves the former list in
    // force. An entry's place in the array becomes its build index.
    std::vector<SceneEntry> scenes;
    const auto& list = doc["scenes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        if (!e.is_object() || !e.contains("path") || !e["path"].is_string())
            return Fault(src, "/scenes/" + std::to_string(i) + ": expected {\"name\", \"path\"}");
        SceneEntry entry;
        entry.path = e["path"].get<std::string>();
        entry.name =
            e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : entry.path.stem().string();
        scenes.push_back(std::move(entry));
    }
    scenes_ = std::move(scenes);
    return {};
}

int SceneManager::SceneIndexByName(const std::string& name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Each overload clears the other's request, so at most one is pending and the last call wins.
void SceneManager::LoadScene(int buildIndex) {
    pendingIndex_ = buildIndex;
    pendingName_.reset();
}

void SceneManager::LoadScene(const std::string& name) {
    pendingName_ = name;
    pendingIndex_.reset();
}

std::filesystem::path SceneManager::Resolve(const std::filesystem::path& path) const {
    return path.is_absolute() ? path : engine_.contentDir() / path;
}

std::string SceneManager::LoadEntry(int buildIndex, const std::filesystem::path& path, const std::string& name) {
    // Looked up before the scene is cleared, so a file type without a loader leaves the current
    // scene standing.
    const auto it = loaders_.find(path.extension().string());
    if (it == loaders_.end())
        return path.string() + ": no loader for files of type '" + path.extension().string() + "'";
    engine_.ClearScene();
    activeIndex_ = buildIndex;
    activeName_ = name;
    std::string err = it->second(engine_, path);
    // A scene that fails leaves nothing half-built behind.
    if (!err.empty()) engine_.ClearScene();
    return err;
}

std::string SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        return "scene index " + std::to_string(buildIndex) + " is not in the build (0.." +
               std::to_string(sceneCountInBuildSettings() - 1) + ")";
    }
    const SceneEntry& e = scenes_[static_cast<std::size_t>(buildIndex)];
    return LoadEntry(buildIndex, Resolve(e.path), e.name);
}

std::string SceneManager::LoadSceneNow(const std::string& name) {
    const int index = SceneIndexByName(name);
    if (index < 0) return "no scene named '" + name + "' in the build";
    return LoadSceneNow(index);
}

std::string SceneManager::LoadSceneFileNow(const std::filesystem::path& path) {
    // A file that is also in the build keeps its index and name.
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        std::error_code ec;
        // Compares the files themselves, so different spellings of one path match. With the error
        // code a file that does not exist counts as no match instead of throwing.
        if (std::filesystem::equivalent(Resolve(scenes_[i].path), path, ec)) return LoadSceneNow(static_cast<int>(i));
    }
    return LoadEntry(-1, path, path.stem().string());
}

void SceneManager::ApplyPendingLoad() {
    if (!pendingIndex_ && !pendingName_) return;
    // Copied and cleared before loading, so a LoadScene call made during the load or from
    // onLoadFailed stays pending for the next call rather than being wiped.
    const std::optional<int> index = pendingIndex_;
    const std::optional<std::string> name = pendingName_;
    pendingIndex_.reset();
    pendingName_.reset();
    const std::string err = index ? LoadSceneNow(*index) : LoadSceneNow(*name);
    if (err.empty()) return;
    engine_.ReportContentError(err);
    // A name that is not in the build is passed on as index -1.
    if (onLoadFailed) onLoadFailed(index ? *index : SceneIndexByName(*name), err);
}

}  // namespace Platform
