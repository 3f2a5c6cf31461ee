#pragma once
// Feeds the creature's axes and the camera's distance every frame into the
// shared materials drawn by the block shader, so every face takes its tone
// relative to the creature and fades with distance. One of these on the
// level's root is the single writer for all of them: the pieces' material
// during the per-frame pass, the boxes' late in the frame.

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
    // The blocks' shared material(s), written in the per-frame pass.
    std::vector<std::shared_ptr<Platform::Material>> pieceMaterials;
    // The boxes', written late, with the axes the creature ended the frame with.
    std::vector<std::shared_ptr<Platform::Material>> materials;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void Write(const std::vector<std::shared_ptr<Platform::Material>>& list) const;
};

}  // namespace Plenara
