#include "platform/render/gl/screenshot_writer.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
// Static, so another file of the program may carry its own copy of the library.
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/render/gl/gl.h"

namespace precinct {

void ScreenshotWriter::readFrame(glm::ivec2 size, FrameImage& out) {
    size = glm::max(size, glm::ivec2(0));
    out.size = size;
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(size.y));
    if (out.rgba.empty()) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL's first row is the bottom one.
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* top = &out.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* bottom = &out.rgba[static_cast<std::size_t>(size.y - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
}

bool ScreenshotWriter::writePng(const FrameImage& image, const std::filesystem::path& file,
                                std::string& error) {
    if (image.size.x <= 0 || image.size.y <= 0) {
        error = "there is no drawn frame to write";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    if (!stbi_write_png(file.c_str(), image.size.x, image.size.y, 4, image.rgba.data(), image.size.x * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool ScreenshotWriter::capture(glm::ivec2 size, const std::filesystem::path& file, std::string& error) {
    readFrame(size, image_);
    return writePng(image_, file, error);
}

}  // namespace precinct
