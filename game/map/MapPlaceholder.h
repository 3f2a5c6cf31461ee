#pragma once
// Stands in for the map of levels until it lands: after a short pause it opens
// the first level not yet completed (or the last level when all are).

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class MapPlaceholder : public ExtendedComponent {
public:
    float pause = 1.0f;

    static void DescribeFields(Platform::FieldList<MapPlaceholder>& f) { f.Add("pause", &MapPlaceholder::pause); }

    // The scene index the map opens next.
    int NextLevel() const;

protected:
    void Start() override;
};

}  // namespace Plenara
