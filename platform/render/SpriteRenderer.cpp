/*
 * Turns shape names into SpriteShape values and names the sprite fields that can be set from data.
 */
#include "platform/render/SpriteRenderer.h"

namespace Platform {

// Compares names exactly, case included, and leaves out untouched when none matches, so the caller
// must check the result before using it.
bool EnumFromName(std::string_view name, SpriteShape& out) {
    struct Entry {
        std::string_view name;
        SpriteShape shape;
    };
    // A shape without a row here cannot be found by name, so a new SpriteShape value needs one.
    static constexpr Entry ENTRIES[] = {{"Disc", SpriteShape::Disc},
                                        {"Square", SpriteShape::Square},
                                        {"RoundedSquare", SpriteShape::RoundedSquare},
                                        {"Ring", SpriteShape::Ring},
                                        {"Diamond", SpriteShape::Diamond},
                                        {"Glow", SpriteShape::Glow},
                                        {"Shadow", SpriteShape::Shadow}};
    for (const Entry& e : ENTRIES) {
        if (e.name == name) {
            out = e.shape;
            return true;
        }
    }
    return false;
}

void SpriteRenderer::DescribeFields(FieldList<SpriteRenderer>& f) {
    f.Add("shape", &SpriteRenderer::shape);
    f.Add("color", &SpriteRenderer::color);
    f.Add("size", &SpriteRenderer::size);
    f.Add("billboard", &SpriteRenderer::billboard);
    f.Add("flipX", &SpriteRenderer::flipX);
    f.Add("flipY", &SpriteRenderer::flipY);
    f.Add<int>("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace Platform
