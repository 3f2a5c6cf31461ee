#pragma once
// A pushable box. It fills one cell of the grid, slides one cell when the
// creature walks into it, falls the way the creature falls, rides down stairs
// and, after falling out of the level, hides until an undo brings it back.
//
// Its motion is two tasks that never run together: the slide (move task) and
// the gravity routine (gravity task), which also covers the stairs rides.

#include "game/undo/LevelSnapshot.h"
#include "game/undo/UndoRecords.h"
#include "game/undo/Undoable.h"
#include "platform/core/ComponentRegistry.h"

#include <cstdint>
#include <vector>

namespace Platform {
class BoxCollider;
class GameObject;
struct RaycastHit;
}  // namespace Platform

namespace Plenara {

class Character;
class Stairs;

class PhysicsObject : public Undoable<PhysicsObjectUndo> {
public:
    // Every layer.
    static constexpr int layermaskEverything = -1;
    static constexpr float DEFAULT_SPEED = 4.2f;

    static void DescribeFields(Platform::FieldList<PhysicsObject>& f);

    // Base speed of a fall, in units per second; a slide uses the pusher's speed.
    float speed = DEFAULT_SPEED;
    // False makes the box stand like a wall when walked into (a level's checks
    // use it to ask whether the level can be passed without pushing).
    bool pushable = true;

    // --- state read by the level controller ------------------------------------
    // The slide runs.
    bool isMoving() const { return moveToTask.IsRunning(); }
    // The gravity routine (falling or riding stairs) runs.
    bool isFalling() const { return gravityTask.IsRunning(); }
    // False once the box has fallen out of the level.
    bool isEnabled() const { return enabledForPlay; }

    // --- pushing and moving ----------------------------------------------------
    // True if the slide starts or the box is busy anyway (a busy box never
    // blocks the pusher); false if the box cannot move that way.
    bool Push(const Platform::Vector3& direction, float pushSpeed);
    // Nothing solid within one cell ahead and no box resting on top.
    bool CanBePushed(const Platform::Vector3& direction);
    Platform::Task MoveTo(Platform::Vector3 endPosition, float moveSpeed);
    // Ends the slide and the gravity routine where the box stands.
    void StopMove();
    // Shows or hides the box with its parts and switches its collider. This is
    // the box's own switch and deliberately hides the component-level one: a
    // hidden box keeps its undo stack working.
    void SetEnabled(bool enabled);
    // Rests on something solid, or on a box that does.
    bool IsGrounded();
    // Lays the shadow under the box's face on the gravity side.
    void RotateShadow();

    // --- gravity and stairs ----------------------------------------------------
    // Starts the gravity routine unless it already runs or the box is disabled.
    void ProcessGravity();
    Platform::Task HandleGravity();
    // Opposite of the creature's up; world down when there is no creature.
    Platform::Vector3 GetCurrentGravity() const;
    void UpdateGravityDirection();
    // Where the box's centre comes to rest along the gravity.
    Platform::Vector3 GroundPoint();
    bool NothingUnderneath();
    // The stairs under the box whose steps face the gravity, or nullptr.
    Stairs* IsOnStairs();

    // --- undo --------------------------------------------------------------------
    void StoreUndo() override;
    void Undo() override;
    Platform::Task AnimateUndo() override;
    // Appends the current position to the newest record's path.
    void RecordMovementPath();
    BoxState CurrentState() const;
    // Puts the box at rest in a state, its undo stack holding only that.
    void Restore(const BoxState& state);

    // --- read access -------------------------------------------------------------
    const Platform::Vector3& gravity() const { return gravity_; }
    Platform::BoxCollider* boxCollider() const { return boxCollider_; }
    Platform::GameObject* model() const { return model_; }
    Platform::GameObject* shadow() const { return shadow_; }
    const std::vector<Platform::GameObject*>& children() const { return children_; }

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    // One fall from where the box stands towards its resting point.
    struct Fall {
        float t = 0.0f;
        float g = 1.0f;
        float delta = 0.0f;
        Platform::Vector3 startPos{0.0f};
        Platform::Vector3 groundPoint{0.0f};
        float maxDistance = 0.0f;
    };
    // One ride down a stairs block.
    struct Ride {
        Platform::Vector3 startPosition{0.0f};
        Platform::Vector3 endPosition{0.0f};
        Platform::Quaternion modelRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Platform::Quaternion modelEndRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void FindParts();
    void CheckSpeed();
    void CollectChildren();
    void EnsureCollider();
    void SetColliderEnabled(bool enabled);
    bool Hits(const Platform::Vector3& direction, float distance, std::uint32_t layerMask, Platform::RaycastHit& hit);

    Ride PlanRide(const Stairs& stairs);
    bool RideIsBlocked(const Platform::Vector3& endPosition);
    Platform::Task RideStairs(Ride ride);
    void EndRide(const Ride& ride);
    Fall PlanFall();
    void AdvanceFall(Fall& fall);
    Platform::Task FallToGround(Fall fall);
    void Land(const Fall& fall);

    Platform::Quaternion ModelRotation() const;
    void SetModelRotation(const Platform::Quaternion& rotation);
    void ResetModel();
    Platform::Vector3 UndoPosition(const PhysicsObjectUndo& record, const Platform::Vector3& from, float t) const;
    void PlaySound(const char* name);

    Platform::BoxCollider* boxCollider_ = nullptr;
    Platform::GameObject* model_ = nullptr;
    Platform::GameObject* shadow_ = nullptr;
    std::vector<Platform::GameObject*> children_;
    Platform::Vector3 gravity_{0.0f};
    Platform::TaskHandle moveToTask;
    Platform::TaskHandle gravityTask;
    bool enabledForPlay = true;
    // Set while this box asks the box below it where the ground is.
    bool findingGround_ = false;
};

}  // namespace Plenara
