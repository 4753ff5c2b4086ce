#include "world/world_recenter.h"
