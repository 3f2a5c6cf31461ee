#pragma once
// The creature. It stands on a walk node with its own up axis as its gravity's
// up, and steps from node to node in world directions the level controller
// hands it: over edges and twists, up and down stairs, off edges into drops,
// pushing boxes, turning back at obstacles and flipping its gravity on tiles.

#include "game/Dimensions.h"
#include "game/undo/LevelSnapshot.h"
#include "game/undo/UndoRecords.h"
#include "game/undo/Undoable.h"
#include "game/walk/CharacterFeedback.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/DelegateEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class Animator;
class BoxCollider;
class Renderer;
class Rigidbody;
}  // namespace Platform

namespace Plenara {

class CenterPoint;
class PathPoint;

class Character : public Undoable<CharacterUndo> {
public:
    static constexpr float speed = 4.15f;
    static constexpr float STEP_TIMEOUT = 5.0f;

    // The creature of this engine's scene, or nullptr.
    static Character* Instance(Platform::Engine& engine);

    // Raised when a step starts, and once when it has ended with all its
    // walk-through continuations.
    Platform::DelegateEvent movingStarted;
    Platform::DelegateEvent movingEnded;

    // Starts a step in a world direction unless one is running.
    void Move(const Platform::Vector3& direction, bool preventFalling = false);
    void StopMoving();

    CenterPoint* GetCenterPoint(const Platform::Vector3& position, const CenterPoint* currentPoint = nullptr) const;
    bool CollidesForward(const Platform::Vector3& direction, const CenterPoint* startCenterPoint,
                         bool pushPhysicsObjects = true);
    static Platform::Vector3 SnapVector(const Platform::Vector3& vector);

    // --- gravity ----------------------------------------------------------------
    bool NothingUnderneath() const;
    bool IsInsideBox() const;
    bool CheckIfShoudFlipGravity() const;
    // Drops the creature onto whatever lies below it, then finishes.
    Platform::Task ProcessGravity();

    // --- undo -------------------------------------------------------------------
    void StoreUndo() override;
    void Undo() override;
    Platform::Task AnimateUndo() override;
    void RecordMovementPath();
    bool HaveNotMovedSincePreviousUndo() const;
    CreatureState CurrentState() const;
    // Stands the creature at rest in a state, its undo stack holding only that.
    void Restore(const CreatureState& state);

    // --- presentation -----------------------------------------------------------
    // The eye targets are measured in the head's frame: it sits this far above
    // the creature's feet, turns with the model, and is this many times larger
    // than the unit the targets are given in.
    static constexpr float HEAD_HEIGHT = Dimensions::HEAD_HEIGHT;
    static constexpr float HEAD_SCALE = 2.4f;

    Platform::Task PlayLevelPassedAnimation();
    void LevelPassedAnimation();
    // Aims the eyes at a world point (while the player turns the view).
    void EyesFollow(const Platform::Vector3& pos);
    void StopEyesFollowing();
    // A footstep of the walk animation: heard unless falling.
    void TriggerFootstepSound();
    bool eyesFollowing() const { return eyesFollowing_; }
    const Platform::Vector3& eyeLeftTarget() const { return eyeLeftPos; }
    const Platform::Vector3& eyeRightTarget() const { return eyeRightPos; }
    // The last state the model was told to play.
    const std::string& lastAnimationState() const { return lastAnimationState_; }
    // The feedback the model shows now: how far it leans towards a refused
    // swipe (degrees) and how visible it is (1 at rest, less while it fades
    // out into the void and back in where the step was taken back to).
    float feedbackLean() const { return leaning_ ? FeedbackPose::LeanDegrees(leanTime_) : 0.0f; }
    float modelOpacity() const { return modelOpacity_; }
    // The step under way has gone over the void: set from the frame nothing
    // was found below until the next step starts, while `isFalling` still
    // clears for the frames the walk's path runs on flat before its drop.
    bool fallingIntoTheVoid() const { return fallingIntoTheVoid_; }

    void ReportState(nlohmann::json& out) const override;

    // Written by the step; read by the level controller, gestures and tests.
    bool isMoving = false;
    bool isFalling = false;
    bool isInversed = false;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Walk;

    Platform::Task MoveToDirection(Platform::Vector3 cameraDirection, bool preventFalling, bool callMovingStarted,
                                   const CenterPoint* previousCenterPoint, float timeout);
    bool CompleteFlatStep(std::vector<PathPoint>& path, const CenterPoint& start, const CenterPoint* initial,
                          bool preventFalling, const CenterPoint* previous);
    // Walks the path frame by frame: moving along it, then reacting to what is ahead.
    Platform::Task WalkPath(Walk& walk);
    void StartWalk(Walk& walk);
    // Moves the creature this frame's way along the path; returns the direction
    // to probe for obstacles at the new place.
    Platform::Vector3 AdvanceAlongPath(Walk& walk, float frame);
    // Turns back at an obstacle (or pushes it), gives up after the time-out,
    // and notices a walk into the void.
    void ReactToWhatIsAhead(Walk& walk, const Platform::Vector3& probe);
    void EndWalk(Walk& walk);
    Platform::Task GravityFlip(Walk& walk);
    Platform::Task Blinking();
    Platform::Task EyesWander();
    void BlendEye(Platform::Transform* eye, const Platform::Vector3& target);
    void FaceModel(const Platform::Vector3& target);
    void SetAnimationBool(const std::string& name, bool value);
    void PlayAnimationState(const std::string& name);
    void PlaySound(const std::string& name);
    void OneStepBack();
    // Feedback for a swipe that got nowhere, or a step the void took back.
    void ShowFeedback(FeedbackKind kind, const Platform::Vector3& direction);
    bool IsHeldRepeat(const Platform::Vector3& direction);
    void StartVoidFade();
    void ApplyFeedbackPose();
    void StopFeedbackPose();
    void SetModelOpacity(float opacity);
    void FindFadeRenderers();
    Platform::Quaternion modelRotation() const;
    void SetModelRotation(const Platform::Quaternion& rotation);

    Platform::Rigidbody* rigidbody = nullptr;
    Platform::BoxCollider* boxCollider = nullptr;
    Platform::Transform* model = nullptr;
    Platform::Animator* modelAnimator = nullptr;
    Platform::Transform* afterFallParticles = nullptr;
    Platform::Transform* eyeLeft = nullptr;
    Platform::Transform* eyeRight = nullptr;
    Platform::TaskHandle movingTask;
    std::string lastAnimationState_ = "Idle";
    Platform::Vector3 eyeLeftPos{0.0f};
    Platform::Vector3 eyeRightPos{0.0f};
    bool eyesFollowing_ = false;
    float eyesLerp = 0.0f;
    int afterFallPlays_ = 0;
    // The feedback pose, laid over the model's facing late in the frame.
    enum class Fade { none, out, back };
    bool leaning_ = false;
    float leanTime_ = 0.0f;
    Platform::Quaternion leanBase_ = Platform::Math::Identity();
    Fade fade_ = Fade::none;
    bool fallingIntoTheVoid_ = false;
    float fadeTime_ = 0.0f;
    Platform::Vector3 voidBrink_{0.0f};
    float modelOpacity_ = 1.0f;
    std::vector<Platform::Renderer*> fadeRenderers_;  // the eyes' first
    std::size_t eyeRenderers_ = 0;
    double lastRefusalTime_ = -1.0;
    Platform::Vector3 lastRefusalDirection_{0.0f};
    std::uint64_t stepGeneration_ = 0;
};

}  // namespace Plenara
