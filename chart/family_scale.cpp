// SPDX-License-Identifier: GPL-3.0-or-later
#include "family_scale.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "chart_curve.h"
#include "kept_curves.h"
#include "run_label.h"

namespace {

constexpr double BarWidthPt = 72.0;  // the bar's length at the legend's 9 pt, pt
constexpr double GapPt = 4.0;        // between the bar and the values, and below the title, pt

}  // namespace

std::optional<FamilyScale> familyScale(std::span<const FamilyCurve> runs) {
    // A family of nine or more gets the scale; eight or fewer, an empty span included, keep their
    // rows.
    if (runs.size() <= FamilyRowsAtMost)
        return std::nullopt;
    const auto byConstant = [](const FamilyCurve& a, const FamilyCurve& b) {
        return FamilyConstant(*a.first) < FamilyConstant(*b.first);
    };
    // The same member the palette makes first and last: the first of equals.
    const FamilyCurve& lo = *std::min_element(runs.begin(), runs.end(), byConstant);
    const FamilyCurve& hi = *std::max_element(runs.begin(), runs.end(), byConstant);
    FamilyScale s;
    s.count = runs.size();
    s.name = QString::fromStdString(lo.first->Mname).trimmed();
    // The shared name survives only if every trimmed member name equals the first one's; a single
    // difference empties it.
    for (const FamilyCurve& r : runs)
        if (QString::fromStdString(r.first->Mname).trimmed() != s.name)
            s.name.clear();
    s.first = *lo.first;
    s.last = *hi.first;
    // The copied ends drop their names; any shared name is kept in `name` instead.
    s.first.Mname.clear();
    s.last.Mname.clear();
    return s;
}

QString familyScaleTitle(const FamilyScale& scale, int typeSelect) {
    // VP counts isotherms, VT isobars, and any other type isochores. Ten members with differing
    // names on a VT chart give "10 isobars".
    const QString members = typeSelect == VP ? QStringLiteral("isotherms")
                            : typeSelect == VT ? QStringLiteral("isobars")
                                               : QStringLiteral("isochores");
    const QString count = QString::number(scale.count) + QLatin1Char(' ') + members;
    return scale.name.isEmpty() ? count : scale.name + QStringLiteral(", ") + count;
}

QString familyScaleEnd(const RunInputs& end, const UnitSystem& units) { return runLabel(end, units); }

FamilyScaleItem::FamilyScaleItem(QCPLegend* legend, std::size_t count, QString title, QString first, QString last)
    : QCPAbstractLegendItem(legend), count_(count), title_(std::move(title)), first_(std::move(first)),
      last_(std::move(last)) {
    setSelectable(false);
}

QSizeF FamilyScaleItem::barSize() const {
    // Grows with the legend's font, as the text beside it does.
    const double scale = mFont.pointSizeF() / (pointsToPixels(9.0) * 72.0 / mParentLegend->parentPlot()->logicalDpiY());
    return QSizeF(pointsToPixels(BarWidthPt) * scale, mParentLegend->iconSize().height());
}

QSize FamilyScaleItem::minimumOuterSizeHint() const {
    const QFontMetricsF fm(mFont);
    const double gap = pointsToPixels(GapPt);
    const QSizeF bar = barSize();
    // Worked example: values 30 and 40 px wide, a 5 px gap and a 90 px bar give a 170 px row. With
    // a 120 px title the width is 170, before margins are added.
    const double row = fm.horizontalAdvance(first_) + gap + bar.width() + gap + fm.horizontalAdvance(last_);
    const double width = std::max(fm.horizontalAdvance(title_), row);
    const double height = fm.height() + gap / 2 + std::max(fm.height(), bar.height());
    return QSize(static_cast<int>(std::ceil(width)) + mMargins.left() + mMargins.right(),
                 static_cast<int>(std::ceil(height)) + mMargins.top() + mMargins.bottom());
}

void FamilyScaleItem::draw(QCPPainter* painter) {
    const QFontMetricsF fm(mFont);
    const double gap = pointsToPixels(GapPt);
    const QSizeF bar = barSize();
    const QRectF r = mRect;
    painter->setFont(mFont);
    painter->setPen(QPen(mTextColor));
    painter->drawText(QRectF(r.left(), r.top(), r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, title_);

    // Lays out the same rows as minimumOuterSizeHint: the title line, half a gap, then a row as
    // tall as the taller of the text and the bar.
    const double rowTop = r.top() + fm.height() + gap / 2;
    const double rowHeight = std::max(fm.height(), bar.height());
    const double firstWidth = fm.horizontalAdvance(first_);
    painter->drawText(QRectF(r.left(), rowTop, firstWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, first_);
    const QRectF barRect(r.left() + firstWidth + gap, rowTop + (rowHeight - bar.height()) / 2, bar.width(), bar.height());
    painter->drawText(QRectF(barRect.right() + gap, rowTop, fm.horizontalAdvance(last_) + 1, rowHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, last_);

    // A step per member, in the kept curves' own colours; each step runs
    // under the next so that no seam of white shows between them.
    painter->setPen(Qt::NoPen);
    const double step = bar.width() / static_cast<double>(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        const double left = barRect.left() + step * static_cast<double>(i);
        // Each step reaches 0.5 px into the next one, and the last ends exactly at the bar's edge.
        // With 12 steps over 96 px, step 0 covers 8.5 px.
        const double right = i + 1 == count_ ? barRect.right() : left + step + 0.5;
        painter->setBrush(keptColour(i, count_));
        painter->drawRect(QRectF(left, barRect.top(), right - left, barRect.height()));
    }
    painter->setBrush(Qt::NoBrush);
    // Drawn after the steps so their overlapping edges end under a single outline. In Qt, pen
    // width 0 is a cosmetic one-pixel line.
    painter->setPen(QPen(Qt::gray, 0));
    painter->drawRect(barRect);
}
