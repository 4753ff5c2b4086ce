#include "platform/audio/mixer/mixer.h"

#include <algorithm>
#include <cmath>

namespace precinct {

namespace {

bool silent(const MixGains& g) {
    return g.ll == 0 && g.lr == 0 && g.rl == 0 && g.rr == 0;
}

// Below this the running sum's rounding could outgrow the margin mixRun relies on.
constexpr double kMinRunStep = 1e-6;

}  // namespace

Mixer::Mixer(Queue& commands, PinQueue& returnedPins, double outputDelay)
    : commands_(commands), returnedPins_(returnedPins), outputDelay_(std::max(outputDelay, 0.0)) {}

void Mixer::mix(std::span<float> out) {
    const std::size_t frames = out.size() / kChannels;
    bool haveClock = false;
    double clock = 0;
    MixerCommand command;
    while (commands_.tryPop(command)) {
        if (command.kind == MixCommandKind::Clock) {
            // Only the newest clock counts: older ones describe frames the mix has already passed.
            haveClock = true;
            clock = command.clock;
        } else {
            apply(command);
        }
    }
    if (haveClock) applyClock(clock);

    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : voices_)
        if (v.state != VoiceState::Idle) render(v, out.first(frames * kChannels), frames);
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);

    frame_ += static_cast<std::int64_t>(frames);
    mixClock_ += static_cast<double>(frames) / kSampleRate;
    publishedFrames_.store(static_cast<std::uint64_t>(frame_), std::memory_order_relaxed);
    publishedClock_.store(mixClock_, std::memory_order_release);
}

void Mixer::applyClock(double clock) {
    const double target = clock - outputDelay_;
    if (!anchored_) {
        anchored_ = true;
        mixClock_ = target;
        return;
    }
    const double error = target - mixClock_;
    if (std::abs(error) > kResyncSeconds) {
        mixClock_ = target;
        resyncs_.fetch_add(1, std::memory_order_relaxed);
    } else {
        mixClock_ += error * kSlewFraction;
    }
}

void Mixer::apply(const MixerCommand& c) {
    if (c.slot >= kVoiceSlots) return;
    Voice& v = voices_[c.slot];
    if (!c.active) {
        // The generation stays: a later update of the ended sound must not revive it.
        end(v, c.finish ? Ending::PlayOut : Ending::Fade);
        return;
    }
    const float step = std::clamp(std::isfinite(c.step) ? c.step : 0.0f, 0.0f, kMaxStep);
    if (c.generation != v.generation) {
        end(v, Ending::Fade);
        v = Voice{};
        v.clip = c.clip;
        v.startTime = c.startTime;
        v.gains = v.target = c.gains;
        v.generation = c.generation;
        v.pin = c.pin;
        v.state = VoiceState::Waiting;
        v.scheduled = c.scheduled;
    } else if (v.state == VoiceState::Idle) {
        return;  // it reached its end here before the game noticed
    } else if (!(c.gains == v.target)) {
        v.target = c.gains;
        v.ramp = kRampFrames;
    }
    v.step = step;
    v.paused = c.paused;
    v.loop = c.loop;
}

void Mixer::end(Voice& v, Ending how) {
    if (v.state == VoiceState::Idle) return;
    const bool sounding = !v.paused && v.step > 0 && v.clip.samples;
    // A fade keeps only what is being heard; a play-out also what has yet to start (a sound shorter
    // than a frame, begun and ended by the game in one advance).
    const bool worthKeeping =
        how == Ending::PlayOut ? sounding : sounding && v.state == VoiceState::Playing && !silent(v.gains);
    if (worthKeeping) {
        auto spare = std::find_if(voices_.begin() + kVoiceSlots, voices_.end(),
                                  [](const Voice& s) { return s.state == VoiceState::Idle; });
        if (spare != voices_.end()) {
            *spare = v;  // the pin goes with it
            spare->ending = how;
            if (how == Ending::Fade) {
                spare->target = {};
                spare->ramp = kRampFrames;
            } else {
                spare->loop = false;
            }
            v.state = VoiceState::Idle;
            v.pin = kNoPin;
            return;
        }
    }
    release(v);
}

void Mixer::release(Voice& v) {
    v.state = VoiceState::Idle;
    if (v.pin == kNoPin) return;
    // Cannot fail: the queue holds every pin there is.
    returnedPins_.tryPush(v.pin);
    v.pin = kNoPin;
}

template <bool Stereo>
double Mixer::mixRun(const Voice& v, const float* data, double pos, double step, std::span<float> out) {
    const std::size_t channels = v.clip.channels;
    const MixGains g = v.gains;
    // A mono clip's sample goes to each ear with the sum of that ear's two gains.
    const float monoLeft = g.ll + g.lr;
    const float monoRight = g.rl + g.rr;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        const auto k0 = static_cast<std::size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(k0));
        const float* a = data + k0 * channels;
        const float* b = a + channels;
        const float left = a[0] + (b[0] - a[0]) * frac;
        if constexpr (Stereo) {
            const float right = a[1] + (b[1] - a[1]) * frac;
            out[i] += g.ll * left + g.lr * right;
            out[i + 1] += g.rl * left + g.rr * right;
        } else {
            out[i] += monoLeft * left;
            out[i + 1] += monoRight * left;
        }
        pos += step;
    }
    return pos;
}

void Mixer::render(Voice& v, std::span<float> out, std::size_t frames) {
    std::size_t i = 0;
    if (v.state == VoiceState::Waiting) {
        if (v.paused) return;
        const double offset = (v.startTime - mixClock_) * kSampleRate;
        // Not within this block yet (llround(offset) >= frames); a NaN start never comes.
        if (!(offset < static_cast<double>(frames) - 0.5)) return;
        const long long start = std::llround(std::max(offset, -1.0));
        if (start < 0) {
            if (v.scheduled) lateStarts_.fetch_add(1, std::memory_order_relaxed);
        } else {
            i = static_cast<std::size_t>(start);
        }
        v.state = VoiceState::Playing;
    }
    if (v.paused || v.step <= 0) return;  // held where it is, unheard
    const std::uint32_t length = v.clip.frames;
    if (!v.clip.samples || length == 0) {
        // Silence: the game times it; only a looping one stays until the game ends it.
        if (!v.loop) release(v);
        return;
    }
    const float* data = v.clip.samples;
    const std::size_t channels = v.clip.channels;
    const bool stereo = channels >= 2;
    const double last = static_cast<double>(length);
    const double step = v.step;
    double pos = v.position;
    while (i < frames) {
        if (pos >= last) {
            if (!v.loop) {
                release(v);
                break;
            }
            pos = std::fmod(pos, last);
        }
        if (v.ramp == 0 && v.ending != Ending::Fade && step >= kMinRunStep) {
            // The frames ahead whose position and next neighbour both lie inside the clip need no
            // end, wrap or ramp checks: the common case, in a tight loop. The one-step margin covers
            // rounding in the running sum.
            const double room = std::floor((last - 1 - pos) / step);
            if (room >= 1) {
                const std::size_t run = std::min(frames - i, static_cast<std::size_t>(room));
                pos = stereo ? mixRun<true>(v, data, pos, step, out.subspan(2 * i, 2 * run))
                             : mixRun<false>(v, data, pos, step, out.subspan(2 * i, 2 * run));
                i += run;
                continue;
            }
        }
        if (v.ramp > 0) {
            const float k = 1.0f / static_cast<float>(v.ramp);
            v.gains.ll += (v.target.ll - v.gains.ll) * k;
            v.gains.lr += (v.target.lr - v.gains.lr) * k;
            v.gains.rl += (v.target.rl - v.gains.rl) * k;
            v.gains.rr += (v.target.rr - v.gains.rr) * k;
            --v.ramp;
        } else if (v.ending == Ending::Fade) {
            release(v);
            break;
        }
        const auto k0 = static_cast<std::size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(k0));
        // The frame after the last is the first again when looping, else the last held.
        const std::size_t k1 = k0 + 1 < length ? k0 + 1 : (v.loop ? 0 : k0);
        const float* a = data + k0 * channels;
        const float* b = data + k1 * channels;
        const float left = a[0] + (b[0] - a[0]) * frac;
        const float right = stereo ? a[1] + (b[1] - a[1]) * frac : left;
        out[2 * i] += v.gains.ll * left + v.gains.lr * right;
        out[2 * i + 1] += v.gains.rl * left + v.gains.rr * right;
        pos += step;
        ++i;
    }
    v.position = pos;
}

}  // namespace precinct
