#include "player/main_menu.h"
