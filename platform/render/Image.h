#pragma once
// A filled rectangle of the user interface, optionally with rounded corners
// or as a circle (a corner radius of half the shorter side).

#include "platform/render/UIElement.h"

namespace Platform {

class Image : public UIElement {
public:
    static void DescribeFields(FieldList<Image>& f);

    Color color{1.0f};
    // In reference pixels.
    float cornerRadius = 0.0f;
};

}  // namespace Platform
