// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers shown to the user. Locale-independent: the decimal separator is
// always '.'.

#include <string>

#include "run_records.h"

// The shortest text that reads back as the same double: plain notation for
// magnitudes in [1e-4, 1e16) with at least one fractional digit ("45.0",
// "0.0001"), otherwise d[.ddd]e±XX ("1e-05", "1e+16"); "0.0", "-0.0", "inf",
// "-inf", "nan".
std::string numberText(double x);

// Decimal digits, '-' in front when negative.
std::string wholeNumberText(WholeNumber n);

// The text put back into an input entry: like numberText, but plain up to
// 1e17, the exponent without leading zeros ("1e-5", "1e+17"), and "Inf",
// "-Inf", "NaN". Always readable by readDecimal.
std::string entryText(double x);

// Fixed-point with exactly `decimals` fractional digits (negative counts as
// 0), correctly rounded from the stored double; "inf", "-inf", "nan".
std::string fixedText(double x, int decimals);
