// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_legend.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_boxes.h"
#include "chart_readout.h"

namespace {

// Sizes in points, turned into plot pixels with pointsToPixels; the icon is the sample of a
// curve's line drawn beside its name.
constexpr double IconWidthPt = 22.0;   // legend line sample, pt
constexpr double IconHeightPt = 9.0;   // pt
constexpr double RowSpacingPt = 1.0;   // between legend rows, pt

// The places a box of `size` may take in the frame `r`, widget px, in the
// order that breaks ties: the bottom first, since the hover readout keeps to
// the top, and top right below the readout's line.
std::vector<QRectF> candidates(const QRectF& r, QSizeF size, double inset, double readout) {
    // Example: a frame from x 0 to 600, inset 10 and a box 100 wide put the right-hand places at x
    // 490. The top-right place is lowered by `readout`, which already includes an inset, so it
    // sits under the readout's box.
    const double w = size.width(), h = size.height();
    const double left = r.left() + inset, right = r.right() - inset - w, midX = r.center().x() - w / 2;
    const double top = r.top() + inset, bottom = r.bottom() - inset - h, midY = r.center().y() - h / 2;
    return {QRectF(right, bottom, w, h), QRectF(left, bottom, w, h), QRectF(left, top, w, h),
            QRectF(right, top + readout, w, h), QRectF(midX, bottom, w, h), QRectF(left, midY, w, h),
            QRectF(right, midY, w, h), QRectF(midX, top, w, h)};
}

}  // namespace

// A QObject child of the plot, so the plot deletes it.
ChartLegend::ChartLegend(QCustomPlot* plot) : QObject(plot), plot_(plot) {
    QCPLegend* legend = plot_->legend;
    QFont font(QStringLiteral("DejaVu Sans"));
    // pointsToPixels gives plot pixels. Multiplying by 72 over the plot's logical dpi turns that
    // back into the point size Qt draws at that many pixels, so the text keeps the chart's pixel
    // scale whatever the screen's dpi.
    font.setPointSizeF(pointsToPixels(9.0) * 72.0 / plot_->logicalDpiY());
    legend->setFont(font);
    legend->setTextColor(Qt::black);
    // White at alpha 230, so curves under the legend show faintly through it.
    legend->setBrush(QBrush(QColor(255, 255, 255, 230)));
    legend->setBorderPen(QPen(Qt::gray));
    legend->setIconSize(qRound(pointsToPixels(IconWidthPt)), qRound(pointsToPixels(IconHeightPt)));
    legend->setRowSpacing(qRound(pointsToPixels(RowSpacingPt)));
    legend->setSelectableParts(QCPLegend::spNone);
    // Free placement lets the fractional rectangle set in putLegend decide where the legend sits,
    // instead of a corner alignment.
    QCPLayoutInset* inset = plot_->axisRect()->insetLayout();
    for (int i = 0; i < inset->elementCount(); ++i)
        if (inset->elementAt(i) == legend)
            inset->setInsetPlacement(i, QCPLayoutInset::ipFree);

    // Placed with the chart's other boxes after every layout: the legend
    // first, the notes clear of it.
    ChartBoxes* boxes = ChartBoxes::of(plot_);
    // The legend and the note share this one order of candidate places.
    const auto preferred = [this](const QRectF& frame, QSizeF size) {
        return candidates(frame, size, chartBoxInset(), readoutHeight());
    };
    // Returning nullopt for a hidden legend makes ChartBoxes give it no place.
    ChartBoxes::Box legendBox{[this]() -> std::optional<QSizeF> {
                                  if (!plot_->legend->visible())
                                      return std::nullopt;
                                  return arrangeInside();
                              },
                              [this](const QRectF& r) { putLegend(r); }, preferred,
                              [this](int level) { shrinkLegend(level); }, {}, {}};
    // Every place other than Right, Below and Auto, None included, stands inside. With None,
    // setEntries adds no items, so the size callback returns nullopt anyway.
    legendBox.stand = [this] {
        using Place = LegendChoice::Place;
        const Place place = choice_.place;
        return place == Place::Right   ? ChartBoxes::Stand::Right
               : place == Place::Below ? ChartBoxes::Stand::Below
               : place == Place::Auto  ? ChartBoxes::Stand::Auto
                                       : ChartBoxes::Stand::Inside;
    };
    legendBox.outsideSize = [this](ChartBoxes::Stand side, double room) {
        return arrangeOutside(side == ChartBoxes::Stand::Right, room);
    };
    boxes->add(LegendRank, std::move(legendBox));
    ChartBoxes::Box noteBox{[this]() -> std::optional<QSizeF> {
                                if (!note_ || !note_->visible())
                                    return std::nullopt;
                                // The text's bounding box plus the left padding twice across and
                                // the top padding twice down.
                                const QFontMetricsF nfm(note_->font());
                                return nfm.boundingRect(QRectF(), Qt::AlignLeft, note_->text()).size() +
                                       QSizeF(2 * note_->padding().left(), 2 * note_->padding().top());
                            },
                            [this](const QRectF& r) { putNote(r); }, preferred,
                            [this](int level) { shrinkNote(level); }, {}, {}};
    boxes->add(NoteRank, std::move(noteBox));
}

// The wrap is reset only after arrangeOutside changed it, not on every layout. A wrap of 0 puts
// all entries back into one column.
QSizeF ChartLegend::arrangeInside() {
    QCPLegend* legend = plot_->legend;
    if (arranged_) {
        legend->setWrap(0);
        legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
        arranged_ = false;
    }
    return legend->minimumOuterSizeHint();
}

// With no items neither loop runs, and the size returned is a default QSize.
QSizeF ChartLegend::arrangeOutside(bool right, double room) {
    QCPLegend* legend = plot_->legend;
    const int count = legend->itemCount();
    arranged_ = true;
    // Right: one column while it fits the frame's height, else more; below:
    // as many columns as fit the frame's width.
    QSize size;
    if (right) {
        // The wrap is the number of rows per column, rounded up: 7 entries in 2 columns give a
        // wrap of 4, laid out as 4 and 3. If no height fits, the loop ends with one row.
        for (int columns = 1; columns <= count; ++columns) {
            legend->setWrap((count + columns - 1) / columns);
            legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
            size = legend->minimumOuterSizeHint();
            if (size.height() <= room)
                break;
        }
    } else {
        // Here the wrap counts columns per row, tried from widest down. If no width fits, the loop
        // ends with a single column.
        for (int columns = count; columns >= 1; --columns) {
            legend->setWrap(columns);
            legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
            size = legend->minimumOuterSizeHint();
            if (size.width() <= room)
                break;
        }
    }
    return size;
}

// The note is rescaled at once, at level 0. The legend's font is not touched by this scale.
void ChartLegend::setTextScale(double factor) {
    textScale_ = factor;
    shrinkNote(0);
}

// shrunkLegend_ pairs each font set here with the font it was shrunk from. Each level therefore
// scales from that base rather than from an already shrunk font, and level 0 restores the base.
void ChartLegend::shrinkLegend(int level) {
    QCPLegend* legend = plot_->legend;
    // The font as the figure's settings left it is the base; one set here
    // for an earlier level is not.
    QFont base = legend->font();
    for (const auto& [set, from] : shrunkLegend_)
        if (set == base)
            base = from;
    if (level == 0) {
        if (legend->font() != base)
            legend->setFont(base);
        return;
    }
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * ChartBoxes::shrinkScale(level));
    if (std::none_of(shrunkLegend_.begin(), shrunkLegend_.end(), [&font](const auto& p) { return p.first == font; }))
        shrunkLegend_.emplace_back(font, base);
    legend->setFont(font);
}

void ChartLegend::shrinkNote(int level) {
    if (!note_)
        return;
    // noteFont_ is always the base, so the text scale and the shrink multiply once rather than
    // compounding across calls.
    QFont font = noteFont_;
    font.setPointSizeF(noteFont_.pointSizeF() * textScale_ * ChartBoxes::shrinkScale(level));
    if (note_->font() != font)
        note_->setFont(font);
}

double ChartLegend::readoutHeight() const {
    QFontMetricsF fm(plot_->legend->font());
    // Example: 2 lines of height 15 px give 30 px, plus 3 pt of padding above and below, plus the
    // inset.
    return readoutLines_ * fm.height() + 2 * pointsToPixels(3.0) + chartBoxInset();  // the readout box's lines, px
}

void ChartLegend::putLegend(const QRectF& r) {
    legendRect_ = r;
    QCPLayoutInset* layout = plot_->axisRect()->insetLayout();
    for (int i = 0; i < layout->elementCount(); ++i)
        if (layout->elementAt(i) == plot_->legend) {
            const QRectF in = layout->rect();
            // Converts widget pixels into fractions of the inset layout, as free placement
            // expects. Example: layout left 50, width 500, box left 300 gives 0.5.
            layout->setInsetRect(i, QRectF((r.left() - in.left()) / in.width(), (r.top() - in.top()) / in.height(),
                                           r.width() / in.width(), r.height() / in.height()));
        }
    // Relays the layout at once so the legend takes its new rectangle.
    layout->update(QCPLayoutElement::upLayout);
}

void ChartLegend::putNote(const QRectF& r) {
    noteRect_ = r;
    const QRectF frame = plot_->axisRect()->rect();
    // A fraction of the axis rect for the note's top-left corner. Example: frame top 20, height
    // 400, box top 120 gives 0.25.
    note_->position->setCoords((r.left() - frame.left()) / frame.width(), (r.top() - frame.top()) / frame.height());
    note_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ChartLegend::setEntries(const std::vector<Entry>& entries) {
    QCPLegend* legend = plot_->legend;
    legend->clearItems();
    arranged_ = false;
    allNames_.clear();
    // Every name is recorded in allNames_, hidden or not. A name is shown only when the place
    // isn't None and its text is not in the hidden list.
    const auto shown = [this](const QString& name) {
        allNames_ << name;
        const std::string text = name.toStdString();
        return choice_.place != LegendChoice::Place::None &&
               std::find(choice_.hidden.begin(), choice_.hidden.end(), text) == choice_.hidden.end();
    };
    // The family scale comes first, and only when there are entries to go with it.
    if (scale_ && !entries.empty()) {
        const QString title = familyScaleTitle(*scale_, scaleType_);
        if (shown(title))
            legend->addItem(new FamilyScaleItem(legend, scale_->count, title, familyScaleEnd(scale_->first, scaleUnits_),
                                                familyScaleEnd(scale_->last, scaleUnits_)));
    }
    for (const Entry& e : entries) {
        // Each series gets its name even when hidden, so the readout and nameAt can still use it.
        e.series->setName(e.name);
        if (shown(e.name))
            legend->addItem(new QCPPlottableLegendItem(legend, e.series));
    }
    // With no items the legend is hidden and its rectangle emptied, so nothing stays clear of it.
    legend->setVisible(legend->itemCount() > 0);
    if (legend->itemCount() == 0)
        legendRect_ = QRectF();
}

void ChartLegend::setFamilyScale(std::optional<FamilyScale> scale, int typeSelect) {
    scale_ = std::move(scale);
    scaleType_ = typeSelect;
}

void ChartLegend::setNote(const QString& text) {
    // An empty text hides the note but keeps the item, which later notes reuse.
    if (text.isEmpty()) {
        if (note_)
            note_->setVisible(false);
        noteRect_ = QRectF();
        return;
    }
    if (!note_) {
        note_ = new QCPItemText(plot_);
        // The "notes" layer is created once, above "legend", so notes draw over the legend.
        if (!plot_->layer(QStringLiteral("notes")))
            plot_->addLayer(QStringLiteral("notes"), plot_->layer(QStringLiteral("legend")), QCustomPlot::limAbove);
        note_->setLayer(QStringLiteral("notes"));
        styleChartBox(note_, plot_);
        // Taken after styling; it is the base that shrinkNote scales.
        noteFont_ = note_->font();
        note_->setTextAlignment(Qt::AlignLeft);
    }
    note_->setText(text);
    note_->setVisible(true);
}

QStringList ChartLegend::names() const {
    QStringList out;
    QCPLegend* legend = plot_->legend;
    if (!legend->visible())
        return out;
    // Only plottable entries are listed; the family scale's title is left out.
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i)))
            out << item->plottable()->name();
    return out;
}

// `pos` is in widget pixels. The family scale answers with its title, the same text the hidden
// list is matched against.
QString ChartLegend::nameAt(QPointF pos) const {
    QCPLegend* legend = plot_->legend;
    if (!legend->visible())
        return {};
    for (int i = 0; i < legend->itemCount(); ++i) {
        QCPAbstractLegendItem* item = legend->item(i);
        if (!item || !QRectF(item->outerRect()).contains(pos))
            continue;
        if (auto* p = qobject_cast<QCPPlottableLegendItem*>(item))
            return p->plottable()->name();
        if (auto* f = qobject_cast<FamilyScaleItem*>(item))
            return f->title();
    }
    return {};
}

QString ChartLegend::note() const { return note_ && note_->visible() ? note_->text() : QString(); }

QRectF ChartLegend::legendRect() const { return legendRect_; }

QRectF ChartLegend::noteRect() const { return noteRect_; }

void ChartLegend::place() {
    // Rectangles of hidden boxes are cleared first, since ChartBoxes calls putLegend and putNote
    // only for boxes it places.
    if (!plot_->legend->visible())
        legendRect_ = QRectF();
    if (!note_ || !note_->visible())
        noteRect_ = QRectF();
    ChartBoxes::of(plot_)->place();
}
