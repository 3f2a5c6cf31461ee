#pragma once
// The map scene loaded into a fresh engine, with a build of as many levels as
// a test asks for (each a small fixture level) and the stored progress given.

#include "game/GameComponents.h"
#include "game/map/LevelSelectionController.h"
#include "game/map/LevelSelector.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace TestSupport {

struct MapStart {
    int levels = 50;
    std::map<std::string, int> preferences{};
    // A preferences file the store opens before the map loads, as the game
    // opens the player's own.
    std::filesystem::path preferencesFile{};
    bool introPlayed = true;
    bool playEnding = false;
};

class MapScene {
public:
    static constexpr float STEP = 1.0f / 60.0f;

    explicit MapScene(const MapStart& start = {}) {
        Plenara::RegisterGameComponents(engine);
        std::vector<Platform::SceneEntry> scenes{{"Map", "scenes/map.json"}};
        for (int i = 1; i <= start.levels; ++i)
            scenes.push_back({"Level " + std::to_string(i), FixtureLevel("walk.level")});
        engine.scenes().SetBuildScenes(std::move(scenes));
        if (!start.preferencesFile.empty()) engine.preferences().Open(start.preferencesFile);
        for (const auto& [key, value] : start.preferences) engine.preferences().SetInt(key, value);
        Plenara::MapSession& session = Plenara::MapSession::Of(engine);
        session.introPlayed = start.introPlayed;
        Plenara::Progress::EndingDue(engine) = start.playEnding;
        error = engine.scenes().LoadSceneNow(0);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(STEP);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    Plenara::LevelSelectionController* controller() const {
        return engine.FindObjectOfType<Plenara::LevelSelectionController>(true);
    }
    Plenara::LevelSelector* node(int index) const {
        for (auto* n : engine.FindObjectsOfType<Plenara::LevelSelector>()) {
            if (n->levelIndex == index) return n;
        }
        return nullptr;
    }
    Platform::Camera* camera() const { return Platform::Camera::Main(engine); }
    int sceneIndex() { return engine.scenes().activeSceneIndex(); }
    bool Logged(const std::string& text) { return TimesLogged(text) > 0; }
    int TimesLogged(const std::string& text) {
        int times = 0;
        for (const auto& line : engine.log().Lines()) times += line.text == text;
        return times;
    }

    // Where a point of the map's plane is on the screen now.
    Platform::Vector2 ScreenOf(const Platform::Vector3& world) const {
        const Platform::Vector3 s = camera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A press at a point of the map, held for `frames` frames after the one it went down in.
    void Press(const Platform::Vector3& world, int frames = 1) {
        const Platform::Vector2 at = ScreenOf(world);
        engine.input().FeedTouchDown(0, at);
        Frames(frames);
        engine.input().FeedTouchUp(0, at);
        Frames(1);
    }
    void Tap(const Platform::Vector3& world) { Press(world, 1); }

    Platform::Engine engine;
    std::string error;
};

}  // namespace TestSupport
