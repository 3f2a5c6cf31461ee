#include "game/boxes/PhysicsObject.h"

#include "game/Layers.h"
#include "game/audio/AudioManager.h"
#include "game/boxes/BoxMotion.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace Plenara {

namespace Math = Platform::Math;
using Platform::QueryTriggers;
using Platform::RaycastHit;
using Platform::Task;
using Platform::Vector3;

namespace {

// Both push tests look one cell ahead.
constexpr float PUSH_PROBE_DISTANCE = 1.0f;
// A box's face on the gravity side lies half a cell from its centre; the
// probe reaches a little past it.
constexpr float GROUND_PROBE_DISTANCE = 0.6f;
// The shadow floats just above the surface the box rests on.
constexpr float SHADOW_OFFSET = 0.4f;

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void PhysicsObject::DescribeFields(Platform::FieldList<PhysicsObject>& f) {
    f.Add("speed", &PhysicsObject::speed);
    f.Add("pushable", &PhysicsObject::pushable);
}

// --- creation and scene start -----------------------------------------------------

void PhysicsObject::Awake() {
    gameObject().SetLayer(Layers::PhysicsObjectLayer);
    FindParts();
    CheckSpeed();
}

void PhysicsObject::FindParts() {
    if (Platform::Transform* found = transform().Find("model")) model_ = &found->gameObject();
    if (!model_) engine().log().Error("Model not found for PhysicsObject");
    if (Platform::Transform* found = transform().Find("shadow")) shadow_ = &found->gameObject();
    if (!shadow_) engine().log().Error("Shadow not found for PhysicsObject");
}

// A fall at no speed would never arrive, and the level would wait for it forever.
void PhysicsObject::CheckSpeed() {
    if (std::isfinite(speed) && speed > 0.0f) return;
    engine().log().Error("PhysicsObject speed must be above 0, using " + std::to_string(DEFAULT_SPEED));
    speed = DEFAULT_SPEED;
}

void PhysicsObject::Start() {
    CollectChildren();
    EnsureCollider();
    gravity_ = GetCurrentGravity();
    // Boxes placed in the air fall, and boxes on stairs ride, as the level begins.
    ProcessGravity();
}

void PhysicsObject::CollectChildren() {
    children_.clear();
    for (Platform::Transform* child : transform().children()) children_.push_back(&child->gameObject());
}

void PhysicsObject::EnsureCollider() {
    boxCollider_ = GetComponent<Platform::BoxCollider>();
    if (!boxCollider_) boxCollider_ = gameObject().AddComponent<Platform::BoxCollider>();
    boxCollider_->center = Vector3(0.0f);
    boxCollider_->size = Vector3(1.0f);
    boxCollider_->Refresh();
}

// --- pushing -----------------------------------------------------------------------

bool PhysicsObject::Push(const Vector3& direction, float pushSpeed) {
    if (moveToTask.IsRunning() || gravityTask.IsRunning()) return true;
    // A push with no direction or no speed could never arrive anywhere.
    const Vector3 d = Math::Normalized(direction);
    if (!IsFinite(d) || d == Math::Zero || !std::isfinite(pushSpeed) || pushSpeed <= 0.0f) return false;
    if (!pushable || !CanBePushed(d)) return false;
    // Rounding each axis lands the box on a grid cell even when the direction
    // or the box itself is a little off the grid.
    const Vector3 destination = Math::RoundHalfEven(transform().position() + d);
    moveToTask = StartCoroutine(MoveTo(destination, pushSpeed));
    PlaySound("Box Push");
    return true;
}

bool PhysicsObject::Hits(const Vector3& direction, float distance, std::uint32_t layerMask, RaycastHit& hit) {
    return engine().physics().Raycast(transform().position(), direction, hit, distance, layerMask,
                                      QueryTriggers::Ignore);
}

bool PhysicsObject::CanBePushed(const Vector3& direction) {
    RaycastHit hit;
    const auto everything = static_cast<std::uint32_t>(layermaskEverything);
    if (Hits(direction, PUSH_PROBE_DISTANCE, everything, hit)) return false;
    // No chain pushing: a box carrying another box stays.
    const std::uint32_t boxes = Layers::PhysicsObjectMask;
    return !Hits(-gravity_, PUSH_PROBE_DISTANCE, boxes, hit);
}

// --- the slide ---------------------------------------------------------------------

Task PhysicsObject::MoveTo(Vector3 endPosition, float moveSpeed) {
    const Vector3 start = transform().position();
    const float distance = Math::Distance(start, endPosition);
    float t = 0.0f;
    float delta = 0.0f;
    // Rays and other boxes look through a sliding box.
    SetColliderEnabled(false);
    while (0.0f <= delta && delta < 1.0f) {
        t += engine().time().deltaTime();
        delta = BoxMotion::Fraction(t * moveSpeed, distance);
        transform().SetPosition(Math::Lerp(start, endPosition, delta));
        RecordMovementPath();
        co_await Platform::NextFrame{};
    }
    transform().SetPosition(endPosition);
    StopMove();
    ProcessGravity();
}

void PhysicsObject::StopMove() {
    if (moveToTask) {
        StopCoroutine(moveToTask);
        moveToTask.Reset();
    }
    if (gravityTask) {
        StopCoroutine(gravityTask);
        gravityTask.Reset();
    }
    SetColliderEnabled(enabledForPlay);
}

void PhysicsObject::SetColliderEnabled(bool enabled) {
    if (boxCollider_) boxCollider_->SetEnabled(enabled);
}

// --- showing and hiding ------------------------------------------------------------

void PhysicsObject::SetEnabled(bool enabled) {
    enabledForPlay = enabled;
    if (model_) model_->SetActive(enabled);
    SetColliderEnabled(enabled);
    if (shadow_) shadow_->SetActive(enabled);
    for (Platform::GameObject* child : children_) child->SetActive(enabled);
}

void PhysicsObject::RotateShadow() {
    if (!shadow_) return;
    Platform::Transform& t = shadow_->transform();
    t.SetRotation(Math::LookRotation(gravity_, Math::Up));
    t.SetPosition(transform().position() + SHADOW_OFFSET * Math::Normalized(gravity_));
}

// --- the ground test ---------------------------------------------------------------

bool PhysicsObject::IsGrounded() {
    UpdateGravityDirection();
    RaycastHit hit;
    const auto everything = static_cast<std::uint32_t>(layermaskEverything);
    if (!Hits(Math::Normalized(gravity_), GROUND_PROBE_DISTANCE, everything, hit)) return false;
    // A stack is grounded only if its lowest box is; two boxes that reach
    // into each other are no stack, and the one met again is ground.
    PhysicsObject* below = hit.collider->GetComponent<PhysicsObject>();
    if (!below || below->findingGround_) return true;
    findingGround_ = true;
    const bool grounded = below->IsGrounded();
    findingGround_ = false;
    return grounded;
}

// --- shared ------------------------------------------------------------------------

void PhysicsObject::PlaySound(const char* name) { AudioManager::Instance(engine()).Play(name); }

void PhysicsObject::ReportState(nlohmann::json& out) const {
    out["isEnabled"] = isEnabled();
    out["isMoving"] = isMoving();
    out["isFalling"] = isFalling();
    out["undoDepth"] = undoList.size();
}

}  // namespace Plenara
