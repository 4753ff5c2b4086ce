/*
 * Fills the clip lists by running the synth recipes surface by surface, with seeds drawn from one
 * counter, and hands out the finished set by const reference.
 */
#include "scenes/play/impact_sounds.h"

#include <string>
#include <string_view>

#include "common/random.h"
#include "platform/audio/synth/sound_recipes.h"

namespace precinct {
namespace {

constexpr std::uint64_t kImpactSeed = 0x696d70616374ULL;
// Indexed by the enum's value, so the order must follow ImpactSurface.
constexpr std::array<std::string_view, kImpactSurfaceCount> kSurfaceNames{"default", "metal", "wood", "water",
                                                                          "glass",   "flesh", "stone"};
// Melee strikes have their own sounds on these; glass and water sound the same whatever hits them.
constexpr std::array<bool, kImpactSurfaceCount> kHasMelee{true, true, true, false, false, true, true};

ClipRef clip(std::string name, synth::Samples samples) {
    return AudioClip::fromSamples(std::move(name), std::move(samples), 1, synth::kSynthRate);
}

ImpactSounds make() {
    ImpactSounds sounds;
    std::uint64_t next = 0;
    // Each call takes the next number, so the order of calls decides how every clip sounds.
    // Default uses 1 to 6, gun and melee in turn, and the blast comes last with 37; giving glass
    // melee sounds would shift flesh, stone and the blast.
    auto seedFor = [&] { return Random::mix(kImpactSeed, ++next); };
    for (int s = 0; s < kImpactSurfaceCount; ++s) {
        const auto surface = static_cast<ImpactSurface>(s);
        const std::string surfaceName(kSurfaceNames[static_cast<std::size_t>(s)]);
        for (int t = 0; t < ImpactSounds::kTakes; ++t) {
            sounds.gun[static_cast<std::size_t>(s)].push_back(clip(
                "hit." + surfaceName + "." + std::to_string(t), synth::bulletImpact(surface, seedFor())));
            if (kHasMelee[static_cast<std::size_t>(s)])
                sounds.melee[static_cast<std::size_t>(s)].push_back(
                    clip("melee." + surfaceName + "." + std::to_string(t),
                         synth::meleeImpact(surface, seedFor())));
        }
    }
    sounds.blast = clip("grenade.blast", synth::explosion(seedFor()));
    return sounds;
}

}  // namespace

// The function-local static is built on the first call and stays valid until the program exits.
const ImpactSounds& impactSounds() {
    static const ImpactSounds sounds = make();
    return sounds;
}

}  // namespace precinct
