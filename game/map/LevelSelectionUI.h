#pragma once
// One of the map's buttons, drawn as a sprite in the map's world: the
// settings panel's gear, the sound switch and the links to the maker's two
// social pages. The buttons take no
// pointer events themselves; the map's tap handling calls OnClick on the one
// nearest a tap, and a click makes the button dip briefly.
//
// The web addresses are settings in content/config/links.json, not code:
//   {"facebook": "https://...", "twitter": "https://..."}

#include "game/anim/ExtendedComponent.h"
#include "game/map/UIAction.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/SpriteRenderer.h"

#include <string>

namespace Plenara {

class LevelSelectionUI : public ExtendedComponent {
public:
    static constexpr const char* LINKS_FILE = "config/links.json";
    static constexpr float CLICK_DIP = 0.05f;
    static constexpr float CLICK_TIME = 0.1f;

    static void DescribeFields(Platform::FieldList<LevelSelectionUI>& f);

    UIAction action = UIAction::Audio;
    // The pictures of the sound switch: the button's shape while sound is on
    // and while it is muted.
    Platform::SpriteShape audioOn = Platform::SpriteShape::Disc;
    Platform::SpriteShape audioOff = Platform::SpriteShape::Ring;
    Platform::Vector3 startPosition{0.0f};
    Platform::TaskHandle clickEffect;

    void OnClick();
    Platform::Task ClickEffect();

    // The address a link button opens, from the links file; "" when the file,
    // the entry or the address is unusable (each problem reported once).
    static std::string LinkFor(Platform::Engine& engine, UIAction action);

    void ReportState(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    void ShowPicture(Platform::SpriteShape shape);
    void OpenLink();
};

}  // namespace Plenara
