#pragma once
// What each undoable object records before a step. A record's movement path is
// shared by the stack entry and whoever popped it, so the motion recorded after
// the record was taken stays reachable from both.

#include "platform/math/Math.h"

#include <memory>
#include <vector>

namespace Plenara {

using MovementPath = std::shared_ptr<std::vector<Platform::Vector3>>;

inline MovementPath NewMovementPath() { return std::make_shared<std::vector<Platform::Vector3>>(); }

struct CharacterUndo {
    Platform::Vector3 position{0.0f};
    Platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Platform::Quaternion modelRotation{1.0f, 0.0f, 0.0f, 0.0f};
    MovementPath movementPath = NewMovementPath();
};

struct PhysicsObjectUndo {
    Platform::Vector3 position{0.0f};
    Platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool enabledState = true;
    MovementPath movementPath = NewMovementPath();
};

struct CameraUndoData {
    float cameraRotationHorizontalTarget = 0.0f;
};

}  // namespace Plenara
