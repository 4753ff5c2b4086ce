/*
 * Synthesises the whole set of clips in the constructor and keeps each one twice: as a handle in a
 * member for its category and as a named entry in one list. The order of the add() calls decides
 * the seeds, so the list is sorted only after the last of them. find() relies on that sort for its
 * binary search, while the category getters index their arrays directly.
 */
#include "platform/audio/synth/sound_bank.h"

#include <algorithm>

#include "common/random.h"

namespace precinct {

namespace {

// Indexed by the enum's value, so this and the two tables below must keep the order of their
// enums.
constexpr std::array<std::string_view, kGunSoundCount> kGunNames{"pistol", "smg", "rifle", "shotgun",
                                                                 "sniper"};
constexpr std::array<std::string_view, kStepSurfaceCount> kSurfaceNames{"concrete", "dirt",  "wood",
                                                                        "metal",    "grass", "water"};
constexpr std::array<std::string_view, kReloadSoundCount> kReloadNames{"magazineOut", "magazineIn", "shellIn",
                                                                       "pump"};

}  // namespace

// The clip is made before the name is moved into the entry, since both need it.
ClipRef SoundBank::add(std::string name, std::vector<float> samples) {
    ClipRef clip = AudioClip::fromSamples(name, std::move(samples), 1, synth::kSynthRate);
    entries_.push_back({std::move(name), clip});
    return clip;
}

SoundBank::SoundBank(std::uint64_t seed) {
    // Each clip's seed comes from the bank's and the clip's place in this list, so adding a sound at
    // the end leaves the others as they were.
    std::uint64_t next = 0;
    // Counts from 1: guns take 1-5, footsteps 6-29 and the explosion 30. Another gun or footstep
    // take would therefore shift the seeds of the clips made after it.
    auto seedFor = [&] { return Random::mix(seed, ++next); };
    for (int k = 0; k < kGunSoundCount; ++k)
        guns_[k] =
            add("gunshot." + std::string(kGunNames[k]), synth::gunshot(static_cast<GunSound>(k), seedFor()));
    for (int s = 0; s < kStepSurfaceCount; ++s)
        for (int t = 0; t < kFootstepTakes; ++t)
            steps_[s][t] = add("footstep." + std::string(kSurfaceNames[s]) + "." + std::to_string(t),
                               synth::footstep(static_cast<StepSurface>(s), seedFor()));
    explosion_ = add("explosion", synth::explosion(seedFor()));
    for (int t = 0; t < kPainTakes; ++t)
        pain_[t] = add("pain." + std::to_string(t), synth::painGrunt(seedFor()));
    click_ = add("click", synth::dryFireClick(seedFor()));
    typing_ = add("typing", synth::typingTick(seedFor()));
    uiClick_ = add("ui.click", synth::uiClick(seedFor()));
    for (int k = 0; k < kReloadSoundCount; ++k)
        reloads_[k] = add("reload." + std::string(kReloadNames[k]),
                          synth::reload(static_cast<ReloadSound>(k), seedFor()));
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

// The search lands on the first name not less than the one asked for, so equality must still be
// checked: "pain" lands on "pain.0" and gives null.
ClipRef SoundBank::find(std::string_view name) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                     [](const Entry& e, std::string_view n) { return e.name < n; });
    return it != entries_.end() && it->name == name ? it->clip : nullptr;
}

const ClipRef& SoundBank::footstep(StepSurface surface, int take) const {
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 3; 6 gives 2.
    const int wrapped = ((take % kFootstepTakes) + kFootstepTakes) % kFootstepTakes;
    return steps_[static_cast<std::size_t>(surface)][static_cast<std::size_t>(wrapped)];
}

}  // namespace precinct
