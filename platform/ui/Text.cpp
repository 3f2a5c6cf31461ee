/*
 * Turns a line of text into textured quads in screen pixels. ScreenGlyphs and the canvas painter
 * call Layout, which copies cached quads while Matches holds and otherwise has LayOut build them
 * again. LayOut takes the glyphs from the font library, which may bake the font at that moment.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UserInterface.h"

#include <nlohmann/json.hpp>

namespace Platform {

// Names are case-sensitive; an unknown one returns false and leaves out untouched.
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
    f.Add("font", &Text::font);
    f.Add("fontSize", &Text::fontSize);
    f.Add("color", &Text::color);
    f.Add("alignment", &Text::alignment);
}

// Colour is not compared because the quads do not hold it.
bool Text::Matches(const LaidOut& last, const ScreenRect& r, float scale, int atlasVersion) const {
    return last.atlasVersion == atlasVersion && last.scale == scale && last.fontSize == fontSize &&
           last.alignment == alignment && last.rect.min == r.min && last.rect.max == r.max && last.text == text &&
           last.font == font;
}

void Text::Layout(const ScreenRect& rect, float scale, std::vector<GlyphQuad>& out) const {
    // Read before LayOut, which may bake the font and raise the version. The cache then holds the
    // older number, so the next call lays out once more.
    const int atlasVersion = engine().ui().fonts().atlas().version;
    if (!Matches(laidOut_, rect, scale, atlasVersion)) {
        // The empty last member clears the old quads, which LayOut needs because it only appends.
        laidOut_ = {text, font, fontSize, alignment, rect, scale, atlasVersion, {}};
        LayOut(rect, scale, laidOut_.quads);
    }
    out.insert(out.end(), laidOut_.quads.begin(), laidOut_.quads.end());
}

void Text::LayOut(const ScreenRect& rect, float scale, std::vector<GlyphQuad>& out) const {
    FontLibrary& fonts = engine().ui().fonts();
    const Font* f = fonts.Get(font);
    if (!f || text.empty()) return;
    const GlyphAtlas& atlas = fonts.atlas();
    const Vector2 atlasSize{static_cast<float>(atlas.width), static_cast<float>(std::max(1, atlas.height))};
    const float capHeight = fontSize * scale;
    const float k = capHeight / Font::BAKE_CAP_HEIGHT;
    // The pen sits on the baseline: with capitals 20 tall and a centre at y 100 it starts at 90,
    // so they reach 110.
    Vector2 pen{rect.min.x, rect.center().y - capHeight * 0.5f};
    if (alignment != TextAlignment::Left) {
        const float width = f->Measure(text, capHeight);
        pen.x = alignment == TextAlignment::Center ? rect.center().x - width * 0.5f : rect.max.x - width;
    }
    char32_t previous = 0;
    for (char32_t c : DecodeUtf8(text)) {
        const Glyph* g = f->Find(c);
        // A character the font lacks leaves previous alone, so the letters on either side of it
        // are kerned together.
        if (!g) continue;
        pen.x += f->Kerning(previous, c) * k;
        previous = c;
        if (g->max != g->min)
            out.push_back({pen + g->min * k, pen + g->max * k, g->uvMin / atlasSize, g->uvMax / atlasSize});
        pen.x += g->advance * k;
    }
}

std::vector<GlyphQuad> Text::ScreenGlyphs() const {
    std::vector<GlyphQuad> quads;
    const Canvas* c = canvas();
    Layout(GetScreenRect(), c ? c->ScaleFactor() : 1.0f, quads);
    return quads;
}

void Text::ReportState(nlohmann::json& out) const {
    out["text"] = text;
    if (color.a < 1.0f) out["opacity"] = color.a;
}

}  // namespace Platform
