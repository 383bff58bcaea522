// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_overlays.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <array>
#include <cmath>
#include <limits>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_figure.h"
#include "chart_readout.h"
#include "number_text.h"
#include "peng_robinson.h"

namespace {

constexpr double LineWidthPt = 1.0;        // dome, spinodal, model isotherm, pt
constexpr double MeasuredWidthPt = 1.5;    // measured vapour pressure, as the series, pt
constexpr double CriticalSizePt = 7.0;     // critical point marker, pt
// Digits after the point for the two areas in the Equal areas note; their difference is printed to
// two significant digits instead.
constexpr int AreaDecimals = 5;            // L atm/mol
const QColor ModelColour(106, 61, 154);    // purple: apart from the black and red series and the blue readout
const QColor DomeColour(31, 120, 180);     // blue
const QColor SpinodalColour(51, 160, 44);  // green
const QColor CriticalColour(255, 127, 0);  // orange
const QColor MeasuredColour(8, 81, 156);   // dark blue
// An alpha of 150 out of 255 leaves whatever is drawn beneath the shaded areas visible.
const QColor BelowColour(166, 206, 227, 150);  // light blue, translucent
const QColor AboveColour(253, 191, 111, 150);  // light orange, translucent

// Layers are made on first use by layer(). Fills sit below the model lines, the lines below
// "main", the marks above "main", and the note above "legend".
const QString FillLayer = QStringLiteral("model fills");
const QString LineLayer = QStringLiteral("model lines");
const QString MarkLayer = QStringLiteral("model marks");
const QString NoteLayer = QStringLiteral("model notes");

// The width is given in points and converted with pointsToPixels, so overlay lines scale with the
// figure's other point sizes.
QPen pen(const QColor& colour, double widthPt, Qt::PenStyle style) {
    QPen p(colour);
    p.setWidthF(pointsToPixels(widthPt));
    p.setStyle(style);
    return p;
}

QString fixed(double x, int decimals) { return QString::fromStdString(fixedText(x, decimals)); }

// Both branches of a closed curve, the first rising, the second back down,
// meeting once at the top.
std::vector<double> upAndBack(const std::vector<double>& up, const std::vector<double>& back) {
    // The second branch is added reversed, without its own last element, because that element is
    // the shared top. Example: up {1,2,3} and back {5,4,3} give {1,2,3,4,5}. When back has one
    // element or none, only up is returned.
    std::vector<double> all(up);
    if (back.size() > 1) all.insert(all.end(), back.rbegin() + 1, back.rend());
    return all;
}

// True when the segment p-q crosses or touches r (Liang-Barsky).
bool crosses(QPointF p, QPointF q, const QRectF& r) {
    // t0..t1 is the part of the segment, as a fraction from p to q, that lies inside r. Each edge
    // pair is (direction, distance to the edge): a zero direction is parallel and misses when the
    // distance is negative, a negative one raises t0, and a positive one lowers t1. Example: p
    // (0,0), q (10,0), r spanning x 5..6 and y -1..1 leaves t in [0.5, 0.6], so it crosses. Equal
    // t0 and t1 still count, which is how a touch counts. When p equals q, the result is whether
    // that point lies in r.
    double t0 = 0, t1 = 1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double edges[4][2] = {{-dx, p.x() - r.left()}, {dx, r.right() - p.x()},
                                {-dy, p.y() - r.top()}, {dy, r.bottom() - p.y()}};
    for (const auto& [den, num] : edges) {
        if (den == 0) {
            if (num < 0) return false;
        } else {
            const double t = num / den;
            if (den < 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
            if (t0 > t1) return false;
        }
    }
    return true;
}

}  // namespace

// The object's parent is the plot, so it is deleted with it. Each chart type gets only the
// switches that suit its axes, and an unknown type gets none.
ChartOverlays::ChartOverlays(ChartFigure& figure, const RunInputs& inputs, const RunState& state)
    : QObject(figure.plot()), figure_(figure), inputs_(inputs), state_(state) {
    QMenu* menu = figure_.contextMenu();
    menu->addSection(QStringLiteral("Overlays"));
    switch (inputs_.TypeSelect) {
    case VP:
        addSwitch(Kind::ModelIsotherm, QStringLiteral("Model isotherm"));
        addSwitch(Kind::EqualAreas, QStringLiteral("Equal areas"));
        addSwitch(Kind::Dome, QStringLiteral("Saturation dome"));
        addSwitch(Kind::Spinodal, QStringLiteral("Spinodal"));
        addSwitch(Kind::Critical, QStringLiteral("Critical point"));
        break;
    case VT:
        addSwitch(Kind::Dome, QStringLiteral("Saturation dome"));
        addSwitch(Kind::Spinodal, QStringLiteral("Spinodal"));
        addSwitch(Kind::Critical, QStringLiteral("Critical point"));
        break;
    case TP:
        addSwitch(Kind::Critical, QStringLiteral("Critical point"));
        addSwitch(Kind::Measured, QStringLiteral("Measured vapour pressure"));
        break;
    default:
        break;
    }
    // Availability is reworked each time the menu opens, since it depends on the run's T and on
    // measured data.
    connect(menu, &QMenu::aboutToShow, this, [this] { updateAvailability(); });
}

// Toggling shows or hides the kind, then rebuilds the note and replots. The note has to come after
// show(), because show() writes the note text and the box placement counts the curves just added.
void ChartOverlays::addSwitch(Kind kind, const QString& text) {
    QAction* action = figure_.contextMenu()->addAction(text);
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, [this, kind](bool on) {
        if (on) {
            show(kind);
        } else {
            hide(kind);
        }
        updateNote();
        figure_.plot()->replot();
    });
    switches_[kind] = action;
}

// Returns the first switch whose menu text matches, or nullptr when none does.
QAction* ChartOverlays::action(const QString& text) const {
    for (const auto& [kind, action] : switches_) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// An empty list when no switch has this text or its kind has nothing shown.
std::vector<QCPCurve*> ChartOverlays::curves(const QString& text) const {
    for (const auto& [kind, action] : switches_) {
        if (action->text() == text) {
            const auto found = shown_.find(kind);
            return found == shown_.end() ? std::vector<QCPCurve*>{} : found->second;
        }
    }
    return {};
}

// Empty when the box was never made or is hidden because no note remains.
QString ChartOverlays::note() const { return box_ && box_->visible() ? box_->text() : QString(); }

void ChartOverlays::updateAvailability() {
    // Only a run below Tc has the two-phase range that the loop spans.
    const bool twoPhase = state_.T < inputs_.Tc;
    for (const auto& [kind, action] : switches_) {
        if (kind == Kind::ModelIsotherm || kind == Kind::EqualAreas) action->setEnabled(twoPhase);
        // Measured stays enabled while checked, so that it can still be switched off.
        if (kind == Kind::Measured) action->setEnabled(measured().has_value() || action->isChecked());
    }
}

// Built once and cached. The scratch RunState exists only because SetupSubstance takes one; only
// the substance is kept.
const Substance& ChartOverlays::substance() {
    if (!substance_) {
        // The run's own derivation from the same inputs: the same m and b.
        Substance s{inputs_.Mname, inputs_.Tc, inputs_.Pc, inputs_.w};
        RunState scratch(0);
        SetupSubstance(s, scratch);
        substance_ = s;
    }
    return *substance_;
}

// The outer optional records that the trace ran, and the inner one holds its result, which may be
// empty. A failed trace is therefore not repeated.
const std::optional<PhaseEnvelope>& ChartOverlays::envelope() {
    if (!envelope_) {
        envelope_ = TracePhaseEnvelope(substance(), OverlayPoints, DiagramVolumeLimit(inputs_.TypeSelect, state_));
    }
    return *envelope_;
}

const std::optional<IsothermLoop>& ChartOverlays::loop() {
    // emplace() marks the loop as tried before tracing. A supercritical run or a missing envelope
    // then keeps an empty result and is not retried.
    if (!loop_) {
        loop_.emplace();
        const auto& env = envelope();
        if (env && state_.T < inputs_.Tc) {
            *loop_ = TraceIsothermLoop(substance(), env->critical, state_.T, state_.Peq, state_.Vliq, state_.Vgas,
                                       OverlayPoints);
        }
    }
    return *loop_;
}

const std::optional<VapourPressureCurve>& ChartOverlays::measured() {
    if (!measured_) measured_ = MeasuredVapourPressure(inputs_.Mname, state_.Temperature, OverlayPoints);
    return *measured_;
}

// The neighbour only matters at creation; later calls return the existing layer wherever it sits.
QCPLayer* ChartOverlays::layer(const QString& name, const QString& neighbour, bool above) {
    QCustomPlot* plot = figure_.plot();
    if (!plot->layer(name)) {
        plot->addLayer(name, plot->layer(neighbour), above ? QCustomPlot::limAbove : QCustomPlot::limBelow);
    }
    return plot->layer(name);
}

// Overlay curves cannot be selected. They are registered with the hover readout under `name` and
// recorded under `kind`, so that hide() can remove every one.
QCPCurve* ChartOverlays::addCurve(Kind kind, const std::vector<double>& x, const std::vector<double>& y,
                                  const QPen& linePen, const QString& name, QCPLayer* on) {
    QCustomPlot* plot = figure_.plot();
    auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
    curve->setLayer(on);
    curve->setPen(linePen);
    curve->setSelectable(QCP::stNone);
    curve->setAntialiased(true);
    setSeriesData(curve, x, y);
    figure_.addReadoutCurve(curve, name);
    shown_[kind].push_back(curve);
    return curve;
}

void ChartOverlays::show(Kind kind) {
    // Curves of the whole diagram under the run's series, the shaded areas
    // under them; the critical point and the measured curve, which lie along
    // the series, over it.
    QCPLayer* lines = layer(LineLayer, QStringLiteral("main"), false);
    QCPLayer* marks = layer(MarkLayer, QStringLiteral("main"), true);
    const int type = inputs_.TypeSelect;
    // Clears an older note, so a kind that finds nothing to draw leaves no stale text.
    notes_.erase(kind);

    switch (kind) {
    case Kind::ModelIsotherm: {
        const auto& l = loop();
        if (!l) {
            notes_[kind] = QStringLiteral("Model isotherm: no loop, the model\nis supercritical at this temperature");
            break;
        }
        // The bounds are inclusive, so neighbouring pieces share an end point and the dashed and
        // dotted parts meet. Example: with liquidSpinodal 40, gasSpinodal 120 and 200 points, the
        // pieces are 0..40, 40..120 and 120..199.
        const auto part = [&](std::size_t from, std::size_t to) {
            return std::pair{std::vector<double>(l->Volume.begin() + from, l->Volume.begin() + to + 1),
                             std::vector<double>(l->Pressure.begin() + from, l->Pressure.begin() + to + 1)};
        };
        const std::size_t last = l->Volume.size() - 1;
        const auto [vl, pl] = part(0, l->liquidSpinodal);
        const auto [vu, pu] = part(l->liquidSpinodal, l->gasSpinodal);
        const auto [vg, pg] = part(l->gasSpinodal, last);
        addCurve(kind, vl, pl, pen(ModelColour, LineWidthPt, Qt::DashLine), QStringLiteral("model isotherm, metastable liquid"), lines);
        addCurve(kind, vu, pu, pen(ModelColour, LineWidthPt, Qt::DotLine), QStringLiteral("model isotherm, unstable"), lines);
        addCurve(kind, vg, pg, pen(ModelColour, LineWidthPt, Qt::DashLine), QStringLiteral("model isotherm, metastable gas"), lines);
        break;
    }
    case Kind::EqualAreas: {
        const auto& l = loop();
        // A non-finite Vmid means the loop has no crossing of Peq to split the areas at.
        if (!l || !std::isfinite(l->Vmid)) {
            notes_[kind] = QStringLiteral("Equal areas: no loop crosses Peq\nat this temperature");
            break;
        }
        QCPLayer* fills = layer(FillLayer, LineLayer, false);
        const double Peq = state_.Peq;
        // Each area closed along the line at Peq.
        std::vector<double> vb, pb, va{l->Vmid}, pa{Peq};
        for (std::size_t i = 0; i < l->Volume.size(); ++i) {
            auto& v = l->Volume[i] < l->Vmid ? vb : va;
            auto& p = l->Volume[i] < l->Vmid ? pb : pa;
            v.push_back(l->Volume[i]);
            p.push_back(l->Pressure[i]);
        }
        vb.push_back(l->Vmid);
        pb.push_back(Peq);
        QCPCurve* below = addCurve(kind, vb, pb, Qt::NoPen, QStringLiteral("equal areas, below Peq"), fills);
        below->setBrush(BelowColour);
        QCPCurve* above = addCurve(kind, va, pa, Qt::NoPen, QStringLiteral("equal areas, above Peq"), fills);
        above->setBrush(AboveColour);
        // The difference uses 'g' with two digits, so a small one reads as, for example, 3.2e-06
        // rather than a run of zeros.
        const QString unit = QStringLiteral(" L·atm/mol");
        notes_[kind] = QStringLiteral("Area above Peq: ") + fixed(l->above, AreaDecimals) + unit +
                       QStringLiteral("\nArea below Peq: ") + fixed(l->below, AreaDecimals) + unit +
                       QStringLiteral("\nDifference: ") + QString::number(l->above - l->below, 'g', 2) + unit;
        break;
    }
    case Kind::Dome:
    case Kind::Spinodal: {
        const auto& env = envelope();
        if (!env) break;
        const bool dome = kind == Kind::Dome;
        // Dome takes the saturated volumes with their common P. Spinodal takes each branch's own
        // pressure. On a VT chart, both branches use T. upAndBack joins the branches into one line
        // over the top.
        const std::vector<double>& vLiq = dome ? env->Vliq : env->spinodalVliq;
        const std::vector<double>& vGas = dome ? env->Vgas : env->spinodalVgas;
        const std::vector<double>& y1 = type == VT ? env->T : dome ? env->P : env->spinodalPliq;
        const std::vector<double>& y2 = type == VT ? env->T : dome ? env->P : env->spinodalPgas;
        addCurve(kind, upAndBack(vLiq, vGas), upAndBack(y1, y2),
                 dome ? pen(DomeColour, LineWidthPt, Qt::SolidLine) : pen(SpinodalColour, LineWidthPt, Qt::DashDotLine),
                 dome ? QStringLiteral("saturation dome") : QStringLiteral("spinodal"), lines);
        break;
    }
    case Kind::Critical: {
        const auto& env = envelope();
        if (!env) break;
        const CriticalPoint& c = env->critical;
        // The readout shows the two quantities of the axes; the name carries the third.
        double x = c.V, y = c.P;
        QString third = QStringLiteral("T = ") + fixed(c.T, 5) + QStringLiteral(" K");
        if (type == VT) {
            y = c.T;
            third = QStringLiteral("P = ") + fixed(c.P, 5) + QStringLiteral(" atm");
        } else if (type == TP) {
            x = c.T;
            third = QStringLiteral("V = ") + fixed(c.V, 5) + QStringLiteral(" L/mol");
        }
        // A one-point curve with no line style draws just the diamond marker on the marks layer,
        // above the series.
        QCPCurve* point = addCurve(kind, {x}, {y}, Qt::NoPen,
                                   QStringLiteral("critical point (") + third + QLatin1Char(')'), marks);
        point->setLineStyle(QCPCurve::lsNone);
        QPen edge(Qt::black);
        edge.setWidthF(pointsToPixels(0.5));
        point->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDiamond, edge, QBrush(CriticalColour),
                                               pointsToPixels(CriticalSizePt)));
        break;
    }
    case Kind::Measured: {
        const auto& m = measured();
        if (!m) break;
        // Over the run's red curve, which is the model's only where T < Tc.
        addCurve(kind, m->Temperature, m->Pressure, pen(MeasuredColour, MeasuredWidthPt, Qt::DashLine),
                 QStringLiteral("measured vapour pressure"), marks);
        std::vector<double> T, P;
        // Only points whose run temperature lies below Tc are compared. The loop stops at the
        // shorter of the two equilibrium arrays.
        for (std::size_t i = 0; i < state_.Temperatureeq.size() && i < state_.Pressureeq.size(); ++i) {
            if (state_.Temperature[i] < inputs_.Tc) {
                T.push_back(state_.Temperatureeq[i]);
                P.push_back(state_.Pressureeq[i]);
            }
        }
        const auto largest = LargestDifferenceFromMeasured(inputs_.Mname, T, P);
        // The relative difference is shown as a percentage: 0.0123 becomes "1.23 %".
        notes_[kind] = largest ? QStringLiteral("Model against measured vapour pressure:\nlargest difference ") +
                                     QString::number(100 * largest->relative, 'f', 2) + QStringLiteral(" % at ") +
                                     fixed(largest->T, 2) + QStringLiteral(" K")
                               : QStringLiteral("Measured vapour pressure:\nno point of the model's curve in its range");
        break;
    }
    }
}

// Each curve leaves the readout before removePlottable deletes it, so the readout never holds a
// deleted curve.
void ChartOverlays::hide(Kind kind) {
    notes_.erase(kind);
    const auto found = shown_.find(kind);
    if (found == shown_.end()) return;
    for (QCPCurve* curve : found->second) {
        figure_.removeReadoutCurve(curve);
        figure_.plot()->removePlottable(curve);
    }
    shown_.erase(found);
}

void ChartOverlays::updateNote() {
    QString text;
    // Notes are joined in the order notes_ holds them, one or more lines each, separated by a
    // newline.
    for (const auto& [kind, note] : notes_) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += note;
    }
    if (text.isEmpty()) {
        if (box_) box_->setVisible(false);
        return;
    }
    QCustomPlot* plot = figure_.plot();
    // The box is made once on the note layer above the legend. Later calls only change its text,
    // visibility and corner.
    if (!box_) {
        box_ = new QCPItemText(plot);
        box_->setLayer(layer(NoteLayer, QStringLiteral("legend"), true));
        styleChartBox(box_, plot);
        box_->setTextAlignment(Qt::AlignLeft);
    }
    box_->setText(text);
    box_->setVisible(true);

    // Into the corner that the fewest curve segments cross, the bottom ones
    // first: the hover readout keeps to the top. Top right comes last, and
    // there below the readout's line.
    QCPAxisRect* rect = plot->axisRect();
    const QFontMetricsF fm(box_->font());
    // The text's bounding size plus the padding counted twice, once for each side, with the left
    // and top paddings standing for the right and bottom.
    const QSizeF size = fm.boundingRect(QRectF(), Qt::AlignLeft, text).size() +
                        QSizeF(2 * box_->padding().left(), 2 * box_->padding().top());
    const double inset = chartBoxInset();
    // The readout's height is one text line plus its padding and an inset. The top-right box is
    // moved down by this much so that it stays below the readout.
    const double readout = fm.height() + 2 * box_->padding().top() + inset;  // px
    struct Corner {
        Qt::Alignment align;
        double rx, ry;  // axis rect ratio
        QRectF box;     // widget px
        int crossings = 0;
    };
    const QRectF r = rect->rect();
    // Pixel insets become fractions of the axis rect. Example: a 500 px wide rect with a 10 px
    // inset gives ix = 0.02, which puts the right-hand anchors at 0.98.
    const double ix = inset / r.width(), iy = inset / r.height(), ir = (inset + readout) / r.height();
    std::array<Corner, 4> corners{{
        {Qt::AlignRight | Qt::AlignBottom, 1 - ix, 1 - iy,
         QRectF(r.right() - inset - size.width(), r.bottom() - inset - size.height(), size.width(), size.height())},
        {Qt::AlignLeft | Qt::AlignBottom, ix, 1 - iy,
         QRectF(r.left() + inset, r.bottom() - inset - size.height(), size.width(), size.height())},
        {Qt::AlignLeft | Qt::AlignTop, ix, iy, QRectF(r.left() + inset, r.top() + inset, size.width(), size.height())},
        {Qt::AlignRight | Qt::AlignTop, 1 - ix, ir,
         QRectF(r.right() - inset - size.width(), r.top() + inset + readout, size.width(), size.height())},
    }};
    // Only QCPCurve plottables that are really visible count. Each segment between successive
    // points is tested against every candidate box.
    for (int i = 0; i < plot->plottableCount(); ++i) {
        const auto* curve = qobject_cast<const QCPCurve*>(plot->plottable(i));
        if (!curve || !curve->realVisibility()) continue;
        std::optional<QPointF> previous;
        for (const QCPCurveData& d : *curve->data()) {
            const QPointF p(plot->xAxis->coordToPixel(d.key), plot->yAxis->coordToPixel(d.value));
            for (Corner& c : corners) {
                // The first point is paired with itself, so it counts only when it lies inside the
                // box.
                if (crosses(previous.value_or(p), p, c.box)) ++c.crossings;
            }
            previous = p;
        }
    }
    const Corner* best = &corners[0];
    for (const Corner& c : corners) {
        // The strict comparison keeps the earlier corner on a tie, so the array order is the order
        // of preference. Example: crossings {3, 3, 1, 1} choose the top left.
        if (c.crossings < best->crossings) best = &c;
    }
    // The anchor is a fraction of the axis rect, and the alignment decides which corner of the box
    // sits on that anchor.
    box_->position->setCoords(best->rx, best->ry);
    box_->setPositionAlignment(best->align);
}
