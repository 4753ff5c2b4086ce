#include "player/level_load_fade.h"

#include <algorithm>

#include "common/layers.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/image.h"

namespace precinct {
namespace {

constexpr double kFadeInDelay = 0.8;  // level time before a fade from the colour starts clearing
constexpr double kFadeOutHold = 1.0;  // the colour stays this long after a fade to it

void setAlpha(const Handle<Image>& image, float alpha) {
    if (Image* i = image.get()) i->color.w = std::clamp(alpha, 0.0f, 1.0f);
}

void deactivate(const ObjectHandle& object) {
    if (SceneObject* o = object.get()) o->setActive(false);
}

}  // namespace

void LevelLoadFade::FadeAndLoadLevel(glm::vec4 color, float fadeLength, bool fadeIn) {
    SceneObject* fade = LevelLoadFadeobj.get();
    if (fade) fade->setLayer(layer::kScreenFade);
    if (Image* image = fadeImage.get()) image->color = color;
    if (fade) fade->setActive(true);
    if (fadeIn)
        startRoutine("FadeIn", fadeFromColor(fadeLength));
    else
        startRoutine("FadeOut", fadeToColor(fadeLength));
}

Routine LevelLoadFade::fadeFromColor(float fadeLength) {
    // Only copies are used past the first wait, so the routine never reads a freed component.
    const Handle<Image> image = fadeImage;
    const ObjectHandle fade = LevelLoadFadeobj;
    const Time& clock = time();
    float t = 0.0f;
    for (;;) {
        if (clock.levelTime() > kFadeInDelay) {
            t += clock.frameTime();
            setAlpha(image, 1.0f - t / fadeLength);
            if (t >= fadeLength) {
                deactivate(fade);
                co_return;
            }
        }
        co_await nextFrame();
    }
}

Routine LevelLoadFade::fadeToColor(float fadeLength) {
    const Handle<Image> image = fadeImage;
    const ObjectHandle fade = LevelLoadFadeobj;
    const Time& clock = time();
    setAlpha(image, 0.0f);
    float t = 0.0f;
    while (t < fadeLength) {
        t += clock.frameTime();
        setAlpha(image, t / fadeLength);
        co_await nextFrame();
    }
    co_await waitSeconds(kFadeOutHold);
    deactivate(fade);
}

}  // namespace precinct
