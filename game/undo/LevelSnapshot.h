#pragma once
// Everything of a level at rest that the next step reads: where the creature
// stands and faces, every box with its place and whether it is still in play,
// and the camera's quarter turn that swipes are read against. Taken from a
// level and put back into it (or into another copy of the same level), it
// plays on exactly as the level would have from there.

#include "platform/math/Math.h"

#include <vector>

namespace Plenara {

struct CreatureState {
    Platform::Vector3 position{0.0f};
    Platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The model's own turn under the creature, kept as it is stored so that a
    // restore gives back the same bits.
    Platform::Quaternion modelLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const CreatureState&) const = default;
};

struct BoxState {
    Platform::Vector3 position{0.0f};
    Platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool inPlay = true;
    bool operator==(const BoxState&) const = default;
};

struct LevelSnapshot {
    CreatureState creature;
    std::vector<BoxState> boxes;  // in the level's box order
    float cameraTarget = 0.0f;

    // Exact equality, bit for bit where floats are concerned.
    bool SameAs(const LevelSnapshot& other) const {
        return creature == other.creature && boxes == other.boxes && cameraTarget == other.cameraTarget;
    }
};

}  // namespace Plenara
