#pragma once
// A level loaded into a fresh engine, as the game loads it, for scenario tests.

#include "game/GameComponents.h"
#include "game/Progress.h"
#include "game/level/Game.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

inline std::string FixtureLevel(const std::string& name) {
    return std::string(PLENARA_TEST_DIR) + "/fixtures/levels/" + name;
}

class LevelScene {
public:
    static constexpr float STEP = 1.0f / 60.0f;

    // Loads a level file; `buildIndex` >= 0 makes the file that scene of a
    // build whose scenes all point at it, so index-dependent rules apply.
    explicit LevelScene(const std::string& path, int buildIndex = -1) {
        Plenara::RegisterGameComponents(engine);
        if (buildIndex >= 0) {
            std::vector<Platform::SceneEntry> scenes;
            for (int i = 0; i <= std::max(buildIndex, Plenara::Progress::LEVEL_COUNT); ++i)
                scenes.push_back({"Level " + std::to_string(i), path});
            engine.scenes().SetBuildScenes(std::move(scenes));
            error = engine.scenes().LoadSceneNow(buildIndex);
        } else {
            error = engine.scenes().LoadSceneFileNow(path);
        }
    }

    // Loads scene `index` of the game's own build, as the map would open it.
    static LevelScene Shipped(int index) { return LevelScene(index); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(STEP);
    }

    // Runs the level's opening until it takes input (1.5 s in); returns the
    // frames it took, or -1 when it never did or there is no level.
    int Enter() {
        Plenara::Game* game = Plenara::Game::Instance(engine);
        return game ? game->SettleEntry() : -1;
    }

    Platform::Engine engine;
    std::string error;

private:
    explicit LevelScene(int buildIndex) {
        Plenara::RegisterGameComponents(engine);
        error = engine.scenes().LoadBuildSettings(engine.contentDir() / Plenara::BUILD_FILE).Text();
        if (error.empty()) error = engine.scenes().LoadSceneNow(buildIndex);
    }
};

}  // namespace TestSupport
