/*
 * Bakes the characters a font was defined with into one shared atlas, then answers questions about
 * their size and spacing. Define only records a file name and characters; the first Get runs Bake
 * and remembers success or failure. Bake reads the file, renders a distance field per glyph and
 * asks Place for room, so every font advances the same shelf position. Defined characters and
 * measured text both go through DecodeUtf8, so their code points can be compared.
 */
#include "platform/ui/FontLibrary.h"

#include <algorithm>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace Platform {

namespace {

constexpr int ATLAS_WIDTH = 512;
constexpr int SDF_PADDING = 6;          // bake pixels of distance kept around each glyph
constexpr unsigned char ON_EDGE = 128;  // the field's value on the outline
// 128 / 6 is about 21.3, so the field falls from 128 on the outline to 0 at 6 pixels outside it,
// where the padding ends.
constexpr float DISTANCE_SCALE = static_cast<float>(ON_EDGE) / SDF_PADDING;  // field steps per bake pixel

// Opens at the end so that tellg gives the size, then rewinds to read. An empty file counts as a
// failure, and so does a short read.
bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), size);
    return static_cast<bool>(in);
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A byte that cannot start a sequence, or whose sequence would run past the end, becomes
        // one U+FFFD, and decoding resumes at the next byte.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte: for the bytes C3 A9 it is 1F, which
        // leaves 3, and the loop then makes E9, the letter é.
        char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = ok && (next >> 6) == 0x2;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

const Glyph* Font::Find(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    auto it = kerning_.find({left, right});
    return it == kerning_.end() ? 0.0f : it->second;
}

// Has to advance exactly as Text::LayOut does, skipping the same characters, or centred and
// right-aligned lines would be misplaced. At capHeight 20, k is 0.5, so an advance of 30 with a
// kerning of -2 adds 14.
float Font::Measure(std::string_view text, float capHeight) const {
    const float k = capHeight / BAKE_CAP_HEIGHT;
    float width = 0.0f;
    char32_t previous = 0;
    for (char32_t c : DecodeUtf8(text)) {
        const Glyph* g = Find(c);
        if (!g) continue;
        width += (g->advance + Kerning(previous, c)) * k;
        previous = c;
    }
    return width;
}

FontLibrary::FontLibrary() {
    atlas_.width = ATLAS_WIDTH;
    atlas_.height = 0;
}

FontLibrary::~FontLibrary() = default;

// Defining a name again destroys its baked font, so pointers from earlier Get calls become
// invalid, and clears a failure so that the next Get bakes afresh.
void FontLibrary::Define(const std::string& name, const std::string& fileName, const std::string& glyphs) {
    Definition& d = definitions_[name];
    d.fileName = fileName;
    d.glyphs = glyphs;
    d.font.reset();
    d.failed = false;
}

std::string FontLibrary::GlyphsOf(const std::string& name) const {
    auto it = definitions_.find(name);
    return it == definitions_.end() ? std::string() : it->second.glyphs;
}

const Font* FontLibrary::Get(const std::string& name) {
    auto it = definitions_.find(name);
    if (it == definitions_.end()) return nullptr;
    Definition& d = it->second;
    // A failed bake is remembered too: font is still null here, and no second report is made.
    if (d.font || d.failed) return d.font.get();
    auto font = std::make_unique<Font>();
    if (std::string err = Bake(d, *font); !err.empty()) {
        d.failed = true;
        if (report) report("Font '" + name + "': " + err);
        return nullptr;
    }
    d.font = std::move(font);
    return d.font.get();
}

// Fills shelves from left to right and opens a new one below when a glyph does not fit: at x 480,
// a glyph 40 wide would end at 520, past 512.
bool FontLibrary::Place(int w, int h, int& x, int& y) {
    if (w > atlas_.width) return false;
    if (shelfX_ + w > atlas_.width) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    const int needed = shelfY_ + shelfHeight_;
    if (needed > atlas_.height) {
        // Doubles from 64, so a need of 70 gives 128. The width stays fixed, so pixels already
        // placed keep their row and column.
        int height = std::max(64, atlas_.height);
        while (height < needed) height *= 2;
        atlas_.pixels.resize(static_cast<std::size_t>(atlas_.width) * static_cast<std::size_t>(height), 0);
        atlas_.height = height;
    }
    return true;
}

std::string FontLibrary::Bake(const Definition& d, Font& font) {
    std::vector<unsigned char> data;
    bool found = false;
    for (const auto& folder : searchPaths) {
        if (ReadFile(folder / d.fileName, data)) {
            found = true;
            break;
        }
    }
    if (!found) return "cannot read the font file '" + d.fileName + "'";
    // stb_truetype keeps a pointer into data, so data must stay alive and unchanged until the last
    // stbtt call.
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        return "'" + d.fileName + "' is not a font file";
    }
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (!stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1) || y1 <= 0) return "the font has no capital H";
    // An H of 1400 font units gives 40 / 1400, about 0.029, so capitals come out equally tall in
    // different fonts.
    const float scale = Font::BAKE_CAP_HEIGHT / static_cast<float>(y1);

    std::vector<char32_t> codepoints = DecodeUtf8(d.glyphs);
    std::sort(codepoints.begin(), codepoints.end());
    codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
    for (char32_t cp : codepoints) {
        const int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 means the font lacks the character; without an entry, Find returns null and text
        // skips it.
        if (glyphIndex == 0) continue;
        Glyph g;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        unsigned char* field =
            stbtt_GetGlyphSDF(&info, scale, glyphIndex, SDF_PADDING, ON_EDGE, DISTANCE_SCALE, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as a space, has no field. It keeps its advance, and its
        // equal min and max tell Text::LayOut to emit no quad.
        if (field) {
            int ax = 0;
            int ay = 0;
            if (!Place(w, h, ax, ay)) {
                stbtt_FreeSDF(field, nullptr);
                return "a glyph is wider than the atlas";
            }
            for (int row = 0; row < h; ++row) {
                std::copy_n(field + row * w, w,
                            atlas_.pixels.begin() + static_cast<std::ptrdiff_t>((ay + row) * atlas_.width + ax));
            }
            stbtt_FreeSDF(field, nullptr);
            // The offsets count y downward from the baseline, so they are negated: yoff -46 with h
            // 52 spans -6 to 46, a 40 pixel capital with 6 of padding on both sides.
            g.min = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
            g.max = {static_cast<float>(xoff + w), static_cast<float>(-yoff)};
            g.uvMin = {static_cast<float>(ax), static_cast<float>(ay)};
            g.uvMax = {static_cast<float>(ax + w), static_cast<float>(ay + h)};
        }
        font.glyphs_[cp] = g;
    }
    for (const auto& [left, gl] : font.glyphs_) {
        for (const auto& [right, gr] : font.glyphs_) {
            const int kern = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left), static_cast<int>(right));
            if (kern != 0) font.kerning_[{left, right}] = static_cast<float>(kern) * scale;
        }
    }
    ++atlas_.version;
    return {};
}

}  // namespace Platform
