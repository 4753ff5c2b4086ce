#include "player/fps_player.h"
