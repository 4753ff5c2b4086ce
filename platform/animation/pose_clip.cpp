/*
 * Samples keyed clips into per-channel poses and blends two such poses. Sampling goes track by
 * track and overwrites only what a track keys, so the caller fills the pose first and can lay one
 * clip over another.
 */
#include "platform/animation/pose_clip.h"

#include <algorithm>

#include "common/angles.h"

namespace precinct {

ChannelPose blendPoses(const ChannelPose& a, const ChannelPose& b, float t) {
    return {glm::slerp(a.rotation, b.rotation, t), a.offset + (b.offset - a.offset) * t};
}

glm::quat sampleKeys(std::span<const Keyframe<glm::quat>> keys, float time) {
    if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The early returns keep it off both ends, so prev exists
    // and the divisor is above zero. Keys at 0, 1 and 3 with time 1.5 give prev 1, next 3 and t
    // 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe<glm::quat>& k) { return t < k.time; });
    const auto prev = next - 1;
    const float t = (time - prev->time) / (next->time - prev->time);
    return glm::slerp(prev->value, next->value, t);
}

Keyframe<glm::quat> rotationKey(float time, glm::vec3 eulerDegrees) {
    return {time, eulerToQuat(eulerDegrees)};
}

void PoseClip::sample(float time, std::span<ChannelPose> pose) const {
    for (const PoseTrack& track : tracks) {
        if (track.channel < 0 || static_cast<std::size_t>(track.channel) >= pose.size()) continue;
        ChannelPose& p = pose[static_cast<std::size_t>(track.channel)];
        if (!track.rotations.empty()) p.rotation = sampleKeys(track.rotations, time);
        if (!track.offsets.empty()) p.offset = precinct::sampleKeys(track.offsets, time);
    }
}

ChannelMask PoseClip::channels() const {
    ChannelMask mask = 0;
    // The bound keeps the shift below the mask's 32 bits.
    for (const PoseTrack& track : tracks)
        if (track.channel >= 0 && track.channel < kMaxPoseChannels) mask |= ChannelMask{1} << track.channel;
    return mask;
}

}  // namespace precinct
