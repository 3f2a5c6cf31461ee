#pragma once
// The level controller: one attempt at a level. It finds the creature, the
// camera and the boxes, turns swipes into world step directions, lets the
// level settle after every step, places the orbiting camera late in every
// frame and ends the attempt (passed, left for the map, restarted).

#include "game/Layers.h"
#include "game/level/CameraRig.h"
#include "game/level/LevelHints.h"
#include "game/level/Swipe.h"
#include "game/undo/LevelSnapshot.h"
#include "game/undo/UndoRecords.h"
#include "game/undo/Undoable.h"
#include "platform/core/ComponentRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Camera;
}

namespace Plenara {

class Character;
class Goal;
struct LevelDescription;
class PhysicsObject;
class UI;

// The level's extent: an axis-aligned box as centre and half-size.
struct LevelBounds {
    Platform::Vector3 center{0.0f};
    Platform::Vector3 extents{0.0f};
    void Encapsulate(const Platform::Vector3& point);
};

class Game : public Undoable<CameraUndoData> {
public:
    // The level controller of this engine's scene, or nullptr.
    static Game* Instance(Platform::Engine& engine);

    // --- the step --------------------------------------------------------------
    void InputMove(Swipe swipeDirection, bool preventFalling = false);
    // The world direction a swipe asks the creature to step in, from its frame
    // and the camera's target angle.
    Platform::Vector3 StepDirection(Swipe swipe) const;
    void DisableInput() { disableInput = true; }
    void EnableInput() { disableInput = false; }
    void WaitForStepToComplete();
    void ProcessPhysicsObjecst();
    Platform::Task WaitForPhysicsObjectsToBeReady();

    // --- undo ------------------------------------------------------------------
    // Stores one record on every stack: the creature, every box, the camera.
    void StoreUndo() override;
    // Asks for one visible step back, animated; ignored while one runs.
    void Undo() override;
    // Takes the last step back at once (after a fall into the void, a time-out...).
    void OneStepBack();
    void UndoCamera();
    bool CameraAngleIsSameOnUndo() const;
    bool undoRunning() const { return undoTask.IsRunning(); }
    // Some box slides, falls or rides stairs.
    bool BoxesBusy() const;
    // Nothing moves: no step, no settling, no undo, no box in motion.
    bool IsIdle() const;
    // Longer than anything a step or an undo sets going, a step's time-out included.
    static constexpr int SETTLE_FRAME_LIMIT = 1200;
    // Runs whole frames at the player's frame rate until the level is idle, for
    // tools and tests that drive the level from outside a frame. Returns the
    // frames it ran, or -1 when the level was still busy after `frameLimit`.
    int Settle(int frameLimit = SETTLE_FRAME_LIMIT);
    // Runs whole frames, the same way, until the level's opening hands input
    // to the player (1.5 s in). Returns the frames it ran, or -1.
    int SettleEntry(int frameLimit = SETTLE_FRAME_LIMIT);
    // The fixed frame time of the player's frame rate.
    float FrameStep() const;

    // --- snapshots ---------------------------------------------------------------
    // The level's state as the next step would read it; take it while idle.
    LevelSnapshot TakeSnapshot() const;
    // Puts the level at rest in a snapshot of this level: every motion stops,
    // the undo stacks hold only the snapshot, the camera stands at its turn.
    void RestoreSnapshot(const LevelSnapshot& snapshot);

    // --- the end of the attempt ------------------------------------------------
    void LevelPassed();
    void AnimateToLevelSelection(float time = 5.0f);
    void RestartLevel();

    // --- the camera ------------------------------------------------------------
    void UpdateCamera();
    float GetCameraDistanceForLevel() const;
    // Where the pivot rests between the creature (0) and the level's centre
    // (1) outside the free camera: the level's camera line, else 0.
    float CameraAroundForLevel() const;
    // The frame the camera was last placed in: the creature's own, or in the
    // steady view (CameraSettings) one that keeps the world's up over side
    // walls; it turns towards that frame at a bounded rate, never in a jump.
    Platform::Quaternion viewFrame() const { return viewFrame_; }
    void RotateCamera(float degrees, bool playAudio = true);
    void ToggleFreeformCamera();

    // --- hints ------------------------------------------------------------------
    static constexpr double HINT_SECONDS = 0.25;
    // The next swipe of a shortest way from where the level stands now,
    // searched for at most `budgetSeconds`; NotNow unless the level is idle.
    Hint FindHint(double budgetSeconds = HINT_SECONDS);
    // Finds the hint and shows it: an arrow on the face the creature would
    // walk to, or a log line when no way is left (undo or restart).
    Hint ShowHint();
    Platform::GameObject* hintArrow() const { return hintArrow_; }

    // --- the level it plays ------------------------------------------------------
    // The description the level was built from (nullptr for a scene made otherwise).
    const LevelDescription* level() const { return level_.get(); }
    std::shared_ptr<const LevelDescription> sharedLevel() const { return level_; }
    void SetLevel(std::shared_ptr<const LevelDescription> level) { level_ = std::move(level); }

    // --- read access -----------------------------------------------------------
    Character* character() const { return character_; }
    Platform::Camera* mainCamera() const { return mainCamera_; }
    float CameraDistance() const { return cameraRig.distance; }
    bool FreeformCamera() const { return freeformCamera; }
    GameState state() const { return state_; }
    int stepsCount() const { return stepsCount_; }
    int undosCount() const { return undosCount_; }
    float levelTime() const { return levelTime_; }
    Swipe storedSwipe() const { return storedSwipe_; }
    bool inputDisabled() const { return disableInput; }
    bool waitingForStepToComplete() const { return waitingForStepToComplete_; }
    const LevelBounds& bounds() const { return bounds_; }
    const std::vector<PhysicsObject*>& physicsObjects() const { return physicsObjects_; }

    // The camera, public as the heads-up controls and the undo records read
    // and write it.
    CameraRig cameraRig;

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FindLevelObjects();
    void CreateUI();
    void MeasureLevel();
    void InputControls();
    void StartTouchTask(Platform::TaskHandle& handle, Platform::Task task);
    void DiscardNewestRecords();
    void StopGestureTasks();
    Platform::Task WaitForStepToCompleteTask();
    Platform::Task AnimateIn();
    Platform::Task LoadLevelSelection(float time);
    Platform::Task WaitForUndoToComplete();

    // Camera tasks.
    Platform::Task RotateCameraIterator();
    Platform::Task EnableFreeformCamera();
    Platform::Task FreeformCameraRotation();
    Platform::Task HintForMovingCamera();

    // Gesture tasks.
    Platform::Task DetectSwipe();
    Platform::Task SwipeHoldPhase(Swipe direction, bool disableHold);
    Platform::Task DetectRotate();

    void PlaySound(const std::string& name);
    void FadeInSound(const std::string& name, float seconds);
    void FadeOutSound(const std::string& name, float seconds);
    float ShortScreenSide() const;
    // Turns the view's frame towards the one it should stand in this frame.
    Platform::Quaternion FollowViewFrame();
    Platform::Quaternion SteadyFrame();
    // The steady view's step: the face's way that lies along the swipe's diagonal on screen.
    Platform::Vector3 StepAlongScreen(Swipe swipe) const;

    GameState state_ = GameState::InProgress;
    Character* character_ = nullptr;
    Goal* goal_ = nullptr;
    Platform::Camera* mainCamera_ = nullptr;
    UI* ui = nullptr;
    bool disableInput = false;
    bool waitingForStepToComplete_ = false;
    bool levelPass = false;
    bool freeformCamera = false;
    int stepsCount_ = 0;
    int undosCount_ = 0;
    float levelTime_ = 0.0f;
    Platform::TaskHandle animateInTask;
    Platform::TaskHandle cameraRotationTask;
    Platform::TaskHandle undoTask;
    Platform::TaskHandle stepCompleteTask;
    Platform::TaskHandle detectSwipeTask;
    Platform::TaskHandle detectRotateTask;
    Platform::TaskHandle freeformCameraTask;
    std::vector<PhysicsObject*> physicsObjects_;
    LevelBounds bounds_;
    std::shared_ptr<const LevelDescription> level_;
    std::unique_ptr<LevelHints> hints_;
    Platform::GameObject* hintArrow_ = nullptr;
    Swipe storedSwipe_ = Swipe::none;
    Platform::Quaternion viewFrame_{1.0f, 0.0f, 0.0f, 0.0f};
    bool viewFrameSet_ = false;
    // Quarter turns the steady view adds about its up, so that it looks at a
    // side wall from the wall's own side.
    float steadyHeading_ = 0.0f;
};

}  // namespace Plenara
