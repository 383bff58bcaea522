// SPDX-License-Identifier: GPL-3.0-or-later
// Any double, as its eight bytes: its texts read back as the very same bits.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "number_reader.h"
#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return 0;
    std::uint64_t bits;
    std::memcpy(&bits, data, sizeof bits);
    const double x = std::bit_cast<double>(bits);

    for (const std::string& shown : {numberText(x), entryText(x)}) {
        const auto again = readDecimal(shown);
        if (!again) std::abort();
        if (std::isnan(x) ? !std::isnan(*again) : std::bit_cast<std::uint64_t>(*again) != bits) std::abort();
    }
    // Fixed-point text keeps the sign and reads back within half a unit of its last place.
    const int decimals = size > sizeof(double) ? data[sizeof(double)] % 40 : 5;
    const std::string fixed = fixedText(x, decimals);
    const auto rounded = readDecimal(fixed);
    if (!rounded) std::abort();
    if (std::isfinite(x) && (std::signbit(*rounded) != std::signbit(x) ||
                             std::fabs(*rounded - x) > 0.5000001 * std::pow(10.0, -decimals) * (1 + std::fabs(x) * 1e-15) + std::fabs(x) * 1e-15)) {
        std::abort();
    }
    return 0;
}
