/*
 * Converts between RGBA images in memory and PNG files through libpng's simplified interface,
 * returning failures as text.
 */
#include "platform/backends/gles3/headless/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace Platform::Gles {

std::string WritePng(const std::filesystem::path& path, const RgbaImage& image) {
    // The buffer must hold exactly width * height * 4 bytes, as libpng trusts the size it is told;
    // a 2 by 3 image needs 24.
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return "no image to write";
    }
    // The simplified interface reports errors by value: no setjmp, whose jump
    // would skip the destructors of this function.
    png_image writer{};
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(image.width);
    writer.height = static_cast<png_uint_32>(image.height);
    writer.format = PNG_FORMAT_RGBA;
    // For 8-bit RGBA the stride counts bytes, and a positive one means the top row comes first.
    const auto stride = static_cast<png_int_32>(image.width * 4);
    if (!png_image_write_to_file(&writer, path.string().c_str(), 0, image.At(0, 0), stride, nullptr)) {
        return "cannot write " + path.string() + ": " + writer.message;
    }
    return {};
}

std::string ReadPng(const std::filesystem::path& path, RgbaImage& image) {
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.string().c_str())) {
        return "cannot read " + path.string() + ": " + reader.message;
    }
    // Set between the two read calls: it makes libpng convert to RGBA, and PNG_IMAGE_SIZE below
    // depends on it. From here on the caller's image is overwritten, so its contents count only
    // when "" is returned.
    reader.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.pixels.assign(PNG_IMAGE_SIZE(reader), 0);
    if (!png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr)) {
        const std::string message = reader.message;
        png_image_free(&reader);
        return "cannot read " + path.string() + ": " + message;
    }
    return {};
}

}  // namespace Platform::Gles
