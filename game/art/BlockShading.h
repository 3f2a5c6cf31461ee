#pragma once
// Feeds the creature's axes and the camera's distance every frame into
// shared materials drawn by the block shader that no piece feeds (the
// boxes'), so they take their tones relative to the creature and fade with
// distance just as the blocks do. One of these on the level's root serves
// every box, since they share one material.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

#include <memory>
#include <vector>

namespace Platform {
class Material;
}

namespace Plenara {

class BlockShading : public ExtendedComponent {
public:
    std::vector<std::shared_ptr<Platform::Material>> materials;

protected:
    // Late, so the axes are those the creature ended the frame with.
    void LateUpdate() override;
};

}  // namespace Plenara
