#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/render/gl/screenshot_writer.h"

namespace precinct::testing {
namespace {

// A picture big enough that its PNG outgrows the C library's write buffer, so some of it reaches
// the disk before the disk runs out.
FrameImage noisyPicture() {
    FrameImage image;
    image.size = {256, 256};
    image.rgba.resize(256 * 256 * 4);
    std::uint32_t seed = 7;
    for (std::uint8_t& byte : image.rgba) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return image;
}

TEST(ScreenshotWriterTest, AFullDiskFailsTheWriteWithTheReason) {
    std::string error;
    EXPECT_FALSE(ScreenshotWriter::writePng(noisyPicture(), "/dev/full", error));
    EXPECT_EQ(error, "cannot write /dev/full: " + std::generic_category().message(ENOSPC));
}

TEST(ScreenshotWriterTest, AWrittenPictureHoldsTheWholePng) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("precinct-screenshot-" + std::to_string(getpid())) / "shot.png";
    std::string error;
    ASSERT_TRUE(ScreenshotWriter::writePng(noisyPicture(), file, error)) << error;
    // Noise does not compress: the file holds at least every pixel once.
    EXPECT_GT(std::filesystem::file_size(file), 256u * 256u * 4u);
    std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace precinct::testing
