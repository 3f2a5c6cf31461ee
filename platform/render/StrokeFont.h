#pragma once
// The game's lettering, made by code: every glyph is a few strokes (line
// segments with round ends) on a grid four units wide and six tall. The
// renderer draws each stroke as a capsule whose edge it computes per pixel,
// so text stays crisp at any size with no font file.
//
// Covers the digits, the capital letters (small letters draw as capitals),
// space and . : / - + ! ? and the apostrophe.

#include "platform/math/Math.h"

#include <string_view>
#include <vector>

namespace Platform {

struct Stroke {
    Vector2 a{0.0f};
    Vector2 b{0.0f};
};

enum class TextAlignment { Left, Center, Right };

class StrokeFont {
public:
    static constexpr float GRID_HEIGHT = 6.0f;
    // Half the stroke's thickness, in grid units.
    static constexpr float STROKE_RADIUS = 0.45f;

    // Whether the character has a glyph (space counts).
    static bool HasGlyph(char c);
    // The width of a line of text whose capitals are `capHeight` tall.
    static float Measure(std::string_view text, float capHeight);
    // The strokes of a line of text, scaled so capitals are `capHeight` tall,
    // with the baseline at y = 0 and x = 0 at the left, centre or right end.
    // Characters without a glyph take a space's width.
    static std::vector<Stroke> Layout(std::string_view text, float capHeight,
                                      TextAlignment alignment = TextAlignment::Left);
    static float StrokeRadius(float capHeight) { return STROKE_RADIUS * capHeight / GRID_HEIGHT; }
};

}  // namespace Platform
