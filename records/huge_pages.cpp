// SPDX-License-Identifier: GPL-3.0-or-later
#include "huge_pages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

void adviseHugePages(void* p, std::size_t bytes) {
#ifdef __linux__
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;  // bytes in a huge page on x86-64 and arm64
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(HugePage - 1);
    if (p == nullptr || bytes == 0) return;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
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
