// The box's undo records: storing its state before a step, recording the path
// it slides and rides along, and going back to a record at once or animated.

#include "game/anim/AnimationHelper.h"
#include "game/boxes/BoxMotion.h"
#include "game/boxes/PhysicsObject.h"
#include "platform/core/Engine.h"

namespace Plenara {

namespace Math = Platform::Math;
using Platform::Quaternion;
using Platform::Task;
using Platform::Vector3;

void PhysicsObject::StoreUndo() {
    AddUndoStep({transform().position(), transform().rotation(), enabledForPlay, NewMovementPath()});
}

BoxState PhysicsObject::CurrentState() const {
    return {transform().position(), transform().rotation(), enabledForPlay};
}

void PhysicsObject::Restore(const BoxState& state) {
    StopMove();
    SetEnabled(state.inPlay);
    transform().SetPositionAndRotation(state.position, state.rotation);
    ResetModel();
    UpdateGravityDirection();
    undoList.clear();
    StoreUndo();
}

void PhysicsObject::RecordMovementPath() {
    if (undoList.empty() || !undoList.back().movementPath) return;
    undoList.back().movementPath->push_back(transform().position());
}

void PhysicsObject::Undo() {
    StopMove();
    if (!HasUndoSteps()) return;
    const PhysicsObjectUndo record = PopLastStep();
    SetEnabled(record.enabledState);
    transform().SetPositionAndRotation(record.position, record.rotation);
    // Undoes any tumble from a stairs ride.
    ResetModel();
    UpdateGravityDirection();
}

Vector3 PhysicsObject::UndoPosition(const PhysicsObjectUndo& record, const Vector3& from, float t) const {
    const MovementPath& path = record.movementPath;
    // Backwards along the recorded slides and rides, so the box goes back the
    // way it came rather than through whatever lies between.
    if (path && path->size() > 1) return AnimationHelper::ListLerpUnclamped(*path, 1.0f - t);
    return Math::Lerp(from, record.position, t);
}

Task PhysicsObject::AnimateUndo() {
    StopMove();
    if (!HasUndoSteps()) co_return;
    const PhysicsObjectUndo record = PopLastStep();
    const Vector3 fromPosition = transform().position();
    const Quaternion fromRotation = transform().rotation();
    // A box that fell out of the level is seen coming back.
    SetEnabled(record.enabledState);
    float t = 0.0f;
    for (;;) {
        t = BoxMotion::Advance(t, engine().time().deltaTime() / undoTime);
        transform().SetPositionAndRotation(UndoPosition(record, fromPosition, t),
                                           Math::Lerp(fromRotation, record.rotation, t));
        co_await Platform::NextFrame{};
        if (t >= 1.0f) break;
    }
    transform().SetPositionAndRotation(record.position, record.rotation);
    ResetModel();
    UpdateGravityDirection();
}

}  // namespace Plenara
