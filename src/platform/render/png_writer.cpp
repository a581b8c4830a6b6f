/*
 * Checks the pixel buffer's size, then encodes it with a file-local copy of stb_image_write.
 */
#include "platform/render/png_writer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::render::detail {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The cast makes the product size_t, not int: 2x2 pixels need 16 bytes, and extra bytes are
    // ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine::render::detail
