/*
 * Registers an image's fields under their names, and reports its sprite only when one is set.
 */
#include "platform/ui/Image.h"

#include <nlohmann/json.hpp>

namespace Platform {

void Image::DescribeFields(FieldList<Image>& f) {
    DescribeRect(f);
    f.Add("color", &Image::color);
    f.Add("cornerRadius", &Image::cornerRadius);
    f.Add("sprite", &Image::sprite);
}

void Image::ReportState(nlohmann::json& out) const {
    if (!sprite.empty()) out["sprite"] = sprite;
}

}  // namespace Platform
