#pragma once
// A line of text in the user interface, in a font of the font library,
// placed in its rectangle by the alignment and centred vertically on its
// capitals.

#include "platform/ui/UIElement.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class TextAlignment { Left, Center, Right };

bool EnumFromName(std::string_view name, TextAlignment& out);

// One letter on the screen: a quad in screen pixels and its area of the atlas (0..1).
struct GlyphQuad {
    Vector2 min{0.0f};
    Vector2 max{0.0f};
    Vector2 uvMin{0.0f};
    Vector2 uvMax{0.0f};
};

class Text : public UIElement {
public:
    static void DescribeFields(FieldList<Text>& f);
    static constexpr const char* DEFAULT_FONT = "Interface";

    std::string text;
    std::string font = DEFAULT_FONT;
    // Height of the capitals, in canvas units.
    float fontSize = 48.0f;
    Color color{1.0f};
    TextAlignment alignment = TextAlignment::Center;

    // The letters in a rectangle at a scale (canvas units to pixels), ready to
    // draw. They are laid out again only when the text, its font, size,
    // alignment, rectangle, scale or the atlas changed since last time.
    void Layout(const ScreenRect& rect, float scale, std::vector<GlyphQuad>& out) const;
    // The same in the element's own rectangle.
    std::vector<GlyphQuad> ScreenGlyphs() const;

    void ReportState(nlohmann::json& out) const override;

private:
    struct LaidOut {
        std::string text;
        std::string font;
        float fontSize = 0.0f;
        TextAlignment alignment = TextAlignment::Center;
        ScreenRect rect;
        float scale = 0.0f;
        int atlasVersion = -1;
        std::vector<GlyphQuad> quads;
    };
    bool Matches(const LaidOut& last, const ScreenRect& rect, float scale, int atlasVersion) const;
    void LayOut(const ScreenRect& rect, float scale, std::vector<GlyphQuad>& out) const;
    mutable LaidOut laidOut_;  // a cache of what Layout gave last
};

}  // namespace Platform
