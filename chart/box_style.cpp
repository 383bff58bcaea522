// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_style.h"

#include <cmath>

#include <qcustomplot.h>

#include "chart_curve.h"

namespace {

constexpr double BoxFontPt = 9.0;     // readout text, pt
constexpr double BoxPaddingPt = 3.0;  // text to box edge, pt
constexpr double BoxInsetPt = 6.0;    // box to axis frame, pt

}  // namespace

void styleChartBox(QCPItemText* box, QCustomPlot* plot) {
    // Unclipped, so a box may be drawn over the tick labels or outside the frame.
    box->setClipToAxisRect(false);
    box->position->setType(QCPItemPosition::ptAxisRectRatio);
    QFont font(QStringLiteral("DejaVu Sans"));
    // The pixel size that pointsToPixels gives for 9 pt, turned back into points at the plot's
    // logical DPI, so Qt draws the text at exactly that pixel size.
    font.setPointSizeF(pointsToPixels(BoxFontPt) * 72.0 / plot->logicalDpiY());
    box->setFont(font);
    box->setColor(Qt::black);
    box->setBrush(QBrush(QColor(255, 255, 255, 230)));
    box->setPen(QPen(Qt::gray));
    // QMargins holds whole pixels, so the padding is rounded to the nearest one.
    const int pad = static_cast<int>(std::lround(pointsToPixels(BoxPaddingPt)));
    box->setPadding(QMargins(pad, pad, pad, pad));
    box->setSelectable(false);
}

double chartBoxInset() { return pointsToPixels(BoxInsetPt); }
