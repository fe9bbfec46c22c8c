// The renderer's golden-image comparison, built into this test program too.
#include "render/golden_image.cpp"
