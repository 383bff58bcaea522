// SPDX-License-Identifier: GPL-3.0-or-later
#include "equation_curves.h"

#include <QAction>
#include <sstream>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_overlays.h"
#include "equation_runs.h"
#include "kept_curves.h"
#include "run_axes.h"
#include "run_label.h"

namespace {

constexpr double WidthPt = 1.5;        // as the run's line, pt
constexpr double EnvelopeWidthPt = 1;  // its dome, pt
constexpr double CriticalSizePt = 7;   // its critical point's marker, pt
// Every compared curve goes on this layer. redraw creates it the first time, just above the plot's
// "grid" layer, so the curves sit over the grid.
const QString Layer = QStringLiteral("equations");

// The points of the liquid side up to the top and back down the gas side.
std::vector<double> upAndBack(const std::vector<double>& up, const std::vector<double>& back) {
    // Copies `up`, then appends `back` reversed, giving one polyline up one side and down the
    // other: up {1,2,3} and back {4,5,6} give {1,2,3,6,5,4}. The dome passes its level array as
    // both arguments, so each level stays paired with its volume.
    std::vector<double> out(up);
    out.insert(out.end(), back.rbegin(), back.rend());
    return out;
}

}  // namespace

QColor equationColour(Equation equation) {
    // Told apart from each other, the run's black, the overlays' and the
    // kept curves' colours by normal and colour-blind eyes alike (at least
    // 15 CIELAB units under simulated protan-, deuteran- and tritanopia),
    // mostly by lightness.
    switch (equation) {
    case Equation::PengRobinson: return QColor(68, 34, 255);        // vivid blue
    case Equation::PengRobinson78: return QColor(187, 85, 255);     // light violet
    case Equation::SoaveRedlichKwong: return QColor(110, 0, 0);     // dark red
    case Equation::RedlichKwong: return QColor(205, 190, 100);      // ochre
    case Equation::VanDerWaals: return QColor(0, 0, 140);           // navy
    }
    // An Equation value outside the five cases is drawn grey.
    return Qt::gray;
}

// A dash of its own for each rival, so that one lying on another, or drawn
// in a colour close to the run's, still shows (pattern in pen widths).
QList<qreal> equationDashes(Equation equation) {
    switch (equation) {
    case Equation::PengRobinson: return {};
    case Equation::PengRobinson78: return {2, 3};         // dots and gaps: the curve under it shows
    case Equation::SoaveRedlichKwong: return {8, 3};      // long dashes
    case Equation::RedlichKwong: return {5, 2, 1, 2};     // dash-dot
    case Equation::VanDerWaals: return {3, 2, 1, 2, 1, 2};  // dash-dot-dot
    }
    // Peng-Robinson, and any value outside the cases, get an empty list; redraw then leaves the
    // pen solid.
    return {};
}

// Makes one checkable action for each equation except the run's. switches_ finds an action by
// equation and order_ keeps the AllEquations order; both hold the same pointers, owned by this
// object. Each action's toggled signal reaches toggled() with its equation captured.
EquationCurves::EquationCurves(QCustomPlot* plot, const RunInputs& inputs, Equation runEquation)
    : QObject(plot), plot_(plot), inputs_(inputs), runEquation_(runEquation) {
    for (Equation e : AllEquations) {
        if (e == runEquation) continue;
        auto* a = new QAction(QString::fromUtf8(EquationName(e)), this);
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, [this, e](bool on) { toggled(e, on); });
        switches_[e] = a;
        order_.push_back(a);
    }
}

// Null for the run's own equation, which has no switch, so switchOn skips it without a word.
QAction* EquationCurves::action(Equation equation) const {
    const auto found = switches_.find(equation);
    return found == switches_.end() ? nullptr : found->second;
}

// setChecked emits toggled only when the state changes. An equation already on is therefore not
// drawn again, and each newly checked one emits switched once.
void EquationCurves::switchOn(const std::vector<Equation>& equations) {
    for (Equation e : equations)
        if (QAction* a = action(e))
            a->setChecked(true);
}

// Counts equations actually drawn, not switches checked. A checked equation whose run failed has
// no entry in shown_.
bool EquationCurves::anyOn() const { return !shown_.empty(); }

const DiagramRun* EquationCurves::run(Equation equation) const {
    const auto found = runs_.find(equation);
    // runs_ keeps a run after its switch goes off. It also keeps a failed run, because redraw
    // stores the run before checking ErrorFlag.
    return found == runs_.end() ? nullptr : found->second.get();
}

VolumeTranslation EquationCurves::shift(Equation equation) const {
    const auto found = shifts_.find(equation);
    // The default VolumeTranslation covers every unshifted case: no method set, the run's own
    // equation, or no shift from runTranslation.
    return found == shifts_.end() ? VolumeTranslation{} : found->second;
}

// Searches every curve of every shown equation in turn.
bool EquationCurves::owns(const QCPCurve* curve) const {
    for (const auto& [e, s] : shown_)
        for (const Drawn& d : s.drawn)
            if (d.curve == curve)
                return true;
    return false;
}

void EquationCurves::setTranslation(TranslationMethod method) {
    // An unchanged method returns at once, so nothing is recomputed or redrawn.
    if (method == method_)
        return;
    method_ = method;
    shifts_.clear();
    if (method != TranslationMethod::None)
        for (Equation e : AllEquations) {
            if (e == runEquation_)
                continue;
            // runTranslation returns a variant. Only its VolumeTranslation alternative is stored,
            // so an equation without that kind of shift has no entry.
            const auto found = runTranslation(method, inputs_, e);
            if (const auto* t = std::get_if<VolumeTranslation>(&found))
                shifts_[e] = *t;
        }
    // An isochore's runs depend on the shift; the others only move.
    if (inputs_.TypeSelect == TP)
        runs_.clear();
    redrawShown();
}

// Collects the keys first. redraw erases and re-creates entries of shown_, which would break a
// loop running over the map. switched is emitted once, and only if something was on.
void EquationCurves::redrawShown() {
    std::vector<Equation> on;
    for (const auto& [e, s] : shown_)
        on.push_back(e);
    for (Equation e : on)
        redraw(e);
    if (!on.empty())
        emit switched();
}

void EquationCurves::setEnvelopes(bool dome, bool critical) {
    // Unchanged flags cost no redraw and no signal.
    if (dome == dome_ && critical == critical_)
        return;
    dome_ = dome;
    critical_ = critical;
    redrawShown();
}

void EquationCurves::toggled(Equation equation, bool on) {
    if (on)
        redraw(equation);
    else
        clear(equation);
    // Emitted after either branch, even when redraw drew nothing because the run failed.
    emit switched();
}

void EquationCurves::clear(Equation equation) {
    const auto found = shown_.find(equation);
    if (found == shown_.end())
        return;
    // QCustomPlot's removePlottable deletes each curve. The whole entry is then erased, so no
    // dangling pointer stays in drawn().
    for (const Drawn& d : found->second.drawn)
        plot_->removePlottable(d.curve);
    shown_.erase(found);
}

void EquationCurves::redraw(Equation equation) {
    // Clearing first makes redraw safe to call again. The run is computed once with the current
    // shift and then cached; its diagnostics text is discarded.
    clear(equation);
    const VolumeTranslation moveBy = shift(equation);
    auto& run = runs_[equation];
    if (!run) {
        std::ostringstream diagnostics;
        run = std::make_unique<DiagramRun>(RunTranslated(equation, inputs_, moveBy, diagnostics));
    }
    // A run that failed has no curve to show.
    if (run->state.ErrorFlag != 0)
        return;
    if (!plot_->layer(Layer))
        plot_->addLayer(Layer, plot_->layer(QStringLiteral("grid")), QCustomPlot::limAbove);
    // The entry is created only after the run is known to have succeeded, which keeps anyOn()
    // truthful.
    Shown& shown = shown_[equation];
    const int type = inputs_.TypeSelect;
    const QString name = QString::fromUtf8(EquationName(equation));
    const QString abbreviation = QString::fromUtf8(EquationAbbreviation(equation));
    const QColor colour = equationColour(equation);
    // Each curve is unselectable. Its arrays, as drawn, are added to this equation's extents, so
    // extent() also covers the dome and the critical point.
    const auto add = [&](const std::vector<double>& x, const std::vector<double>& y, const QPen& pen) {
        auto* curve = new FastCurve(plot_->xAxis, plot_->yAxis);
        curve->setLayer(Layer);
        curve->setPen(pen);
        curve->setLineStyle(QCPCurve::lsLine);
        curve->setScatterStyle(QCPScatterStyle::ssNone);
        curve->setSelectable(QCP::stNone);
        setSeriesData(curve, x, y);
        shown.x.add(x);
        shown.y.add(y);
        return curve;
    };
    // Volumes as drawn: the model's own less the equation's shift.
    const bool moves = type != TP && moveBy.method != TranslationMethod::None;
    const auto volumes = [&](const std::vector<double>& v) {
        if (!moves)
            return v;
        std::vector<double> out(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            out[i] = moveBy.translated(v[i]);
        return out;
    };
    QPen line(colour);
    line.setWidthF(pointsToPixels(WidthPt));
    if (const QList<qreal> dashes = equationDashes(equation); !dashes.isEmpty())
        line.setDashPattern(dashes);
    // For TP the x array is used as it is. Otherwise it holds volumes and passes through
    // volumes().
    const auto [x, y] = runArrays(type, run->state);
    // The equilibrium text is taken from the translated equilibrium and placed on its own line of
    // the readout's detail. It is left empty when there is none.
    const QString equilibrium = equilibriumLine(inputs_, translatedEquilibrium(run->state, moveBy));
    // Peng-Robinson's 1978 form differs from the original only above this acentric factor.
    constexpr double SameModelBelow = 0.491;
    // With ω = 0.3 the 1978 form matches the original, so the legend adds the note; with ω = 0.5
    // it shows the plain name.
    const bool sameAsModel = equation == Equation::PengRobinson78 && inputs_.w <= SameModelBelow;
    const QString legendName = sameAsModel ? name + QStringLiteral(" (= Peng-Robinson for ω ≤ 0.491)") : name;
    shown.drawn.push_back({add(type == TP ? *x : volumes(*x), *y, line), name, legendName,
                           equilibrium.isEmpty() ? QString() : QLatin1Char('\n') + equilibrium, std::nullopt, 0});
    // Only V-P curves are marked as isotherms. Their shift is recorded only when the volumes were
    // moved, so the readout's states line up with the curve.
    if (type == VP) {
        shown.drawn.back().isotherm = equation;
        shown.drawn.back().shift = moves ? moveBy.c : 0;
    }

    if (type == TP) {
        // Its own vapour-pressure curve beside the isochore, as the run's.
        QPen thin(colour);
        thin.setWidthF(pointsToPixels(EnvelopeWidthPt));
        thin.setStyle(Qt::DotLine);
        // Has no legend name, so it appears in the readout only.
        shown.drawn.push_back({add(run->state.Temperatureeq, run->state.Pressureeq, thin),
                               QStringLiteral("vapour pressure (") + name + QLatin1Char(')'), QString(), QString(), std::nullopt, 0});
    }
    const EquationOverlays overlays = OverlaysOf(equation, type, *run, OverlayPoints);
    // Without an envelope, neither the dome nor the critical point is drawn, even while they are
    // switched on.
    if (!overlays.envelope)
        return;
    const PhaseEnvelope& env = *overlays.envelope;
    // A TP chart gets no dome. A V-T chart uses the dome's temperatures as y; the other types use
    // its pressures.
    if (dome_ && type != TP) {
        QPen dashed(colour);
        dashed.setWidthF(pointsToPixels(EnvelopeWidthPt));
        dashed.setStyle(Qt::DashLine);
        const std::vector<double>& level = type == VT ? env.T : env.P;
        shown.drawn.push_back({add(volumes(upAndBack(env.Vliq, env.Vgas)), upAndBack(level, level), dashed),
                               QStringLiteral("saturation dome (") + name + QLatin1Char(')'),
                               QStringLiteral("dome (") + abbreviation + QLatin1Char(')'), QString(), std::nullopt, 0});
    }
    if (critical_) {
        const CriticalPoint& c = env.critical;
        // x is the temperature for TP, otherwise the volume, shifted like the curve. y is the
        // temperature for V-T, otherwise the pressure. So V-T places the point at (shifted V, T).
        const double cx = type == TP ? c.T : moves ? moveBy.translated(c.V) : c.V;
        const double cy = type == VT ? c.T : c.P;
        // A one-point curve with no pen and no line, so only the black-edged diamond shows.
        QCPCurve* point = add({cx}, {cy}, Qt::NoPen);
        point->setLineStyle(QCPCurve::lsNone);
        QPen edge(Qt::black);
        edge.setWidthF(pointsToPixels(0.5));
        point->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDiamond, edge, QBrush(colour),
                                               pointsToPixels(CriticalSizePt)));
        shown.drawn.push_back({point, QStringLiteral("critical point (") + name + QLatin1Char(')'),
                               QStringLiteral("critical point (") + abbreviation + QLatin1Char(')'), QString(), std::nullopt, 0});
    }
}

// Ordered by AllEquations. Within an equation the order is: curve, vapour pressure (TP only),
// dome, critical point.
std::vector<EquationCurves::Drawn> EquationCurves::drawn() const {
    std::vector<Drawn> out;
    for (Equation e : AllEquations) {
        const auto found = shown_.find(e);
        if (found != shown_.end())
            out.insert(out.end(), found->second.drawn.begin(), found->second.drawn.end());
    }
    return out;
}

std::pair<DataExtent, DataExtent> EquationCurves::extent() const {
    // When nothing is shown, both extents stay default-constructed.
    DataExtent x, y;
    for (const auto& [e, s] : shown_) {
        x.add(s.x);
        y.add(s.y);
    }
    return {x, y};
}

void followOverlays(EquationCurves& equations, const ChartOverlays& overlays) {
    // Finds overlay switches by their action text; a missing action counts as off.
    const auto on = [&](const char* text) {
        const QAction* a = overlays.action(QString::fromLatin1(text));
        return a != nullptr && a->isChecked();
    };
    equations.setEnvelopes(on("Saturation dome"), on("Critical point"));
}

namespace {

// False for null. Otherwise true when any rival is drawn or the run's equation reports itself
// named.
bool named(const EquationCurves* equations) {
    return equations != nullptr && (equations->anyOn() || EquationOfStateOf(equations->runEquation()).named());
}

}  // namespace

QString equationLabel(const EquationCurves* equations, const QString& runName) {
    if (!named(equations))
        return runName;
    // Appends ", " and the run equation's name to the run's name.
    return runName + QStringLiteral(", ") + QString::fromUtf8(EquationName(equations->runEquation()));
}

QString equationOverlayName(const EquationCurves* equations, const QString& legendName) {
    if (!named(equations))
        return legendName;
    // Works on a copy, because replace changes the string. Every "(model)" in it is replaced.
    QString name = legendName;
    return name.replace(QStringLiteral("(model)"),
                        QLatin1Char('(') + QString::fromUtf8(EquationName(equations->runEquation())) + QLatin1Char(')'));
}
