// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8_text.h"

// s must not be empty, since byte 0 is read unchecked. The lead byte fixes the length and narrows
// the range of the second byte; later bytes must lie in 0x80..0xBF. Leads 0x80..0xC1 and
// 0xF5..0xFF give -1.
std::ptrdiff_t utf8Sequence(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return -1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut short by the end of s, or broken at byte i, gives -i, the count of bytes
        // that were still a valid start: "\xE2\x82" alone gives -2.
        if (i >= s.size()) return -static_cast<std::ptrdiff_t>(i);
        const unsigned char b = byte(i);
        if (i == 1 ? b < low || b > high : b < 0x80 || b > 0xBF) return -static_cast<std::ptrdiff_t>(i);
    }
    return static_cast<std::ptrdiff_t>(length);
}

std::string escapedText(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](unsigned char u) {
        out += "\\x";
        out += hex[u >> 4];
        out += hex[u & 0xF];
    };
    while (!text.empty()) {
        const auto u = static_cast<unsigned char>(text.front());
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
            text.remove_prefix(1);
            continue;
        }
        if (u < 0x20 || u == 0x7F) {
            escape(u);
            text.remove_prefix(1);
            continue;
        }
        const std::ptrdiff_t n = utf8Sequence(text);
        // U+0080..U+009F are controls too (0x9B starts a terminal command).
        const bool c1 = n == 2 && u == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        if (n <= 0 || c1) {
            // One byte at a time: what follows may still be good text.
            const std::size_t bad = c1 ? 2 : 1;
            for (std::size_t i = 0; i < bad; ++i) escape(static_cast<unsigned char>(text[i]));
            text.remove_prefix(bad);
            continue;
        }
        out.append(text.substr(0, static_cast<std::size_t>(n)));
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return out;
}

std::string quotedText(std::string_view text) { return '"' + escapedText(text) + '"'; }
