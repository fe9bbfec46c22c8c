#include "effects/offscreen_view.h"

ENGINE_REGISTER_CLASS(OffscreenView)
