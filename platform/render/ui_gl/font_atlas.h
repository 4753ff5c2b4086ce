#pragma once
// The UI's two font faces, baked once at start-up into one signed-distance-field atlas, and their
// metrics. Needs no GL: the renderer uploads pixels(); layout and tests read the metrics.
//
// Metrics are in em units (1 = the font size), x right, y up from the baseline. The atlas holds
// printable ASCII, Latin-1 and a few typographic marks (dashes, quotes, ellipsis, bullet, euro,
// arrows, check and cross marks, star); control codes draw nothing and any other code point, or one
// the font lacks, draws as '?'.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace precinct {

enum class FontFace : std::uint8_t { Regular, Bold };
inline constexpr std::size_t kFontFaceCount = 2;

inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Glyph {
    float advance = 0.0f;       // pen movement to the next glyph
    glm::vec2 offset{0.0f};     // the quad's lower-left corner from the pen on the baseline
    glm::vec2 size{0.0f};       // the quad's size; zero for blanks
    glm::vec2 uvTopLeft{0.0f};  // atlas coordinates, 0..1, row 0 at the top of the glyph
    glm::vec2 uvBottomRight{0.0f};
};

class FontAtlas {
public:
    // The atlas is square, one byte per texel: the distance to the glyph's outline.
    static constexpr int kAtlasSize = 1024;
    // Glyphs are baked at this many texels per em...
    static constexpr float kBakedEmTexels = 32.0f;
    // ...with this many texels of distance field around each.
    static constexpr int kPadding = 4;
    // A texel reads 128 on the outline and changes by this much per texel of distance, higher inside.
    static constexpr float kOnEdgeValue = 128.0f;
    static constexpr float kDistancePerTexel = kOnEdgeValue / kPadding;

    // Reads and bakes both faces. False, with the reason logged, when a file is missing or unreadable
    // or the atlas overflows; the atlas is then empty and every glyph blank.
    bool load(const std::filesystem::path& regular = kDejaVuSansPath,
              const std::filesystem::path& bold = kDejaVuSansBoldPath);
    bool loaded() const { return loaded_; }

    // The glyph for a code point, '?' for one the atlas lacks.
    const Glyph& glyph(FontFace face, char32_t codePoint) const;
    // The spacing correction between two neighbours (printable ASCII pairs; 0 for others).
    float kerning(FontFace face, char32_t left, char32_t right) const;

    float ascent(FontFace face) const { return faces_[index(face)].ascent; }    // above the baseline, > 0
    float descent(FontFace face) const { return faces_[index(face)].descent; }  // below it, < 0
    float lineHeight(FontFace face) const { return faces_[index(face)].lineHeight; }

    std::span<const std::uint8_t> pixels() const { return pixels_; }

private:
    static constexpr char32_t kFirstKerned = 32;
    static constexpr char32_t kLastKerned = 126;
    static constexpr std::size_t kKerned = kLastKerned - kFirstKerned + 1;
    static constexpr std::size_t kLatin1Glyphs = 256;
    static constexpr std::array<char32_t, 16> kExtraCodePoints{
        0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
        0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2713, 0x2715, 0x2605,
    };

    struct Face {
        std::array<Glyph, kLatin1Glyphs + kExtraCodePoints.size()> glyphs{};
        std::vector<float> kerning;  // kKerned x kKerned, left-major
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
    };
    struct Packer;

    static std::size_t index(FontFace face) { return static_cast<std::size_t>(face); }
    static int slotOf(char32_t codePoint);  // -1 for a code point the atlas lacks
    bool bake(Face& face, const std::vector<unsigned char>& file, Packer& packer);

    std::array<Face, kFontFaceCount> faces_{};
    std::vector<std::uint8_t> pixels_;
    bool loaded_ = false;
};

}  // namespace precinct
