/*
 * Runs the level map: it reads the stored progress, trims the node tree to the levels in the
 * build, and turns touches into panning, zooming, selecting and loading. Awake settles the
 * progress and may hand over to the intro; Start then gathers the scene's objects, measures the
 * map and selects the next level. After that, Update starts a HandleTap coroutine for a press,
 * which moves the camera until release and passes a short tap on to SelectLevel or a button. The
 * selected index is the state that ties these together, because choosing the same level again
 * loads it.
 */
#include "game/map/LevelSelectionController.h"

#include "game/DebugSettings.h"
#include "game/analytics/Analytics.h"
#include "game/audio/AudioManager.h"
#include "game/map/Intro.h"
#include "game/map/LevelSelectionUI.h"
#include "game/map/LevelSelector.h"
#include "game/settings/SettingsPanel.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <limits>

namespace Plenara {

using Platform::Task;
using Platform::Vector2;
using Platform::Vector3;
namespace Math = Platform::Math;

// The box is stored as centre and half size, so growing it means going through its corners. A box
// from 0 to 4 that takes in 10 becomes centre 5, extent 5.
void MapBounds::Encapsulate(const Vector3& point) {
    const Vector3 lo = glm::min(min(), point);
    const Vector3 hi = glm::max(max(), point);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void LevelSelectionController::DescribeFields(Platform::FieldList<LevelSelectionController>& f) {
    f.Add("firstLevel", &LevelSelectionController::firstLevel);
}

// The cap keeps the result on a real level once the last one is done: with 10 levels, completing 9
// or 10 both give 10.
int LevelSelectionController::nextLevel() const { return std::min(lastCompletedLevel + 1, maxLevels); }

// --- creation and scene start -------------------------------------------------------

void LevelSelectionController::Awake() {
    // The session outlives this component, so coming back to the map does not create the analytics
    // objects a second time.
    if (!session().initialized) {
        Analytics::CreateAnalyticsObjects(engine());
        session().initialized = true;
    }
    if (DebugSettings::DeleteAllPreferences) {
        // Clearing the flag makes the wipe happen once, not again on the next visit to the map. It
        // has to precede ReadProgress, which would otherwise pick up the old progress.
        DebugSettings::DeleteAllPreferences = false;
        engine().preferences().DeleteAll();
    }
    engine().application().targetFrameRate = TARGET_FRAME_RATE;
    AudioManager::Instance(engine()).LoadSounds();
    levelSelectionUI = engine().Instantiate("LevelSelectionUI");
    settingsPanel_ = &SettingsPanel::In(engine());
    ReadProgress();
    if (Platform::GameObject* number = engine().Find("LevelNumber"))
        levelNumber = number->GetComponent<Platform::Text>();
    SetLevelNumberAlpha(0.0f);
    engine().application().sleepTimeout = SLEEP_TIMEOUT_SECONDS;
    // Relies on ReadProgress having filled lastCompletedLevel. The session flag stops a player who
    // returns without finishing level 1 from seeing the intro again.
    if ((lastCompletedLevel == 0 && !session().introPlayed) || DebugSettings::AlwaysPlayIntro) StartIntro();
}

void LevelSelectionController::ReadProgress() {
    // Scene 0 is not a level, so scene indices and level numbers agree. StoredLevel clamps against
    // this count, so it must be set first.
    maxLevels = engine().scenes().sceneCountInBuildSettings() - 1;
    lastCompletedLevel = StoredLevel(Progress::LEVEL_COMPLETED);
    // Lines reach at least level 1 and at least the last completed level: a stored 2 with 5 levels
    // completed gives 5.
    drawLinesToLevel = std::max(1, std::max(StoredLevel(Progress::LINES_DRAWN_TO_LEVEL), lastCompletedLevel));
    engine().log().Info("Levels available: " + std::to_string(maxLevels));
    FitNodesToBuild();
}

// A damaged or hand-edited store must not lock the player out (a negative
// level opens no node) or push the arithmetic on levels past an int; a
// level outside the build is read as the nearest one it has.
int LevelSelectionController::StoredLevel(const char* key) {
    const int stored = engine().preferences().GetInt(key, 0);
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow. With 10 levels, a stored 12 reads as 10 and -3 as 0; the store itself is left
    // unchanged.
    const int level = std::clamp(stored, 0, std::max(0, maxLevels));
    if (level != stored) {
        engine().log().Error(std::string("map: the stored ") + key + " " + std::to_string(stored) + " is outside 0.." +
                             std::to_string(std::max(0, maxLevels)) + "; read as " + std::to_string(level));
    }
    return level;
}

// The map is laid out for the whole game; a build with fewer levels shows
// only the nodes it has levels for, so no node leads nowhere. The tree is
// numbered depth first, so the nodes up to maxLevels stay one connected tree.
void LevelSelectionController::FitNodesToBuild() {
    if (!firstLevel) return;
    // Repeated links are cut before anything walks the nodes, so the loop below meets a node once
    // and comes to an end.
    for (const std::string& link : LevelSelector::CutToTree(*firstLevel)) {
        engine().log().Error("map: the link " + link + " leads to a node already on the map; dropped");
    }
    const int nodes = LevelSelector::Number(*firstLevel) + 1;
    // The session flag keeps this message from repeating on later visits to the map.
    if (nodes != maxLevels && !session().nodeCountReported) {
        session().nodeCountReported = true;
        engine().log().Info("The map shows " + std::to_string(std::min(nodes, maxLevels)) + " of its " +
                            std::to_string(nodes) + " level nodes for the " + std::to_string(maxLevels) +
                            " levels of this build");
    }
    if (nodes <= maxLevels) return;
    std::vector<LevelSelector*> open{firstLevel};
    while (!open.empty()) {
        LevelSelector* node = open.back();
        open.pop_back();
        // Children are queued before the list is pruned, so nodes about to be cut off are still
        // visited and switched off. With 10 levels, a node linking to 10 and 11 keeps 10, while 11
        // and whatever hangs from it are deactivated.
        for (LevelSelector* child : node->nexts) open.push_back(child);
        if (node->levelIndex > maxLevels) node->gameObject().SetActive(false);
        auto& nexts = node->nexts;
        nexts.erase(std::remove_if(nexts.begin(), nexts.end(),
                                   [this](const LevelSelector* c) { return c->levelIndex > maxLevels; }),
                    nexts.end());
    }
    // Without a level there is no tree to show; a null root makes Start skip the line drawing.
    if (maxLevels < 1) firstLevel = nullptr;
}

void LevelSelectionController::Start() {
    AudioManager::Instance(engine()).FadeIn("Theme Level Select", 1.0f);
    clickableUIelements = engine().FindObjectsOfType<LevelSelectionUI>();
    if (Platform::Transform* ring = transform().Find("LevelSelectionIndicator")) {
        levelSelectionIndicator = &ring->gameObject();
        levelSelectionIndicator->SetActive(false);
    }
    if (!firstLevel) engine().log().Info("firstLevel not found! " + gameObject().name);
    // The order matters: this fills the node list that MeasureBounds and NodeWithIndex read, and
    // the bounds in turn place the completion particles.
    FindSceneObjects();
    MeasureBounds();
    if (Progress::EndingDue(engine())) {
        ShowEndingAnimation();
    } else {
        if (firstLevel) firstLevel->DrawLines(1, drawLinesToLevel, nextLevel());
        if (allLevelsCompleted()) {
            if (particleDetails) particleDetails->Stop();
            PlaceAllCompletedParticles();
            if (particlesAllCompleted) particlesAllCompleted->Play();
        } else if (LevelSelector* next = NodeWithIndex(nextLevel())) {
            if (particleDetails) particleDetails->transform().SetPosition(next->transform().position());
            // The next level is selected in advance without moving the camera, so a single tap on
            // it is enough to load it.
            SelectLevel(next, false, SELECTION_DELAY_AT_START);
        }
    }
    // Started after the selection above, because SelectLevel stops this coroutine and would end
    // the opening move at once.
    animateCameraIn = StartCoroutine(AnimateCameraIn());
    StartCoroutine(BlendColorsIn());
    SetLevelNumberToSelected();
    if (!Progress::EndingDue(engine())) levelTextAnimator = StartCoroutine(AnimateLevelNumber(false));
}

void LevelSelectionController::FindSceneObjects() {
    levelSelectors = engine().FindObjectsOfType<LevelSelector>();
    particleDetails = Emitter("particles_detail");
    particleBurst = Emitter("particles_burst");
    particlesAllCompleted = Emitter("particles_allCompleted");
    particlesAllCompletedBurst = Emitter("particles_allCompleted_burst");
    particlesAllCompletedSparkle = Emitter("particles_allCompleted_sparkle");
}

void LevelSelectionController::MeasureBounds() {
    // Without nodes the average below would divide by zero, so the bounds keep the value they had.
    if (levelSelectors.empty()) return;
    Vector3 sum{0.0f};
    for (const LevelSelector* node : levelSelectors) sum += node->transform().position();
    // The box starts with no size at the nodes' average, a point that lies among them, so growing
    // it adds no empty margin. Nodes at heights 0, 0 and 9 start it at 3 and end with 0 to 9,
    // centre 4.5.
    levelSelectionBounds = MapBounds{sum / static_cast<float>(levelSelectors.size()), Vector3{0.0f}};
    for (const LevelSelector* node : levelSelectors) levelSelectionBounds.Encapsulate(node->transform().position());
}

// Gives null when either the object or its particle system is absent, so callers test the pointer
// before use.
Platform::ParticleSystem* LevelSelectionController::Emitter(const std::string& name) const {
    Platform::GameObject* object = engine().Find(name);
    return object ? object->GetComponent<Platform::ParticleSystem>() : nullptr;
}

// Returns null when no node carries the index; Start then leaves the map without a selection.
LevelSelector* LevelSelectionController::NodeWithIndex(int index) const {
    for (LevelSelector* node : levelSelectors) {
        if (node->levelIndex == index) return node;
    }
    return nullptr;
}

void LevelSelectionController::PlaceAllCompletedParticles() {
    // Uses the middle of the map's height, so MeasureBounds must have run.
    const Vector3 place{0.0f, levelSelectionBounds.center.y, 0.0f};
    for (Platform::ParticleSystem* p :
         {particlesAllCompleted, particlesAllCompletedBurst, particlesAllCompletedSparkle})
        if (p) p->transform().SetPosition(place);
}

Platform::Camera* LevelSelectionController::MainCamera() const { return Platform::Camera::Main(engine()); }

// --- every frame ----------------------------------------------------------------

void LevelSelectionController::Update() {
    // The open panel has the screen and the keys (and Escape closes it, not the game).
    if (settingsPanel_ && settingsPanel_->TakesInput()) return;
    // disableInput holds back taps and the settings key, but the back key below still quits.
    if (!disableInput) InputControls();
    if (engine().input().backKeyDown()) engine().application().Quit();
    if (settingsPanel_ && !disableInput && engine().input().GetKeyDown(Platform::KeyCode::S)) settingsPanel_->Open();
}

void LevelSelectionController::InputControls() {
    // One coroutine per press: it follows the gesture by itself until the release.
    if (engine().input().GetMouseButtonDown()) StartCoroutine(HandleTap());
}

Vector3 LevelSelectionController::ScreenToMap(const Vector2& screen) const {
    Platform::Camera* camera = MainCamera();
    if (!camera) return Vector3{screen, 0.0f};
    // The depth is the distance from the camera to the plane z = 0, where the map is read: a
    // camera at z = -10 gives 10. Without a camera the screen point comes back unconverted.
    return camera->ScreenToWorldPoint(Vector3{screen, -camera->transform().position().z});
}

bool LevelSelectionController::IsTapCandidate(const LevelSelector& node) const {
    // Completed levels and the next one are open: with 3 completed, nodes 1 to 4 respond.
    return DebugSettings::AllowSelectionOfNonCompletedLevels || node.levelIndex <= nextLevel();
}

// Follows one press over many frames. While it lasts the camera is dragged and zoomed; on release,
// the time held decides whether it also counts as a tap.
Task LevelSelectionController::HandleTap() {
    const Platform::Input& input = engine().input();
    float t = 0.0f;
    while (true) {
        t += engine().time().deltaTime();
        Vector3 pan{0.0f};
        float zoom = 0.0f;
        if (input.touchCount() == 2) {
            const Platform::Touch& a = input.GetTouch(0);
            const Platform::Touch& b = input.GetTouch(1);
            const float current = glm::length(a.position - b.position);
            const float previous = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
            const float side = static_cast<float>(std::min(input.screenWidth(), input.screenHeight()));
            // Dividing by the shorter side makes the pinch independent of resolution. Fingers
            // spreading from 300 to 400 pixels on a side of 1000 give -0.1 times PINCH_ZOOM, and a
            // negative zoom brings the camera closer.
            zoom = (previous - current) / side * PINCH_ZOOM;
            const Vector2 mid = (a.position + b.position) * 0.5f;
            const Vector2 moved = (a.deltaPosition + b.deltaPosition) * 0.5f;
            // Old point minus new point moves the camera against the fingers, so the map seems to
            // stick to them. The previous frame's distance is rebuilt above from the touch deltas,
            // so nothing has to be remembered between frames.
            pan = ScreenToMap(mid) - ScreenToMap(mid + moved);
        } else if (input.touchCount() == 1) {
            const Platform::Touch& a = input.GetTouch(0);
            pan = ScreenToMap(a.position) - ScreenToMap(a.position + a.deltaPosition);
        }
        if (Platform::Camera* camera = MainCamera()) camera->transform().Translate(pan);
        // Called after the pan, even with no zoom, so that a drag cannot leave the map's limits.
        ClampCamera(zoom);
        // Tested after the movement is applied, so the frame of the release still counts towards
        // the drag.
        if (input.GetMouseButtonUp()) break;
        co_await Platform::NextFrame{};
    }
    // Only duration separates a tap from a drag; a quick swipe may have moved the camera and still
    // select a node below.
    if (t >= TAP_TIME) co_return;
    const Vector3 w = ScreenToMap(input.mousePosition());
    LevelSelector* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (LevelSelector* node : levelSelectors) {
        // Locked nodes are left out of the search itself, so one lying closer to the finger does
        // not hide an open one.
        if (!IsTapCandidate(*node)) continue;
        const Vector3 d = node->transform().position() - w;
        const float squared = glm::dot(d, d);
        if (squared < best) {
            best = squared;
            nearest = node;
        }
    }
    // Distances stay squared to match the limit and spare a square root. Nodes come first: a hit
    // here returns before the buttons are looked at.
    if (nearest && best < NODE_TAP_SQUARED) {
        SelectLevel(nearest, true, 0.0f);
        co_return;
    }
    float buttonDistance = 0.0f;
    if (LevelSelectionUI* button = NearestButton(w, buttonDistance); button && buttonDistance < BUTTON_TAP_SQUARED)
        button->OnClick();
}

LevelSelectionUI* LevelSelectionController::NearestButton(const Vector3& point, float& squaredDistance) const {
    LevelSelectionUI* nearest = nullptr;
    // With no buttons the result is null and the distance stays at the maximum, so the caller must
    // check the pointer too.
    squaredDistance = std::numeric_limits<float>::max();
    for (LevelSelectionUI* button : clickableUIelements) {
        const Vector3 d = button->transform().position() - point;
        if (glm::dot(d, d) < squaredDistance) {
            squaredDistance = glm::dot(d, d);
            nearest = button;
        }
    }
    return nearest;
}

// Keeps the camera near the nodes and applies the zoom. For nodes between heights 0 and 20 the
// camera may range from -3 to 21, with more room below than above.
void LevelSelectionController::ClampCamera(float zoom) {
    Platform::Camera* camera = MainCamera();
    if (!camera) return;
    const Vector3 lo = levelSelectionBounds.min();
    const Vector3 hi = levelSelectionBounds.max();
    Vector3 p = camera->transform().position();
    p.x = Math::Clamp(p.x, lo.x - 1.0f, hi.x + 1.0f);
    p.y = Math::Clamp(p.y, lo.y - 3.0f, hi.y + 1.0f);
    // Positive zoom lowers z and moves the camera away from the map: 0.5 takes it from -10 to -11,
    // if the limits allow.
    p.z = Math::Clamp(p.z - 2.0f * zoom, cameraZMin, cameraZMax);
    camera->transform().SetPosition(p);
}

// --- selection ------------------------------------------------------------------

void LevelSelectionController::SelectLevel(LevelSelector* level, bool animateCamera, float indicatorDelay) {
    if (!level) return;
    // Read before it is overwritten, since the comparison below tells a first choice from a
    // repeated one.
    const int previous = selectedLevelIndex;
    selectedLevelIndex = level->levelIndex;
    SetLevelNumberToSelected();
    // Ends the opening camera move, so it does not compete with the move to the chosen node or the
    // loading animation.
    StopCoroutine(animateCameraIn);
    StopCoroutine(levelSelectionAnimation);
    levelSelectionAnimation = StartCoroutine(AnimateSelectionIndicator(level, indicatorDelay));
    // Choosing the selected level again means play it. The return leaves the camera where it is
    // and skips the toggle sound.
    if (previous == level->levelIndex) {
        StartAnimationToLoadLevel(level);
        return;
    }
    if (!animateCamera) return;
    // A move still under way to another node is replaced, so two coroutines do not pull the camera
    // at the same time.
    StopCoroutine(moveCameraTask);
    moveCameraTask = StartCoroutine(MoveCameraTo(level->transform().position()));
    AudioManager::Instance(engine()).Play("Sfx Level Toggle");
}

void LevelSelectionController::StartAnimationToLoadLevel(LevelSelector* level) {
    engine().log().Info("Loading level: " + std::to_string(level->levelIndex) + "...");
    const Vector3 at = level->transform().position();
    if (particleDetails) particleDetails->transform().SetPosition(at);
    if (particleBurst) {
        particleBurst->transform().SetPosition(at);
        particleBurst->Play();
    }
    StartCoroutine(LoadLevelAnimation(level->levelIndex));
    // The number's running animation is stopped before the new one takes over its handle, so that
    // only the latest drives the text.
    StopCoroutine(levelTextAnimator);
    levelTextAnimator = StartCoroutine(AnimateLevelNumber(true));
}

// --- intro ------------------------------------------------------------------------

void LevelSelectionController::StartIntro() {
    // Recorded in the session before anything else, so that the next Awake does not start the
    // intro again.
    session().introPlayed = true;
    disableInput = true;
    // Objects are collected first and switched off afterwards. Switching a parent off during the
    // search would make its children read as inactive and drop out of the list.
    std::vector<Platform::GameObject*> shown;
    for (const auto& object : engine().objects()) {
        if (object->IsDestroyed() || !object->activeInHierarchy() || object->keptAcrossLoads()) continue;
        // Sound and analytics stay active; the intro fades its own theme in through the
        // AudioManager.
        if (object->GetComponent<AudioManager>() || object->GetComponent<Analytics>()) continue;
        shown.push_back(object.get());
    }
    for (Platform::GameObject* object : shown) {
        object->SetActive(false);
        disabledObjectsWhileIntro.push_back(object);
    }
    // Created after the others are switched off, so the intro is not caught by the loop above.
    Platform::GameObject* intro = engine().Instantiate("Intro");
    Intro* sequence = intro ? intro->GetComponent<Intro>() : nullptr;
    if (!sequence) return;
    // Runs when the intro's camera motion ends: input is allowed again and level 1, which is scene
    // 1, is loaded.
    sequence->StartIntro([this] {
        disableInput = false;
        engine().scenes().LoadScene(1);
    });
}

void LevelSelectionController::ReportState(nlohmann::json& out) const {
    out["lastCompletedLevel"] = lastCompletedLevel;
    out["drawLinesToLevel"] = drawLinesToLevel;
    out["maxLevels"] = maxLevels;
    out["nextLevel"] = nextLevel();
    out["selectedLevelIndex"] = selectedLevelIndex;
    out["disableInput"] = disableInput;
    // The key is left out when the scene has no number text, so readers of the report must not
    // count on it.
    if (levelNumber) out["levelNumber"] = levelNumber->text;
}

}  // namespace Plenara
