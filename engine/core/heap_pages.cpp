#include "engine/core/heap_pages.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine::HeapPages {

#if defined(__linux__) && defined(__GLIBC__)

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25 // Linux 6.1 and later; older kernels refuse it
#endif

namespace {
constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t(2) << 20;
// Where the heap began, and the range advised for large pages until the first release.
std::uintptr_t heap_start = 0, advised_from = 0, advised_to = 0;
std::atomic<bool> merging{false};
std::atomic<bool> merge_refused{false}; // the kernel has no merging on request

// The merging pass: every 2 MB range of the heap with at least 15 of 16 pages
// in use becomes one large page.
void merge_dense_ranges() {
    if (!heap_start || merge_refused.load()) return;
    const std::uintptr_t from = (heap_start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(LARGE_PAGE - 1);
    if (to <= from) return;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t per_range = LARGE_PAGE / page;
    std::vector<unsigned char> in_use((to - from) / page);
    // The heap can shrink meanwhile (a release on another thread): then this pass is skipped.
    if (mincore(reinterpret_cast<void*>(from), to - from, in_use.data()) != 0) return;
    for (std::size_t r = 0; r < in_use.size() / per_range; ++r) {
        std::size_t pages = 0;
        for (std::size_t i = 0; i < per_range; ++i) pages += in_use[r * per_range + i] & 1;
        if (pages * 16 < per_range * 15) continue; // sparse: merging would fill it
        // The system merges on request only where large pages are allowed, so
        // the range allows them just for the merge; the rest of the time the
        // heap says no, which keeps the system's own merging away.
        void* range = reinterpret_cast<void*>(from + r * LARGE_PAGE);
        madvise(range, LARGE_PAGE, MADV_HUGEPAGE);
        const bool ok = madvise(range, LARGE_PAGE, MADV_COLLAPSE) == 0;
        const int why = errno;
        madvise(range, LARGE_PAGE, MADV_NOHUGEPAGE);
        if (!ok && why == EINVAL) {
            merge_refused.store(true);
            break;
        }
    }
}

} // namespace

bool prefer_large_pages(std::size_t reserve) {
    constexpr std::size_t BLOCK = 64 * 1024;  // below the size malloc maps on its own
    if (reserve < 2 * LARGE_PAGE || reserve > (std::size_t(1) << 30)) return false;
    // Each growth of the heap adds `reserve` at once, and free() never hands
    // the top back, so the advised range keeps serving allocations.
    if (!mallopt(M_TOP_PAD, int(reserve)) || !mallopt(M_TRIM_THRESHOLD, int(2 * reserve))) return false;
    auto* before = static_cast<char*>(sbrk(0));
    heap_start = reinterpret_cast<std::uintptr_t>(before);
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
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return false;
    advised_from = from;
    advised_to = to;
    return true;
}

bool release_free_pages(bool merge_here) {
    // From now on the system's own merging stays away from the heap: it would
    // fill each trimmed range again.
    if (advised_to > advised_from) {
        madvise(reinterpret_cast<void*>(advised_from), advised_to - advised_from, MADV_NOHUGEPAGE);
        advised_from = advised_to = 0;
    }
    const bool released = malloc_trim(0) != 0;
    if (merge_here) {
        merge_dense_ranges();
        return released;
    }
    // Merging copies up to 2 MB a range: off this thread, one pass at a time.
    if (heap_start && !merge_refused.load() && !merging.exchange(true)) {
        try {
            std::thread([] {
                merge_dense_ranges();
                merging.store(false);
            }).detach();
        } catch (const std::system_error&) {
            merging.store(false);
        }
    }
    return released;
}

#else

bool prefer_large_pages(std::size_t) { return false; }

bool release_free_pages(bool) { return false; }

#endif

} // namespace engine::HeapPages
