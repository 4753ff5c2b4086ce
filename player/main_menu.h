#pragma once
// The player's in-game options menu. The hub shows and hides it by enabling and disabling this
// component when the menu control is pressed and `useMainMenu` is set; the menu's own screens, and
// its call of the hub's RestartMap, come later.
#include "platform/component.h"

namespace precinct {

class MainMenu : public Component {
public:
    bool useMainMenu = false;  // the menu control opens this menu
};

}  // namespace precinct
