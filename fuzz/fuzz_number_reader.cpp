// SPDX-License-Identifier: GPL-3.0-or-later
// Any text: the readers must not fail in any other way than saying no, and
// every number they accept must survive being shown and read again.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "number_reader.h"
#include "number_text.h"

namespace {

void sameBits(double shown, double read) {
    if (std::isnan(shown) ? !std::isnan(read) : std::bit_cast<std::uint64_t>(shown) != std::bit_cast<std::uint64_t>(read)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto x = readDecimal(text)) {
        for (const std::string& shown : {numberText(*x), entryText(*x)}) {
            const auto again = readDecimal(shown);
            if (!again) std::abort();
            sameBits(*x, *again);
        }
    }
    if (const auto n = readWhole(text)) {
        const auto again = readWhole(wholeNumberText(*n));
        if (!again || *again != *n) std::abort();
    }
    return 0;
}
