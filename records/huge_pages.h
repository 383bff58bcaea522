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
// the next 256 MiB of the heap are advised for huge pages; all threads
// share that one heap, so that giveBackFreeMemory reaches all free memory.
// Call once, early, before any thread starts.
void keepLargeBlocksOnHugePages();

// Gives the whole pages inside [p, p + bytes) back to the system. Memory
// the program allocated reads as zeros afterwards, so it must hold zeros;
// read-only data built into the program is read from its file again when
// next used.
void releasePages(const void* p, std::size_t bytes);

// Gives the heap's free memory back to the system, the pad that
// keepLargeBlocksOnHugePages keeps included. For when a large piece of work
// is over; the next one maps its memory afresh.
void giveBackFreeMemory();

// v holds n copies of value, its storage advised as above while still fresh.
template <class T>
void assignOnHugePages(std::vector<T>& v, std::size_t n, const T& value) {
    v.clear();
    v.reserve(n);
    adviseHugePages(v.data(), n * sizeof(T));
    v.assign(n, value);
}

// v holds n zeros, for an array that a run may never write: its whole pages
// are given back at once and stay zero pages until written.
template <class T>
void assignZeroPages(std::vector<T>& v, std::size_t n) {
    v.clear();
    v.reserve(n);
    v.assign(n, T{});
    releasePages(v.data(), n * sizeof(T));
}
