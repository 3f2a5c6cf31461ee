#pragma once
// Where the level's camera stands and how it is turned, as one value: the
// level controller places the camera from it every frame, the gestures, the
// heads-up controls and the keys turn it, and an undo gives back its target
// turn.

#include "platform/math/Math.h"

namespace Plenara {

struct CameraRig {
    // The pivot's offset from the creature, in the creature's frame.
    Platform::Vector3 offset{0.0f, 1.2f, -1.0f};
    float distance = 16.0f;
    float angleOffset = -4.0f;
    // Where the pivot rests between the creature (0) and the level's centre (1).
    float aroundLerp = 0.0f;
    float rotationHorizontal = 0.0f;
    float rotationVertical = 0.0f;
    // The quarter turn swipes are read against; the horizontal turn eases to it.
    float rotationHorizontalTarget = 0.0f;
    // Lifted above its place while the level drops in.
    float upOffset = 0.0f;
    float fov = 40.0f;
    float fovLandscape = 30.0f;
};

}  // namespace Plenara
