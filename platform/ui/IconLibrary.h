#pragma once
// Pictures made by code for the interface: strokes with round ends and
// joins, and discs, on a square from -1 to 1 (y up). An image names its
// picture, which is drawn in the largest square its rectangle holds, in the
// image's colour.

#include "platform/math/Math.h"

#include <map>
#include <string>
#include <vector>

namespace Platform {

struct IconStroke {
    std::vector<Vector2> points;
    float width = 0.15f;
    bool closed = false;
    float opacity = 1.0f;
};

struct IconDisc {
    Vector2 center{0.0f};
    float radius = 0.1f;
    float opacity = 1.0f;
};

struct Icon {
    std::vector<IconStroke> strokes;
    std::vector<IconDisc> discs;  // drawn under the strokes

    // Points along a circular arc about `center`, from `fromDegrees` to
    // `toDegrees` (counter-clockwise when positive, 0 pointing right).
    static std::vector<Vector2> Arc(Vector2 center, float radius, float fromDegrees, float toDegrees,
                                    int segments = 16);
};

class IconLibrary {
public:
    void Add(const std::string& name, Icon icon) { icons_[name] = std::move(icon); }
    const Icon* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Icon> icons_;
};

}  // namespace Platform
