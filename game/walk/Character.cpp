#include "game/walk/Character.h"

#include "game/Layers.h"
#include "game/anim/AnimationHelper.h"
#include "game/anim/Easing.h"
#include "game/art/CreatureAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/walk/CenterPoint.h"
#include "game/walk/EdgeDrop.h"
#include "game/walk/GravityFlip.h"
#include "game/walk/ObstacleProbe.h"
#include "game/walk/PathPoint.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace Plenara {

using Platform::LayerMask;
using Platform::QueryTriggers;
using Platform::Quaternion;
using Platform::RaycastHit;
using Platform::Task;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

// The probes using this mask ignore triggers, so they see solid colliders on any layer but not
// trigger volumes.
const std::uint32_t EVERYTHING = LayerMask::AllLayers;

// Probes start a little off the creature's face so they never hit the face
// it stands on; "up" is always the creature's own up axis.
constexpr float FACE_LIFT = EdgeDrop::FACE_LIFT;
// The middle of the creature's body, half a block over its feet: probes for
// what is under or around it start there.
constexpr float BODY_MIDDLE = 0.5f;
// A box closer than this over the body's middle is one the creature stands under.
constexpr float UNDER_BOX_REACH = 0.55f;
// A flat step looks one block ahead for the next node...
constexpr float NEXT_NODE_REACH = 1.0f;
// ...and for floor under the middle of the way there: from this high, this deep.
constexpr float HALF_BLOCK = 0.5f;
constexpr float FLOOR_PROBE_LIFT = 0.25f;
constexpr float FLOOR_PROBE_DEPTH = 0.5f;
// Far enough to reach anything under the creature in any level.
constexpr float GROUND_SEARCH_DISTANCE = 100.0f;
// With nothing below, a walk off the edge heads this deep and a drop this
// far: out of sight before the step is taken back.
constexpr float WALK_INTO_VOID_DEPTH = EdgeDrop::VOID_DEPTH;
constexpr float DROP_INTO_VOID_DEPTH = 20.0f;
// A path segment pointing down this steeply (cosine against up) is a fall,
// which speeds up by these amounts per second; a walk falls a little faster
// than a drop so a walk off an edge keeps its pace.
constexpr float FALLING_SEGMENT_COSINE = -0.9f;
constexpr float WALK_FALL_ACCELERATION = 12.5f;
constexpr float DROP_ACCELERATION = 12.0f;
// A drop shorter than this makes no landing sound.
constexpr float SILENT_DROP_DISTANCE = 0.1f;
// A step over an edge turns the creature a quarter turn; a flip a half turn.
constexpr float QUARTER_TURN = 90.0f;
constexpr float HALF_TURN = 180.0f;
// Node lookups: a small box at the feet, and a node counts only if it faces
// (nearly) the creature's way up.
constexpr float NODE_PROBE_HALF_SIZE = 0.1f;
constexpr float SAME_FACING_COSINE = 0.9f;
// A box further than this along up is above or below the creature, not beside it.
constexpr float BESIDE_REACH = 1.0f;
// A box overlapping this cube at the body's middle holds the creature inside it.
constexpr float INSIDE_BOX_HALF_SIZE = 0.25f;
// The flip lifts the creature two blocks, onto the face above, in this time.
constexpr float FLIP_RISE = 2.0f;
constexpr float FLIP_DURATION = 1.5f;
// Closer than this to its last stored place, the creature has not moved.
constexpr float NOT_MOVED_DISTANCE = 0.1f;
// Facings closer than this are the same facing.
constexpr float SAME_FACING_DEGREES = 0.01f;
// Half the walks start with the other foot.
constexpr float MIRROR_WALK_CHANCE = 0.5f;

// A rotation by `degrees` about `axis`, or none when the axis has no length.
Quaternion TurnAbout(float degrees, const Vector3& axis) {
    // A cross product of two parallel ups gives a zero axis, as on a flat step. Normalizing it
    // would yield NaN and spoil the creature's rotation, so it means no turn here.
    if (glm::length(axis) < 1e-6f) return Math::Identity();
    return Math::AngleAxis(degrees, glm::normalize(axis));
}

}  // namespace

// What one step task keeps from frame to frame.
struct Character::Walk {
    Vector3 cameraDirection{0.0f};
    bool preventFalling = false;
    const CenterPoint* startCenterPoint = nullptr;
    const CenterPoint* initialCenterPoint = nullptr;
    std::vector<PathPoint> path;
    Quaternion startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 dotUp{0.0f};
    float maxDistance = 0.0f;
    float t = 0.0f;
    float gravity = 1.0f;
    bool inverse = false;
    float delta = 0.0f;
    // Real seconds left. A walk-through continuation inherits the remainder, so a whole chain of
    // steps shares one budget.
    float timeout = STEP_TIMEOUT;
    // The value of stepGeneration_ when this step began; a mismatch after a wait means the step
    // must leave without touching the creature.
    std::uint64_t generation = 0;
};

// --- creation -----------------------------------------------------------------

Character* Character::Instance(Platform::Engine& engine) { return engine.Instance<Character>(); }

void Character::Awake() {
    engine().SetInstance(this);
    gameObject().SetLayer(Layers::CharacterLayer);
    rigidbody = gameObject().GetComponent<Platform::Rigidbody>();
    boxCollider = gameObject().GetComponent<Platform::BoxCollider>();
    model = transform().Find("Model");
    modelAnimator = model ? model->gameObject().GetComponent<Platform::Animator>() : nullptr;
    afterFallParticles = transform().Find("AfterFallParticles");
    eyeLeft = transform().Find("Eye.L");
    eyeRight = transform().Find("Eye.R");
    Platform::Log& log = engine().log();
    if (!rigidbody) log.Error("Character's Rigidbody not found!");
    if (!boxCollider) log.Error("Character's Collider not found!");
    if (!model) log.Error("Character's Model not found!");
    if (model && !modelAnimator) log.Error("Character's Model's Animator not found!");
    if (!afterFallParticles) log.Error("Character's AfterFallParticles's not found!");
}

void Character::OnDestroy() { engine().ForgetInstance(this); }

// --- stepping -----------------------------------------------------------------

void Character::Move(const Vector3& direction, bool preventFalling) {
    if (isMoving) return;
    movingTask = StartCoroutine(MoveToDirection(direction, preventFalling, true, nullptr, STEP_TIMEOUT));
}

Vector3 Character::SnapVector(const Vector3& vector) { return Math::RoundHalfEven(vector); }

void Character::StopMoving() {
    movingTask.Stop();
    // A continuation started inside its parent's last advance is not yet in
    // the handle; the generation tells it to stand down too.
    ++stepGeneration_;
    isInversed = false;
    isMoving = false;
    isFalling = false;
    // A fall that found ground after all (or was stopped) shows the model again.
    if (fade_ == Fade::out) StopFeedbackPose();
    SetAnimationBool(CreatureAnimation::IS_WALKING, false);
    SetAnimationBool(CreatureAnimation::IS_FALLING, false);
    PlayAnimationState("Idle");
    const Vector3 up = glm::normalize(transform().up());
    SetAnimationBool(CreatureAnimation::UNDER_BOX,
                     engine().physics().Raycast(transform().position() + BODY_MIDDLE * up, up, UNDER_BOX_REACH,
                                                EVERYTHING, QueryTriggers::Ignore));
}

Task Character::MoveToDirection(Vector3 cameraDirection, bool preventFalling, bool callMovingStarted,
                                const CenterPoint* previousCenterPoint, float timeout) {
    Walk walk;
    walk.generation = ++stepGeneration_;
    walk.cameraDirection = cameraDirection;
    walk.preventFalling = preventFalling;
    walk.timeout = timeout;
    walk.startCenterPoint = walk.initialCenterPoint = GetCenterPoint(transform().position(), previousCenterPoint);
    SetAnimationBool(CreatureAnimation::IS_WALKING, true);
    SetAnimationBool(CreatureAnimation::MIRROR_WALK, engine().random().Range(0.0f, 1.0f) <= MIRROR_WALK_CHANCE);
    CurveType curve = CurveType::none;
    if (walk.startCenterPoint) {
        walk.path = walk.startCenterPoint->GetPath(cameraDirection);
        curve = walk.startCenterPoint->GetCurveType(cameraDirection);
    }
    FaceModel(transform().position() + cameraDirection);
    isInversed = false;
    isMoving = true;
    if (callMovingStarted) movingStarted.Invoke();
    if (walk.path.empty()) {
        engine().log().Info("No path found");
        engine().log().Info("path: []; direction: (" + std::to_string(cameraDirection.x) + ", " +
                            std::to_string(cameraDirection.y) + ", " + std::to_string(cameraDirection.z) + ")");
        StopMoving();
        // The end of a slide is no refusal: only the swipe's own step is.
        if (!previousCenterPoint) ShowFeedback(FeedbackKind::refused, cameraDirection);
        co_return;
    }
    if (curve == CurveType::twistClockwise || curve == CurveType::twistCounterClockwise) PlaySound("Twist Platform");
    if (curve == CurveType::convex || curve == CurveType::concave) PlaySound("Rotate Platform");
    if (walk.path.size() == 1 && !CompleteFlatStep(walk.path, *walk.startCenterPoint, walk.initialCenterPoint,
                                                   preventFalling, previousCenterPoint)) {
        ShowFeedback(FeedbackKind::refused, cameraDirection);  // a walk into the void, refused
        co_return;
    }
    if (walk.path.size() >= 2) {
        co_await WalkPath(walk);
        if (walk.generation != stepGeneration_) co_return;
        EndWalk(walk);
    }

    // End of the step.
    isMoving = false;
    SetAnimationBool(CreatureAnimation::IS_WALKING, false);
    SetAnimationBool(CreatureAnimation::IS_FALLING, false);
    SetAnimationBool(CreatureAnimation::UNDER_BOX, false);
    if (NothingUnderneath()) {
        OneStepBack();
        ++afterFallPlays_;
        ShowFeedback(FeedbackKind::voidFall, walk.cameraDirection);
    }
    if (CheckIfShoudFlipGravity()) co_await GravityFlip(walk);
    if (IsInsideBox()) {
        engine().log().Info("Character is inside a box, undoing step.");
        OneStepBack();
    }
    const CenterPoint* node = GetCenterPoint(transform().position(), walk.initialCenterPoint);
    if (node && node->walkThrough) {
        movingTask = StartCoroutine(
            MoveToDirection(walk.cameraDirection, preventFalling, false, walk.initialCenterPoint, walk.timeout));
    } else {
        movingEnded.Invoke();
    }
}

bool Character::CompleteFlatStep(std::vector<PathPoint>& path, const CenterPoint& start, const CenterPoint* initial,
                                 bool preventFalling, const CenterPoint* previous) {
    Platform::Physics& physics = engine().physics();
    const Vector3 p = transform().position();
    const Vector3 u = transform().up();
    const Vector3 f = path.front().direction();
    const Vector3 n = path.front().normal;
    auto add = [&path, &f, &n](const Vector3& position) {
        PathPoint point;
        point.position = position;
        point.normal = n;
        point.SetDirection(f);
        path.push_back(point);
    };
    RaycastHit ahead;
    const bool hitA = physics.Raycast(p + FACE_LIFT * u, glm::normalize(f), ahead, NEXT_NODE_REACH,
                                      Layers::CenterPointMask, QueryTriggers::Collide);
    const bool hitB = physics.Raycast(p + FLOOR_PROBE_LIFT * u + HALF_BLOCK * f, -u, FLOOR_PROBE_DEPTH, EVERYTHING,
                                      QueryTriggers::Ignore);
    if (hitA && hitB) {
        if (const CenterPoint* next = GetCenterPoint(ahead.collider->transform().position(), initial)) {
            add(next->transform().position());
            return true;
        }
    }
    // Off the edge: a little way out, then down to whatever lies below.
    const EdgeDrop drop = EdgeDrop::Find(physics, start, p, u, f, EVERYTHING);
    if (drop.ontoItsOwnBlock) {
        // The short reach after stairs never clears the face: coming down
        // there would leave the creature standing beside its node, off the
        // grid. There is no way over this edge.
        StopMoving();
        return false;
    }
    add(drop.edge);
    if (drop.ground) {
        add(*drop.ground);
        if (drop.landing) add(drop.landing->transform().position());
        return true;
    }
    add(drop.edge - WALK_INTO_VOID_DEPTH * glm::normalize(u));
    if (preventFalling && !previous) {
        StopMoving();
        return false;
    }
    return true;
}

// The walk record lives in the awaiting step's coroutine frame, so the reference stays valid
// across the waits.
Task Character::WalkPath(Walk& walk) {
    StartWalk(walk);
    for (;;) {
        const Vector3 probe = AdvanceAlongPath(walk, engine().time().deltaTime());
        // Obstacles are probed after the move, so a push or a turn back is decided at the new
        // place and takes effect on the next frame.
        ReactToWhatIsAhead(walk, probe);
        RecordMovementPath();
        co_await Platform::NextFrame{};
        if (walk.generation != stepGeneration_) co_return;
        // Reaching 1 ends a completed walk; falling back to 0 ends one that turned round and
        // returned to its start.
        if (!(walk.delta > 0.0f && walk.delta < 1.0f)) co_return;
    }
}

void Character::StartWalk(Walk& walk) {
    const Vector3 up = transform().up();
    walk.startRotation = transform().rotation();
    walk.dotUp = glm::cross(up, walk.path.back().normal);
    walk.maxDistance = 0.0f;
    for (std::size_t i = 1; i < walk.path.size(); ++i) {
        walk.maxDistance += glm::distance(walk.path[i - 1].position, walk.path[i].position);
    }
    walk.gravity = 1.0f;
    walk.t = 0.0f;
    walk.delta = 0.0f;
    fallingIntoTheVoid_ = false;
    walk.inverse = false;
}

Vector3 Character::AdvanceAlongPath(Walk& walk, float frame) {
    walk.timeout -= frame;
    walk.t += frame * walk.gravity * (walk.inverse ? -1.0f : 1.0f);
    float s = walk.t * speed;
    walk.delta = walk.maxDistance > 0.0f ? Math::Clamp01(s / walk.maxDistance) : 1.0f;
    const PathPoint* a = &walk.path[0];
    const PathPoint* b = &walk.path[1];
    float k = 0.0f;
    if (s > 0.0f) {
        for (std::size_t i = 0; i + 1 < walk.path.size(); ++i) {
            a = &walk.path[i];
            b = &walk.path[i + 1];
            const float length = glm::distance(a->position, b->position);
            k = length > 0.0f ? Math::Clamp01(s / length) : 1.0f;
            s -= length;
            if (s <= 0.0f) break;
        }
    }
    const Vector3 segment = b->position - a->position;
    const Vector3 ownUp = glm::normalize(transform().up());
    if (glm::length(segment) > 0.0f && glm::dot(glm::normalize(segment), ownUp) < FALLING_SEGMENT_COSINE) {
        walk.gravity += frame * WALK_FALL_ACCELERATION;
        isFalling = true;
    } else {
        if (isFalling && !fallingIntoTheVoid_) PlaySound("Sfx Tovo Hit Ground");
        walk.gravity = 1.0f;
        isFalling = false;
    }
    const Vector3 position = a->position + k * segment;
    const Vector3 direction = Math::LerpUnclamped(a->direction(), b->direction(), k);
    transform().SetPositionAndRotation(position, TurnAbout(walk.delta * QUARTER_TURN, walk.dotUp) * walk.startRotation);
    FaceModel(position + direction * (walk.inverse ? -1.0f : 1.0f));
    return Math::LerpUnclamped(a->collidesForwardDirection, b->collidesForwardDirection, k);
}

void Character::ReactToWhatIsAhead(Walk& walk, const Vector3& probe) {
    const bool push = walk.startCenterPoint->CanPushPhysicsObjects(walk.cameraDirection);
    if (CollidesForward(probe, walk.startCenterPoint, push)) {
        if (!walk.inverse) ShowFeedback(FeedbackKind::wall, walk.cameraDirection);
        walk.inverse = true;
        isInversed = true;
        walk.cameraDirection = -walk.cameraDirection;
        PlayAnimationState("Blink");
    }
    if (walk.timeout < 0.0f) {
        engine().log().Info("Movement timeout");
        OneStepBack();
    }
    if (!fallingIntoTheVoid_ && NothingUnderneath()) {
        isFalling = true;
        fallingIntoTheVoid_ = true;
        SetAnimationBool(CreatureAnimation::IS_FALLING, true);
        PlaySound("Sfx Tovo Fall To Death");
        StartVoidFade();
    }
}

// Replaces the last interpolated pose with the exact one, so small errors do not carry over from
// step to step.
void Character::EndWalk(Walk& walk) {
    const PathPoint& end = walk.inverse ? walk.path.front() : walk.path.back();
    if (walk.inverse) {
        transform().SetPositionAndRotation(end.position, walk.startRotation);
    } else {
        transform().SetPositionAndRotation(end.position, TurnAbout(QUARTER_TURN, walk.dotUp) * walk.startRotation);
        // Uses the up axis set just above. After walking +x over an outer edge, up is +x and the
        // heading becomes -y, which a continuation needs to carry on down the new face.
        walk.cameraDirection = glm::normalize(Math::ProjectOnPlane(end.direction(), transform().up()));
    }
    FaceModel(end.position + end.direction() * (walk.inverse ? -1.0f : 1.0f));
}

CenterPoint* Character::GetCenterPoint(const Vector3& position, const CenterPoint* currentPoint) const {
    const Vector3 up = transform().up();
    const auto colliders =
        engine().physics().OverlapBox(position, Vector3(NODE_PROBE_HALF_SIZE), transform().rotation(),
                                      Layers::CenterPointMask, QueryTriggers::Collide);
    const Platform::Transform* currentParent = currentPoint ? currentPoint->transform().parent() : nullptr;
    CenterPoint* candidate = nullptr;
    for (Platform::BoxCollider* collider : colliders) {
        CenterPoint* node = collider->gameObject().GetComponent<CenterPoint>();
        if (!node || glm::dot(node->transform().up(), up) <= SAME_FACING_COSINE) continue;
        if (!currentPoint) return node;
        if (!candidate) {
            candidate = node;
        } else if (node->transform().parent() != currentParent) {
            return node;
        }
    }
    return candidate;
}

bool Character::CollidesForward(const Vector3& direction, const CenterPoint* startCenterPoint,
                                bool pushPhysicsObjects) {
    if (glm::length(direction) < 1e-6f) return false;
    Platform::BoxCollider* met = ObstacleProbe::Find(engine().physics(), transform().position(), transform().up(),
                                                     direction, ~Layers::CharacterMask);
    if (!met) return false;
    Platform::GameObject& object = met->gameObject();
    if (pushPhysicsObjects) {
        if (PhysicsObject* box = object.GetComponent<PhysicsObject>()) {
            const Vector3 u = glm::normalize(transform().up());
            const Vector3 offset = box->transform().position() - transform().position();
            if (std::fabs(glm::dot(offset, u)) > BESIDE_REACH) return true;  // above or below, not beside
            return !box->Push(glm::normalize(Math::ProjectOnPlane(direction, u)), speed);
        }
    }
    return ObstacleProbe::Stops(object, startCenterPoint);
}

// --- gravity ------------------------------------------------------------------

bool Character::NothingUnderneath() const {
    // The ray starts inside the body, not at the feet, so floor level with the feet or slightly
    // above them is still found.
    const Vector3 u = transform().up();
    return !engine().physics().Raycast(transform().position() + BODY_MIDDLE * u, -u, GROUND_SEARCH_DISTANCE, EVERYTHING,
                                       QueryTriggers::Ignore);
}

bool Character::IsInsideBox() const {
    const Vector3 center = transform().position() + transform().up() * BODY_MIDDLE;
    return !engine()
                .physics()
                .OverlapBox(center, Vector3(INSIDE_BOX_HALF_SIZE), Math::Identity(), Layers::PhysicsObjectMask,
                            QueryTriggers::Ignore)
                .empty();
}

bool Character::CheckIfShoudFlipGravity() const {
    const auto colliders =
        engine().physics().OverlapBox(transform().position(), Vector3(NODE_PROBE_HALF_SIZE), transform().rotation(),
                                      Layers::GravityFlipMask, QueryTriggers::Collide);
    for (Platform::BoxCollider* collider : colliders) {
        const auto* tile = collider->gameObject().GetComponent<Plenara::GravityFlip>();
        if (tile && tile->CheckIfBothAreFacingUp(this)) return true;
    }
    return false;
}

Task Character::ProcessGravity() {
    const Vector3 p = transform().position();
    const Vector3 u = transform().up();
    Vector3 groundPoint = p;
    RaycastHit hit;
    if (engine().physics().Raycast(p + BODY_MIDDLE * u, glm::normalize(-u), hit, GROUND_SEARCH_DISTANCE, EVERYTHING,
                                   QueryTriggers::Ignore)) {
        groundPoint = hit.point;
    } else {
        isFalling = true;
        SetAnimationBool(CreatureAnimation::IS_FALLING, true);
        groundPoint = p - DROP_INTO_VOID_DEPTH * glm::normalize(u);
        PlaySound("Sfx Tovo Fall To Death");
        StartVoidFade();
    }
    const Vector3 startPoint = p;
    const float maxDistance = glm::distance(startPoint, groundPoint);
    float delta = 0.0f;
    float t = 0.0f;
    float gravity = 1.0f;
    for (;;) {
        if (!(delta >= 0.0f && delta < 1.0f) || !(maxDistance > SILENT_DROP_DISTANCE)) {
            if (!isFalling && glm::distance(startPoint, groundPoint) > SILENT_DROP_DISTANCE)
                PlaySound("Sfx Tovo Hit Ground");
            transform().SetPosition(groundPoint);
            co_return;
        }
        const float frame = engine().time().deltaTime();
        t += frame * gravity;
        delta = t * speed / maxDistance;
        gravity += frame * DROP_ACCELERATION;
        transform().SetPosition(startPoint + delta * (groundPoint - startPoint));
        co_await Platform::NextFrame{};
    }
}

Task Character::GravityFlip(Walk& walk) {
    PlaySound("Sfx Gravity Flip");
    float delta = 0.0f;
    isMoving = true;
    const Vector3 start = transform().position();
    const Vector3 up = glm::normalize(transform().up());
    const Quaternion startRotation = transform().rotation();
    const Vector3 endPos = start + FLIP_RISE * up;
    const Quaternion endRot = TurnAbout(HALF_TURN, glm::cross(up, walk.cameraDirection)) * startRotation;
    while (delta < 1.0f) {
        transform().SetPositionAndRotation(Math::Lerp(start, endPos, Easing::Sinusoidal::InOut(delta)),
                                           Math::Lerp(startRotation, endRot, Easing::Circular::InOut(delta)));
        RecordMovementPath();
        delta += engine().time().deltaTime() / FLIP_DURATION;
        co_await Platform::NextFrame{};
        if (walk.generation != stepGeneration_) co_return;
    }
    // Square the turn off to whole quarter turns about every world axis.
    const Vector3 euler = Math::EulerAngles(endRot);
    auto square = [](float angle) { return QUARTER_TURN * Math::RoundHalfEven(angle / QUARTER_TURN); };
    const Vector3 squared{square(euler.x), square(euler.y), square(euler.z)};
    transform().SetPositionAndRotation(endPos, Math::Euler(squared));
    co_await ProcessGravity();
    isMoving = false;
    if (NothingUnderneath()) {
        OneStepBack();
        ++afterFallPlays_;
        ShowFeedback(FeedbackKind::voidFall, walk.cameraDirection);
    }
}

// --- undo ---------------------------------------------------------------------

void Character::StoreUndo() {
    CharacterUndo record;
    record.position = transform().position();
    record.rotation = transform().rotation();
    // Undo records keep the model's rotation in world space, whereas CurrentState keeps it
    // relative to its parent; the two are not interchangeable.
    record.modelRotation = modelRotation();
    AddUndoStep(record);
}

CreatureState Character::CurrentState() const {
    const Quaternion facing = leaning_ ? leanBase_ : model ? model->localRotation() : Math::Identity();
    return {transform().position(), transform().rotation(), facing};
}

void Character::Restore(const CreatureState& state) {
    movingTask.Stop();
    transform().SetPositionAndRotation(state.position, state.rotation);
    StopFeedbackPose();
    if (model) model->SetLocalRotation(state.modelLocalRotation);
    StopMoving();
    undoList.clear();
    StoreUndo();
}

void Character::Undo() {
    StopMoving();
    StopFeedbackPose();
    const CharacterUndo record = PopLastStep();
    transform().SetPositionAndRotation(record.position, record.rotation);
    SetModelRotation(record.modelRotation);
}

Task Character::AnimateUndo() {
    StopMoving();
    StopFeedbackPose();
    co_await Platform::NextFrame{};
    const CharacterUndo record = PopLastStep();
    const Vector3 fromPosition = transform().position();
    const Quaternion fromRotation = transform().rotation();
    const std::vector<Vector3>& path = *record.movementPath;
    float t = 0.0f;
    for (;;) {
        t = Math::Clamp01(t + engine().time().deltaTime() / undoTime);
        const Vector3 position = path.size() > 1 ? AnimationHelper::ListLerpUnclamped(path, 1.0f - t)
                                                 : Math::Lerp(fromPosition, record.position, t);
        transform().SetPositionAndRotation(position, Math::Lerp(fromRotation, record.rotation, t));
        co_await Platform::NextFrame{};
        if (t >= 1.0f) break;
    }
    transform().SetPositionAndRotation(record.position, record.rotation);
    SetModelRotation(record.modelRotation);
}

void Character::RecordMovementPath() {
    // Points go to the newest record, the one an undo would pop first. With an empty stack they
    // are dropped.
    if (!undoList.empty()) undoList.back().movementPath->push_back(transform().position());
}

bool Character::HaveNotMovedSincePreviousUndo() const {
    // With fewer than two records the answer is false, even if the creature stands exactly on its
    // only one.
    if (undoList.size() < 2) return false;
    return glm::distance(transform().position(), undoList.back().position) < NOT_MOVED_DISTANCE;
}

void Character::OneStepBack() {
    if (Game* game = Game::Instance(engine())) game->OneStepBack();
}

// --- presentation -------------------------------------------------------------

void Character::FaceModel(const Vector3& target) {
    if (!model) return;
    const Vector3 look = target - model->position();
    if (glm::length(Math::ProjectOnPlane(look, transform().up())) < 1e-6f) return;
    const Quaternion facing = Math::LookRotation(look, transform().up());
    if (leaning_) {
        // Asked again to face the way it leans (a held finger's repeat): it leans on.
        if (Math::Angle(facing, transform().rotation() * leanBase_) < SAME_FACING_DEGREES) return;
        leaning_ = false;  // a new facing replaces the lean's
    }
    model->SetRotation(facing);
}

Quaternion Character::modelRotation() const {
    // The undo record keeps the facing, never a lean laid over it.
    if (model && leaning_) return transform().rotation() * leanBase_;
    return model ? model->rotation() : transform().rotation();
}

void Character::SetModelRotation(const Quaternion& rotation) {
    leaning_ = false;
    if (model) model->SetRotation(rotation);
}

void Character::SetAnimationBool(const std::string& name, bool value) {
    if (modelAnimator) modelAnimator->SetBool(name, value);
}

void Character::PlayAnimationState(const std::string& name) {
    // Remembered even without an animator, so the last requested state can still be read.
    lastAnimationState_ = name;
    if (modelAnimator) modelAnimator->Play(name);
}

void Character::PlaySound(const std::string& name) { AudioManager::Instance(engine()).Play(name); }

void Character::ReportState(nlohmann::json& out) const {
    const Vector3 up = transform().up();
    out["isMoving"] = isMoving;
    out["isFalling"] = isFalling;
    out["isInversed"] = isInversed;
    out["up"] = {up.x, up.y, up.z};
    const CenterPoint* node = GetCenterPoint(transform().position());
    // Reports the parent's name and the node's name joined by a slash, or an empty string when no
    // node at the feet faces the creature's way.
    out["node"] = node ? node->transform().parent()->gameObject().name + "/" + node->gameObject().name : "";
    out["undoDepth"] = undoList.size();
    out["afterFallParticles"] = afterFallPlays_;
}

}  // namespace Plenara
