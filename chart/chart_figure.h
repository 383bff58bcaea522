// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chart of a run: a 6 x 5 inch figure, shown at 100 dots per inch and
// written to image files at 400, or as PDF or SVG. On screen the mouse reads
// values off it, the wheel zooms, dragging pans, a double-click goes back to
// the first view, and a right click opens its menu. The figure holds its
// layers: the run's curves, the overlays, the hover readout, the legend and
// the view; they draw on its plot and never call back into it.

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "chart_view.h"
#include "family_table.h"
#include "figure_settings.h"
#include "run_axes.h"
#include "run_records.h"
#include "units.h"
#include "volume_translation.h"

class QImage;
class QMenu;
class QPoint;
class QWidget;
class QCPCurve;
class QCPCurveData;
template <class DataType>
class QCPDataContainer;
using QCPCurveDataContainer = QCPDataContainer<QCPCurveData>;
class QCPRange;
class QCustomPlot;
class ChartLegend;
class ChartOverlays;
class EquationCurves;
class ChartReadout;
class KeptCurves;

class ChartFigure {
public:
    // Builds the chart of the run's data type from its arrays.
    ChartFigure(int typeSelect, const RunState& state);
    // The same, knowing the run's inputs, which must outlive the figure: it
    // can then keep other runs' curves beside its own and show reduced
    // coordinates.
    ChartFigure(const RunInputs& inputs, const RunState& state);
    ~ChartFigure();
    ChartFigure(const ChartFigure&) = delete;
    ChartFigure& operator=(const ChartFigure&) = delete;

    // The on-screen canvas, 600 x 500 pixels; the caller reparents it.
    QWidget* canvas() const;
    QCustomPlot* plot() const { return plot_; }

    // Writes the figure as it is shown (its current ranges, without the
    // readout) in the format of the path's extension: PDF or SVG as vectors,
    // any other as a 400 dpi bitmap; both cropped to the content with a
    // 0.1 inch margin. On failure returns false and sets `error` to the
    // reason; an earlier file of that name stays as it was.
    bool saveImage(const QString& path, QString* error) const;

    // The bitmap that saveImage writes: drawn anew at 400 dpi, cropped to the
    // content, 40 white pixels around it, resolution recorded as 400 dpi.
    QImage renderImage() const;

    // The bitmap onto the clipboard.
    void copyImage() const;

    // How saveImage, renderImage and copyImage make up the figure for a
    // slide; the chart on screen stays as it is. The defaults change nothing.
    // The legend's choice shows on screen too; a right click on a legend
    // entry hides it there and tells `changed`.
    void setFigureSettings(const FigureSettings& settings);
    void onFigureSettingsChanged(std::function<void(const FigureSettings&)> changed) { settingsChanged_ = std::move(changed); }
    const FigureSettings& figureSettings() const { return settings_; }
    // The title that FigureSettings::Title::Run stands for: the run as the
    // legend names it, in the units shown; empty without the run's inputs.
    QString runTitle() const;

    // Back to the run's ranges, widened by the overlays that are on.
    void resetView();
    // The axes' ranges, in the coordinates shown, as if the user had zoomed
    // or panned there.
    void setView(double xLo, double xHi, double yLo, double yHi);

    // The right-click menu: "Copy image", "Reset view". Others may add their
    // own sections and actions to it.
    QMenu* contextMenu() const { return menu_; }

    // Adds a curve of the chart's axes to those the hover readout reads;
    // `name` tells it apart. After new points, call readoutCurveChanged.
    void addReadoutCurve(QCPCurve* curve, const QString& name);
    void readoutCurveChanged(QCPCurve* curve);
    // Before the curve is taken off the plot.
    void removeReadoutCurve(QCPCurve* curve);
    const ChartReadout& readout() const { return *readout_; }

    // Logarithmic volume axis (V-P, V-T) and pressure axis (V-P, T-P); false
    // for a data type without that axis. The view is reset to what the
    // scale can show.
    bool setLogVolume(bool on);
    bool setLogPressure(bool on);
    // Switches for both in an "Axes" part of the menu, for the axes the
    // data type has.
    void addAxisSwitches();

    // Curves of other runs of the run's data type, drawn under its own,
    // named in the legend beside it, read by the readout and widening the
    // view as the overlays do. They replace those kept before; none takes
    // them all away. Needs the run's inputs; the runs are only read here.
    // Each keeps its own volume translation, `translations[i]` for runs[i]
    // (none where missing), and is named with it and its equation.
    void setKeptCurves(std::span<const FamilyCurve> runs, std::span<const VolumeTranslation> translations = {});
    const KeptCurves& kept() const { return *kept_; }

    // Reduced coordinates: T/Tc, P/Pc and V/Vc on the axes for the run, its
    // overlays and each kept curve by its own substance, and both values in
    // the readout; off, the figure is as before. The view is reset. False
    // without the run's inputs. Its switch is under "Axes".
    bool setReduced(bool on);
    bool reduced() const { return reduced_; }

    // The units of the axes, the ticks and the readout, for the run, its
    // overlays and the kept curves alike; reduced coordinates have none.
    // The view is reset.
    void setUnits(const UnitSystem& units);
    const UnitSystem& units() const { return units_; }

    // The run's volumes, and those of the model's overlays and the rival
    // equations, drawn as V - c, and a note that says so; the measured
    // substance and the kept curves keep their own. The records are not
    // touched. None draws the model's volumes as they are.
    void setTranslation(const VolumeTranslation& translation);
    const VolumeTranslation& translation() const { return translation_; }
    int typeSelect() const { return typeSelect_; }

    // Takes in the overlays drawn on this figure's plot: their switches join
    // the menu, and the legend, the view and the readout follow them.
    void adoptOverlays(ChartOverlays* overlays);
    // New overlays of the run drawn on this figure's plot, taken in so; the plot owns them.
    ChartOverlays* addOverlays(const RunInputs& inputs, const RunState& state);
    ChartOverlays* overlays() const { return overlays_; }
    // Takes in the curves of the rival equations, the same way: their
    // switches join the menu under "Compare with".
    void adoptEquations(EquationCurves* equations);
    EquationCurves* equations() const { return equations_; }
    const ChartLegend& legend() const { return *legend_; }
    const ChartView& view() const { return *view_; }

private:
    QByteArray vectorBytes(const QByteArray& format) const;
    void overlaysSwitched();
    void equationsSwitched();
    // After the kept curves, the overlays or the coordinates changed: the
    // points in the coordinates shown, the view's extents, the legend and
    // the readout's names.
    void layersChanged();
    void applyCoordinates();
    // Every converted curve back to the model's points.
    void restoreCoordinates();
    bool setLog(Qt::Orientation axis, bool on);

    int typeSelect_;
    QCustomPlot* plot_;  // owned until the caller reparents the canvas
    ChartReadout* readout_;  // child of the plot
    ChartLegend* legend_;    // child of the plot
    ChartView* view_;        // child of the plot
    QMenu* menu_;            // child of the plot
    ChartOverlays* overlays_ = nullptr;  // child of the plot
    std::vector<QCPCurve*> series_;      // the run's, in drawing order
    std::vector<QCPCurve*> overlayReadout_;  // overlay curves the readout was given
    EquationCurves* equations_ = nullptr;    // child of the plot
    std::vector<QCPCurve*> equationReadout_;  // their curves the readout was given

    const RunInputs* inputs_ = nullptr;  // of the run, when given
    const RunState* state_ = nullptr;
    KeptCurves* kept_;                   // child of the plot
    QString runReadoutName_;             // the run's curve in the readout without kept curves
    DataExtent runX_, runY_;             // the run's, in the model's units
    QString xLabel_, yLabel_;            // in the model's units
    bool reduced_ = false;
    UnitSystem units_;  // K, atm, L/mol until chosen
    AxisScale runScale_;
    struct Scaled {
        QPointer<QCPCurve> curve;
        QSharedPointer<QCPCurveDataContainer> absolute;  // its points in the model's units
    };
    std::vector<Scaled> scaled_;  // the curves now drawn in reduced coordinates or in other units
    FigureSettings settings_;     // of the saved figure
    std::function<void(const FigureSettings&)> settingsChanged_;
    // The menu of the legend entry at `pos`; false where there is none.
    bool legendEntryMenu(const QPoint& pos);
    VolumeTranslation translation_;  // of the run's own volumes
    // The volume shift (L/mol) of a curve drawn on the plot.
    double shiftOf(const QCPCurve* curve) const;
    QString translationNote() const;
};
