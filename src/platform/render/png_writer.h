#pragma once
// PNG files from RGBA pixels (stb_image_write). Module-internal.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render::detail {

/// Writes `rgba` (rows from the top, 4 bytes a pixel); false when the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace engine::render::detail
