// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window that shows one run: the substance, then the chart with the
// constant and the equilibrium values of the data type, or "Error!!" when
// the run failed, and the buttons Save Fig, Export Data, ReTRY and QUIT.

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "chart_setup.h"
#include "figure_settings.h"
#include "kept_runs.h"
#include "run_records.h"
#include "units.h"
#include "volume_translation.h"

class ChartFigure;
class QAction;
struct EnergyChartMemory;

class ResultsWindow : public QWidget {
    Q_OBJECT
public:
    // `inputs` and `state` must outlive the window. The window deletes itself
    // on close.
    ResultsWindow(const RunInputs& inputs, const RunState& state, QWidget* parent = nullptr);
    // A run of the retry loop, with the curves beside it: `family`, the
    // earlier members of its RUN, and the runs of its data type in `kept`,
    // which lives until QUIT. The chart's menu gains "Keep for comparison"
    // (this run and its family join `kept`), "Forget kept curves" (`kept`
    // is emptied and its curves leave the chart) and "Export All Curves".
    ResultsWindow(KeptRun run, KeptRuns family, KeptRuns* kept, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // A "Units" choice in the chart's menu, kept in `units` (which outlives
    // the window) for the next windows: the chart, the value labels, whose
    // texts name the unit, and Export Data follow it. Shown in it at once.
    void offerUnits(UnitSystem* units);
    // "Figure settings…" in the chart's menu, for Save Fig and Copy image;
    // the settings live in `settings` (until QUIT). No chart, no entry.
    void rememberFigureSettings(FigureSettings* settings);
    // "Volume translation" in the chart's menu, for a library compound's
    // run, after offerUnits: none, Péneloux or fitted, kept in
    // `method` for the next windows. The chart, the value labels, the
    // readout and Export Data show V - c, and a label says by how much. A
    // T-P run is computed anew at Vin + c (rerunAsked).
    void offerTranslation(TranslationMethod* method);
    // "Energy chart (P-h, T-s)…" in the chart's menu, after offerUnits and
    // offerTranslation: the run's substance and equation on a P-h or T-s
    // chart in the units and translation shown; `memory` lives until QUIT.
    void offerEnergyCharts(EnergyChartMemory* memory);
    // The overlays a T-P window had on when it asked to be run anew for a
    // translation: switched on here and emptied; filled again by such a window.
    void carryOverlays(std::vector<QString>* texts);

    // "Save setup…" and "Open setup…" in the chart's menu. A setup opened
    // goes to `opened` (which outlives the window) and the window closes
    // with rerunAsked, for the retry loop to draw it anew.
    void offerSetups(std::optional<ChartSetup>* opened);
    // What the window shows, as a setup.
    ChartSetup setupNow() const;
    // The chart's own part of a setup: the compared equations, the overlays,
    // the axes and the view. The rest (inputs, units, translation, figure
    // settings, kept curves) is the session's, given before the window.
    void applySetup(const ChartSetup& setup);

    // The chart of a run without error, else null.
    const ChartFigure* figure() const { return fig_.get(); }

signals:
    // Sent by ReTRY and QUIT just before the window closes.
    void retryPressed();
    void quitPressed();
    // A T-P run whose translation was changed: its model runs at Vin + c, so
    // it must be computed anew with the same inputs. Sent before the window
    // closes.
    void rerunAsked();

private:
    void build();
    void addResultRows();
    void addComparison();
    // The kept runs of this data type, then the family: the chart's kept curves.
    KeptRuns beside() const;
    void drawBeside();
    void keep();
    void forget();

    const RunInputs& inputs_;
    const RunState& state_;
    KeptRun run_;  // shared, so that keeping it copies nothing
    KeptRuns family_;
    KeptRuns* kept_ = nullptr;
    UnitSystem* units_ = nullptr;  // chosen under "Units"; null: K, atm, L/mol
    void showUnits();
    // The units shown: those chosen, the volume moved by the translation.
    UnitSystem shownUnits();
    void translate(TranslationMethod method);
    TranslationMethod* translationMethod_ = nullptr;
    std::vector<QString>* carriedOverlays_ = nullptr;
    std::optional<ChartSetup>* openedSetup_ = nullptr;
    void openSetup();
    VolumeTranslation translation_;
    Unit translatedVolume_{};  // the chosen volume unit less c; the chart points to it
    QAction* keepAction_ = nullptr;
    QAction* forgetAction_ = nullptr;
    std::unique_ptr<ChartFigure> fig_;  // kept for Save Fig while the window lives
};
