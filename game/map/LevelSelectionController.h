#pragma once
// The map of levels. The map scene itself lands with the map issue; the flag
// below is how a level tells the map to play the ending when it opens.

#include "game/anim/ExtendedComponent.h"

namespace Plenara {

class LevelSelectionController : public ExtendedComponent {
public:
    // Set by the level controller when the last level is completed; the map
    // clears it once the ending has played.
    static inline bool playAllLevelsCompletedAnimation = false;
};

}  // namespace Plenara
