// The one place that knows every service of the engine: it makes them, adds
// those that act in the frame as stages, in frame order, and registers the
// platform's component types under their scene-file names. The core
// (platform/core) knows these services only by name, so it stays the bottom
// floor; the game registers its own types in game/GameComponents.cpp.

#include "platform/analytics/AnalyticsServices.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchRouter.h"
#include "platform/ui/UserInterface.h"

namespace Platform {

namespace {

// Audio time runs with the frame, before input; at its end the sources'
// changed settings (fades, mutes) go to the mixer.
class AudioClock : public FrameStage {
public:
    explicit AudioClock(Audio& audio) : audio_(audio) {}
    void BeginFrame(float deltaTime) override { audio_.Advance(deltaTime); }
    void EndFrame() override { audio_.Flush(); }

private:
    Audio& audio_;
};

// A scene load asked for during the frame happens after everything else.
class SceneLoads : public FrameStage {
public:
    explicit SceneLoads(SceneManager& scenes) : scenes_(scenes) {}
    void EndFrame() override { scenes_.ApplyPendingLoad(); }

private:
    SceneManager& scenes_;
};

// Touches that went down on a button are the button's before any per-frame
// handler reads the touch list.
class InterfaceTouches : public FrameStage {
public:
    InterfaceTouches(TouchRouter& router, Input& input) : router_(router), input_(input) {}
    void BeforeUpdates() override { router_.Route(input_); }

private:
    TouchRouter& router_;
    Input& input_;
};

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Canvas>("Canvas");
    registry.Register<Text>("Text");
    registry.Register<Image>("Image");
    registry.Register<UIElement>("UIElement");
    registry.Register<Button>("Button");
    registry.Register<Animator>("Animator");
}

}  // namespace

Engine::Engine()
    : audio_(std::make_unique<Audio>()),
      analytics_(std::make_unique<AnalyticsServices>()),
      physics_(std::make_unique<Physics>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateLibrary>(*this)),
      materials_(std::make_unique<MaterialLibrary>()),
      renderSettings_(std::make_unique<RenderSettings>()),
      ui_(std::make_unique<UserInterface>(*this)) {
#ifdef PLENARA_CONTENT_DIR
    contentDir_ = PLENARA_CONTENT_DIR;
#endif
    preferences_.SetReporter([this](const std::string& message) { log_.Error(message); });
    audio_->UsePreferences(&preferences_);
    AddFrameStage(std::make_unique<AudioClock>(*audio_));
    AddFrameStage(std::make_unique<InterfaceTouches>(ui_->router(), input_));
    AddFrameStage(std::make_unique<TriggerContacts>(*this, *physics_));
    AddFrameStage(std::make_unique<SceneLoads>(*scenes_));
    RegisterPlatformComponents(registry_);
}

Engine::~Engine() {
    Shutdown();
    // The stages point into the services; they go first.
    stages_.clear();
}

GameObject* Engine::Instantiate(const std::string& templateName, Transform* parent, bool worldPositionStays) {
    return templates_->Instantiate(templateName, parent, worldPositionStays);
}

}  // namespace Platform
