#include "weapons/player_weapons.h"
