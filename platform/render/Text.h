#pragma once
// A line of text in the user interface, in the game's stroke lettering,
// placed in its rectangle by the alignment and centred vertically.

#include "platform/render/StrokeFont.h"
#include "platform/render/UIElement.h"

#include <string>
#include <string_view>

namespace Platform {

bool EnumFromName(std::string_view name, TextAlignment& out);

class Text : public UIElement {
public:
    static void DescribeFields(FieldList<Text>& f);

    std::string text;
    // Height of the capitals, in reference pixels.
    float fontSize = 48.0f;
    Color color{1.0f};
    TextAlignment alignment = TextAlignment::Center;

    // The strokes in screen pixels, ready to draw.
    std::vector<Stroke> ScreenStrokes(float& strokeRadius) const;

    void ReportState(nlohmann::json& out) const override;
};

}  // namespace Platform
