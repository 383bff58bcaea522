// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The legend of a chart with overlays, and the box of notes beside it (the
// equal areas, the difference from the measured curve). Both join the
// chart's boxes (chart_boxes.h), the legend first, trying the corners and
// the middles of the frame's sides before other places; they move again
// after every zoom and pan. Where every place in the frame would hide more
// than a sliver of the data, the legend stands outside it, right or below.
// Without entries and notes neither is drawn, and the chart is as it was.

#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "family_scale.h"
#include "legend_choice.h"
#include "units.h"

class QCPAbstractPlottable;
class QCPItemText;
class QCustomPlot;

class ChartLegend : public QObject {
    Q_OBJECT
public:
    explicit ChartLegend(QCustomPlot* plot);

    struct Entry {
        QCPAbstractPlottable* series;
        QString name;
    };
    // Entries in the order given; none hides the legend.
    void setEntries(const std::vector<Entry>& entries);
    // A long family of kept curves shown as one colour scale, first in the
    // legend, in place of their entries; nothing for rows as before. The
    // scale's values are written in `units`. Both take effect at the next
    // setEntries.
    void setFamilyScale(std::optional<FamilyScale> scale, int typeSelect);
    void setScaleUnits(const UnitSystem& units) { scaleUnits_ = units; }
    bool foldsFamily() const { return scale_.has_value(); }
    // An empty text hides the box.
    void setNote(const QString& text);
    // Where the legend goes and the names it leaves out; at the next setEntries.
    void setChoice(const LegendChoice& choice) { choice_ = choice; }
    const LegendChoice& choice() const { return choice_; }
    // Every text in the legend and the notes this many times its size, as
    // the figure's text factor makes them; 1 on screen.
    void setTextScale(double factor);

    // The names shown, in order, and the box's text; empty while hidden.
    QStringList names() const;
    // Every entry's name, those left out too.
    QStringList allNames() const { return allNames_; }
    // The name of the entry at `pos` (widget px), or empty.
    QString nameAt(QPointF pos) const;
    QString note() const;
    // Where each is, widget px; empty while hidden.
    QRectF legendRect() const;
    QRectF noteRect() const;

    // Lines of text the hover readout may show at the top (1 at first): the
    // legend keeps below them at the top right.
    void setReadoutLines(int lines) { readoutLines_ = lines; }

    // Chooses the places anew for the current frame and ranges; every
    // replot does, before it draws.
    void place();

    // Ranks among the chart's boxes: boxes of lower rank choose first.
    static constexpr int LegendRank = 0;
    static constexpr int NoteRank = 10;

private:
    double readoutHeight() const;
    void putLegend(const QRectF& r);
    void putNote(const QRectF& r);
    // Smaller text, at the chart's boxes' shrink level.
    void shrinkLegend(int level);
    // The legend in one column, or along a side outside the frame within
    // `room` px; its size.
    QSizeF arrangeInside();
    QSizeF arrangeOutside(bool right, double room);
    void shrinkNote(int level);

    QCustomPlot* plot_;
    QCPItemText* note_ = nullptr;  // made when first needed
    QRectF legendRect_, noteRect_;
    QFont noteFont_;
    double textScale_ = 1.0;
    LegendChoice choice_;
    QStringList allNames_;
    bool arranged_ = false;  // in columns or rows outside the frame
    std::optional<FamilyScale> scale_;
    int scaleType_ = 0;
    UnitSystem scaleUnits_;
    std::vector<std::pair<QFont, QFont>> shrunkLegend_;  // a font set at a shrink level, and the font it came from
    int readoutLines_ = 1;
};
