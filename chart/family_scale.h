// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A long family named by one colour scale in the legend instead of a row
// per member: the members' palette in the order of their constant, the
// first and last constant at its ends. The readout still names each
// member under the mouse.

#include <QString>
#include <optional>
#include <span>

#include <qcustomplot.h>

#include "family_table.h"
#include "run_records.h"
#include "units.h"

// Up to this many kept curves keep a legend row each. A one-hue palette
// stays readable step by step to about eight steps; past them neighbours
// look alike, so a row per member names a colour the eye cannot match, and
// nine rows beside the overlays' take half the frame of a 6 x 5 in figure.
inline constexpr std::size_t FamilyRowsAtMost = 8;

struct FamilyScale {
    std::size_t count = 0;
    QString name;           // the members' substance; empty where they differ
    RunInputs first, last;  // of the smallest and the largest constant, name blank
};

// The scale of `runs`, or nothing for a family short enough for rows.
std::optional<FamilyScale> familyScale(std::span<const FamilyCurve> runs);

// "Methane, 12 isotherms"; the ends' texts as the run's legend row writes
// its constant, in `units`.
QString familyScaleTitle(const FamilyScale& scale, int typeSelect);
QString familyScaleEnd(const RunInputs& end, const UnitSystem& units);

// The scale as one item of the legend: the title above the bar, the ends'
// values beside it, in the legend's font, drawn alike on screen and in
// every saved format.
class FamilyScaleItem : public QCPAbstractLegendItem {
    Q_OBJECT
public:
    FamilyScaleItem(QCPLegend* legend, std::size_t count, QString title, QString first, QString last);
    QString title() const { return title_; }
    QString first() const { return first_; }
    QString last() const { return last_; }

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;

private:
    QSizeF barSize() const;  // px

    std::size_t count_;
    QString title_, first_, last_;
};
