#pragma once
// The map of levels (scene 0): reads the stored progress, numbers and lights
// the nodes, draws the lines, flies the camera in and fades the sky in; turns
// presses into drags, pinches and taps; a first tap selects a node, a tap on
// the selected one starts its level. The first start of a game with
// nothing completed plays the intro instead, and passing the last level
// brings the ending. Its tasks live in LevelSelectionTransitions.cpp (camera,
// sky, ring, level number, level start) and LevelSelectionEnding.cpp.

#include "game/Progress.h"
#include "game/anim/ExtendedComponent.h"
#include "game/map/MapSession.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace Platform {
class Camera;
class Random;
class ParticleSystem;
class Text;
}  // namespace Platform

namespace Plenara {

class SettingsPanel;

class LevelSelector;
class LevelSelectionUI;

// An axis-aligned box as centre and half-size.
struct MapBounds {
    Platform::Vector3 center{0.0f};
    Platform::Vector3 extents{0.0f};
    Platform::Vector3 min() const { return center - extents; }
    Platform::Vector3 max() const { return center + extents; }
    void Encapsulate(const Platform::Vector3& point);
};

class LevelSelectionController : public ExtendedComponent {
public:
    // No node carries this index, so nothing reads as selected.
    static constexpr int NO_SELECTION = Progress::LEVEL_COUNT + 1;
    static constexpr float TAP_TIME = 0.25f;
    static constexpr float NODE_TAP_SQUARED = 0.5f;
    static constexpr float BUTTON_TAP_SQUARED = 0.25f;
    static constexpr float PINCH_ZOOM = 25.0f;
    static constexpr float SELECTION_DELAY_AT_START = 1.95f;
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int SLEEP_TIMEOUT_SECONDS = 30;

    static constexpr Platform::Color COLOR1{23.0f / 255.0f, 16.0f / 255.0f, 49.0f / 255.0f, 1.0f};
    static constexpr Platform::Color COLOR2{33.0f / 255.0f, 25.0f / 255.0f, 63.0f / 255.0f, 1.0f};
    static constexpr Platform::Color COLOR3 = COLOR1;

    static void DescribeFields(Platform::FieldList<LevelSelectionController>& f);

    // --- scene data and state ------------------------------------------------
    LevelSelector* firstLevel = nullptr;
    std::vector<LevelSelector*> levelSelectors;
    Platform::GameObject* levelSelectionIndicator = nullptr;
    Platform::ParticleSystem* particleDetails = nullptr;
    Platform::ParticleSystem* particleBurst = nullptr;
    Platform::ParticleSystem* particlesAllCompleted = nullptr;
    Platform::ParticleSystem* particlesAllCompletedBurst = nullptr;
    Platform::ParticleSystem* particlesAllCompletedSparkle = nullptr;
    int lastCompletedLevel = 0;
    int drawLinesToLevel = 1;
    int maxLevels = 0;
    int selectedLevelIndex = NO_SELECTION;
    Platform::TaskHandle moveCameraTask;
    Platform::TaskHandle animateCameraIn;
    Platform::TaskHandle levelSelectionAnimation;
    bool disableInput = false;
    Platform::Text* levelNumber = nullptr;
    Platform::TaskHandle levelTextAnimator;
    MapBounds levelSelectionBounds;
    float cameraZMax = -10.0f;
    float cameraZMin = -55.0f;
    std::vector<Platform::GameObject*> disabledObjectsWhileIntro;
    std::vector<LevelSelectionUI*> clickableUIelements;
    Platform::GameObject* levelSelectionUI = nullptr;

    // What outlives this visit of the map (the intro played, the ending due):
    // held by the engine, see MapSession.
    MapSession& session() const { return MapSession::Of(engine()); }

    int nextLevel() const;
    bool allLevelsCompleted() const { return lastCompletedLevel == maxLevels; }

    // --- input and selection -------------------------------------------------
    void InputControls();
    Platform::Task HandleTap();
    void SelectLevel(LevelSelector* level, bool animateCamera = true, float indicatorDelay = 0.0f);
    void StartAnimationToLoadLevel(LevelSelector* level);
    // Nodes a tap may select: those up to the next level.
    bool IsTapCandidate(const LevelSelector& node) const;
    // The point on the map's plane under a screen point.
    Platform::Vector3 ScreenToMap(const Platform::Vector2& screen) const;

    // --- camera, sky, ring, level number, level start --------------------------
    Platform::Task AnimateCameraIn();
    Platform::Task BlendColorsIn();
    Platform::Task MoveCameraTo(Platform::Vector3 to);
    Platform::Task AnimateSelectionIndicator(LevelSelector* level, float delay = 0.0f);
    Platform::Task LoadLevelAnimation(int levelIndex);
    Platform::Task AnimateLevelNumber(bool animateOut = false);
    void SetLevelNumberToSelected();

    // --- intro and ending ----------------------------------------------------
    void StartIntro();
    void ShowEndingAnimation();
    Platform::Task WaitForThemeOutroToBeCompleted();
    // The node index an ending hop lands on: inside the list and never the
    // previous one, for any number of nodes (fifty jump by 25 on a repeat).
    static int NextHop(Platform::Random& random, int nodeCount, int previous);

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ReadProgress();
    // The stored level under `key`, held to 0..maxLevels.
    int StoredLevel(const char* key);
    void FitNodesToBuild();
    void FindSceneObjects();
    void MeasureBounds();
    void ClampCamera(float zoom);
    Platform::ParticleSystem* Emitter(const std::string& name) const;
    LevelSelector* NodeWithIndex(int index) const;
    LevelSelectionUI* NearestButton(const Platform::Vector3& point, float& squaredDistance) const;
    void SetLevelNumberAlpha(float alpha);
    void PlaceAllCompletedParticles();
    void OnLastEndingLine(Platform::GameObject* glow);
    Platform::Camera* MainCamera() const;

    // Made with the map; the scene owns it.
    SettingsPanel* settingsPanel_ = nullptr;
};

}  // namespace Plenara
