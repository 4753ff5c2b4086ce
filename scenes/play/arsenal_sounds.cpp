/*
 * Synthesises one clip for each weapon sound and hands them out by enum value. The first
 * arsenalClip call makes the whole set through makeClips, which pairs each name in kClipNames with
 * the samples from samplesOf; later calls only look up the finished array. The enum's order ties
 * names, seeds and clips together.
 */
#include "scenes/play/arsenal_sounds.h"

#include <array>
#include <string>

#include "common/random.h"
#include "platform/audio/synth/sound_recipes.h"
#include "platform/audio/synth/weapon_recipes.h"
#include "weapons/ironsights.h"

namespace precinct {
namespace {

// The gap between the magazine coming out and the new one seated, within a reload of 1.4 s or more.
constexpr float kMagazineGap = 0.7f;
constexpr std::uint64_t kArsenalSeed = 0x5eed'a55e;

// There is no default case, so a compiler that checks enum switches can point out a sound without
// a recipe. None falls through to the empty result.
synth::Samples samplesOf(WeaponSound sound, std::uint64_t seed) {
    switch (sound) {
        case WeaponSound::None:
            break;
        case WeaponSound::PistolShot:
            return synth::gunshot(GunSound::Pistol, seed);
        case WeaponSound::SmgShot:
            return synth::gunshot(GunSound::Smg, seed);
        case WeaponSound::RifleShot:
            return synth::gunshot(GunSound::Rifle, seed);
        case WeaponSound::ShotgunShot:
            return synth::gunshot(GunSound::Shotgun, seed);
        case WeaponSound::SniperShot:
            return synth::gunshot(GunSound::Sniper, seed);
        // One clip serves the pistol, MP5, sniper rifle and M4, whose reloads last 1.4 to 2.2 s; a
        // row with a shorter reloadTime would break the assumption behind kMagazineGap.
        case WeaponSound::MagazineChange:
            return synth::magazineChange(seed, kMagazineGap);
        case WeaponSound::ShellIn:
            return synth::reload(ReloadSound::ShellIn, seed);
        case WeaponSound::Pump:
            return synth::reload(ReloadSound::Pump, seed);
        case WeaponSound::DryFire:
            return synth::dryFireClick(seed);
        case WeaponSound::Swing:
            return synth::meleeSwing(seed);
        case WeaponSound::GrenadePin:
            return synth::grenadePin(seed);
        case WeaponSound::Ready:
            return synth::weaponReady(seed);
        case WeaponSound::Change:
            return synth::weaponChange(seed);
        case WeaponSound::SightsUp:
            return synth::sightsUp(seed);
        case WeaponSound::SightsDown:
            return synth::sightsDown(seed);
    }
    return {};
}

// SightsDown is 15, so the count must be 16. A new sound needs its name at the same position in
// kClipNames, because a short list still compiles and leaves null names at its end.
static_assert(static_cast<int>(WeaponSound::SightsDown) + 1 == kWeaponSoundCount, "a name for every sound");

constexpr std::array<const char*, kWeaponSoundCount> kClipNames{
    "",
    "gunshot.pistol",
    "gunshot.smg",
    "gunshot.rifle",
    "gunshot.shotgun",
    "gunshot.sniper",
    "reload.magazine",
    "reload.shellIn",
    "reload.pump",
    "click",
    "melee.swing",
    "grenade.pin",
    "weapon.ready",
    "weapon.change",
    "weapon.sightsUp",
    "weapon.sightsDown",
};

std::array<ClipRef, kWeaponSoundCount> makeClips() {
    std::array<ClipRef, kWeaponSoundCount> clips;
    // Starts at 1 so that the entry for None stays null. Mixing the index into the fixed seed
    // gives each sound its own repeatable seed, which also means that moving an enumerator changes
    // the seed its sound is made from.
    for (int i = 1; i < kWeaponSoundCount; ++i)
        clips[static_cast<std::size_t>(i)] = AudioClip::fromSamples(
            kClipNames[static_cast<std::size_t>(i)],
            samplesOf(static_cast<WeaponSound>(i), Random::mix(kArsenalSeed, static_cast<std::uint64_t>(i))),
            1, synth::kSynthRate);
    return clips;
}

}  // namespace

ClipRef arsenalClip(WeaponSound sound) {
    // A function-local static is initialised once, even with several threads calling, so the first
    // caller pays for synthesising all 15 clips.
    static const std::array<ClipRef, kWeaponSoundCount> clips = makeClips();
    const auto index = static_cast<std::size_t>(sound);
    return index < clips.size() ? clips[index] : nullptr;
}

void giveSightsSounds(Ironsights& aim) {
    aim.sightsUpSnd = arsenalClip(WeaponSound::SightsUp);
    aim.sightsDownSnd = arsenalClip(WeaponSound::SightsDown);
}

}  // namespace precinct
