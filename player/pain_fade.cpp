#include "player/pain_fade.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/image.h"

namespace precinct {
namespace {

constexpr float kFadeRate = 1.15f;   // game seconds of fade per second
constexpr float kRunLengths = 3.0f;  // the routine runs on for this many fade lengths

}  // namespace

void PainFade::onCreate() {
    painImageComponent = object().get<Image>();
}

Routine PainFade::FadeIn(glm::vec4 color, float fadeLength) {
    // Only handles are used past the first wait, so the routine outlives this component safely.
    const Handle<Image> image = painImageComponent;
    const Time& clock = time();
    if (Image* i = image.get()) i->color = glm::vec4(glm::vec3(color), 0.0f);
    const float targetAlpha = std::clamp(color.w, 0.0f, 1.0f);
    float t = 0.0f;
    for (;;) {
        t += clock.frameTime() * kFadeRate;
        if (Image* i = image.get()) i->color.w = std::max(0.0f, targetAlpha * (1.0f - t / fadeLength));
        if (t >= kRunLengths * fadeLength) co_return;
        co_await nextFrame();
    }
}

}  // namespace precinct
