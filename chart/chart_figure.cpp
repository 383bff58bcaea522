// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_figure.h"

#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <limits>

#include <qcustomplot.h>

#include "axis_tickers.h"
#include "chart_boxes.h"
#include "chart_curve.h"
#include "chart_legend.h"
#include "chart_overlays.h"
#include "chart_readout.h"
#include "run_cursor_state.h"
#include "chart_units.h"
#include "figure_units.h"
#include "chart_view.h"
#include "flat_segment.h"
#include "figure_settings_apply.h"
#include "equation_curves.h"
#include "figure_drawing.h"
#include "kept_curves.h"
#include "run_label.h"
#include "switch_menu.h"

namespace {

constexpr int FigureWidthPx = 600;   // 6 in at 100 dpi
constexpr int FigureHeightPx = 500;  // 5 in at 100 dpi
// Sizes given in points become pixels through pointsToPixels at 100/72 px per pt: the 14 pt labels
// come to about 19.4 px and the 10 pt tick labels to about 13.9 px.
constexpr double LabelFontPt = 14.0;     // axis labels, pt
constexpr double TickFontPt = 10.0;      // tick labels, pt
constexpr double FrameWidthPt = 0.8;     // frame and tick lines, pt
constexpr double TickLengthPt = 3.5;     // outward ticks, pt
constexpr double TickLabelPadPt = 3.5;   // tick to tick label, pt
// Negative keys keep these two extents apart from the overlay kinds, which layersChanged passes to
// setOverlayExtent as their int values.
constexpr int EquationsExtentKey = -2;  // the rival equations' part of the view
constexpr int KeptExtentKey = -1;   // the kept curves' part of the view, apart from the overlays' kinds

// An extent along the volume axis moved by -shift (L/mol).
DataExtent shiftedExtent(const DataExtent& e, double shift) {
    // A zero shift or an empty extent comes back as it is. Otherwise only lo and hi move, and the
    // smallest positive value is added again only where it stays above zero. For example, lo −0.1,
    // positiveLo 0.04 and hi 2 shifted by 0.02 give −0.12, 0.02 and 1.98.
    if (shift == 0 || e.empty())
        return e;
    DataExtent out;
    out.add(e.lo - shift);
    out.add(e.hi - shift);
    if (std::isfinite(e.positiveLo) && e.positiveLo - shift > 0)
        out.add(e.positiveLo - shift);
    return out;
}

// A font whose size in pixels is its size in points at the figure's 100 dpi,
// whatever the DPI of the device it is drawn on (text sizes are points there).
QFont figureFont(const QString& family, double pt, bool bold, double deviceDpi) {
    QFont font(family);
    font.setBold(bold);
    // The point size is set so that the device turns it back into the figure's pixels. For
    // example, 10 pt is 13.89 px at 100 dpi, so on a 96 dpi device it is set to 13.89 × 72 / 96 =
    // 10.42 pt, which that device draws as 13.89 px again.
    font.setPointSizeF(pointsToPixels(pt) * 72.0 / deviceDpi);
    return font;
}

// With withTicks false an axis shows only its base line. The top and right axes are styled that
// way, so they close the frame without ticks or labels.
void styleAxis(QCPAxis* axis, const QFont& tickFont, const QFont& labelFont, bool withTicks) {
    QPen line(Qt::black);
    line.setWidthF(pointsToPixels(FrameWidthPt));
    axis->setVisible(true);
    // Each call creates its own ticker, so no two axes share one.
    axis->setTicker(QSharedPointer<LinearTicker>::create());
    axis->setBasePen(line);
    axis->setTickPen(line);
    axis->setSubTicks(false);
    axis->setTicks(withTicks);
    axis->setTickLabels(withTicks);
    // Ticks point outward only, with 0 px inside. 3.5 pt is 4.86 px, which rounds to 5 px, and the
    // label padding rounds the same way.
    axis->setTickLength(0, static_cast<int>(std::lround(pointsToPixels(TickLengthPt))));
    axis->setTickLabelPadding(static_cast<int>(std::lround(pointsToPixels(TickLabelPadPt))));
    axis->setTickLabelFont(tickFont);
    axis->setTickLabelColor(Qt::black);
    axis->setLabelFont(labelFont);
    axis->setLabelColor(Qt::black);
    axis->grid()->setVisible(false);
}

}  // namespace

// By default the run is drawn as pressure over volume. VT puts temperature on the y axis, and TP
// puts temperature on the x axis with pressure kept on y. The axis labels, readout quantities and
// run name follow the same choice.
ChartFigure::ChartFigure(int typeSelect, const RunState& state) : typeSelect_(typeSelect), plot_(new QCustomPlot) {
    plot_->setFixedSize(FigureWidthPx, FigureHeightPx);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot_->setBackground(QBrush(QColor::fromRgb(FigureBackground)));
    if (plot_->legend)
        plot_->legend->setVisible(false);

    // One dpi, read from the plot widget, sizes both fonts, so their pixel sizes match
    // pointsToPixels on that widget.
    const double dpi = plot_->logicalDpiY();
    const QFont labelFont = figureFont(QStringLiteral("Times New Roman"), LabelFontPt, true, dpi);
    const QFont tickFont = figureFont(QStringLiteral("DejaVu Sans"), TickFontPt, false, dpi);
    styleAxis(plot_->xAxis, tickFont, labelFont, true);
    styleAxis(plot_->yAxis, tickFont, labelFont, true);
    styleAxis(plot_->xAxis2, tickFont, labelFont, false);
    styleAxis(plot_->yAxis2, tickFont, labelFont, false);

    // Pointers let the branches below pick another vector without copying a million values.
    const std::vector<double>* x = &state.Volume;
    const std::vector<double>* y = &state.Pressure;
    QString xLabel = QStringLiteral("Volume (L/mol)");
    QString yLabel = QStringLiteral("Pressure (atm)");
    AxisQuantity xq{QStringLiteral("V"), QStringLiteral("L/mol")};
    AxisQuantity yq{QStringLiteral("P"), QStringLiteral("atm")};
    QString name = QStringLiteral("isotherm");
    if (typeSelect == VT) {
        y = &state.Temperature;
        yLabel = QStringLiteral("Temperature (K)");
        yq = {QStringLiteral("T"), QStringLiteral("K")};
        name = QStringLiteral("isobar");
    } else if (typeSelect == TP) {
        x = &state.Temperature;
        xLabel = QStringLiteral("Temperature (K)");
        xq = {QStringLiteral("T"), QStringLiteral("K")};
        name = QStringLiteral("isochore");
    }
    plot_->xAxis->setLabel(xLabel);
    plot_->yAxis->setLabel(yLabel);
    xLabel_ = xLabel;
    yLabel_ = yLabel;
    runReadoutName_ = name;
    readout_ = new ChartReadout(plot_, xq, yq);
    kept_ = new KeptCurves(plot_);

    auto* curve = new FastCurve(plot_->xAxis, plot_->yAxis);
    styleSeries(curve, Qt::black);
    setSeriesData(curve, *x, *y);
    readout_->addCurve(curve, name);
    series_.push_back(curve);
    // The extents are taken from the raw data, before any shift, units or reduction. They are kept
    // in runX_ and runY_, and layersChanged derives the shown extents from them each time.
    DataExtent ex, ey;
    ex.add(*x);
    ey.add(*y);
    // Only T-P gets a second series; shiftOf and the legend rely on series_[1] existing only then.
    if (typeSelect == TP) {
        // The vapour-pressure curve, over the isochore.
        auto* eq = new FastCurve(plot_->xAxis, plot_->yAxis);
        styleSeries(eq, Qt::red);
        setSeriesData(eq, state.Temperatureeq, state.Pressureeq);
        readout_->addCurve(eq, QStringLiteral("vapour pressure"));
        series_.push_back(eq);
        ex.add(state.Temperatureeq);
        ey.add(state.Pressureeq);
    }
    ChartBoxes::of(plot_)->setRunCurves({series_.begin(), series_.end()});
    view_ = new ChartView(plot_, ex, ey);
    runX_ = ex;
    runY_ = ey;
    // The frame's top and right sides follow every zoom and pan.
    QObject::connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), plot_->xAxis2,
                     qOverload<const QCPRange&>(&QCPAxis::setRange));
    QObject::connect(plot_->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), plot_->yAxis2,
                     qOverload<const QCPRange&>(&QCPAxis::setRange));
    // The connections above act only on later range changes, so the top and right axes are matched
    // once here.
    plot_->xAxis2->setRange(plot_->xAxis->range());
    plot_->yAxis2->setRange(plot_->yAxis->range());
    legend_ = new ChartLegend(plot_);

    QObject::connect(plot_, &QCustomPlot::mouseDoubleClick, plot_, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            resetView();
    });
    menu_ = new SwitchMenu(plot_);
    menu_->addAction(QStringLiteral("Copy image"), plot_, [this] { copyImage(); });
    menu_->addAction(QStringLiteral("Reset view"), plot_, [this] { resetView(); });
    plot_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(plot_, &QWidget::customContextMenuRequested, menu_,
                     [this](const QPoint& pos) {
                         // A right click on a legend entry gets that entry's own menu; the general
                         // menu opens only elsewhere.
                         if (!legendEntryMenu(pos))
                             menu_->popup(plot_->mapToGlobal(pos));
                     });
    // Once the menu is gone the readout shows the point under the mouse
    // in the view its actions left, without waiting for the mouse to move.
    QObject::connect(menu_, &QMenu::aboutToHide, plot_,
                     [this] { QTimer::singleShot(0, plot_, [this] { readout_->refresh(); }); });
    // This replot lays out the axes and their labels before the window first
    // shows, which then replots in full; a million points need not be drawn
    // twice.
    {
        const SeriesHidden noSeries(plot_);
        plot_->replot();
    }
}

// Only addresses of inputs and state are stored, so both must outlive the figure. A figure built
// by the other constructor has inputs_ null, and setReduced, setKeptCurves and runTitle then do
// nothing or return empty.
ChartFigure::ChartFigure(const RunInputs& inputs, const RunState& state) : ChartFigure(inputs.TypeSelect, state) {
    inputs_ = &inputs;
    state_ = &state;
    runScale_ = reducedScale(inputs);
    // The cast holds because the delegated constructor always creates series_.front() as a
    // FastCurve. The readout is told only when drawFlatSegment reports that it changed the curve.
    if (drawFlatSegment(static_cast<FastCurve*>(series_.front()), inputs, state))
        readout_->curveChanged(series_.front());
    // Named as in the legend.
    runReadoutName_ = runLabel(inputs);
    // This replaces the plain "isotherm", "isobar" or "isochore" name set by the delegated
    // constructor.
    readout_->setCurveName(series_.front(), runReadoutName_);
    if (series_.size() > 1)
        readout_->setCurveName(series_[1], QStringLiteral("model vapour pressure"));
    for (QCPCurve* c : series_)
        readout_->setPreferred(c);
    // Both lambdas are read at each lookup, so later translations and unit changes reach the exact
    // readout without setting it again. They capture this, which is why the destructor clears
    // them.
    readout_->setExact(series_.front(), IsothermRunExactAt(inputs, state, [this] { return shiftOf(series_.front()); },
                                                           [this] { return units_; }));
}

ChartFigure::~ChartFigure() {
    // The readout may outlive the figure in the window that holds the canvas.
    if (plot_ && !series_.empty()) {
        // The equation curves' exact readouts capture this for units_ too, so they are cleared
        // with the run's own.
        readout_->setExact(series_.front(), {});
        for (QCPCurve* c : equationReadout_)
            readout_->setExact(c, {});
    }
    // Once reparented the window owns and deletes the canvas.
    if (plot_ && !plot_->parent())
        delete plot_;
}

QWidget* ChartFigure::canvas() const { return plot_; }

void ChartFigure::addReadoutCurve(QCPCurve* curve, const QString& name) { readout_->addCurve(curve, name); }

void ChartFigure::readoutCurveChanged(QCPCurve* curve) { readout_->curveChanged(curve); }

void ChartFigure::removeReadoutCurve(QCPCurve* curve) { readout_->removeCurve(curve); }

// The readout is refreshed last, after the replot has given the axes their new ranges.
void ChartFigure::resetView() {
    view_->reset();
    plot_->replot();
    readout_->refresh();
}

// Only the bottom and left axes are set; the top and right axes follow through the rangeChanged
// connections made in the constructor.
void ChartFigure::setView(double xLo, double xHi, double yLo, double yHi) {
    // As if the user had zoomed there: what is switched on later keeps it.
    plot_->xAxis->setRange(xLo, xHi);
    plot_->yAxis->setRange(yLo, yHi);
    plot_->replot();
    readout_->refresh();
}

// setLog returns true whatever the axis. The two wrappers below return false without calling it
// where the axis shows no volume or no pressure: T-P has no volume axis and V-T has no pressure
// axis.
bool ChartFigure::setLog(Qt::Orientation axis, bool on) {
    view_->setLogarithmic(axis, on);
    plot_->replot();
    readout_->refresh();
    return true;
}

bool ChartFigure::setLogVolume(bool on) { return typeSelect_ != TP && setLog(Qt::Horizontal, on); }

bool ChartFigure::setLogPressure(bool on) { return typeSelect_ != VT && setLog(Qt::Vertical, on); }

void ChartFigure::addAxisSwitches() {
    QMenu* axes = new SwitchMenu(QStringLiteral("Axes"), menu_);
    const auto add = [&](const QString& text, bool (ChartFigure::*set)(bool)) {
        QAction* a = axes->addAction(text);
        a->setCheckable(true);
        // The setter's result is dropped, and a checked action on an axis that refused stays
        // checked.
        QObject::connect(a, &QAction::toggled, plot_, [this, set](bool on) { (this->*set)(on); });
    };
    if (typeSelect_ != TP)
        add(QStringLiteral("Logarithmic volume axis"), &ChartFigure::setLogVolume);
    if (typeSelect_ != VT)
        add(QStringLiteral("Logarithmic pressure axis"), &ChartFigure::setLogPressure);
    if (inputs_)
        add(QStringLiteral("Reduced coordinates"), &ChartFigure::setReduced);
    menu_->addMenu(axes);
}

// The availability of each overlay is updated on every opening of the menu. Units go to the
// overlays only outside reduced coordinates, which use the plain UnitSystem.
void ChartFigure::adoptOverlays(ChartOverlays* overlays) {
    overlays_ = overlays;
    menu_->addSection(QStringLiteral("Overlays"));
    for (QAction* a : overlays->switches())
        menu_->addAction(a);
    QObject::connect(menu_, &QMenu::aboutToShow, overlays, [overlays] { overlays->updateAvailability(); });
    QObject::connect(overlays, &ChartOverlays::switched, plot_, [this] { overlaysSwitched(); });
    if (!reduced_)
        overlays->setUnits(units_);
}

ChartOverlays* ChartFigure::addOverlays(const RunInputs& inputs, const RunState& state) {
    auto* overlays = new ChartOverlays(plot_, inputs, state);
    adoptOverlays(overlays);
    return overlays;
}

// The readout entries are rebuilt from drawn() before layersChanged, because applyCoordinates
// scales the curves listed in overlayReadout_ and would otherwise miss newly drawn ones.
void ChartFigure::overlaysSwitched() {
    if (equations_)
        followOverlays(*equations_, *overlays_);
    for (QCPCurve* c : overlayReadout_)
        readout_->removeCurve(c);
    overlayReadout_.clear();
    for (const ChartOverlays::Drawn& d : overlays_->drawn()) {
        readout_->addCurve(d.curve, d.readoutName, d.detail);
        overlayReadout_.push_back(d.curve);
    }
    layersChanged();
    view_->fitUnlessMoved();
    plot_->replot();
    readout_->refresh();
}

void ChartFigure::adoptEquations(EquationCurves* equations) {
    equations_ = equations;
    menu_->addSection(QStringLiteral("Compare with"));
    for (QAction* a : equations->switches())
        menu_->addAction(a);
    if (overlays_)
        followOverlays(*equations_, *overlays_);
    equations_->setTranslation(translation_.method);
    QObject::connect(equations, &EquationCurves::switched, plot_, [this] { equationsSwitched(); });
}

// For an equation drawn as its own isotherm run, the run's inputs are copied with eos replaced.
// The exact readout then uses that run's state and the curve's own shift, captured by value.
void ChartFigure::equationsSwitched() {
    for (QCPCurve* c : equationReadout_)
        readout_->removeCurve(c);
    equationReadout_.clear();
    for (const EquationCurves::Drawn& d : equations_->drawn()) {
        readout_->addCurve(d.curve, d.name, [detail = d.detail](std::size_t) { return detail; });
        equationReadout_.push_back(d.curve);
        if (d.isotherm && inputs_) {
            RunInputs own = *inputs_;
            own.eos = static_cast<int>(*d.isotherm);
            if (const DiagramRun* run = equations_->run(*d.isotherm))
                readout_->setExact(d.curve, IsothermRunExactAt(own, run->state, [shift = d.shift] { return shift; },
                                                               [this] { return units_; }));
        }
    }
    layersChanged();
    view_->fitUnlessMoved();
    plot_->replot();
    readout_->refresh();
}

// Old readout entries are removed while kept_ still lists the old curves, before set replaces
// them.
void ChartFigure::setKeptCurves(std::span<const FamilyCurve> runs, std::span<const VolumeTranslation> translations) {
    if (!inputs_)
        return;
    for (const KeptCurves::Curve& k : kept_->curves())
        readout_->removeCurve(k.curve);
    kept_->set(runs, translations);
    legend_->setFamilyScale(familyScale(runs), typeSelect_);
    for (const KeptCurves::Curve& k : kept_->curves()) {
        const QString detail = k.equilibrium.isEmpty() ? QString() : QLatin1Char('\n') + k.equilibrium;
        readout_->addCurve(k.curve, k.name, [detail](std::size_t) { return detail; });
    }
    layersChanged();
    view_->fitUnlessMoved();
    plot_->replot();
    readout_->refresh();
}

// Unlike the overlay and equation switches, a new translation resets the view, so a zoom or pan
// the user made is dropped.
void ChartFigure::setTranslation(const VolumeTranslation& translation) {
    translation_ = translation;
    if (overlays_)
        overlays_->setVolumeShift(translation.shift());
    if (equations_)
        equations_->setTranslation(translation.method);
    layersChanged();
    view_->reset();
    plot_->replot();
    readout_->refresh();
}

// The checks run in order: a kept curve's own translation, then real-volume overlays and rival
// equations at zero, then the run's shift for everything else, the run's series included.
double ChartFigure::shiftOf(const QCPCurve* curve) const {
    // T-P has no volume axis.
    if (typeSelect_ == TP)
        return 0;
    for (const KeptCurves::Curve& k : kept_->curves())
        if (k.curve == curve)
            return k.translation.shift();
    if (overlays_)
        for (const ChartOverlays::Drawn& d : overlays_->drawn())
            if (d.curve == curve && d.realVolume)
                return 0;
    // The rival equations draw at their own shifts.
    if (equations_ && equations_->owns(curve))
        return 0;
    return translation_.shift();
}

// c is shown as the difference show(c) − show(0), so an offset in the unit cancels. If show(v) =
// a·v + b, the difference is a·c. The number has 5 significant digits, with a typographic minus
// sign.
QString ChartFigure::translationNote() const {
    if (translation_.method == TranslationMethod::None)
        return {};
    // A difference of volumes: no offset of the unit enters it.
    const UnitSystem units = reduced_ ? UnitSystem{} : units_;
    const double c = units.show(translation_.c, Quantity::Volume) - units.show(0, Quantity::Volume);
    const std::string_view unit = units.V->name;
    return QStringLiteral("Volumes translated (") + translationTitle(translation_.method) +
           QStringLiteral("): V − c,\nc = ") + QString::number(c, 'g', 5).replace(QLatin1Char('-'), QChar(0x2212)) + QLatin1Char(' ') +
           QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size()));
}

// Non-classic units are undone first so that the curves go back to their absolute data before the
// switch. Setting the current state again returns true without any work.
bool ChartFigure::setReduced(bool on) {
    if (!inputs_)
        return false;
    if (on == reduced_)
        return true;
    if (!units_.classic())
        restoreCoordinates();
    reduced_ = on;
    const auto ratio = [](const QString& quantity) {
        return quantity == QLatin1String("V")   ? QStringLiteral("Reduced volume V/Vc")
               : quantity == QLatin1String("T") ? QStringLiteral("Reduced temperature T/Tc")
                                                : QStringLiteral("Reduced pressure P/Pc");
    };
    // The x axis shows T only in T-P, and the y axis shows T only in V-T; the rest are V and P.
    const QString x = typeSelect_ == TP ? QStringLiteral("T") : QStringLiteral("V");
    const QString y = typeSelect_ == VT ? QStringLiteral("T") : QStringLiteral("P");
    plot_->xAxis->setLabel(on ? ratio(x) : xLabel_);
    plot_->yAxis->setLabel(on ? ratio(y) : yLabel_);
    readout_->setReduced(on);
    if (!units_.classic())
        showUnitTitles(plot_, typeSelect_, on ? UnitSystem{} : units_);
    if (overlays_ && !units_.classic())
        overlays_->setUnits(on ? UnitSystem{} : units_);
    layersChanged();
    view_->reset();
    plot_->replot();
    readout_->refresh();
    return true;
}

// applyCoordinates is run with no reduction and units_ reset, then the fields are put back without
// being applied. The caller must follow with layersChanged, which applies the restored state. A
// nonzero shift is still applied during this pass.
void ChartFigure::restoreCoordinates() {
    const bool reduced = reduced_;
    const UnitSystem units = units_;
    reduced_ = false;
    units_ = {};
    applyCoordinates();
    reduced_ = reduced;
    units_ = units;
}

void ChartFigure::setUnits(const UnitSystem& units) {
    restoreCoordinates();
    units_ = units;
    if (!reduced_)
        showUnitTitles(plot_, typeSelect_, units_);
    if (overlays_ && !reduced_)
        overlays_->setUnits(units_);
    layersChanged();
    view_->reset();
    plot_->replot();
    readout_->refresh();
}

// Entries whose curve is gone are dropped first. The absolute container kept in scaled_ is the
// source of every later pass, so passes never compound: a shift of 0.03 applied twice still gives
// key − 0.03. When a curve is first scaled, its data are taken as absolute, so they must be
// unscaled at that moment.
void ChartFigure::applyCoordinates() {
    std::erase_if(scaled_, [](const Scaled& s) { return s.curve.isNull(); });
    std::vector<std::pair<QCPCurve*, AxisScale>> curves;
    for (QCPCurve* c : series_)
        curves.push_back({c, runScale_});
    for (const KeptCurves::Curve& k : kept_->curves())
        curves.push_back({k.curve, k.reduced});
    for (QCPCurve* c : overlayReadout_)
        curves.push_back({c, runScale_});
    for (QCPCurve* c : equationReadout_)
        curves.push_back({c, runScale_});
    for (const auto& [curve, scale] : curves) {
        const auto found = std::find_if(scaled_.begin(), scaled_.end(), [c = curve](const Scaled& s) { return s.curve == c; });
        const bool isScaled = found != scaled_.end();
        const double shift = shiftOf(curve);  // L/mol
        // Plain drawing needs no copy: the absolute data go back, and the curve leaves scaled_.
        if (!reduced_ && units_.classic() && shift == 0) {
            if (isScaled) {
                curve->setData(found->absolute);
                scaled_.erase(found);
                readout_->setAbsolute(curve, {});
                readout_->curveChanged(curve);
            }
            continue;
        }
        // Drawn anew from the model's points each time they change.
        const QSharedPointer<QCPCurveDataContainer> absolute = isScaled ? found->absolute : curve->data();
        if (!isScaled)
            scaled_.push_back({curve, absolute});
        QSharedPointer<QCPCurveDataContainer> moved = absolute;
        if (shift != 0) {
            QVector<QCPCurveData> points;
            points.reserve(absolute->size());
            for (const QCPCurveData& d : *absolute)
                points.append(QCPCurveData(d.t, d.key - shift, d.value));
            moved = QSharedPointer<QCPCurveDataContainer>::create();
            moved->set(points, true);
        }
        // The shift is applied before the division. A key of 0.5 L/mol with shift 0.03 and scale.x
        // 0.1 becomes 4.7. The readout is given the shifted, unreduced points as its absolute
        // values.
        if (reduced_) {
            QVector<QCPCurveData> points;
            points.reserve(moved->size());
            for (const QCPCurveData& d : *moved)
                points.append(QCPCurveData(d.t, d.key / scale.x, d.value / scale.y));
            auto reducedPoints = QSharedPointer<QCPCurveDataContainer>::create();
            // t is left unchanged, so the points stay in the order QCPCurve sorts them by.
            reducedPoints->set(points, true);
            curve->setData(reducedPoints);
            readout_->setAbsolute(curve, moved);
        } else {
            curve->setData(unitPoints(*moved, typeSelect_, units_));
            readout_->setAbsolute(curve, {});
        }
        readout_->curveChanged(curve);
    }
}

// applyCoordinates runs first, so the names and extents below are set for the data as now drawn.
void ChartFigure::layersChanged() {
    applyCoordinates();
    // Beside kept curves the run's equilibrium line gives its volumes as drawn.
    const std::optional<RunState> shownState =
        state_ ? std::optional<RunState>(translatedEquilibrium(*state_, translation_)) : std::nullopt;
    nameInUnits(readout_, series_.front(), inputs_, shownState ? &*shownState : nullptr, equations_, reduced_ ? UnitSystem{} : units_,
                !kept_->curves().empty());
    if (overlays_) {
        for (const ChartOverlays::Drawn& d : overlays_->drawn())
            if (!d.reducedReadoutName.isEmpty())
                readout_->setCurveName(d.curve, reduced_ ? d.reducedReadoutName : d.readoutName, d.detail);
    }

    const double runShift = typeSelect_ == TP ? 0 : translation_.shift();
    // Only horizontal extents are shifted. A NaN shift means the run's shift, while an explicit
    // 0.0 means none. The result is then divided by the scale in reduced coordinates, or else
    // converted to the current units.
    const auto shown = [this, runShift](const DataExtent& e, double by, Qt::Orientation axis, double shift = NAN) {
        const DataExtent moved = axis == Qt::Horizontal ? shiftedExtent(e, std::isnan(shift) ? runShift : shift) : e;
        return reduced_ ? dividedExtent(moved, by) : unitExtent(moved, typeSelect_, axis, units_);
    };
    view_->setRunExtent(shown(runX_, runScale_.x, Qt::Horizontal), shown(runY_, runScale_.y, Qt::Vertical));
    DataExtent keptX, keptY;
    for (const KeptCurves::Curve& k : kept_->curves()) {
        keptX.add(shown(k.x, k.reduced.x, Qt::Horizontal, shiftOf(k.curve)));
        keptY.add(shown(k.y, k.reduced.y, Qt::Vertical));
        const UnitSystem named = reduced_ ? UnitSystem{} : units_;
        const QString line = equilibriumLine(*k.inputs, k.atEquilibrium, named);
        readout_->setCurveName(k.curve, keptName(*k.inputs, k.translation, named),
                               [detail = line.isEmpty() ? QString() : QLatin1Char('\n') + line](std::size_t) {
                                   return detail;
                               });
    }
    // All kept curves share one key, so the view gets their combined extent, which is empty when
    // there are none.
    view_->setOverlayExtent(KeptExtentKey, keptX, keptY);
    if (equations_) {
        const auto [x, y] = equations_->extent();
        // Rival equations are never given the run's shift; they already draw at their own.
        view_->setOverlayExtent(EquationsExtentKey, shown(x, runScale_.x, Qt::Horizontal, 0.0),
                                shown(y, runScale_.y, Qt::Vertical));
    }
    if (overlays_) {
        for (auto kind : {ChartOverlays::Kind::ModelIsotherm, ChartOverlays::Kind::EqualAreas, ChartOverlays::Kind::Dome,
                          ChartOverlays::Kind::Spinodal, ChartOverlays::Kind::Critical, ChartOverlays::Kind::Measured,
                          ChartOverlays::Kind::MeasuredSaturation}) {
            const auto [x, y] = overlays_->extent(kind);
            // The measured substance's volumes are real ones.
            const double shift = kind == ChartOverlays::Kind::MeasuredSaturation ? 0 : runShift;
            view_->setOverlayExtent(static_cast<int>(kind), shown(x, runScale_.x, Qt::Horizontal, shift),
                                    shown(y, runScale_.y, Qt::Vertical));
        }
    }

    // A legend only once something beside the run is on: a plain run's
    // figure stays as it always was.
    const bool overlaysOn = overlays_ && overlays_->anyOn();
    const bool equationsOn = equations_ && equations_->anyOn();
    std::vector<ChartLegend::Entry> entries;
    // With nothing on beside the run, entries stays empty and the legend shows no entries. The
    // order is kept curves (unless folded), the run, the equations, the model vapour pressure,
    // then the overlays.
    if (overlaysOn || !kept_->curves().empty() || equationsOn) {
        if (!legend_->foldsFamily())
            for (const KeptCurves::Curve& k : kept_->curves())
                entries.push_back({k.curve, keptName(*k.inputs, k.translation, reduced_ ? UnitSystem{} : units_)});
        // The run is named in the same coordinates as the axes: reduced coordinates use the plain
        // UnitSystem.
        QString runName = inputs_ ? runLabel(*inputs_, reduced_ ? UnitSystem{} : units_) : overlays_->runName();
        // Named as the kept curves beside it are, which say their translations.
        if (inputs_ && !kept_->curves().empty() && translation_.method != TranslationMethod::None &&
            inputs_->eos == 0)
            runName = keptName(*inputs_, translation_, reduced_ ? UnitSystem{} : units_);
        entries.push_back({series_.front(), equationLabel(equations_, runName)});
        if (equations_)
            for (const EquationCurves::Drawn& d : equations_->drawn())
                if (!d.legendName.isEmpty())
                    entries.push_back({d.curve, d.legendName});
        if (series_.size() > 1)
            entries.push_back({series_[1], QStringLiteral("model vapour pressure")});
        if (overlays_)
            for (const ChartOverlays::Drawn& d : overlays_->drawn())
                if (!d.legendName.isEmpty())
                    entries.push_back({d.curve, equationOverlayName(equations_, d.legendName)});
    }
    legend_->setScaleUnits(reduced_ ? UnitSystem{} : units_);
    legend_->setEntries(entries);
    QString note = overlays_ ? overlays_->note() : QString();
    // The translation note goes above the overlays' note, joined by a line break when both exist.
    if (const QString translated = translationNote(); !translated.isEmpty())
        note = note.isEmpty() ? translated : translated + QLatin1Char('\n') + note;
    legend_->setNote(note);
    // Beside kept curves the readout adds a line of equilibrium values, in
    // reduced coordinates one of the values in the model's units.
    legend_->setReadoutLines(1 + (reduced_ ? 1 : 0) + (kept_->curves().empty() ? 0 : 1));
}

// Without run inputs the title is empty.
QString ChartFigure::runTitle() const { return inputs_ ? runLabel(*inputs_, reduced_ ? UnitSystem{} : units_) : QString(); }
