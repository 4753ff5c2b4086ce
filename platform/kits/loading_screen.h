#pragma once
// The loading-screen kit: shows its own object (the loading panel) and loads a scene by name behind
// it, filling a progress bar on the way. It runs on real time, so it works while the game's time
// scale is 0 (the menu after an end panel).
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace precinct {

class LoadingScreen : public Component {
public:
    // Real seconds the screen shows before the scene is asked for; 0 or less asks at once.
    float minimumSeconds = 1.0f;
    // Optional: filled 0..1 with the progress.
    Handle<Image> progressBar;
    // Optional: shows "LOADING " and the progress in whole percent.
    Handle<Text> progressText;

    // Shows this object and, after minimumSeconds of real time (and at least one frame later), asks
    // the engine to load the scene, which happens at the end of that frame. Refused, with a log line, for a
    // scene name the engine does not know; ignored while a load is already under way. Returns whether a load
    // started.
    bool load(std::string_view sceneName);

    bool loading() const { return sceneIndex_ >= 0; }
    // 0..1 over minimumSeconds; 1 once the scene has been asked for.
    float progress() const { return progress_; }

    void onDisable() override;

private:
    Routine loadBehindScreen();
    void showProgress();

    int sceneIndex_ = -1;  // the scene being loaded, -1 when idle
    float progress_ = 0;
};

}  // namespace precinct
