#pragma once
// HeapPages: backs the heap with large (2 MB) pages where the system offers
// them on request. A level's nodes lie all over the heap, a few of each
// enemy's lines in each of many 4 KB pages, so a step over a thousand enemies
// misses the processor's address cache on most of them; large pages take those
// misses away. Linux with glibc only (transparent huge pages in their
// "madvise" mode, merging on request from Linux 6.1); elsewhere it does
// nothing.
//
// The start-up runs on large pages (faulting in a 4 KB page at a time makes
// the first frame half as slow again). From the first release of free pages
// on, the heap takes ordinary pages, and each release merges back into large
// pages only the 2 MB ranges that are nearly all in use: the system's own
// merging would fill sparse ranges too, and the memory given back would count
// again.

#include <cstddef>

namespace engine::HeapPages {

/// Call once, first thing in main(): the heap grows by at least `reserve`
/// bytes from here on in large steps that free() does not give back, and the
/// next `reserve` bytes are advised for large pages. Untouched pages cost
/// nothing. Returns whether the system took the advice.
bool prefer_large_pages(std::size_t reserve = std::size_t(64) << 20);

/// Hands the pages of freed heap space back to the system: whole free pages
/// between live blocks and the free top of the heap. The heap never shrinks on
/// its own, so space freed after the start-up, a level's set-up or a frame's
/// buffers that grew would otherwise stay counted for good. The first call
/// withdraws the large-page advice (large pages in place stay until freed
/// space in them goes back). Then a worker thread (or this one, with
/// `merge_here`) merges the heap's 2 MB ranges that are at least 15/16 in use
/// into large pages (at most one worker pass at a time). Takes a few
/// milliseconds on the calling thread with a level loaded: call it now and
/// then, not every frame. Returns whether any page went back.
bool release_free_pages(bool merge_here = false);

} // namespace engine::HeapPages
