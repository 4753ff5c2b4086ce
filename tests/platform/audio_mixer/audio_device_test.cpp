#include "platform/audio/mixer/audio_device.h"

#include <cstdlib>

#include "../engine_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth/sound_bank.h"

namespace precinct::testing {
namespace {

// SDL's dummy driver: a real audio thread pulling from the mixer, with no sound card needed.
class AudioDeviceTest : public EngineTest {
protected:
    AudioDeviceTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    ~AudioDeviceTest() override { stopAudioDevice(engine); }
};

TEST_F(AudioDeviceTest, PlaysWhileTheGameRunsAndStopsCleanly) {
    ASSERT_TRUE(startAudioDevice(engine));
    EXPECT_TRUE(startAudioDevice(engine)) << "a second start keeps the open device";
    const SoundBank sounds;
    auto& source = scene().create("Gun").add<AudioSource>();
    source.playOnEnable = false;
    source.setClip(sounds.gunshot(GunSound::Smg));
    // The game thread schedules, cuts and replaces sounds while the audio thread mixes them.
    for (int i = 0; i < 200; ++i) {
        if (i % 5 == 0) source.playScheduled(engine.audio().clock() + 0.05);
        if (i % 7 == 0) source.playOneShot(sounds.footstep(StepSurface::Metal, i));
        if (i % 11 == 0) source.setClip(sounds.gunshot(static_cast<GunSound>(i % kGunSoundCount)));
        engine.frame(1.0f / 60);
    }
    stopAudioDevice(engine);
    stopAudioDevice(engine);  // a second stop does nothing
    engine.frame(1.0f / 60);  // no system left behind
}

}  // namespace
}  // namespace precinct::testing
