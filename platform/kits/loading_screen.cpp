#include "platform/kits/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/formats.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace precinct {

bool LoadingScreen::load(std::string_view sceneName) {
    if (loading()) return false;
    const int index = engine().sceneIndex(sceneName);
    if (index < 0) {
        std::string line = "loading screen: no scene named ";
        line += sceneName;
        logError(line);
        return false;
    }
    object().setActive(true);
    if (!isActiveAndEnabled()) {
        logWarning("loading screen: its panel sits under a hidden object, so it cannot show");
        return false;
    }
    sceneIndex_ = index;
    progress_ = 0;
    startRoutine("Load", loadBehindScreen());
    return true;
}

void LoadingScreen::onDisable() {
    // Hiding the panel ends the routine with it; the load it was waiting for is abandoned.
    sceneIndex_ = -1;
}

Routine LoadingScreen::loadBehindScreen() {
    const double start = time().unscaledNow();
    showProgress();
    // The scene is asked for from a frame's routine pass, never inside load(): a load asked between
    // frames would happen at once and free this component under its own call.
    do {
        co_await waitUnscaled(0);
        const double elapsed = time().unscaledNow() - start;
        progress_ =
            minimumSeconds > 0 ? std::clamp(static_cast<float>(elapsed / minimumSeconds), 0.0f, 1.0f) : 1.0f;
        showProgress();
    } while (progress_ < 1.0f);
    engine().loadScene(sceneIndex_);
}

void LoadingScreen::showProgress() {
    if (Image* bar = progressBar.get()) bar->setFillAmount(progress_);
    if (Text* text = progressText.get()) {
        text->text.clear();
        text->text += "LOADING ";
        appendInt(text->text, std::lround(progress_ * 100.0f));
        text->text += '%';
    }
}

}  // namespace precinct
