/*
 * Registers a filled rectangle's colour and corner radius after the shared rectangle fields.
 */
#include "platform/render/Image.h"

namespace Platform {

void Image::DescribeFields(FieldList<Image>& f) {
    DescribeRect(f);
    f.Add("color", &Image::color);
    f.Add("cornerRadius", &Image::cornerRadius);
}

}  // namespace Platform
