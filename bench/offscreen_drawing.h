#pragma once
// Opens the offscreen window and renderer the drawing benchmarks draw into. On failure `error` says
// why and the benchmark skips.
#include <memory>
#include <string>

#include "platform/render/gl/renderer.h"
#include "platform/window/window.h"

namespace precinct {

inline bool openOffscreenDrawing(std::unique_ptr<Window>& window, std::unique_ptr<Renderer>& renderer,
                                 std::string& error) {
    WindowSettings settings;
    settings.offscreen = true;
    WindowOpening opening = Window::open(settings);
    if (!opening.window) {
        error = opening.error;
        return false;
    }
    window = std::move(opening.window);
    renderer = Renderer::create(*window, error);
    return renderer != nullptr;
}

}  // namespace precinct
