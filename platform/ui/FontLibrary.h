#pragma once
// Lettering from real font files, baked into one atlas of signed distance
// fields: each glyph is stored as the distance to its outline, so the shape
// shader cuts letters with a sharp, smooth edge at any size and device scale
// from one small bake.
//
// A font is defined with the glyphs the game shows in it; only those are
// baked, once, when the font is first asked for. Text holding other
// characters draws them as nothing.

#include "platform/math/Math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// One baked letter, in bake pixels with y up and the pen at the origin of the baseline.
struct Glyph {
    Vector2 min{0.0f};  // the quad, padding for the distance field included
    Vector2 max{0.0f};
    // The atlas area in atlas pixels (the atlas may grow taller later):
    Vector2 uvMin{0.0f};  // top-left
    Vector2 uvMax{0.0f};  // bottom-right
    float advance = 0.0f;
};

// The atlas every font bakes into: one channel, rows from the top.
struct GlyphAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // Grows with every bake, so a renderer knows when to upload again.
    int version = 0;
};

class Font {
public:
    // The capital height every glyph was baked at.
    static constexpr float BAKE_CAP_HEIGHT = 40.0f;

    const Glyph* Find(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right) const;
    // The width of a line of `text` with capitals `capHeight` tall.
    float Measure(std::string_view text, float capHeight) const;

private:
    friend class FontLibrary;
    std::map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kerning_;
};

// The code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // A font called `name` from the font file `fileName` (looked up in the
    // search folders), holding the characters of `glyphs` (UTF-8).
    void Define(const std::string& name, const std::string& fileName, const std::string& glyphs);
    // The font, baked on first use; null (and one report) when it is
    // undefined or its file cannot be read.
    const Font* Get(const std::string& name);
    // The characters a font was defined with ("" for an undefined font).
    std::string GlyphsOf(const std::string& name) const;

    // Folders searched for font files, in order.
    std::vector<std::filesystem::path> searchPaths;
    std::function<void(const std::string&)> report;

    const GlyphAtlas& atlas() const { return atlas_; }

private:
    struct Definition {
        std::string fileName;
        std::string glyphs;
        std::unique_ptr<Font> font;
        bool failed = false;
    };

    std::string Bake(const Definition& definition, Font& font);
    bool Place(int w, int h, int& x, int& y);

    std::map<std::string, Definition> definitions_;
    GlyphAtlas atlas_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace Platform
