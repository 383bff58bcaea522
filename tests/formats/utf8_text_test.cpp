// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuoteCase {
    std::string text;
    std::string shown;
};

TEST(QuotedText, EscapesWhatCouldSteerATerminalAndKeepsTheRest)
{
    using namespace std::string_literals;
    const QuoteCase cases[] = {
        {"methane", R"("methane")"},
        {"", R"("")"},
        {"\x1b[31mRED", R"("\x1B[31mRED")"},        // escape sequence
        {"a\nb\rc\td", R"("a\x0Ab\x0Dc\x09d")"},    // a forged second line
        {"nul\0x"s, R"("nul\x00x")"},
        {"bell\x07 del\x7f", R"("bell\x07 del\x7F")"},
        {"\xc2\x9b" "31m", R"("\xC2\x9B31m")"},      // C1 CSI, valid UTF-8 yet a control
        {"\xc2\x85", R"("\xC2\x85")"},                // C1 next line
        {"\xc2\xa0x", "\"\xc2\xa0x\""},               // no-break space is text
        {"Ölsäure 水 \xf0\x9f\x94\xa5", "\"Ölsäure 水 \xf0\x9f\x94\xa5\""},
        {"\xff\xfe", R"("\xFF\xFE")"},                // never UTF-8
        {"\xe2\x82" "A", R"("\xE2\x82A")"},           // cut short, then good text
        {"\xc0\xaf", R"("\xC0\xAF")"},                // overlong "/"
        {"\xed\xa0\x80", R"("\xED\xA0\x80")"},        // surrogate
        {"\xe2\x82", R"("\xE2\x82")"},                // cut short at the end
        {R"(say "hi" \x1B)", R"("say \"hi\" \\x1B")"},  // an escape the user typed stays readable as such
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(quotedText(c.text), c.shown) << c.shown;
        EXPECT_EQ(escapedText(c.text), c.shown.substr(1, c.shown.size() - 2)) << c.shown;
    }
}

}  // namespace
