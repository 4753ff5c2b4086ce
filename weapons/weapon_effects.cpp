#include "weapons/weapon_effects.h"
