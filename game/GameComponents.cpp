/*
 * Ties the names used in scene files to component types on one engine, then takes that engine to
 * its first scene. LoadGame registers first, because opening a scene depends on the component
 * names and the ".level" loader being known. Each later stage runs only if the one before it
 * reported no error, and the first error text goes straight back to the caller. Scene loads that
 * fail are caught by the handler installed during registration.
 */
#include "game/GameComponents.h"

#include "game/Layers.h"
#include "game/analytics/Analytics.h"
#include "game/art/InterfaceArt.h"
#include "game/art/MapArt.h"
#include "game/audio/AudioManager.h"
#include "game/audio/GameSounds.h"
#include "game/boxes/PhysicsObject.h"
#include "game/boxes/Stairs.h"
#include "game/controls/KeyboardControls.h"
#include "game/hud/ButtonDownOnClick.h"
#include "game/hud/UI.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/map/Intro.h"
#include "game/map/IntroStar.h"
#include "game/map/LevelSelectionController.h"
#include "game/map/LevelSelectionUI.h"
#include "game/map/LevelSelector.h"
#include "game/map/Star.h"
#include "game/pieces/Goal.h"
#include "game/pieces/Piece.h"
#include "game/pieces/TextureOffsetAnimation.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/Character.h"
#include "game/walk/CharacterTail.h"
#include "game/walk/GravityFlip.h"
#include "game/walk/TriggerFootsteps.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace Plenara {

void RegisterGameComponents(Platform::Engine& engine) {
    // Layer names go in before any scene is opened, since a scene file may refer to a layer by
    // name.
    Layers::NameGameLayers();
    Platform::ComponentRegistry& registry = engine.registry();
    registry.Register<Game>("Game");
    registry.Register<KeyboardControls>("KeyboardControls");
    registry.Register<Character>("Character");
    registry.Register<CharacterTail>("CharacterTail");
    registry.Register<GravityFlip>("GravityFlip");
    registry.Register<TriggerFootsteps>("TriggerFootsteps");
    registry.Register<PhysicsObject>("PhysicsObject");
    registry.Register<Stairs>("Stairs");
    registry.Register<Piece>("Piece");
    registry.Register<TextureOffsetAnimation>("TextureOffsetAnimation");
    registry.Register<Goal>("Goal");
    registry.Register<UI>("UI");
    registry.Register<ButtonDownOnClick>("ButtonDownOnClick");
    registry.Register<Analytics>("Analytics");
    registry.Register<LevelSelectionController>("LevelSelectionController");
    registry.Register<LevelSelector>("LevelSelector");
    registry.Register<LevelSelectionUI>("LevelSelectionUI");
    registry.Register<Intro>("Intro");
    registry.Register<IntroStar>("IntroStar");
    registry.Register<Star>("Star");
    registry.Register<MapArt>("MapArt");
    registry.Register<AudioManager>("AudioManager");
    engine.registry().Register<CenterPoint>("CenterPoint");
    AddInterfaceArt(engine);
    engine.scenes().RegisterLoader(".level", &LevelBuilder::Load);
    RegisterGameSounds(engine);
    // A level that cannot be built has been reported; the player goes back to
    // the map rather than being left in an empty scene.
    engine.scenes().onLoadFailed = [&engine](int buildIndex, const std::string& /*error*/) {
        // Index 0 is left out: if the map itself failed to load, asking for it again could fail
        // the same way without end.
        if (buildIndex != 0) engine.scenes().LoadScene(0);
    };
}

std::string LoadGame(Platform::Engine& engine, const GameOptions& options) {
    RegisterGameComponents(engine);
    // A path given in the options is used as it stands, not joined to the content folder.
    const std::filesystem::path build = options.build.empty() ? engine.contentDir() / BUILD_FILE : options.build;
    // Returning here means a bad build file is reported before any device is opened.
    if (const Platform::Fault fault = engine.scenes().LoadBuildSettings(build)) return fault.Text();
    // Calling an empty std::function throws, so an app that sets no callback skips this stage.
    if (options.openDevices) {
        if (std::string err = options.openDevices(); !err.empty()) return err;
    }
    // Made before the first scene, so a level opened directly finds the facade to report to.
    Analytics::CreateAnalyticsObjects(engine);
    // Any negative index counts as success with no scene opened, not just NO_SCENE.
    if (options.scene < 0) return {};
    return engine.scenes().LoadSceneNow(options.scene);
}

}  // namespace Plenara
