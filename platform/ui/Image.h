#pragma once
// A filled rectangle of the user interface, optionally with rounded corners
// or as a circle (a corner radius of half the shorter side), or a picture
// from the icon library drawn in the image's colour.

#include "platform/ui/UIElement.h"

#include <string>

namespace Platform {

class Image : public UIElement {
public:
    static void DescribeFields(FieldList<Image>& f);

    Color color{1.0f};
    // In canvas units.
    float cornerRadius = 0.0f;
    // The name of a picture (IconLibrary.h); "" fills the rectangle.
    std::string sprite;

    void ReportState(nlohmann::json& out) const override;
};

}  // namespace Platform
