// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Energy chart (P-h, T-s)…": the run's substance, equation, translation
// and units on a P-h or T-s chart with its dome, critical point and labelled
// isolines. The mouse reads T, P, v, h, s and the quality off any line, the
// wheel zooms, dragging pans, a double-click goes back; its menu switches
// the logarithmic pressure axis, keeps the dome for comparison and makes up
// the saved figure. A substance without a heat capacity in the library
// takes one typed as A,B,C,D,E; until then the window says why it draws
// nothing.

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "energy_diagram.h"
#include "energy_figure_lines.h"
#include "figure_settings.h"
#include "run_records.h"
#include "units.h"
#include "volume_translation.h"

class ChartFigure;
class ChartReadout;
class QAction;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QMenu;

// What the energy charts remember until QUIT: the choices last made, the
// heat capacities typed, the figure's settings and the domes kept.
struct EnergyChartMemory {
    EnergyChart chart = EnergyChart::PH;
    Reference reference = Reference::Ideal;
    std::string energyUnit = "J/mol";
    bool continuation = false;       // metastable and unstable parts inside the dome
    bool logPressure = true;         // P-h's pressure axis
    std::map<std::string, std::string> cp;  // typed A,B,C,D,E by substance
    FigureSettings settings;
    struct Dome {
        std::string name;      // "Propane (PR, ideal)"
        double molarMass = 0;  // g/mol; 0 when unknown
        EnergyDiagram::Dome dome;  // K, atm, J/mol, J/(mol K)
    };
    std::vector<Dome> kept;
};

class EnergyWindow : public QWidget {
    Q_OBJECT
public:
    // `inputs` name the substance and its equation; `units` are those chosen
    // for the run (volumes untranslated), `translation` its own. `memory`
    // outlives the window. The window deletes itself on close.
    EnergyWindow(const RunInputs& inputs, const UnitSystem& units, const VolumeTranslation& translation,
                 EnergyChartMemory* memory, QWidget* parent = nullptr);
    ~EnergyWindow() override;

    QCustomPlot* plot() const { return plot_; }
    const ChartReadout* readout() const { return readout_; }
    QMenu* contextMenu() const { return menu_; }
    // Why nothing is drawn; empty while the chart is.
    QString problem() const;
    // Saves the chart as shown through the Save Fig dialog.
    void saveFigure();
    // Back to the chart's whole view.
    void resetView();

private:
    void redraw();
    void keep();
    // The chart's request with the view's ranges and scale, to `path`.
    EnergyChartLines::Request request(const char* path) const;

    RunInputs inputs_;
    UnitSystem units_;
    VolumeTranslation translation_;
    EnergyChartMemory* memory_;
    double molarMass_ = 0;  // g/mol
    bool library_ = false;  // the heat capacity comes from the library

    QComboBox* chart_ = nullptr;
    QComboBox* reference_ = nullptr;
    QComboBox* unit_ = nullptr;
    QCheckBox* continuation_ = nullptr;
    QLineEdit* cp_ = nullptr;
    QLabel* problem_ = nullptr;
    QCustomPlot* plot_ = nullptr;
    ChartReadout* readout_ = nullptr;  // child of the plot
    QMenu* menu_ = nullptr;
    QAction* log_ = nullptr;
    QAction* keep_ = nullptr;
    QAction* forget_ = nullptr;

    struct States {
        std::vector<double> T, P, V, x, h, s;  // K, atm, L/mol (the equation's own), -, J/mol, J/(mol K)
    };
    std::vector<States> states_;  // of each curve drawn, for the readout
    std::optional<EnergyDiagram> diagram_;
    EnergyChartLines lines_;
    EnergyShownUnits shown_;
};

// Adds "Energy chart (P-h, T-s)…" to the figure's menu; the window opened
// is a child of `owner`'s top level and shows the run with the units and
// translation `now` gives when it is chosen.
void offerEnergyChart(QWidget* owner, const ChartFigure& fig, const RunInputs& inputs, EnergyChartMemory* memory,
                      std::function<std::pair<UnitSystem, VolumeTranslation>()> now);
