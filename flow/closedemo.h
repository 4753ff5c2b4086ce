#pragma once
// The demo's close button.
#include "platform/component.h"

namespace precinct {

class closedemo : public Component {
public:
    // Bound to a button: quits the application.
    void CloseDemo();
};

}  // namespace precinct
