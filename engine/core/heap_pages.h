#pragma once
// HeapPages: asks the system to back the heap with large (2 MB) pages where it
// offers them on request. A level's nodes lie all over the heap, a few of each
// enemy's lines in each of many 4 KB pages, so a step over a thousand enemies
// misses the processor's address cache on most of them; large pages take those
// misses away. Linux with glibc only (transparent huge pages in their
// "madvise" mode); elsewhere it does nothing.

#include <cstddef>

namespace engine::HeapPages {

/// Call once, first thing in main(): the heap grows by at least `reserve`
/// bytes from here on in large steps that are kept rather than given back,
/// and the next `reserve` bytes are advised for large pages. Untouched pages
/// cost nothing. Returns whether the system took the advice.
bool prefer_large_pages(std::size_t reserve = std::size_t(256) << 20);

/// Hands the pages of freed heap space back to the system (the heap keeps its
/// size and its large-page advice). The heap never shrinks on its own, so
/// space freed between live blocks (a level's set-up, a frame's buffers that
/// grew) would otherwise stay counted for good. Takes a few milliseconds with
/// a level loaded: call it now and then, not every frame. Returns whether any
/// page went back.
bool release_free_pages();

} // namespace engine::HeapPages
