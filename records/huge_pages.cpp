// SPDX-License-Identifier: GPL-3.0-or-later
#include "huge_pages.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#ifdef __linux__
constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;  // bytes in a huge page on x86-64 and arm64

// Huge pages for the whole huge pages inside [start, start + bytes).
void markHugePages(std::uintptr_t start, std::size_t bytes) {
    const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(HugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
#endif

}  // namespace

void adviseHugePages(void* p, std::size_t bytes) {
#ifdef __linux__
    if (p == nullptr || bytes == 0) return;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    markHugePages(start, bytes);
#ifdef MADV_POPULATE_WRITE
    // The caller writes it all next: one call maps every page, where touching
    // them would take a fault each.
    constexpr std::uintptr_t Page = 4096;  // bytes; madvise needs page-aligned starts
    const std::uintptr_t pageStart = start & ~(Page - 1);
    madvise(reinterpret_cast<void*>(pageStart), start + bytes - pageStart, MADV_POPULATE_WRITE);
#endif
#else
    (void)p;
    (void)bytes;
#endif
}

void releasePages(const void* p, std::size_t bytes) {
#ifdef __linux__
    if (p == nullptr) return;
    constexpr std::uintptr_t Page = 4096;  // bytes; the pages at the ends may hold other blocks too
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + Page - 1) & ~(Page - 1);
    const std::uintptr_t last = (start + bytes) & ~(Page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)p;
    (void)bytes;
#endif
}

void giveBackFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void keepLargeBlocksOnHugePages() {
#if defined(__linux__) && defined(__GLIBC__)
    constexpr int Pad = 256 << 20;  // bytes the heap grows by beyond a request, and keeps when freed
    constexpr int MmapMost = 32 << 20;  // bytes; the largest threshold malloc accepts on 64-bit
    // Blocks up to 32 MiB come from the heap instead of a mapping of their
    // own, and freed ones stay there for the next run and the next replot.
    if (mallopt(M_MMAP_THRESHOLD, MmapMost) == 0) return;  // another malloc: leave it be
    // One heap for all threads. A block a helper thread's heap owns, freed
    // and reused by the main thread, would take the main thread's growing
    // buffers into that heap, whose free top is never given back.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, Pad);
    mallopt(M_TOP_PAD, Pad);
    // Grow the heap by the pad now, and mark what it grew by for huge pages.
    void* probe = std::malloc(1 << 20);
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto start = reinterpret_cast<std::uintptr_t>(probe);
    if (probe != nullptr && start < top && top - start <= std::uintptr_t(2) * Pad) markHugePages(start, top - start);
    std::free(probe);
#endif
}
