// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_overlays.h"

#include <QAction>
#include <cmath>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_units.h"
#include "measured_saturation.h"
#include "user_measured.h"
#include "number_text.h"
#include "run_label.h"

namespace {

constexpr double LineWidthPt = 1.0;        // dome, spinodal, model isotherm, pt
constexpr double MeasuredWidthPt = 1.0;    // measured vapour pressure, pt
constexpr double MeasuredMarkPt = 6.0;     // its open circles, pt
constexpr int MeasuredMarks = 16;          // open circles along the measured curve
constexpr double CriticalSizePt = 7.0;     // critical point marker, pt
constexpr int AreaDecimals = 5;            // in L atm/mol and the units chosen
const QColor ModelColour(106, 61, 154);    // purple: apart from the black and red series and the blue readout
const QColor DomeColour(31, 120, 180);     // blue
const QColor SpinodalColour(51, 160, 44);  // green
const QColor CriticalColour(255, 127, 0);  // orange
const QColor MeasuredColour(0, 158, 115);  // bluish green: apart from the red model curve beneath it
const QColor BelowColour(166, 206, 227, 150);  // light blue, translucent
const QColor AboveColour(253, 191, 111, 150);  // light orange, translucent

const QString FillLayer = QStringLiteral("model fills");
const QString LineLayer = QStringLiteral("model lines");
const QString MarkLayer = QStringLiteral("model marks");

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
    // Copies the rising branch, then appends the other branch reversed while skipping its last
    // element, so the shared top appears once: up {1,2,3} and back {9,5,3} give {1,2,3,5,9}. A
    // second branch of one point or none adds nothing.
    std::vector<double> all(up);
    if (back.size() > 1)
        all.insert(all.end(), back.rbegin() + 1, back.rend());
    return all;
}

}  // namespace

// Each diagram type gets its own set of switches, in the order added here, which is the order
// `order_` keeps. A type other than VP, VT or TP gets none, so every query below finds nothing.
ChartOverlays::ChartOverlays(QCustomPlot* plot, const RunInputs& inputs, const RunState& state)
    : QObject(plot), plot_(plot), inputs_(inputs), state_(state) {
    switch (inputs_.TypeSelect) {
    case VP:
        addSwitch(Kind::ModelIsotherm, QStringLiteral("Model isotherm"));
        addSwitch(Kind::EqualAreas, QStringLiteral("Equal areas"));
        addSwitch(Kind::Dome, QStringLiteral("Saturation dome"));
        addSwitch(Kind::Spinodal, QStringLiteral("Spinodal"));
        addSwitch(Kind::Critical, QStringLiteral("Critical point"));
        addSwitch(Kind::MeasuredSaturation, QStringLiteral("Measured saturation"));
        break;
    case VT:
        addSwitch(Kind::Dome, QStringLiteral("Saturation dome"));
        addSwitch(Kind::Spinodal, QStringLiteral("Spinodal"));
        addSwitch(Kind::Critical, QStringLiteral("Critical point"));
        addSwitch(Kind::MeasuredSaturation, QStringLiteral("Measured saturation"));
        break;
    case TP:
        addSwitch(Kind::Critical, QStringLiteral("Critical point"));
        addSwitch(Kind::Measured, QStringLiteral("Measured vapour pressure"));
        break;
    default:
        break;
    }
}

// The action is parented to this object, so Qt deletes it with the overlays. Checking it draws the
// overlay and unchecking removes it; `switched` is emitted after either change, once the curves
// and notes are already current.
void ChartOverlays::addSwitch(Kind kind, const QString& text) {
    auto* action = new QAction(text, this);
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, [this, kind](bool on) {
        if (on)
            show(kind);
        else
            hide(kind);
        emit switched();
    });
    switches_[kind] = action;
    order_.push_back(action);
}

// Searches in the order the switches were added and returns the first whose text matches, or
// nullptr when no switch has that text.
QAction* ChartOverlays::action(const QString& text) const {
    for (QAction* a : order_)
        if (a->text() == text)
            return a;
    return nullptr;
}

// A kind without a switch for this diagram type counts as off.
bool ChartOverlays::isOn(Kind kind) const {
    const auto s = switches_.find(kind);
    return s != switches_.end() && s->second->isChecked();
}

// Kinds without a switch, and switches that are disabled, are passed over. Qt emits `toggled` only
// on a change, so an overlay that is already on is not drawn twice.
void ChartOverlays::switchOn(const std::vector<Kind>& kinds) {
    for (Kind kind : kinds) {
        const auto found = switches_.find(kind);
        if (found != switches_.end() && found->second->isEnabled())
            found->second->setChecked(true);
    }
}

bool ChartOverlays::anyOn() const {
    for (QAction* a : order_)
        if (a->isChecked())
            return true;
    return false;
}

// The kind is found through its switch's text. The result is empty when no switch has that text or
// when that overlay has drawn nothing.
std::vector<QCPCurve*> ChartOverlays::curves(const QString& text) const {
    for (const auto& [kind, action] : switches_) {
        if (action->text() != text)
            continue;
        std::vector<QCPCurve*> out;
        const auto found = shown_.find(kind);
        if (found != shown_.end())
            for (const Drawn& d : found->second)
                out.push_back(d.curve);
        return out;
    }
    return {};
}

QString ChartOverlays::note() const {
    // The notes of all overlays that are shown, one after another, with a line break between each
    // pair; empty when no overlay left a note.
    QString text;
    for (const auto& [kind, note] : notes_) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += note;
    }
    return text;
}

std::vector<ChartOverlays::Drawn> ChartOverlays::drawn() const {
    // Every curve of every overlay that is shown, in one list.
    std::vector<Drawn> out;
    for (const auto& [kind, list] : shown_)
        out.insert(out.end(), list.begin(), list.end());
    return out;
}

std::pair<DataExtent, DataExtent> ChartOverlays::extent(Kind kind) const {
    const auto found = extents_.find(kind);
    // An overlay that is not shown, or was never shown, gives a pair of default extents.
    return found == extents_.end() ? std::pair<DataExtent, DataExtent>{} : found->second;
}

QString ChartOverlays::runName() const { return runLabel(inputs_); }

void ChartOverlays::updateAvailability() {
    // Only a run below Tc has the two-phase range that the loop spans.
    const bool twoPhase = state_.T < inputs_.Tc;
    // Measured and MeasuredSaturation stay enabled while checked, even without data, so that they
    // can still be switched off.
    for (const auto& [kind, action] : switches_) {
        if (kind == Kind::ModelIsotherm || kind == Kind::EqualAreas)
            action->setEnabled(twoPhase);
        if (kind == Kind::Measured)
            action->setEnabled(measured().has_value() || action->isChecked());
        // Points the user supplied take the place of the substance's stored data when deciding
        // whether a liquid side exists.
        if (kind == Kind::MeasuredSaturation)
            action->setEnabled((userPoints_ ? UserLiquidSide(*userPoints_, inputs_.TypeSelect == VT).has_value()
                                            : MeasuredLiquidSaturation(inputs_.Mname, 0, inputs_.Tc, 2).has_value()) ||
                               action->isChecked());
    }
}

const Substance& ChartOverlays::substance() {
    // Derived once and then reused by every overlay that needs it.
    if (!substance_) {
        // The run's own derivation from the same inputs: the same m and b.
        substance_ = equationOfState().substance(inputs_);
    }
    return *substance_;
}

const std::optional<PhaseEnvelope>& ChartOverlays::envelope() {
    // The outer optional records that the envelope has been computed, so an envelope that cannot
    // be found is not looked for again.
    if (!envelope_)
        envelope_ = equationOfState().envelope(substance(), OverlayPoints, DiagramVolumeLimit(inputs_.TypeSelect, state_));
    return *envelope_;
}

const std::optional<IsothermLoop>& ChartOverlays::loop() {
    // `emplace` marks the loop as computed before the work starts, so a run at or above Tc, or one
    // without an envelope, keeps an empty loop and is not tried again.
    if (!loop_) {
        loop_.emplace();
        const auto& env = envelope();
        if (env && state_.T < inputs_.Tc)
            *loop_ = equationOfState().loop(substance(), env->critical, state_.T, state_.Peq, state_.Vliq,
                                            state_.Vgas, OverlayPoints);
    }
    return *loop_;
}

const std::optional<VapourPressureCurve>& ChartOverlays::measured() {
    // The user's points, when present, fill the cache and take priority; the substance's stored
    // curve is looked up only when the cache is still unset.
    if (!measured_ && userPoints_)
        measured_ = UserVapourPressure(*userPoints_);
    if (!measured_)
        measured_ = MeasuredVapourPressure(inputs_.Mname, state_.Temperature, OverlayPoints);
    return *measured_;
}

// Creates the layer on first use, just above or below `neighbour`, and otherwise returns the layer
// that already exists.
QCPLayer* ChartOverlays::layer(const QString& name, const QString& neighbour, bool above) {
    if (!plot_->layer(name))
        plot_->addLayer(name, plot_->layer(neighbour), above ? QCustomPlot::limAbove : QCustomPlot::limBelow);
    return plot_->layer(name);
}

// The third quantity of the critical point against the model's own, as
// reduced coordinates divide by it.
QString ChartOverlays::criticalReducedThird(int type, const CriticalPoint& c) {
    // Divides the quantity that is not on either axis by the model's critical value: VT gives
    // P/Pc, TP gives V/Vc, and every other type gives T/Tc.
    const Substance& s = substance();
    if (type == VT)
        return QStringLiteral("P/Pc = ") + fixed(c.P / s.Pcrit, 5);
    if (type == TP)
        return QStringLiteral("V/Vc = ") + fixed(c.V / s.Vcrit, 5);
    return QStringLiteral("T/Tc = ") + fixed(c.T / s.Tcrit, 5);
}

QCPCurve* ChartOverlays::addCurve(Kind kind, const std::vector<double>& x, const std::vector<double>& y,
                                  const QPen& linePen, const QString& name, const QString& legendName, QCPLayer* on) {
    // The curve goes on the plot's main axes and cannot be selected. It is recorded under its
    // kind, so that hide removes it and drawn, curves and the legend find it; callers style it
    // further through the returned pointer.
    auto* curve = new FastCurve(plot_->xAxis, plot_->yAxis);
    curve->setLayer(on);
    curve->setPen(linePen);
    curve->setSelectable(QCP::stNone);
    curve->setAntialiased(true);
    setSeriesData(curve, x, y);
    shown_[kind].push_back({curve, name, legendName, {}, {}, false});
    return curve;
}

void ChartOverlays::show(Kind kind) {
    // Curves of the whole diagram under the run's series, the shaded areas
    // under them; the critical point and the measured curve, which lie along
    // the series, over it.
    QCPLayer* lines = layer(LineLayer, QStringLiteral("main"), false);
    QCPLayer* marks = layer(MarkLayer, QStringLiteral("main"), true);
    const int type = inputs_.TypeSelect;
    // The old note is cleared first, so a case that fails or draws nothing leaves no stale text
    // behind.
    notes_.erase(kind);
    DataExtent ex, ey;

    switch (kind) {
    case Kind::ModelIsotherm: {
        const auto& l = loop();
        if (!l) {
            notes_[kind] = QStringLiteral("Model isotherm: no loop, the model\nis supercritical at this temperature");
            break;
        }
        // Both ends are inclusive, so neighbouring pieces share their spinodal point and the
        // dashes meet the dots. With spinodals at 40 and 120 in 200 points, the pieces run over
        // 0–40, 40–120 and 120–199.
        const auto part = [&](std::size_t from, std::size_t to) {
            return std::pair{std::vector<double>(l->Volume.begin() + from, l->Volume.begin() + to + 1),
                             std::vector<double>(l->Pressure.begin() + from, l->Pressure.begin() + to + 1)};
        };
        const std::size_t last = l->Volume.size() - 1;
        const auto [vl, pl] = part(0, l->liquidSpinodal);
        const auto [vu, pu] = part(l->liquidSpinodal, l->gasSpinodal);
        const auto [vg, pg] = part(l->gasSpinodal, last);
        const QPen dashed = pen(ModelColour, LineWidthPt, Qt::DashLine);
        addCurve(kind, vl, pl, dashed, QStringLiteral("model isotherm, metastable liquid"),
                 QStringLiteral("model isotherm, metastable"), lines);
        addCurve(kind, vu, pu, pen(ModelColour, LineWidthPt, Qt::DotLine), QStringLiteral("model isotherm, unstable"),
                 QStringLiteral("model isotherm, unstable"), lines);
        // The gas part has an empty legend name because the liquid part's entry already names the
        // metastable style.
        addCurve(kind, vg, pg, dashed, QStringLiteral("model isotherm, metastable gas"), QString(), lines);
        ex.add(l->Volume);
        ey.add(l->Pressure);  // both extrema of the loop
        break;
    }
    case Kind::EqualAreas: {
        const auto& l = loop();
        // A loop whose middle volume is not finite has no crossing with Peq, so no areas can be
        // closed.
        if (!l || !std::isfinite(l->Vmid)) {
            notes_[kind] = QStringLiteral("Equal areas: no loop crosses Peq\nat this temperature");
            break;
        }
        QCPLayer* fills = layer(FillLayer, LineLayer, false);
        const double Peq = state_.Peq;
        // Each area closed along the line at Peq.
        std::vector<double> vb, pb, va{l->Vmid}, pa{Peq};
        // Points left of Vmid make up the area below Peq and the rest the area above. Each list
        // gets the point (Vmid, Peq) at the end facing the other, so the fill closes at the
        // crossing.
        for (std::size_t i = 0; i < l->Volume.size(); ++i) {
            auto& v = l->Volume[i] < l->Vmid ? vb : va;
            auto& p = l->Volume[i] < l->Vmid ? pb : pa;
            v.push_back(l->Volume[i]);
            p.push_back(l->Pressure[i]);
        }
        vb.push_back(l->Vmid);
        pb.push_back(Peq);
        const QString unit = QLatin1Char(' ') + areaUnit(units_);
        // Areas are converted to the chosen units and written with five decimals.
        const auto area = [this](double a) { return trueMinus(fixed(shownArea(a, units_), AreaDecimals)); };
        QCPCurve* below = addCurve(kind, vb, pb, Qt::NoPen, QStringLiteral("equal areas, below Peq"),
                                   QStringLiteral("area below Peq, ") + area(l->below) + unit, fills);
        below->setBrush(BelowColour);
        QCPCurve* above = addCurve(kind, va, pa, Qt::NoPen, QStringLiteral("equal areas, above Peq"),
                                   QStringLiteral("area above Peq, ") + area(l->above) + unit, fills);
        above->setBrush(AboveColour);
        // The difference has two significant digits, so 0.000123 is written 0.00012.
        const QString difference = QString::number(shownArea(l->above - l->below, units_), 'g', 2);
        notes_[kind] = QStringLiteral("Area above Peq: ") + area(l->above) + unit +
                       QStringLiteral("\nArea below Peq: ") + area(l->below) + unit + QStringLiteral("\nDifference: ") +
                       (units_.classic() ? difference : trueMinus(difference)) + unit;
        ex.add(l->Volume);
        ey.add(l->Pressure);
        break;
    }
    case Kind::Dome:
    case Kind::Spinodal: {
        const auto& env = envelope();
        if (!env)
            break;
        const bool dome = kind == Kind::Dome;
        const std::vector<double>& vLiq = dome ? env->Vliq : env->spinodalVliq;
        const std::vector<double>& vGas = dome ? env->Vgas : env->spinodalVgas;
        // On a VT diagram both branches are drawn against T. Otherwise the dome uses one pressure
        // for both sides, while the spinodal uses a separate pressure for each side.
        const std::vector<double>& y1 = type == VT ? env->T : dome ? env->P : env->spinodalPliq;
        const std::vector<double>& y2 = type == VT ? env->T : dome ? env->P : env->spinodalPgas;
        const QString name = dome ? QStringLiteral("saturation dome") : QStringLiteral("spinodal");
        addCurve(kind, upAndBack(vLiq, vGas), upAndBack(y1, y2),
                 dome ? pen(DomeColour, LineWidthPt, Qt::SolidLine) : pen(SpinodalColour, LineWidthPt, Qt::DashDotLine),
                 name, name + QStringLiteral(" (model)"), lines);
        if (dome) {
            // Its top; its foot may lie far below the run.
            ex.add(env->critical.V);
            ey.add(type == VT ? env->critical.T : env->critical.P);
        }
        break;
    }
    case Kind::Critical: {
        const auto& env = envelope();
        if (!env)
            break;
        const CriticalPoint& c = env->critical;
        // The readout shows the two quantities of the axes; the name carries the third.
        double x = c.V, y = c.P;
        // VP puts V and P on the axes, VT puts V and T, and TP puts T and P; the name carries the
        // remaining quantity. Only the shown volume has `shift_` subtracted.
        QString third = QStringLiteral("T = ") + valueIn(c.T, Quantity::Temperature, 5);
        if (type == VT) {
            y = c.T;
            third = QStringLiteral("P = ") + valueIn(c.P, Quantity::Pressure, 5);
        } else if (type == TP) {
            x = c.T;
            third = QStringLiteral("V = ") + valueIn(c.V - shift_, Quantity::Volume, 5);
        }
        QCPCurve* point = addCurve(kind, {x}, {y}, Qt::NoPen, QStringLiteral("critical point (") + third + QLatin1Char(')'),
                                   QStringLiteral("critical point (model)"), marks);
        // The same point carries a second name with the reduced value added, for readouts in
        // reduced coordinates.
        shown_[kind].back().reducedReadoutName = QStringLiteral("critical point (") + criticalReducedThird(type, c) +
                                                 QStringLiteral(", ") + third + QLatin1Char(')');
        point->setLineStyle(QCPCurve::lsNone);
        QPen edge(Qt::black);
        edge.setWidthF(pointsToPixels(0.5));
        point->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDiamond, edge, QBrush(CriticalColour),
                                               pointsToPixels(CriticalSizePt)));
        ex.add(x);
        ey.add(y);
        break;
    }
    case Kind::Measured: {
        const auto& m = measured();
        if (!m)
            break;
        // Over the run's red curve, which is the model's only where T < Tc.
        QCPCurve* curve = addCurve(kind, m->Temperature, m->Pressure, pen(MeasuredColour, MeasuredWidthPt, Qt::SolidLine),
                                   QStringLiteral("measured vapour pressure"),
                                   QStringLiteral("measured vapour pressure (%1)").arg(measuredSource_), marks);
        QPen ring(MeasuredColour);
        ring.setWidthF(pointsToPixels(1.0));
        curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, ring, QBrush(Qt::white),
                                               pointsToPixels(MeasuredMarkPt)));
        // Scatter skip n draws every (n+1)th point. With 200 points, 200/16 − 1 = 11, so every
        // 12th point is circled. With fewer than 32 points the skip is 0 and every point is
        // circled.
        curve->setScatterSkip(std::max(0, static_cast<int>(m->Temperature.size()) / MeasuredMarks - 1));
        // The model's own saturation pressure at each measured temperature, for the readout.
        std::vector<double> model(m->Temperature.size(), std::nan(""));
        const EquationOfState& eos = equationOfState();
        if (const auto critical = eos.criticalPoint(substance()))
            for (std::size_t i = 0; i < model.size(); ++i)
                if (const auto sat = eos.saturationAt(substance(), *critical, m->Temperature[i]))
                    model[i] = sat->P;
        const std::vector<double> measuredP = m->Pressure;
        // The lambda holds its own copies of the model values, the measured pressures and the
        // units, so it keeps working after `m` changes. A model of 1.05 against a measured 1.00
        // reads "+5.00 %".
        shown_[kind].back().detail = [model, measuredP, units = units_](std::size_t i) {
            if (i >= model.size() || !std::isfinite(model[i]))
                return QStringLiteral("\nmodel: none above its critical point");
            const double percent = 100 * (model[i] - measuredP[i]) / measuredP[i];
            // A line of its own: the readout's line is full already.
            return QStringLiteral("\nmodel P = ") + shownValue(model[i], Quantity::Pressure, 5, units) + QStringLiteral(" (") +
                   (percent >= 0 ? QStringLiteral("+") : QString()) + QString::number(percent, 'f', 2) +
                   QStringLiteral(" %)");
        };
        // The largest difference where the measured data are trusted only.
        const auto doubt = userPoints_ ? std::nullopt : MeasuredVapourPressureDoubt(inputs_.Mname);
        std::vector<double> T, P;
        // The loop stops at the shorter of the two arrays. It drops points whose temperature is
        // past the doubt limit and keeps only those where the run's temperature is below Tc.
        for (std::size_t i = 0; i < state_.Temperatureeq.size() && i < state_.Pressureeq.size(); ++i) {
            if (doubt && state_.Temperatureeq[i] > doubt->above)
                continue;
            if (state_.Temperature[i] < inputs_.Tc) {
                T.push_back(state_.Temperatureeq[i]);
                P.push_back(state_.Pressureeq[i]);
            }
        }
        // With no point left to compare, `largest` is empty and the note says so.
        const auto largest = userPoints_ ? LargestDifferenceFrom(*m, T, P) : LargestDifferenceFromMeasured(inputs_.Mname, T, P);
        notes_[kind] = largest ? QStringLiteral("Model against measured vapour pressure:\nlargest difference ") +
                                     QString::number(100 * largest->relative, 'f', 2) + QStringLiteral(" % at ") +
                                     valueIn(largest->T, Quantity::Temperature, 2)
                               : QStringLiteral("Measured vapour pressure:\nno point of the model's curve in its range");
        markDoubtful(kind, m->Temperature, m->Temperature, m->Pressure, doubt, marks);
        ex.add(m->Temperature);
        ey.add(m->Pressure);
        break;
    }
    case Kind::MeasuredSaturation:
        showMeasuredSaturation(marks, ex, ey);
        break;
    }
    // The extent is stored even when nothing was drawn, for example when no envelope exists, and
    // then stays default.
    extents_[kind] = {ex, ey};
}

void ChartOverlays::setVolumeShift(double c) {
    // The critical point's readout and the measured saturation both depend on the shift. Only
    // those of them that are shown are drawn again, and only when the shift actually changes.
    if (c == shift_)
        return;
    shift_ = c;
    std::vector<Kind> moved;
    for (Kind kind : {Kind::Critical, Kind::MeasuredSaturation})
        if (shown_.count(kind) != 0)
            moved.push_back(kind);
    showAgain(moved);
}

void ChartOverlays::showAgain(const std::vector<Kind>& kinds) {
    // Hide and then show rebuilds the curves, notes and extents from the current state. `switched`
    // is emitted once for the whole batch, and not at all for an empty list.
    for (Kind kind : kinds) {
        hide(kind);
        show(kind);
    }
    if (!kinds.empty())
        emit switched();
}

void ChartOverlays::hide(Kind kind) {
    // The note and extent are cleared even when nothing was drawn, since show records both in
    // every case.
    notes_.erase(kind);
    extents_.erase(kind);
    const auto found = shown_.find(kind);
    if (found == shown_.end())
        return;
    for (const Drawn& d : found->second)
        plot_->removePlottable(d.curve);
    shown_.erase(found);
}
