// The box's gravity: falling to where it comes to rest, riding down stairs
// whose steps face the gravity, and vanishing when it falls out of the level.

#include "game/boxes/BoxMotion.h"
#include "game/boxes/PhysicsObject.h"
#include "game/boxes/Stairs.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace Plenara {

namespace Math = Platform::Math;
using Platform::QueryTriggers;
using Platform::Quaternion;
using Platform::RaycastHit;
using Platform::Task;
using Platform::Vector3;

namespace {

// Far enough to find any block of a level below the box.
constexpr float GROUND_SEARCH_DISTANCE = 100.0f;
// A box resting on a stairs block is within one cell of the block's colliders.
constexpr float STAIRS_PROBE_DISTANCE = 1.0f;
// How far a box falls that has nothing beneath it, before it is hidden.
constexpr float VOID_FALL_DISTANCE = 20.0f;
// Growth of the fall's speed factor per second: the fall accelerates.
constexpr float FALL_ACCELERATION = 14.5f;
// Falls shorter than this make no landing sound.
constexpr float SILENT_DROP_DISTANCE = 0.1f;
constexpr float STAIRS_TIME = 0.2f;
constexpr float QUARTER_TURN = 90.0f;
// Half-size of the probe for anything in the cell at the foot of the stairs.
constexpr float RIDE_END_PROBE = 0.1f;

constexpr std::uint32_t EVERYTHING = static_cast<std::uint32_t>(PhysicsObject::layermaskEverything);

Stairs* StairsOf(const RaycastHit& hit) {
    const Platform::Transform* parent = hit.collider->transform().parent();
    return parent ? parent->gameObject().GetComponent<Stairs>() : nullptr;
}

// The rotation with each Euler angle rounded to a whole quarter turn.
Quaternion Squared(const Quaternion& rotation) {
    Vector3 angles = Math::EulerAngles(rotation);
    for (int axis = 0; axis < 3; ++axis) {
        angles[axis] = Math::RoundHalfEven(angles[axis] / QUARTER_TURN) * QUARTER_TURN;
    }
    return Math::Euler(angles);
}

}  // namespace

// --- the gravity direction ---------------------------------------------------------

Vector3 PhysicsObject::GetCurrentGravity() const {
    const Character* character = Character::Instance(engine());
    return character ? -character->transform().up() : Math::Down;
}

void PhysicsObject::UpdateGravityDirection() {
    gravity_ = GetCurrentGravity();
    RotateShadow();
}

// --- queries -------------------------------------------------------------------------

bool PhysicsObject::NothingUnderneath() {
    UpdateGravityDirection();
    RaycastHit hit;
    return !Hits(Math::Normalized(gravity_), GROUND_SEARCH_DISTANCE, EVERYTHING, hit);
}

Stairs* PhysicsObject::IsOnStairs() {
    UpdateGravityDirection();
    RaycastHit hit;
    if (!Hits(gravity_, STAIRS_PROBE_DISTANCE, EVERYTHING, hit)) return nullptr;
    Stairs* stairs = StairsOf(hit);
    return stairs && stairs->IsFacingSteps(gravity_) ? stairs : nullptr;
}

Vector3 PhysicsObject::GroundPoint() {
    UpdateGravityDirection();
    const Vector3 g = Math::Normalized(gravity_);
    RaycastHit hit;
    if (!Hits(g, GROUND_SEARCH_DISTANCE, EVERYTHING, hit)) return transform().position() + VOID_FALL_DISTANCE * g;
    // One cell above where the box below will rest: a column falls together.
    // Two boxes that reach into each other each find the other below: that
    // is no column, and the one met again is ground like any other surface.
    PhysicsObject* below = hit.collider->GetComponent<PhysicsObject>();
    if (below && !below->findingGround_) {
        findingGround_ = true;
        const Vector3 point = below->GroundPoint() - g;
        findingGround_ = false;
        return point;
    }
    if (Stairs* stairs = StairsOf(hit)) return stairs->transform().position() - g;
    return hit.point - 0.5f * g;
}

// --- the routine ---------------------------------------------------------------------

void PhysicsObject::ProcessGravity() {
    if (gravityTask.IsRunning() || !enabledForPlay) return;
    gravityTask = StartCoroutine(HandleGravity());
}

Task PhysicsObject::HandleGravity() {
    UpdateGravityDirection();
    bool isGrounded = false;
    Stairs* stairs = IsOnStairs();
    while (enabledForPlay && (stairs || !isGrounded)) {
        while (stairs) {
            PlaySound("Box Stairs");
            const Ride ride = PlanRide(*stairs);
            if (RideIsBlocked(ride.endPosition)) {
                // The box stays on the stairs, idle. The routine ends here rather
                // than waiting to be dropped: stopped in its very first advance,
                // it would otherwise report itself falling for good.
                StopMove();
                Fall settle = PlanFall();
                AdvanceFall(settle);
                co_return;
            }
            co_await RideStairs(ride);
            EndRide(ride);
            stairs = IsOnStairs();
            co_await Platform::NextFrame{};
        }
        const Fall fall = PlanFall();
        co_await FallToGround(fall);
        Land(fall);
        if (NothingUnderneath()) {
            // Out of the level: hidden until an undo brings it back.
            SetEnabled(false);
            StopMove();
            co_return;
        }
        stairs = IsOnStairs();
        isGrounded = IsGrounded();
        co_await Platform::NextFrame{};
    }
    StopMove();
}

// --- stairs rides --------------------------------------------------------------------

PhysicsObject::Ride PhysicsObject::PlanRide(const Stairs& stairs) {
    Ride ride;
    ride.startPosition = transform().position();
    ride.endPosition = stairs.transform().position() + stairs.StairsDown(gravity_);
    ride.modelRotation = ModelRotation();
    ride.modelEndRotation = Math::Euler(stairs.RotationPivot(gravity_) * QUARTER_TURN) * ride.modelRotation;
    return ride;
}

bool PhysicsObject::RideIsBlocked(const Vector3& endPosition) {
    // Anything at the foot of the stairs, a trigger volume included.
    return !engine()
                .physics()
                .OverlapBox(endPosition, Vector3(RIDE_END_PROBE), Math::Identity(), EVERYTHING, QueryTriggers::Collide)
                .empty();
}

Task PhysicsObject::RideStairs(Ride ride) {
    float st = 0.0f;
    while (st < 1.0f) {
        st = BoxMotion::Advance(st, engine().time().deltaTime() / STAIRS_TIME);
        transform().SetPosition(Math::Lerp(ride.startPosition, ride.endPosition, st));
        SetModelRotation(Math::Lerp(ride.modelRotation, ride.modelEndRotation, st));
        RecordMovementPath();
        co_await Platform::NextFrame{};
    }
}

void PhysicsObject::EndRide(const Ride& ride) {
    transform().SetPosition(ride.endPosition);
    SetModelRotation(Squared(ride.modelEndRotation));
}

// --- falls ---------------------------------------------------------------------------

PhysicsObject::Fall PhysicsObject::PlanFall() {
    Fall fall;
    fall.startPos = transform().position();
    fall.groundPoint = GroundPoint();
    fall.maxDistance = Math::Distance(fall.startPos, fall.groundPoint);
    return fall;
}

void PhysicsObject::AdvanceFall(Fall& fall) {
    const float dt = engine().time().deltaTime();
    fall.t += dt * fall.g;
    fall.delta = BoxMotion::Fraction(speed * fall.t, fall.maxDistance);
    fall.g += dt * FALL_ACCELERATION;
    transform().SetPosition(Math::Lerp(fall.startPos, fall.groundPoint, fall.delta));
}

// Falls are not recorded for undo: an undo retraces only slides and rides.
Task PhysicsObject::FallToGround(Fall fall) {
    while (0.0f <= fall.delta && fall.delta < 1.0f) {
        AdvanceFall(fall);
        co_await Platform::NextFrame{};
    }
}

void PhysicsObject::Land(const Fall& fall) {
    if (fall.maxDistance > SILENT_DROP_DISTANCE && !NothingUnderneath()) PlaySound("Box Hit Ground");
    transform().SetPosition(fall.groundPoint);
}

// --- the model -----------------------------------------------------------------------

Quaternion PhysicsObject::ModelRotation() const {
    return model_ ? model_->transform().rotation() : transform().rotation();
}

void PhysicsObject::SetModelRotation(const Quaternion& rotation) {
    if (model_) model_->transform().SetRotation(rotation);
}

void PhysicsObject::ResetModel() {
    if (!model_) return;
    model_->transform().SetLocalPosition(Vector3(0.0f));
    model_->transform().SetLocalRotation(Math::Identity());
}

}  // namespace Plenara
