#pragma once
// Dresses the map and its templates in art made by code. It sits first on
// the root of the scene or template it dresses, so everything is drawn
// before the map's components wake up and take their materials:
//   "Map"       the sky, the level nodes and their lines, the selection
//               ring, the map's particles and the spinning stars;
//   "Buttons"   the logo and the three buttons, each with a material of its
//               own shared by its plate and its icon, so one colour fades it;
//   "Intro"     the intro's creature, its lights, the finger's sparkles, the
//               twinkling stars and the dark sky;
//   "Glow", "SmallGlow"  the ending's glows.

#include "platform/core/ComponentRegistry.h"

#include <string>

namespace Plenara {

class MapArt : public Platform::Component {
public:
    static void DescribeFields(Platform::FieldList<MapArt>& f) { f.Add("part", &MapArt::part); }

    std::string part;

protected:
    void Awake() override;
};

}  // namespace Plenara
