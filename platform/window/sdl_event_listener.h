#pragma once
// Something that reads the window's raw SDL events (the desktop and touch input). The window hands
// every event it pumps to each listener, in the order they were added, after handling its own (close,
// resize, focus, the fullscreen key). Implementations include SDL in their .cpp files only.
union SDL_Event;

namespace precinct {

class SdlEventListener {
public:
    virtual ~SdlEventListener() = default;
    virtual void onSdlEvent(const SDL_Event& event) = 0;
};

}  // namespace precinct
