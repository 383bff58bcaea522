// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A number in a label of fixed width: rounded to the digits that fit, never
// cut, with the text it had in full as the label's tooltip when it had to be
// rounded.

class QLabel;

// `label` shows x as its text; keeps that text when it fits the label's
// width, else the longest correctly rounded form of x that fits: fewer
// decimals ("190.6" for 190.56), then d.ddde+XX ("1.2e+103").
void fitNumber(QLabel* label, double x);
