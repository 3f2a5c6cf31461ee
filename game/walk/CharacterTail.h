#pragma once
// The creature's tail as an object of its own: it leaves its place under the
// creature when the scene starts and from then on takes the creature's
// placement every frame, except while the creature falls, when it stays
// where it was and jumps back on the first frame the fall is over. It
// follows the creature's turning model, so it stays behind the body.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class CharacterTail : public ExtendedComponent {
public:
    static void DescribeFields(Platform::FieldList<CharacterTail>& /*f*/) {}

    void ReportState(nlohmann::json& out) const override { out["frozen"] = frozen_; }
    bool frozen() const { return frozen_; }

protected:
    void Start() override;
    // Late in the frame, once the step's task has moved the creature, so the
    // tail never lags a frame behind the body.
    void LateUpdate() override;

private:
    const Platform::Transform* Followed() const;

    bool frozen_ = false;
};

}  // namespace Plenara
