/*
 * Turns a line of text into line segments on a small grid and scales them to the requested capital
 * height. GlyphBuilder assembles each character from straight runs and arcs, and Glyphs() keeps
 * the results in a table indexed by character code, built on first use and only read afterwards.
 * Measuring and layout both reach that table through GlyphOf, which folds small letters to
 * capitals and falls back to the space, so the two agree on widths. Positions stay in grid units
 * until the last step, where one factor converts them.
 */
#include "platform/render/StrokeFont.h"

#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>

namespace Platform {

namespace {

// Grid units between neighbouring glyphs, added to a glyph's own width. For a zero-width glyph
// such as the full stop it is the whole advance.
constexpr float SPACING = 1.9f;

// Strokes are relative to the glyph's left edge on the baseline. The width sets the advance and
// clips nothing, so the tail of Q reaches x = 4.2 and y = -0.4 although its width is 4.
struct Glyph {
    float width = 4.0f;
    std::vector<Stroke> strokes;
};

// Each drawing call appends to the one glyph and returns the builder, so a character is a single
// chained expression. Separate pieces are not joined: where two should meet, their end points have
// to coincide in the numbers.
class GlyphBuilder {
public:
    explicit GlyphBuilder(float width = 4.0f) { glyph_.width = width; }

    // Joins consecutive points, so n points give n - 1 strokes. A lone point becomes a stroke of
    // zero length, which the round ends turn into a dot; the full stop, the colon and the foot of
    // ! and ? rely on this.
    GlyphBuilder& Line(std::initializer_list<Vector2> points) {
        const Vector2* previous = nullptr;
        for (const Vector2& p : points) {
            if (previous) glyph_.strokes.push_back({*previous, p});
            previous = &p;
        }
        if (points.size() == 1) glyph_.strokes.push_back({*points.begin(), *points.begin()});
        return *this;
    }

    // An elliptic arc from one angle to another in degrees (counter-clockwise
    // when `to` is larger), as short segments.
    GlyphBuilder& Arc(Vector2 center, Vector2 radii, float from, float to) {
        // About one segment per 15 degrees, and at least two: a full circle gets 24, a sweep of
        // 200 degrees gets 13. Dividing the sweep by the step count, rather than stepping by 15,
        // makes the last point land on `to`.
        const int steps = std::max(2, static_cast<int>(std::fabs(to - from) / 15.0f));
        Vector2 previous = Point(center, radii, from);
        for (int i = 1; i <= steps; ++i) {
            const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            const Vector2 p = Point(center, radii, angle);
            glyph_.strokes.push_back({previous, p});
            previous = p;
        }
        return *this;
    }

    Glyph Done() { return glyph_; }

private:
    static Vector2 Point(Vector2 c, Vector2 r, float degrees) {
        const float a = degrees * Math::Deg2Rad;
        return {c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)};
    }
    Glyph glyph_;
};

using G = GlyphBuilder;

// Expects '0' to '9'. The default case draws the 9.
Glyph Digit(char c) {
    switch (c) {
        case '0':
            return G().Arc({2, 3}, {2, 3}, 0, 360).Done();
        case '1':
            return G().Line({{0.8f, 4.8f}, {2, 6}, {2, 0}}).Done();
        case '2':
            // The arc stops at -40 degrees, at x = 2 + 2 cos 40 = 3.53 and y = 4.2 - 1.8 sin 40 =
            // 3.04, which is where the line starts. If the arc changes, that point must be worked
            // out again.
            return G().Arc({2, 4.2f}, {2, 1.8f}, 160, -40).Line({{3.53f, 3.04f}, {0, 0}, {4, 0}}).Done();
        case '3':
            return G().Arc({2, 4.6f}, {1.8f, 1.4f}, 150, -90).Arc({2, 1.6f}, {2, 1.6f}, 90, -150).Done();
        case '4':
            return G().Line({{3, 0}, {3, 6}, {0, 1.8f}, {4, 1.8f}}).Done();
        case '5':
            return G().Line({{3.8f, 6}, {0.5f, 6}, {0.3f, 3.4f}}).Arc({1.9f, 1.9f}, {2, 1.9f}, 125, -140).Done();
        case '6':
            return G().Arc({2, 1.9f}, {2, 1.9f}, 0, 360).Arc({3.5f, 2.2f}, {3.5f, 3.8f}, 180, 100).Done();
        case '7':
            return G().Line({{0, 6}, {4, 6}, {1.2f, 0}}).Done();
        case '8':
            return G().Arc({2, 4.6f}, {1.6f, 1.4f}, 0, 360).Arc({2, 1.6f}, {2, 1.6f}, 0, 360).Done();
        default:
            return G().Arc({2, 4.1f}, {2, 1.9f}, 0, 360).Arc({0.5f, 3.8f}, {3.5f, 3.8f}, 0, -80).Done();
    }
}

// Expects 'A' to 'M', with M as the default case.
Glyph LetterAtoM(char c) {
    switch (c) {
        case 'A':
            return G().Line({{0, 0}, {2, 6}, {4, 0}}).Line({{0.7f, 2}, {3.3f, 2}}).Done();
        case 'B':
            return G()
                .Line({{0, 3}, {0, 6}, {2.5f, 6}})
                .Arc({2.5f, 4.5f}, {1.5f, 1.5f}, 90, -90)
                .Line({{2.5f, 3}, {0, 3}, {0, 0}, {2.6f, 0}})
                .Arc({2.6f, 1.5f}, {1.5f, 1.5f}, -90, 90)
                .Line({{2.6f, 3}, {2.5f, 3}})
                .Done();
        case 'C':
            return G().Arc({2.2f, 3}, {2.2f, 3}, 45, 315).Done();
        case 'D':
            return G().Line({{1.5f, 0}, {0, 0}, {0, 6}, {1.5f, 6}}).Arc({1.5f, 3}, {2.5f, 3}, 90, -90).Done();
        case 'E':
            return G().Line({{4, 6}, {0, 6}, {0, 0}, {4, 0}}).Line({{0, 3}, {3, 3}}).Done();
        case 'F':
            return G().Line({{4, 6}, {0, 6}, {0, 0}}).Line({{0, 3}, {3, 3}}).Done();
        case 'G':
            return G().Arc({2.2f, 3}, {2.2f, 3}, 50, 360).Line({{4.4f, 3}, {2.4f, 3}}).Done();
        case 'H':
            return G().Line({{0, 0}, {0, 6}}).Line({{4, 0}, {4, 6}}).Line({{0, 3}, {4, 3}}).Done();
        case 'I':
            return G().Line({{2, 0}, {2, 6}}).Line({{1, 6}, {3, 6}}).Line({{1, 0}, {3, 0}}).Done();
        case 'J':
            return G().Line({{3.5f, 6}, {3.5f, 1.8f}}).Arc({1.9f, 1.8f}, {1.6f, 1.8f}, 0, -180).Done();
        case 'K':
            return G().Line({{0, 0}, {0, 6}}).Line({{4, 6}, {0, 2.2f}}).Line({{1.4f, 3.4f}, {4, 0}}).Done();
        case 'L':
            return G().Line({{0, 6}, {0, 0}, {4, 0}}).Done();
        default:
            return G().Line({{0, 0}, {0, 6}, {2, 2.5f}, {4, 6}, {4, 0}}).Done();
    }
}

// Expects 'N' to 'Z', with Z as the default case.
Glyph LetterNtoZ(char c) {
    switch (c) {
        case 'N':
            return G().Line({{0, 0}, {0, 6}, {4, 0}, {4, 6}}).Done();
        case 'O':
            return G().Arc({2, 3}, {2, 3}, 0, 360).Done();
        case 'P':
            return G()
                .Line({{0, 0}, {0, 6}, {2.5f, 6}})
                .Arc({2.5f, 4.5f}, {1.5f, 1.5f}, 90, -90)
                .Line({{2.5f, 3}, {0, 3}})
                .Done();
        case 'Q':
            return G().Arc({2, 3}, {2, 3}, 0, 360).Line({{2.6f, 1.2f}, {4.2f, -0.4f}}).Done();
        case 'R':
            return G()
                .Line({{0, 0}, {0, 6}, {2.5f, 6}})
                .Arc({2.5f, 4.5f}, {1.5f, 1.5f}, 90, -90)
                .Line({{2.5f, 3}, {0, 3}})
                .Line({{2.2f, 3}, {4, 0}})
                .Done();
        case 'S':
            return G().Arc({2, 4.5f}, {1.9f, 1.5f}, 30, 270).Arc({2, 1.5f}, {2, 1.5f}, 90, -150).Done();
        case 'T':
            return G().Line({{0, 6}, {4, 6}}).Line({{2, 6}, {2, 0}}).Done();
        case 'U':
            return G().Line({{0, 6}, {0, 2}}).Arc({2, 2}, {2, 2}, 180, 360).Line({{4, 2}, {4, 6}}).Done();
        case 'V':
            return G().Line({{0, 6}, {2, 0}, {4, 6}}).Done();
        case 'W':
            return G().Line({{0, 6}, {1, 0}, {2, 4}, {3, 0}, {4, 6}}).Done();
        case 'X':
            return G().Line({{0, 0}, {4, 6}}).Line({{0, 6}, {4, 0}}).Done();
        case 'Y':
            return G().Line({{0, 6}, {2, 3}, {4, 6}}).Line({{2, 3}, {2, 0}}).Done();
        default:
            return G().Line({{0, 6}, {4, 6}, {0, 0}, {4, 0}}).Done();
    }
}

// Has to cover the same characters as IsPunctuation: one added only there would reach the default
// here and show as a blank 2.2 units wide.
Glyph Punctuation(char c) {
    switch (c) {
        case '.':
            return G(0.0f).Line({{0, 0}}).Done();
        case ':':
            return G(0.0f).Line({{0, 0.6f}}).Line({{0, 3.6f}}).Done();
        case '/':
            return G().Line({{0.5f, -0.2f}, {3.5f, 6.2f}}).Done();
        case '-':
            return G(3.0f).Line({{0, 3}, {3, 3}}).Done();
        case '+':
            return G().Line({{0.5f, 3}, {3.5f, 3}}).Line({{2, 1.5f}, {2, 4.5f}}).Done();
        case '!':
            return G(0.0f).Line({{0, 2.2f}, {0, 6}}).Line({{0, 0}}).Done();
        case '\'':
            return G(0.0f).Line({{0, 4.6f}, {0, 6}}).Done();
        case '?':
            return G()
                .Arc({2, 4.3f}, {1.9f, 1.7f}, 160, -60)
                .Line({{2.95f, 2.83f}, {2, 2}, {2, 1.6f}})
                .Line({{2, 0}})
                .Done();
        default:
            return G(2.2f).Done();  // space
    }
}

bool IsPunctuation(char c) {
    return c == ' ' || c == '.' || c == ':' || c == '/' || c == '-' || c == '+' || c == '!' || c == '\'' || c == '?';
}

// Slots without a glyph of their own, small letters included, keep the default width and no
// strokes. GlyphOf does not hand those out, because it folds or replaces the character before
// indexing.
const std::array<Glyph, 128>& Glyphs() {
    static const std::array<Glyph, 128> table = [] {
        std::array<Glyph, 128> t{};
        for (int i = 0; i < 128; ++i) {
            const char c = static_cast<char>(i);
            if (c >= '0' && c <= '9') t[static_cast<std::size_t>(i)] = Digit(c);
            if (c >= 'A' && c <= 'M') t[static_cast<std::size_t>(i)] = LetterAtoM(c);
            if (c >= 'N' && c <= 'Z') t[static_cast<std::size_t>(i)] = LetterNtoZ(c);
            if (IsPunctuation(c)) t[static_cast<std::size_t>(i)] = Punctuation(c);
        }
        return t;
    }();
    return table;
}

// The cast comes first because toupper is undefined for negative values other than EOF, and bytes
// above 127 are negative where char is signed. Turning those bytes into spaces also keeps the
// result inside the 128 slots of the table.
char Normalise(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 ? static_cast<char>(std::toupper(u)) : ' ';
}

const Glyph& GlyphOf(char c) {
    const char n = StrokeFont::HasGlyph(c) ? Normalise(c) : ' ';
    return Glyphs()[static_cast<std::size_t>(n)];
}

float GridWidth(std::string_view text) {
    float width = 0.0f;
    // Spacing goes between glyphs only: "AB" is 4 + 1.9 + 4 = 9.9 units wide, a single letter 4,
    // and empty text 0.
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += GlyphOf(text[i]).width;
        if (i + 1 < text.size()) width += SPACING;
    }
    return width;
}

}  // namespace

bool StrokeFont::HasGlyph(char c) {
    const char n = Normalise(c);
    return (n >= '0' && n <= '9') || (n >= 'A' && n <= 'Z') || IsPunctuation(n);
}

// "AB" with capitals 48 tall measures 9.9 * 48 / 6 = 79.2. The thickness of the strokes is not
// counted.
float StrokeFont::Measure(std::string_view text, float capHeight) { return GridWidth(text) * capHeight / GRID_HEIGHT; }

std::vector<Stroke> StrokeFont::Layout(std::string_view text, float capHeight, TextAlignment alignment) {
    const float scale = capHeight / GRID_HEIGHT;
    // The pen position, in grid units. Centred, "AB" starts at -4.95, its B at -4.95 + 4 + 1.9 =
    // 0.95, and the line ends at 4.95.
    float x = 0.0f;
    if (alignment == TextAlignment::Center) x = -0.5f * GridWidth(text);
    if (alignment == TextAlignment::Right) x = -GridWidth(text);
    std::vector<Stroke> strokes;
    for (char c : text) {
        const Glyph& glyph = GlyphOf(c);
        for (const Stroke& s : glyph.strokes) {
            strokes.push_back({(s.a + Vector2(x, 0.0f)) * scale, (s.b + Vector2(x, 0.0f)) * scale});
        }
        // Spacing follows the last glyph too, but the pen is not read again, so the line still
        // ends where GridWidth says.
        x += glyph.width + SPACING;
    }
    return strokes;
}

}  // namespace Platform
