#pragma once
// The engine core: owns the scene objects and the services, and steps the
// world one frame at a time. Nothing here loops, sleeps or starts threads; the
// app (desktop loop, browser animation callback, headless runner) calls
// Frame() once per frame.
//
// Frame order: audio time -> input -> scene-start handlers still due ->
// trigger contacts -> per-frame handlers (creation order) -> task advances ->
// late per-frame handlers -> render hook -> destruction and scene loads.
//
// The core is the bottom floor of the engine: it knows the services above it
// (audio, analytics, physics, scenes, materials, the interface) only by name. They are made, and the
// platform's component types registered, in platform/PlatformServices.cpp;
// those that act in the frame do so as FrameStages.

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameStage.h"
#include "platform/core/GameObject.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/Preferences.h"
#include "platform/services/Random.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

class AnalyticsServices;
class Audio;
class BoxCollider;
class MaterialLibrary;
class Physics;
class RenderSettings;
class SceneManager;
class TemplateLibrary;
class UserInterface;

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- services --------------------------------------------------------
    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Preferences& preferences() { return preferences_; }
    Application& application() { return application_; }
    Audio& audio() { return *audio_; }
    // The two analytics service clients and the sink behind them.
    AnalyticsServices& analytics() { return *analytics_; }
    ComponentRegistry& registry() { return registry_; }
    TaskScheduler& tasks() { return tasks_; }
    Physics& physics() { return *physics_; }
    SceneManager& scenes() { return *scenes_; }
    TemplateLibrary& templates() { return *templates_; }
    // Buttons and the touches they own, pictures, fonts.
    UserInterface& ui() { return *ui_; }
    // Shared materials by name; they outlive scenes, as assets do.
    MaterialLibrary& materials() { return *materials_; }
    // The sky and the light of what is drawn.
    RenderSettings& renderSettings() { return *renderSettings_; }
    // Takes part in every frame from now on, after the stages added before.
    void AddFrameStage(std::unique_ptr<FrameStage> stage) { stages_.push_back(std::move(stage)); }

    // Where scenes, templates and sounds are read from.
    const std::filesystem::path& contentDir() const { return contentDir_; }
    void SetContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }

    // --- objects -----------------------------------------------------------
    // A new, active object at the origin. Outside a creation batch its
    // components are created (Awake) as they are added.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Marks the object and its descendants; they go at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // Destroys at once, for content that failed to load and must not linger.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(const std::vector<GameObject*>& objects);

    // Objects of a scene or template are created inside a batch: their
    // creation handlers run when the outermost batch ends, all of them before
    // any scene-start handler.
    class CreationBatch {
    public:
        explicit CreationBatch(Engine& engine) : engine_(engine) { ++engine_.batchDepth_; }
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;
        ~CreationBatch() { engine_.EndBatch(); }

    private:
        Engine& engine_;
    };

    // An active object by name, or by path of names ("UI/Canvas/Undo").
    GameObject* Find(const std::string& nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (!Visible(c, includeInactive)) continue;
            if (auto* typed = dynamic_cast<T*>(c)) return typed;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : components_) {
            if (!Visible(c, includeInactive)) continue;
            if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
        }
        return found;
    }

    // Creates an instance of the named template ("UI", "AudioManager", ...).
    // A missing or bad template is reported and gives nullptr.
    GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr,
                            bool worldPositionStays = true);

    // --- single instances ---------------------------------------------------
    // One instance of a kind per engine (the level's Game, the AudioManager),
    // so two engines in one process (tests, the solver) never see each
    // other's. A component registers itself when it wakes and forgets itself
    // when it goes, so the instance never dangles.
    // Looked up many times a frame (every piece asks), so each type has a
    // small number of its own and the slots are a plain array.
    template <typename T>
    T* Instance() const {
        const std::size_t slot = TypeSlot<T>();
        return slot < instances_.size() ? static_cast<T*>(instances_[slot]) : nullptr;
    }
    template <typename T>
    void SetInstance(T* instance) {
        const std::size_t slot = TypeSlot<T>();
        if (slot >= instances_.size()) instances_.resize(slot + 1, nullptr);
        instances_[slot] = instance;
    }
    // Clears the slot only if it still holds this instance.
    template <typename T>
    void ForgetInstance(const T* instance) {
        const std::size_t slot = TypeSlot<T>();
        if (slot < instances_.size() && instances_[slot] == instance) instances_[slot] = nullptr;
    }
    // A plain helper object the engine owns, made on first use.
    template <typename T>
    T& Owned() {
        const std::size_t index = TypeSlot<T>();
        if (index >= owned_.size()) owned_.resize(index + 1);
        std::shared_ptr<void>& slot = owned_[index];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // --- the frame ---------------------------------------------------------
    void Frame(float deltaTime);
    // Objects were put back into a state without moving there (a restored
    // snapshot): the stages take the world as it stands as the last frame's,
    // so that, for one, a contact that exists now raises no enter.
    void StateRestored();
    std::function<void()> onRender;

    // Content problems (bad scene data, missing templates, unknown component
    // types) found so far. They are logged too; the headless runner turns
    // them into its exit status.
    const std::vector<std::string>& contentErrors() const { return contentErrors_; }
    void ReportContentError(const std::string& message);

    // Trigger contacts found by the physics stage reach the components here:
    // every started, enabled component of `to` hears that `other` entered.
    void SendTriggerEnter(GameObject& to, BoxCollider& other);

    // Destroys every object now, except those kept across loads. Scene loads
    // call it between frames.
    void ClearScene();

private:
    friend class GameObject;
    friend class Component;

    static bool Visible(const Component* c, bool includeInactive) {
        return !c->destroyed_ && (includeInactive || c->owner_->activeInHierarchy());
    }

    void Attach(GameObject& object, Component& component);
    void Awaken(Component& component);
    void EnableNow(Component& component);
    void DisableNow(Component& component);
    void QueueStart(Component& component);
    void OnActivationChanged(GameObject& object, bool active);
    void EndBatch();

    void Shutdown();
    void RunPendingStarts();
    void EndOfFrame();
    void DestroyNow(const std::vector<GameObject*>& roots);
    void CompactLists();

    Time time_;
    Input input_;
    Log log_;
    Random random_;
    Preferences preferences_;
    Application application_;
    ComponentRegistry registry_;
    TaskScheduler tasks_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<AnalyticsServices> analytics_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<MaterialLibrary> materials_;
    std::unique_ptr<RenderSettings> renderSettings_;
    std::vector<std::unique_ptr<FrameStage>> stages_;
    std::unique_ptr<UserInterface> ui_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // The components whose type has an Update / a LateUpdate, in creation order.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> awakeQueue_;  // creation handlers held back by a batch
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::string> contentErrors_;
    // A number for each type asked about, counted up as types are first met;
    // engines on several threads (the solver's) may meet new types at once.
    static std::size_t NextTypeSlot() {
        static std::atomic<std::size_t> next{0};
        return next++;
    }
    template <typename T>
    static std::size_t TypeSlot() {
        static const std::size_t slot = NextTypeSlot();
        return slot;
    }

    std::vector<void*> instances_;
    std::vector<std::shared_ptr<void>> owned_;
    std::filesystem::path contentDir_;
    std::uint64_t nextObjectId_ = 1;
    int batchDepth_ = 0;
};

}  // namespace Platform
