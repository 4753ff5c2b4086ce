#include "npc/npc_registry.h"
