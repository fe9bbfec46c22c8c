/*
 * Registers a node type that adds just a polygon to Node2D.
 */
#include "effects/light_occluder.h"

ENGINE_REGISTER_CLASS(LightOccluder)
