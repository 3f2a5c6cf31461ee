#pragma once
// Reading and writing PNG image files (8-bit RGBA).

#include "platform/backends/gles3/GlesOffscreenTarget.h"

#include <filesystem>
#include <string>

namespace Platform::Gles {

// Returns "" or why the file could not be written.
[[nodiscard]] std::string WritePng(const std::filesystem::path& path, const RgbaImage& image);
// Returns "" or why the file could not be read; any PNG comes out as RGBA.
[[nodiscard]] std::string ReadPng(const std::filesystem::path& path, RgbaImage& image);

}  // namespace Platform::Gles
