#pragma once
// On the creature's model: the walk animation calls TriggerFootstep on each
// footfall, and the creature makes it heard.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class TriggerFootsteps : public ExtendedComponent {
public:
    // Nothing without a running level: the map has no creature to step.
    void TriggerFootstep();
};

}  // namespace Plenara
