#pragma once
// A flat shape drawn in the object's x-y plane (or turned to face the
// camera), sized in world units: the sprites of this game are made by code,
// so the shape is a soft disc, a square, a rounded square, a ring or a
// diamond rather than a picture. Colour is "_Color" of the material times
// `color`.

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Renderer.h"

#include <string_view>

namespace Platform {

enum class SpriteShape { Disc = 1, Square = 3, RoundedSquare = 4, Ring = 5, Diamond = 6, Glow = 7, Shadow = 8 };

bool EnumFromName(std::string_view name, SpriteShape& out);

class SpriteRenderer : public Renderer {
public:
    static void DescribeFields(FieldList<SpriteRenderer>& f);

    SpriteShape shape = SpriteShape::Disc;
    Color color{1.0f};
    Vector2 size{1.0f, 1.0f};
    bool billboard = false;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace Platform
