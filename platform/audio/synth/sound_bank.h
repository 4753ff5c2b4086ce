#pragma once
// Every sound the game plays, synthesised when the bank is made so that no sound files are needed.
//
// Clips are mono at 48 kHz (the output rate, so pitch 1 plays them without resampling). One seed
// gives the same samples on every run; each clip has its own seed derived from it. Names, which are
// also the clips' names in "sound" events:
//   gunshot.pistol  gunshot.smg  gunshot.rifle  gunshot.shotgun  gunshot.sniper
//   footstep.<surface>.<take>   surface: concrete dirt wood metal grass water; take 0..3
//   explosion   pain.<take> (0..2)   click (dry fire)   typing   ui.click
//   reload.magazineOut  reload.magazineIn  reload.shellIn  reload.pump
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth/sound_recipes.h"

namespace precinct {

class SoundBank {
public:
    static constexpr int kFootstepTakes = 4;
    static constexpr int kPainTakes = 3;

    struct Entry {
        std::string name;
        ClipRef clip;
    };

    // Makes every sound: about 16 s of audio (3 MB), under a tenth of a second of work, once at start.
    explicit SoundBank(std::uint64_t seed = 1);

    // The clip named `name`, or null when the bank has none by that name. Does not allocate.
    ClipRef find(std::string_view name) const;
    // Every clip, sorted by name.
    std::span<const Entry> entries() const { return entries_; }

    const ClipRef& gunshot(GunSound kind) const { return guns_[static_cast<std::size_t>(kind)]; }
    std::span<const ClipRef> footsteps(StepSurface surface) const {
        return steps_[static_cast<std::size_t>(surface)];
    }
    // `take` wraps around the takes, so a counter or a random integer of any size picks one.
    const ClipRef& footstep(StepSurface surface, int take) const;
    const ClipRef& explosion() const { return explosion_; }
    std::span<const ClipRef> painGrunts() const { return pain_; }
    const ClipRef& dryFireClick() const { return click_; }
    const ClipRef& typingTick() const { return typing_; }
    const ClipRef& uiClick() const { return uiClick_; }
    const ClipRef& reload(ReloadSound kind) const { return reloads_[static_cast<std::size_t>(kind)]; }

private:
    ClipRef add(std::string name, std::vector<float> samples);

    std::array<ClipRef, kGunSoundCount> guns_;
    std::array<std::array<ClipRef, kFootstepTakes>, kStepSurfaceCount> steps_;
    ClipRef explosion_;
    std::array<ClipRef, kPainTakes> pain_;
    ClipRef click_;
    ClipRef typing_;
    ClipRef uiClick_;
    std::array<ClipRef, kReloadSoundCount> reloads_;
    std::vector<Entry> entries_;
};

}  // namespace precinct
