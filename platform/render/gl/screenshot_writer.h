#pragma once
// Screenshots: the frame just drawn, read from the current GL framebuffer before the window shows
// it, turned top row first, and written as PNG with stb_image_write.
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/gl/frame_image.h"

namespace precinct {

class ScreenshotWriter {
public:
    // Reads `size` pixels from the framebuffer's lower-left corner. Needs the drawing context current.
    static void readFrame(glm::ivec2 size, FrameImage& out);
    // Writes the image as a PNG file, making its folder first. False with the reason in `error`.
    static bool writePng(const FrameImage& image, const std::filesystem::path& file, std::string& error);

    // Both, reusing one buffer from screenshot to screenshot.
    bool capture(glm::ivec2 size, const std::filesystem::path& file, std::string& error);

private:
    FrameImage image_;
};

}  // namespace precinct
