#pragma once
// Poses of a jointed figure: one local rotation and offset per channel (a limb, say), and clips
// that key them over time. An animator blends the clips of its states into one pose per frame and
// hands it to whatever applies it (platform/character/character_body.h for the characters).
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animation_curve.h"

namespace precinct {

// Channels an animator poses; a layer's mask has one bit per channel.
inline constexpr int kMaxPoseChannels = 32;
using ChannelMask = std::uint32_t;
inline constexpr ChannelMask kAllChannels = ~ChannelMask{0};

// One channel's pose, relative to its rest pose: the rotation turns the channel in its parent's
// frame, the offset moves it from its rest position (metres, in the parent's frame).
struct ChannelPose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offset{0.0f};
};

// Spherical between the two rotations, linear between the offsets; t is not clamped.
ChannelPose blendPoses(const ChannelPose& a, const ChannelPose& b, float t);

// Keys of one channel. A track without rotation keys leaves the rotation to what lies below it (the
// layers beneath, or the rest pose); the same for the offset.
struct PoseTrack {
    int channel = 0;                               // 0..kMaxPoseChannels-1
    std::vector<Keyframe<glm::quat>> rotations{};  // in increasing time; slerped between keys
    std::vector<Keyframe<glm::vec3>> offsets{};    // in increasing time; linear between keys
};

// A pose clip: tracks for the channels it moves, over the clip length of the state that plays it.
struct PoseClip {
    std::vector<PoseTrack> tracks;

    // Writes the keyed parts of every track at `time` seconds into `pose` (indexed by channel),
    // leaving what it does not key as it was.
    void sample(float time, std::span<ChannelPose> pose) const;
    // The channels it keys.
    ChannelMask channels() const;
};

// Slerped between neighbouring keys; the first before the first key, the last after the last.
// No keys gives the identity.
glm::quat sampleKeys(std::span<const Keyframe<glm::quat>> keys, float time);

// A rotation key from Euler degrees (pitch, yaw, roll), as common/angles.h reads them.
Keyframe<glm::quat> rotationKey(float time, glm::vec3 eulerDegrees);

}  // namespace precinct
