/*
 * Passes a button press straight to the application's quit call.
 */
#include "flow/closedemo.h"

#include "platform/engine.h"

namespace precinct {

void closedemo::CloseDemo() {
    engine().app().quit();
}

}  // namespace precinct
