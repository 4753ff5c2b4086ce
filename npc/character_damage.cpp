#include "npc/character_damage.h"
