#include "engine/core/heap_pages.h"

#include <cstdint>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine::HeapPages {

#if defined(__linux__) && defined(__GLIBC__)

bool prefer_large_pages(std::size_t reserve) {
    constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t(2) << 20;
    constexpr std::size_t BLOCK = 64 * 1024;  // below the size malloc maps on its own
    if (reserve < 2 * LARGE_PAGE || reserve > (std::size_t(1) << 30)) return false;
    // Each growth of the heap adds `reserve` at once, and freed space at its top
    // stays the heap's, so the advised range keeps serving allocations.
    if (!mallopt(M_TOP_PAD, int(reserve)) || !mallopt(M_TRIM_THRESHOLD, int(2 * reserve))) return false;
    auto* before = static_cast<char*>(sbrk(0));
    std::vector<void*> blocks;
    blocks.reserve(4096);
    while (static_cast<char*>(sbrk(0)) == before && blocks.size() < 4096) {
        void* b = malloc(BLOCK);
        if (!b) break;
        blocks.push_back(b);
    }
    for (void* b : blocks) free(b);
    auto* after = static_cast<char*>(sbrk(0));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after) & ~(LARGE_PAGE - 1);
    if (to <= from) return false;
    return madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
}

bool release_free_pages() {
    // A pad larger than any heap: the top stays (and so the advised range);
    // only whole free pages between blocks go back.
    return malloc_trim(std::size_t(1) << 40) != 0;
}

#else

bool prefer_large_pages(std::size_t) { return false; }

bool release_free_pages() { return false; }

#endif

} // namespace engine::HeapPages
