#include "npc/location_damage.h"
