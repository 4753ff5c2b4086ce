/*
 * Compares the engine's voice pool with what each slot last got through to the mixer, and queues a
 * command where the two differ. `sync` does the comparing: it takes back returned pins, ends
 * sounds that have left their slot, pins new clips, then builds and pushes the slot's current
 * state. A push must succeed before `sent` is updated, so a refused command still differs on the
 * next pass and the slot is tried again. A pin belongs to this side until a command carrying it is
 * accepted; after that only the return queue frees it.
 */
#include "platform/audio/mixer/mixer_output.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace precinct {

namespace {

// Usable this frame: enabled, on an active object, not on its way out.
bool usable(const Component* c) {
    return c && c->enabled() && !c->pendingDestroy() && c->object().activeInHierarchy() &&
           !c->object().pendingDestroy();
}

ListenerPose poseOf(const SceneObject& object) {
    return {object.transform.position(), object.transform.rotation()};
}

}  // namespace

MixerOutput::MixerOutput(double outputDelay) : mixer_(queue_, returnedPins_, outputDelay) {
    // An idle slot's command is a default one carrying its index, so seeding `sent` with the index
    // makes unused slots compare equal and send nothing.
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].sent.slot = static_cast<std::uint32_t>(i);
    // Filled in reverse because pins are taken from the end: pin 0 goes out first.
    for (std::size_t p = 0; p < freePins_.size(); ++p)
        freePins_[p] = static_cast<std::uint32_t>(freePins_.size() - 1 - p);
    freePinCount_ = freePins_.size();
}

ListenerPose MixerOutput::listenerPose(Engine& engine) {
    AudioListener* listener = listener_.get();
    // The cached listener is kept while it stays usable, so the scene is searched only once it is
    // lost; with none found, the next call searches again.
    if (!usable(listener)) {
        listener = activeListener(engine.scene());
        listener_ = listener;
    }
    if (listener) return poseOf(listener->object());
    Camera* camera = camera_.get();
    if (!usable(camera)) {
        camera = mainCamera(engine.scene());
        camera_ = camera;
    }
    if (camera) return poseOf(camera->object());
    return {};
}

MixerCommand MixerOutput::commandFor(std::size_t slot, const Voice& voice, std::uint32_t pin,
                                     const ListenerPose& listener, float listenerVolume) const {
    // Returned early, `c` stays inactive with only its slot set. That is the form `endSound`
    // stores, so a slot already ended sends nothing more.
    MixerCommand c;
    c.kind = MixCommandKind::Voice;
    c.slot = static_cast<std::uint32_t>(slot);
    const AudioSource* source = voice.source.get();
    // A voice whose source is gone is released at the next advance; it is silent from now.
    if (voice.state == VoiceState::Free || !voice.clip || !source) return c;
    const AudioClip& clip = *voice.clip;
    c.active = true;
    c.generation = voice.generation;
    c.pin = pin;
    c.scheduled = voice.state == VoiceState::Scheduled;
    c.paused = voice.paused;
    c.loop = voice.kind == VoiceKind::Main && source->loop;
    const std::span<const float> samples = clip.samples();
    if (!samples.empty()) {
        c.clip.samples = samples.data();
        c.clip.channels = static_cast<std::uint32_t>(clip.channels());
        c.clip.frames = static_cast<std::uint32_t>(samples.size() / c.clip.channels);
    }
    c.startTime = voice.startTime;
    // A negative pitch becomes 0, which holds the sound in place. Pitch 1.5 on a 44100 Hz clip
    // gives 1.5 × 44100 / 48000, about 1.378 clip frames per output frame.
    c.step = std::max(source->pitch, 0.0f) * static_cast<float>(clip.sampleRate()) / kSampleRate;
    // Muting only zeroes the gains; the command stays active, so the sound is not ended.
    const float volume = source->mute ? 0.0f
                                      : std::clamp(source->volume, 0.0f, 1.0f) *
                                            std::max(voice.volumeScale, 0.0f) * listenerVolume;
    const SpatialSettings settings{source->spatialBlend, source->minDistance, source->maxDistance,
                                   source->rolloff};
    c.gains = spatialGains(settings, source->object().transform.position(), listener, volume);
    return c;
}

bool MixerOutput::push(const MixerCommand& command) {
    if (!queue_.tryPush(command)) {
        ++dropped_;
        return false;
    }
    return true;
}

std::uint32_t MixerOutput::pinClip(const ClipRef& clip) {
    if (freePinCount_ == 0) return Mixer::kNoPin;
    const std::uint32_t pin = freePins_[--freePinCount_];
    pins_[pin] = clip;
    return pin;
}

void MixerOutput::unpin(std::uint32_t pin) {
    // Also turns away `kNoPin`, which is larger than any index.
    if (pin >= pins_.size()) return;
    pins_[pin].reset();
    freePins_[freePinCount_++] = pin;
}

void MixerOutput::endSound(Slot& slot, std::size_t index, bool ranOut) {
    if (slot.pinSent) {
        MixerCommand end;
        end.kind = MixCommandKind::Voice;
        end.slot = static_cast<std::uint32_t>(index);
        // Ran out of clip in this frame's advance: the mix, a little behind, lets it finish.
        end.finish = ranOut;
        if (push(end)) {
            end.finish = false;  // the form an idle slot's command takes, so it is not sent again
            slot.sent = end;
        }
        // A refused end is made good by the next command for the slot: the idle one, or the start
        // of its next sound, which cuts this one.
    } else {
        unpin(slot.pin);  // the mixer never heard of it
    }
    slot.pin = Mixer::kNoPin;
    slot.pinSent = false;
}

void MixerOutput::present(Engine& engine) {
    sync(engine, true);
    MixerCommand clock;
    clock.kind = MixCommandKind::Clock;
    clock.clock = engine.audio().clock();
    // A refused clock is not resent: the next frame's command carries its own absolute time.
    push(clock);
}

void MixerOutput::sync(Engine& engine, bool afterAdvance) {
    // Drained first, so that pins coming back can serve the new sounds of this same pass.
    std::uint32_t returned = 0;
    while (returnedPins_.tryPop(returned)) unpin(returned);
    const ListenerPose listener = listenerPose(engine);
    const float listenerVolume = engine.listenerVolume();
    const double advanced = afterAdvance ? engine.time().unscaledFrameTime() : 0.0;
    const std::span<const Voice> voices = engine.audio().voices();
    const std::size_t count = std::min(voices.size(), slots_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Voice& voice = voices[i];
        Slot& slot = slots_[i];
        const AudioSource* source = voice.source.get();
        const bool live = voice.state != VoiceState::Free && voice.clip && source;
        if (slot.pin != Mixer::kNoPin && (!live || voice.generation != slot.generation)) {
            // Judged from the values saved by the previous pass, because the pool's slot may
            // already be free or hold another sound. From position 0.95 s, a 0.1 s frame at pitch
            // 1 reaches 1.05 s, so a 1 s clip has run out.
            const bool ranOut = afterAdvance && !slot.loop && !slot.paused &&
                                slot.position + advanced * slot.pitch >= slot.length;
            endSound(slot, i, ranOut);
        }
        if (live && slot.pin == Mixer::kNoPin) {
            slot.pin = pinClip(voice.clip);
            if (slot.pin == Mixer::kNoPin) {
                ++dropped_;  // every pin in use: tried again next frame
                continue;
            }
            slot.generation = voice.generation;
        }
        const MixerCommand command = commandFor(i, voice, slot.pin, listener, listenerVolume);
        // Saved before the push, so the run-out check has current values even when the command is
        // unchanged or refused.
        if (live) {
            slot.loop = command.loop;
            slot.paused = command.paused;
            slot.position = voice.position;
            slot.length = voice.clip->length();
            slot.pitch = std::max(source->pitch, 0.0f);
        }
        if (command == slot.sent) continue;
        if (!push(command)) continue;
        slot.sent = command;
        if (command.active) slot.pinSent = true;
    }
}

}  // namespace precinct
