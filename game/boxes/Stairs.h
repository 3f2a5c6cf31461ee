#pragma once
// A stairs block. It has no settings: the block's up and right axes are the
// two faces over which its steps run, and its colliders are on child objects.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class Stairs : public ExtendedComponent {
public:
    static void DescribeFields(Platform::FieldList<Stairs>& /*f*/) {}
};

}  // namespace Plenara
