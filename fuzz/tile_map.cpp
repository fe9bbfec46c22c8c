// Map files: grids, legends and coordinates from content or a modded folder.
#include "engine/tiles/tile_map_parser.h"
#include "fuzz/fuzz_common.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    engine::TileMapParser::parse(fuzz::as_text(data, size), "fuzz");
    return 0;
}
