/*
 * Describes a text element's fields and turns its string into strokes at their place on screen.
 * UIElement supplies the rectangle, the canvas the scale and StrokeFont the shapes.
 */
#include "platform/render/Text.h"

#include "platform/render/Canvas.h"

#include <nlohmann/json.hpp>

namespace Platform {

// Names match exactly, capitals included. On an unknown name `out` keeps its value.
bool EnumFromName(std::string_view name, TextAlignment& out) {
    if (name == "Left")
        out = TextAlignment::Left;
    else if (name == "Center")
        out = TextAlignment::Center;
    else if (name == "Right")
        out = TextAlignment::Right;
    else
        return false;
    return true;
}

void Text::DescribeFields(FieldList<Text>& f) {
    DescribeRect(f);
    f.Add("text", &Text::text);
    f.Add("fontSize", &Text::fontSize);
    f.Add("color", &Text::color);
    f.Add("alignment", &Text::alignment);
}

std::vector<Stroke> Text::ScreenStrokes(float& strokeRadius) const {
    const Canvas* c = canvas();
    const float capHeight = fontSize * (c ? c->ScaleFactor() : 1.0f);
    strokeRadius = StrokeFont::StrokeRadius(capHeight);
    const ScreenRect rect = GetScreenRect();
    // Layout puts x = 0 at the aligned end, so the origin must take the matching side of the
    // rectangle. Vertically, capitals 96 tall around a centre at y = 300 get their baseline at
    // 252.
    Vector2 origin{rect.min.x, rect.center().y - capHeight * 0.5f};
    if (alignment == TextAlignment::Center) origin.x = rect.center().x;
    if (alignment == TextAlignment::Right) origin.x = rect.max.x;
    std::vector<Stroke> strokes = StrokeFont::Layout(text, capHeight, alignment);
    for (Stroke& s : strokes) {
        s.a += origin;
        s.b += origin;
    }
    return strokes;
}

void Text::ReportState(nlohmann::json& out) const { out["text"] = text; }

}  // namespace Platform
