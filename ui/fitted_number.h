// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A number in a label of fixed width: rounded to the digits that fit, never
// cut, with the text it had in full as the label's tooltip when it had to be
// rounded.

class QLabel;

// Fewer digits than this and a rounded value no longer says what it was.
constexpr int MinDigits = 4;

// `label` shows x as its text; keeps that text when it fits the label's
// width, else the longest correctly rounded form of x that fits with at
// least `minDigits` significant digits: fewer decimals ("190.6" for 190.56),
// then d.ddde+XX ("1.2e+103"); when none fits, a label asked for more than
// one digit grows.
void fitNumber(QLabel* label, double x, int minDigits = 1);

// The decimals that show x with `digits` significant digits (negative for
// digits left of the point to spare); 0 for zero and non-finite x.
int decimalsForDigits(double x, int digits);
