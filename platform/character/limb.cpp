/*
 * Answers questions about the limb set: a limb's name, its parent, and which pose channels make up
 * the upper and lower body. Everything here rests on the values of the Limb enum, which serve as
 * table index and mask bit alike.
 */
#include "platform/character/limb.h"

namespace precinct {

namespace {

// Indexed by the enum's value, so the names must stay in its order.
constexpr std::array<std::string_view, kLimbCount> kNames{
    "Pelvis",     "Chest",      "Head",       "UpperArm_L", "LowerArm_L", "UpperArm_R",
    "LowerArm_R", "UpperLeg_L", "LowerLeg_L", "UpperLeg_R", "LowerLeg_R",
};

}  // namespace

std::string_view limbName(Limb limb) {
    return kNames[static_cast<std::size_t>(limb)];
}

std::optional<Limb> limbNamed(std::string_view name) {
    // The match is exact, including case; other names give no limb.
    for (Limb limb : kLimbs)
        if (limbName(limb) == name) return limb;
    return std::nullopt;
}

std::optional<Limb> parentLimb(Limb limb) {
    switch (limb) {
        case Limb::Pelvis:
            return std::nullopt;
        case Limb::Chest:
        case Limb::UpperLeg_L:
        case Limb::UpperLeg_R:
            return Limb::Pelvis;
        case Limb::Head:
        case Limb::UpperArm_L:
        case Limb::UpperArm_R:
            return Limb::Chest;
        case Limb::LowerArm_L:
            return Limb::UpperArm_L;
        case Limb::LowerArm_R:
            return Limb::UpperArm_R;
        case Limb::LowerLeg_L:
            return Limb::UpperLeg_L;
        case Limb::LowerLeg_R:
            return Limb::UpperLeg_R;
    }
    return std::nullopt;
}

std::uint32_t upperBodyChannels() {
    std::uint32_t mask = 0;
    for (Limb limb :
         {Limb::Chest, Limb::Head, Limb::UpperArm_L, Limb::LowerArm_L, Limb::UpperArm_R, Limb::LowerArm_R})
        mask |= 1u << channelOf(limb);
    // Channels 1 to 6 are set, which makes 126.
    return mask;
}

std::uint32_t lowerBodyChannels() {
    // Taken as the complement, 2047 & ~126 = 1921, so the two masks never overlap and together
    // cover all 11 channels.
    return ((1u << kLimbCount) - 1u) & ~upperBodyChannels();
}

}  // namespace precinct
