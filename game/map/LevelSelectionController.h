#pragma once
// The map of levels. The map scene itself lands with the map issue; what a
// level already needs of it lives here: the flag that tells the map to play
// the ending when it opens, and the dark colour the two skies fade through.

#include "game/anim/ExtendedComponent.h"
#include "platform/math/Math.h"

namespace Plenara {

class LevelSelectionController : public ExtendedComponent {
public:
    // The sky colour a level and the map fade through on their way into each
    // other: darker than either sky, so neither shows its colours cut off.
    static constexpr Platform::Color BLEND_COLOR{0.020f, 0.024f, 0.051f, 1.0f};

    // Set by the level controller when the last level is completed; the map
    // clears it once the ending has played.
    static inline bool playAllLevelsCompletedAnimation = false;
};

}  // namespace Plenara
