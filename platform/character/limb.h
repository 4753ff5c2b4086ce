#pragma once
// The limbs of a character's body, in an order where every limb comes after the limb it hangs
// from, so a pass in this order poses parents first. A limb's index is its animator pose channel.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace precinct {

enum class Limb : std::uint8_t {
    Pelvis,
    Chest,
    Head,
    UpperArm_L,
    LowerArm_L,
    UpperArm_R,
    LowerArm_R,
    UpperLeg_L,
    LowerLeg_L,
    UpperLeg_R,
    LowerLeg_R,
};
inline constexpr int kLimbCount = 11;

inline constexpr std::array<Limb, kLimbCount> kLimbs{
    Limb::Pelvis,     Limb::Chest,      Limb::Head,       Limb::UpperArm_L,
    Limb::LowerArm_L, Limb::UpperArm_R, Limb::LowerArm_R, Limb::UpperLeg_L,
    Limb::LowerLeg_L, Limb::UpperLeg_R, Limb::LowerLeg_R,
};

inline constexpr int channelOf(Limb limb) {
    return static_cast<int>(limb);
}

// The limb's scene-object name ("Pelvis", "Chest", "Head", "UpperArm_L", ...), which the game finds
// limbs by.
std::string_view limbName(Limb limb);
std::optional<Limb> limbNamed(std::string_view name);
// The limb it hangs from; none for the pelvis.
std::optional<Limb> parentLimb(Limb limb);

// Channel masks of the usual layers: the upper body (chest, head, arms) and the legs with the pelvis.
std::uint32_t upperBodyChannels();
std::uint32_t lowerBodyChannels();

}  // namespace precinct
