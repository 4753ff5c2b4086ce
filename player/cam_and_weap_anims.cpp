#include "player/cam_and_weap_anims.h"
