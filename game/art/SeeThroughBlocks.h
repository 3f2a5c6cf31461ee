#pragma once
// Blocks between the camera and the creature (or the diamond) are seen
// through: each frame the line of sight from the camera to each of them is
// tested against the level's cells (blocks, stairs and half steps, and the
// boxes where they stand), and the cells it passes through ease into a
// screen-door dither of the block shader and back out once they hide
// nothing. The shader leaves the faded blocks wholly clear about the line
// of sight, so what they hid is never covered at its middle.

#include "game/anim/ExtendedComponent.h"
#include "game/level/LevelFile.h"
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform {
class Material;
class Transform;
}  // namespace Platform

namespace Plenara {

class SeeThroughBlocks : public ExtendedComponent {
public:
    // A cell counts as hiding when the line of sight passes this far inside
    // its cube: a line that only grazes an edge passes where the bevel has
    // cut the block away.
    static constexpr float MARGIN = -0.03f;
    static constexpr float EASE_SECONDS = 0.2f;
    // About the middle of the creature and of the diamond, the radius kept clear.
    static constexpr float CREATURE_CLEAR = 0.42f;
    static constexpr float DIAMOND_CLEAR = 0.4f;

    std::vector<std::shared_ptr<Platform::Material>> materials;
    std::vector<glm::ivec3> cells;                 // the level's blocks
    std::vector<Platform::Transform*> boxes;       // their cells are added where they stand
    Platform::Transform* diamond = nullptr;

    // The cells whose cubes (grown by `margin`) the segment from `eye` to
    // `target` passes through, nearest the eye first.
    static std::vector<glm::ivec3> Hiding(const std::vector<glm::ivec3>& cells, const Platform::Vector3& eye,
                                          const Platform::Vector3& target, float margin = MARGIN);

    // How far each cell is faded now, 0 … 1.
    const std::map<glm::ivec3, float, CellLess>& fades() const { return fades_; }

protected:
    void LateUpdate() override;

private:
    void Ease(const std::vector<glm::ivec3>& hiding, float deltaTime);
    void Write(const Platform::Vector4& creature, const Platform::Vector4& goal) const;

    std::map<glm::ivec3, float, CellLess> fades_;
};

}  // namespace Plenara
