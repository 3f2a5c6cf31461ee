#pragma once
// The scenes of the build and the loading of them.
//
// The build's scene list (content/build.json) gives index 0 the map and
// 1..N the levels. A scene is a file; how a file becomes objects depends on
// its extension: ".json" scene documents are built in; the game registers
// loaders for its own formats (level files). Loads asked for during a frame
// take effect at its end.

#include "platform/core/Fault.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class Engine;

struct SceneEntry {
    std::string name;
    std::filesystem::path path;  // relative to the content folder, or absolute
};

class SceneManager {
public:
    // Builds the scene's objects from the file; returns "" or an error that
    // names the file and the place in it.
    using Loader = std::function<std::string(Engine&, const std::filesystem::path&)>;

    explicit SceneManager(Engine& engine);

    // Reads content/build.json: {"scenes": [{"name": "Map", "path": "scenes/map.json"}, ...]}.
    // The fault names the file and the place in it.
    Fault LoadBuildSettings(const std::filesystem::path& file);
    void SetBuildScenes(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }
    const std::vector<SceneEntry>& buildScenes() const { return scenes_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }
    int SceneIndexByName(const std::string& name) const;

    void RegisterLoader(const std::string& extension, Loader loader);

    // Deferred to the end of the frame.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);

    // Immediate loads for tools and tests, between frames. Return "" or the error.
    [[nodiscard]] std::string LoadSceneNow(int buildIndex);
    [[nodiscard]] std::string LoadSceneNow(const std::string& name);
    [[nodiscard]] std::string LoadSceneFileNow(const std::filesystem::path& path);

    int activeSceneIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const { return activeName_; }
    // Called when a deferred load fails, after the failure has been reported;
    // the game uses it to fall back to the map.
    std::function<void(int buildIndex, const std::string& error)> onLoadFailed;

    // The engine calls this at the end of every frame.
    void ApplyPendingLoad();

private:
    [[nodiscard]] std::string LoadEntry(int buildIndex, const std::filesystem::path& path, const std::string& name);
    std::filesystem::path Resolve(const std::filesystem::path& path) const;

    Engine& engine_;
    std::vector<SceneEntry> scenes_;
    std::map<std::string, Loader> loaders_;
    std::optional<int> pendingIndex_;
    std::optional<std::string> pendingName_;
    int activeIndex_ = -1;
    std::string activeName_;
};

}  // namespace Platform
