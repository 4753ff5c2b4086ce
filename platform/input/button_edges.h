#pragma once
// Turns a down/up state that may change any number of times between frames into per-frame answers.
//
// `advance` (once per frame) moves the answered state at most one step towards the fed state, so
// every change shows: went-down or went-up is true for exactly the frame after the change, and a
// press and release inside one frame gives one went-down frame, then one went-up frame (likewise a
// release and re-press while held gives went-up, then went-down). Repeated taps inside one frame
// count as one.
namespace precinct {

class ButtonEdges {
  public:
    void feed(bool down);
    void advance();

    bool held() const { return held_; }
    bool wentDown() const { return wentDown_; }
    bool wentUp() const { return wentUp_; }

  private:
    bool fedDown_ = false;
    bool changed_ = false;  // fed since the last advance with a different state at least once
    bool behind_ = false;   // the answer lags the fed state by a change kept for the next frame
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
};

}  // namespace precinct
