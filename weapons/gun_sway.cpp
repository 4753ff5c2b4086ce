#include "weapons/gun_sway.h"
