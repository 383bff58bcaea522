// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a chart setup: the reader must say no or give a setup, never
// fail in another way; a setup it gives must be written and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chart_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SetupRead read = readSetup(text);
    if (!read.setup) return 0;
    const std::string written = setupText(*read.setup);
    const SetupRead again = readSetup(written);
    if (!again.setup || setupText(*again.setup) != written) std::abort();
    return 0;
}
