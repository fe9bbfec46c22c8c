#include "gameplay/tiles/level_map.h"
