// A save slot file, as a player's disk or a hand edit may leave it: whatever
// it holds, the slot summary, the load and the next save must not crash, and
// what the save system then writes must read back as a whole save.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/io/user_files.h"
#include "fuzz/save_world.h"
#include "utilities/save_system/save_system.h"

FUZZ_SAVE_WORLD("corehold-save-fuzz-")

using World = fuzz::SaveWorld;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    World& w = world();
    const std::string path = w.save->get_save_file_path(0);
    engine::user_files::remove(SaveFileStore::backup_path(path));
    engine::user_files::write_file(path, std::string_view(reinterpret_cast<const char*>(data), size));

    w.save->get_save_file_info(0);
    w.save->set_save_slot(0);
    bool loaded = w.save->load_game();
    bool writable = loaded || w.save->is_new_save_file();
    if (w.save->save_game() != writable) {
        std::fprintf(stderr, "save_game did not follow the slot's state (loaded %d)\n", int(loaded));
        std::abort();
    }
    if (writable && !w.save->has_valid_save_file()) {
        std::fprintf(stderr, "what was saved does not read back as a save\n");
        std::abort();
    }
    w.save->generate_web_export_string();
    return 0;
}
