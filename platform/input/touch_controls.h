#pragma once
// Named on-screen controls (sticks, buttons, touch zones) answering the game's input queries.
namespace precinct {

class TouchControls {
public:
    // Called by the engine at the start of every frame with the real frame length.
    void beginFrame(float unscaledDt);
};

}  // namespace precinct
