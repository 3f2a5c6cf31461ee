#pragma once
// A block of the level. The level controller measures the level from the
// positions of its pieces; the block shading reads its material.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class Piece : public ExtendedComponent {
public:
    static void DescribeFields(Platform::FieldList<Piece>& /*f*/) {}
};

}  // namespace Plenara
