#pragma once
// One state of an animator: a clip's timing, its events, its curves and its pose clip. Scene builders
// fill these in; the callables bind to the game operations of the object the animator drives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_curve.h"
#include "platform/animation/pose_clip.h"

namespace precinct {

struct AnimationEvent {
    float normalizedTime = 0;  // 0..1 of the clip
    std::string name;          // the operation it stands for, for logs and tests
    std::function<void()> call;
};

struct AnimatorState {
    std::string name;
    float length = 1;   // clip seconds at speed 1; lengths below kMinLength are raised to it
    float speed = 1;    // multiplies the animator's speed
    bool loop = false;  // a looping clip repeats its events and curves every pass
    std::vector<AnimationEvent> events{};  // in increasing normalizedTime
    std::vector<FloatCurve> floatCurves{};
    std::vector<Vec3Curve> vec3Curves{};
    // Keys the channels of the animator's pose over `length` seconds; shared by every animator that
    // plays it. None: the state poses nothing and leaves its layer to the layers beneath.
    std::shared_ptr<const PoseClip> pose{};

    static constexpr float kMinLength = 0.001f;
};

}  // namespace precinct
