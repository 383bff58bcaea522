// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

// Asks the kernel to back [p, p + bytes) with huge pages where it can, before
// the memory is first touched: a million-point array then costs a handful of
// page faults instead of thousands. Advice only; nothing changes if refused.
void adviseHugePages(void* p, std::size_t bytes);

// For programs that build million-point charts: malloc keeps blocks of up
// to 32 MiB in its heap and reuses them rather than mapping fresh memory,
// which takes a page fault per 4 KiB on first touch, for each of them; and
// the next 256 MiB of the heap are advised for huge pages. Call once, early.
void keepLargeBlocksOnHugePages();

// v holds n copies of value, its storage advised as above while still fresh.
template <class T>
void assignOnHugePages(std::vector<T>& v, std::size_t n, const T& value) {
    v.clear();
    v.reserve(n);
    adviseHugePages(v.data(), n * sizeof(T));
    v.assign(n, value);
}
