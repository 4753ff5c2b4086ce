#include "platform/animation/animation_system.h"

#include <algorithm>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine.h"

namespace precinct {
namespace {

struct Registry {
    // Slots of animators that leave during a pass are cleared, and squeezed out after it, so the
    // pass's indices stay valid.
    std::vector<Animator*> animators;
    int passes = 0;  // evaluation passes running (a clip event can run another engine's frame)
    bool holes = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void AnimationSystem::enroll(Animator& animator) {
    Registry& r = registry();
    if (std::find(r.animators.begin(), r.animators.end(), &animator) == r.animators.end())
        r.animators.push_back(&animator);
}

void AnimationSystem::withdraw(Animator& animator) {
    Registry& r = registry();
    const auto it = std::find(r.animators.begin(), r.animators.end(), &animator);
    if (it == r.animators.end()) return;
    if (r.passes > 0) {
        *it = nullptr;
        r.holes = true;
    } else {
        r.animators.erase(it);
    }
}

std::size_t AnimationSystem::enrolledCount() {
    const Registry& r = registry();
    return static_cast<std::size_t>(std::count_if(r.animators.begin(), r.animators.end(),
                                                  [](const Animator* a) { return a != nullptr; }));
}

void AnimationSystem::afterRoutines(Engine& engine) {
    Registry& r = registry();
    const float dt = engine.time().frameTime();
    ++r.passes;
    const std::size_t count = r.animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = r.animators[i];
        if (a && &a->engine() == &engine && a->isActiveAndEnabled()) a->evaluate(dt);
    }
    if (--r.passes == 0 && r.holes) {
        std::erase(r.animators, nullptr);
        r.holes = false;
    }
}

}  // namespace precinct
