// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text from the user, made safe to show: in a terminal, in a log, in JSON.

#include <cstddef>
#include <string>
#include <string_view>

// Bytes of the well-formed UTF-8 sequence at the start of `s` (not empty),
// or, when it is not one, minus the bytes of its longest start that could
// have become one (each such piece counts as one replacement character, as
// Unicode recommends).
std::ptrdiff_t utf8Sequence(std::string_view s);

// `text` for a diagnostic line, so that nothing the user typed can steer a
// terminal or break the line: control characters (C0, DEL and C1) and bytes
// that are not UTF-8 become \xHH, the backslash and the double quote are
// preceded by a backslash.
std::string escapedText(std::string_view text);

// escapedText in double quotes.
std::string quotedText(std::string_view text);
