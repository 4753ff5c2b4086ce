#include "platform/render/gl/screenshot_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
// Static, so another file of the program may carry its own copy of the library.
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "platform/render/gl/gl.h"

namespace precinct {
namespace {

struct PngFile {
    std::FILE* file = nullptr;
    bool ok = true;
    std::string reason;

    void fail() {
        ok = false;
        reason = std::generic_category().message(errno);
    }
    static void write(void* context, void* data, int size) {
        auto& png = *static_cast<PngFile*>(context);
        if (png.ok &&
            std::fwrite(data, 1, static_cast<std::size_t>(size), png.file) != static_cast<std::size_t>(size))
            png.fail();
    }
};

}  // namespace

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
    // The library's own file writing drops write errors, so a full disk would leave a cut picture that
    // reads as written: the bytes go through a file whose every write and close is checked.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file.string() + ": " + std::generic_category().message(errno);
        return false;
    }
    PngFile png;
    png.file = out;
    const bool encoded = stbi_write_png_to_func(&PngFile::write, &png, image.size.x, image.size.y, 4,
                                                image.rgba.data(), image.size.x * 4) != 0;
    if (png.ok && std::fflush(out) != 0) png.fail();
    if (std::fclose(out) != 0 && png.ok) png.fail();
    if (!encoded && png.ok) png.reason = "the picture could not be encoded";
    if (!encoded || !png.ok) {
        // A cut picture is taken away; a device (/dev/full) is not a picture and stays.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
        error = "cannot write " + file.string() + ": " + png.reason;
        return false;
    }
    return true;
}

bool ScreenshotWriter::capture(glm::ivec2 size, const std::filesystem::path& file, std::string& error) {
    readFrame(size, image_);
    return writePng(image_, file, error);
}

}  // namespace precinct
