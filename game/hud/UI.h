#pragma once
// The heads-up controls of a level, on the root of the "UI" template. The
// buttons themselves come with the heads-up issue; the level controller
// hides them while it enters and leaves the level and shows them once the
// level is in place.

#include "game/anim/ExtendedComponent.h"
#include "platform/core/ComponentRegistry.h"

namespace Plenara {

class UI : public ExtendedComponent {
public:
    static void DescribeFields(Platform::FieldList<UI>& /*f*/) {}

    void HideButtons() { buttonsHidden = true; }
    void ShowButtons() { buttonsHidden = false; }
    bool buttonsHidden = false;

    void ReportState(nlohmann::json& out) const override { out["buttonsHidden"] = buttonsHidden; }
};

}  // namespace Plenara
