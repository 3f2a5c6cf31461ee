#pragma once
// The settings panel over the map: a dimmed screen with a box of rows (a
// slider or a switch each, from SettingsRows) and a close button, drawn in
// points inside the safe area by the interface layer. A finger or the mouse
// drags a slider or taps a switch; the keys move a focus (up and down), step
// it (left and right), flip a switch (Return, Space) and close (Escape). A tap
// beside the box closes it too.
//
// It is built closed; while it is open, or in the frame it closed, the map
// leaves the keys and the screen to it (TakesInput).

#include "game/settings/SettingsRows.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UIElement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Plenara {

class SettingsPanel : public Platform::Component {
public:
    static constexpr float WIDTH = 340.0f;
    static constexpr float TITLE_HEIGHT = 64.0f;
    static constexpr float ROW_HEIGHT = 60.0f;
    static constexpr float SLIDER_WIDTH = 150.0f;
    static constexpr float KNOB = 26.0f;

    // The panel of the scene, made on first use.
    static SettingsPanel& In(Platform::Engine& engine);

    void Open();
    void Close();
    bool IsOpen() const;
    bool TakesInput() const;

    SettingsMenu& menu() { return *menu_; }
    // The control of a row (a slider's track or a switch's row), or null when
    // the row is hidden: tests and the page's debug hook touch it.
    Platform::Button* Control(std::size_t row) const;
    Platform::Button* CloseButton() const { return close_; }
    // A slider's track (a switch's) on the screen, in pixels.
    Platform::ScreenRect Track(std::size_t row) const;

    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct RowParts {
        Platform::GameObject* row = nullptr;
        Platform::Button* control = nullptr;
        Platform::Image* focus = nullptr;
        Platform::Image* fill = nullptr;
        Platform::Image* knob = nullptr;
        Platform::Image* track = nullptr;
        Platform::Text* value = nullptr;
    };

    void Build();
    void BuildRow(Platform::Transform& box, std::size_t index, float top);
    void BuildSlider(RowParts& parts, Platform::Transform& row, const std::string& name);
    void BuildSwitch(RowParts& parts, Platform::Transform& row, std::size_t index);
    void HandleKeys();
    void FollowFingers();
    void SetFromPointer(std::size_t index);
    void Show();

    std::optional<SettingsMenu> menu_;
    Platform::GameObject* canvas_ = nullptr;
    Platform::Button* close_ = nullptr;
    std::vector<RowParts> rows_;
    std::int64_t closedInFrame_ = -1;
    std::int64_t openedInFrame_ = -1;
};

}  // namespace Plenara
