#include "weapons/weapon_behavior.h"
