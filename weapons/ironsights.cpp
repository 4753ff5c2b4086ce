#include "weapons/ironsights.h"
