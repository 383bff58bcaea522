// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

// Asks the kernel to back [p, p + bytes) with huge pages where it can, before
// the memory is first touched: a million-point array then costs a handful of
// page faults instead of thousands. Advice only; nothing changes if refused.
void adviseHugePages(void* p, std::size_t bytes);

// v holds n copies of value, its storage advised as above while still fresh.
template <class T>
void assignOnHugePages(std::vector<T>& v, std::size_t n, const T& value) {
    v.clear();
    v.reserve(n);
    adviseHugePages(v.data(), n * sizeof(T));
    v.assign(n, value);
}
