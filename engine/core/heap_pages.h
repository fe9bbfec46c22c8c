#pragma once
// HeapPages: asks the system to back the heap with large (2 MB) pages where it
// offers them on request. A level's nodes lie all over the heap, a few of each
// enemy's lines in each of many 4 KB pages, so a step over a thousand enemies
// misses the processor's address cache on most of them; large pages take those
// misses away. Linux with glibc only (transparent huge pages in their
// "madvise" mode); elsewhere it does nothing.

#include <cstddef>

namespace engine::HeapPages {

/// Call once, when what it serves is about to be made: the heap grows by at
/// least `reserve` bytes from here on in large steps that are kept rather than
/// given back, and its free top plus the next `reserve` bytes are advised for
/// large pages. Untouched pages cost nothing; but a large page is whole once
/// any byte of it is touched, so big buffers that are only partly written
/// (a driver's render targets) cost all of their size in it. The program
/// therefore calls this after its start-up, before any level; a benchmark of
/// the step calls it first thing. Returns whether the system took the advice.
bool prefer_large_pages(std::size_t reserve = std::size_t(256) << 20);

/// Start-up allocates and frees a great deal (the driver's shader compiles,
/// pictures, fonts): up to `bytes` of freed heap is kept at its top for what
/// comes next instead of being handed back to the system and faulted in
/// again. On ordinary pages, so memory allocated but never touched costs
/// nothing. Call first thing in main(); prefer_large_pages() takes over later.
bool hold_freed_memory(std::size_t bytes = std::size_t(48) << 20);

} // namespace engine::HeapPages
