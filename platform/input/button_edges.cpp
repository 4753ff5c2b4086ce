#include "platform/input/button_edges.h"

namespace precinct {

void ButtonEdges::feed(bool down) {
    if (down == fedDown_) return;
    fedDown_ = down;
    changed_ = true;
}

void ButtonEdges::advance() {
    const bool flip = behind_ || changed_;
    wentDown_ = flip && !held_;
    wentUp_ = flip && held_;
    if (flip) held_ = !held_;
    // An even number of changes leaves the fed state where the answer was; the second half shows next frame.
    behind_ = fedDown_ != held_;
    changed_ = false;
}

}  // namespace precinct
