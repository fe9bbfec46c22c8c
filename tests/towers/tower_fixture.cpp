/*
 * Registers ShotTower with the engine here, in one source file, because several tests include the
 * header.
 */
#include "tower_fixture.h"

ENGINE_REGISTER_CLASS(ShotTower)
