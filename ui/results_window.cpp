// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "energy_window.h"
#include "equation_curves.h"
#include "equation_of_state.h"
#include "file_actions.h"
#include "figure_settings_dialog.h"
#include "fitted_number.h"
#include "kept_cap.h"
#include "linked_views.h"
#include "measured_window.h"
#include "open_measured.h"
#include "number_text.h"
#include "run_label.h"
#include "window_style.h"

using namespace window_style;

namespace {

// Shown in place of an equilibrium value above the critical point.
const QString NoValue = QStringLiteral("  --- ");

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// With this constructor kept_ stays null, so the comparison entries are never added.
ResultsWindow::ResultsWindow(const RunInputs& inputs, const RunState& state, QWidget* parent)
    : QWidget(parent), inputs_(inputs), state_(state) {
    build();
}

// inputs_ and state_ bind to the objects that run's pointers own. Moving run into run_ keeps those
// same objects alive for as long as the window lives. The member order (references first, then
// run_) matches this initialisation order.
ResultsWindow::ResultsWindow(KeptRun run, KeptRuns family, KeptRuns* kept, QWidget* parent)
    : QWidget(parent), inputs_(*run.inputs), state_(*run.state), run_(std::move(run)), family_(std::move(family)),
      kept_(kept) {
    build();
}

void ResultsWindow::build() {
    // Every close() frees the window, so the signals are emitted before close and nothing may use
    // the window after it.
    setAttribute(Qt::WA_DeleteOnClose);
    setUpWindow(this, "output_window", QStringLiteral("Graph"), QRect(200, 100, 700, 700));

    const QFont big = textFont(14);
    const QFont font = textFont(TextPoints);
    addLabel(this, "Mname_label", QStringLiteral("Material Name ="), {60, 10}, 15, big, Qt::AlignRight);
    addLabel(this, "Mname_value", text(inputs_.Mname), {175, 10}, 25, big);
    addLabel(this, "Tc_label", QStringLiteral("Tc (K) ="), {80, 35}, 9, font, Qt::AlignRight);
    fitNumber(addLabel(this, "Tc_value", text(numberText(inputs_.Tc)), {140, 35}, 5, font), inputs_.Tc);
    addLabel(this, "Pc_label", QStringLiteral("Pc (atm) ="), {200, 35}, 9, font, Qt::AlignRight);
    fitNumber(addLabel(this, "Pc_value", text(numberText(inputs_.Pc)), {260, 35}, 5, font), inputs_.Pc);
    addLabel(this, "w_label", QStringLiteral("ω ="), {310, 35}, 5, font, Qt::AlignRight);
    fitNumber(addLabel(this, "w_value", text(numberText(inputs_.w)), {345, 35}, 6, font), inputs_.w);
    const auto equation = static_cast<Equation>(inputs_.eos);
    // The model's own runs show the window as it always was.
    if (EquationOfStateOf(equation).named())
        addLabel(this, "eos_value", QString::fromUtf8(EquationName(equation)), {420, 35}, 22, font);

    // A nonzero ErrorFlag means no figure: fig_ stays null, and the offer… methods return early on
    // a null fig_.
    const bool ok = state_.ErrorFlag == 0;
    if (ok) {
        fig_ = std::make_unique<ChartFigure>(inputs_, state_);
        QWidget* canvas = fig_->canvas();
        // The canvas becomes a child of the window while fig_ still owns the figure. The
        // destructor's member order keeps it from being freed twice.
        canvas->setParent(this);
        canvas->move(50, 70);
        canvas->show();
        // Only the retry-loop constructor sets kept_, so only its windows draw kept curves and
        // gain the comparison entries.
        if (kept_)
            addComparison();
        fig_->adoptEquations(new EquationCurves(fig_->plot(), inputs_, equation));  // the plot owns it
        fig_->addOverlays(inputs_, state_)->setEquation(equation);  // the plot owns it
        offerMeasuredComparison(this, *fig_, inputs_.Mname);
        offerOpenMeasured(this, *fig_, inputs_);
        // The linked views get the address of translation_, so they see later translations without
        // being told.
        offerLinkedViews(this, *fig_, inputs_, &translation_);
        fig_->addAxisSwitches();
        // Result rows need state_'s values, so a failed run shows only "Error!!".
        addResultRows();
    } else {
        QLabel* error = addLabel(this, "Error_label", QStringLiteral("Error!!"), {310, 300}, 20,
                                 textFont(24));
        QPalette p = error->palette();
        p.setColor(QPalette::WindowText, QColor(QStringLiteral("red")));
        error->setPalette(p);
    }

    if (ok) {
        // Save Fig and Export Data both need the figure, so they exist only for a good run. ReTRY
        // and QUIT are always there.
        QPushButton* saveButton = addButton(this, "save_button", QStringLiteral("Save Fig"), {365, 660}, 8);
        connect(saveButton, &QPushButton::clicked, this,
                [this] { save(this, *fig_, text(inputs_.outfile)); });
        QPushButton* exportButton =
            addButton(this, "export_button", QStringLiteral("Export Data"), {455, 660}, 9);
        connect(exportButton, &QPushButton::clicked, this, [this] {
            // With units offered, the export uses the shown units, whose volume is moved by the
            // translation. Otherwise a default UnitSystem is passed.
            exportData(this, inputs_.TypeSelect, state_, text(inputs_.outfile), units_ ? shownUnits() : UnitSystem{});
        });
    }
    QPushButton* retryButton = addButton(this, "retry_button", QStringLiteral("ReTRY"), {550, 660}, 5);
    // The signal goes out before close, because close deletes the window and its slots with it.
    connect(retryButton, &QPushButton::clicked, this, [this] {
        emit retryPressed();
        close();
    });
    QPushButton* quitButton = addButton(this, "quit_button", QStringLiteral("QUIT"), {620, 660}, 5);
    connect(quitButton, &QPushButton::clicked, this, [this] {
        emit quitPressed();
        close();
    });
}

// Out of line: ChartFigure is complete here. The figure goes before the
// window's children, so the canvas is never deleted twice.
ResultsWindow::~ResultsWindow() = default;

// Each row is a label and its value, named as results_units' rows expect, so that showUnits can
// find and rewrite them later.
void ResultsWindow::addResultRows() {
    const QFont font = textFont(TextPoints);
    struct Row {
        const char* label;
        const char* labelText;
        const char* value;
        QString valueText;
        double number;  // what valueText shows, unless NoValue
    };
    const auto rowsOf = [&]() -> std::vector<Row> {
        if (inputs_.TypeSelect == TP) {
            return {{"Vin_label", "Constant Volume (L/mol) =", "Vin_value", text(numberText(inputs_.Vin)), inputs_.Vin}};
        }
        const bool vp = inputs_.TypeSelect == VP;
        // Without two phases (above the critical point), each equilibrium value shows NoValue
        // instead of a number.
        const bool supercritical = !hasTwoPhases(inputs_, state_);
        const auto fixed = [&](double x, int decimals) {
            return supercritical ? NoValue : text(fixedText(x, decimals));
        };
        std::vector<Row> rows;
        if (vp) {
            rows.push_back({"Tin_label", "Constant Temperature (K) =", "Tin_value", text(numberText(inputs_.Tin)), inputs_.Tin});
            rows.push_back({"Pe_label", "Equilibrium Pressure (atm) =", "Pe_value", fixed(state_.Peq, 2), state_.Peq});
        } else {
            rows.push_back({"Pin_label", "Constant Pressure (atm) =", "Pin_value", text(numberText(inputs_.Pin)), inputs_.Pin});
            rows.push_back({"Te_label", "Equilibrium Temperature (K) =", "Te_value", fixed(state_.Teq, 2), state_.Teq});
        }
        rows.push_back({"Vl_label", "Equilibrium Liquid Volume (L/mol) =", "Vl_value", fixed(state_.Vliq, 3), state_.Vliq});
        rows.push_back({"Vg_label", "Equilibrium Gas Volume (L/mol) =", "Vg_value", fixed(state_.Vgas, 3), state_.Vgas});
        return rows;
    };
    // T-P has one row and the other types have four, so i never goes past 3.
    const int ys[] = {580, 610, 635, 660};  // px
    int i = 0;
    for (const Row& row : rowsOf()) {
        addLabel(this, row.label, QString::fromUtf8(row.labelText), {80, ys[i]}, 33, font);
        // A T-P value gets 5 characters of width and the others get 8.
        const int valueChars = inputs_.TypeSelect == TP ? 5 : 8;
        QLabel* value = addLabel(this, row.value, row.valueText, {290, ys[i]}, valueChars, font);
        // NoValue is text, not a number, so it is not fitted.
        if (row.valueText != NoValue) fitNumber(value, row.number);
        ++i;
    }
}

void ResultsWindow::offerEnergyCharts(EnergyChartMemory* memory) {
    if (fig_)
        offerEnergyChart(this, *fig_, inputs_, memory, [this] { return std::pair{units_ ? *units_ : UnitSystem{}, translation_}; });
}

void ResultsWindow::rememberFigureSettings(FigureSettings* settings) {
    if (fig_)
        addFigureSettings(this, *fig_, settings, runLabel(inputs_));
}

// kept_ must not be null. Only kept runs of this data type are taken, and the family is appended
// last, so it always forms the tail.
KeptRuns ResultsWindow::beside() const {
    KeptRuns runs;
    for (const KeptRun& k : *kept_)
        if (k.inputs->TypeSelect == inputs_.TypeSelect)
            runs.push_back(k);
    runs.insert(runs.end(), family_.begin(), family_.end());
    return runs;
}

void ResultsWindow::drawBeside() {
    std::vector<FamilyCurve> curves;
    std::vector<VolumeTranslation> translations;
    for (const KeptRun& k : beside()) {
        curves.push_back({k.inputs.get(), k.state.get()});
        translations.push_back(k.translation);
    }
    // The family is not kept yet: it follows the run's translation.
    for (std::size_t i = translations.size() - family_.size(); i < translations.size(); ++i)
        translations[i] = translation_;
    fig_->setKeptCurves(curves, translations);
}

void ResultsWindow::addComparison() {
    drawBeside();
    QMenu* menu = fig_->contextMenu();
    keepAction_ = menu->addAction(QStringLiteral("Keep for comparison"), this, [this] { keep(); });
    forgetAction_ = menu->addAction(QStringLiteral("Forget kept curves"), this, [this] { forget(); });
    menu->addAction(QStringLiteral("Export All Curves"), this, [this] {
        std::vector<FamilyCurve> curves;
        const KeptRuns runs = beside();
        for (const KeptRun& k : runs)
            curves.push_back({k.inputs.get(), k.state.get()});
        curves.push_back({&inputs_, &state_});
        // Each curve's volumes as its chart shows them.
        std::vector<RunState> moved;
        // Reserving every slot up front means emplace_back never reallocates, so the pointers
        // stored into curves stay valid.
        moved.reserve(curves.size());
        for (std::size_t i = 0; i < curves.size(); ++i) {
            // curves holds the runs from beside() plus this run. For example, with 2 kept and 1
            // family, curves has 4 entries: i=2 gives 2+1+1=4, which is at least 4, so it is
            // family, and i=3 is the run itself. runs[i] is read only for i below the family, so
            // it is always in range.
            const bool family = i + 1 + family_.size() >= curves.size();  // the family and the run follow this window's
            const VolumeTranslation& t = family ? translation_ : runs[i].translation;
            if (t.method == TranslationMethod::None)
                continue;
            // Untranslated curves keep pointing at their own states. Only translated ones point
            // into moved.
            translateVolumes(moved.emplace_back(*curves[i].second), t);
            curves[i].second = &moved.back();
        }
        exportAllCurves(this, inputs_.TypeSelect, curves, text(inputs_.outfile), units_ ? *units_ : UnitSystem{});
    });
    const auto update = [this] {
        // Whether this run is already kept is decided by the state's address, not by its values.
        const bool isKept = std::any_of(kept_->begin(), kept_->end(),
                                        [this](const KeptRun& k) { return k.state.get() == &state_; });
        keepAction_->setEnabled(!isKept);
        forgetAction_->setEnabled(!kept_->empty());
    };
    update();
    // kept_ is shared with other windows, so both entries are rechecked each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, update);
}

void ResultsWindow::keep() {
    KeptRuns adding = family_;
    adding.push_back(run_);
    // The family and the run are checked against the cap together. On refusal nothing is added.
    if (const auto problem = keptCapProblem(*kept_, adding)) {
        showKeepRefused(this, *problem);
        return;
    }
    for (KeptRun k : family_) {
        // Kept copies record this window's translation, which drawBeside later uses for them.
        k.translation = translation_;
        kept_->push_back(std::move(k));
    }
    kept_->push_back(run_);
    kept_->back().translation = translation_;
    keepAction_->setEnabled(false);
    forgetAction_->setEnabled(true);
}

void ResultsWindow::forget() {
    // The list is shared, so it empties for the later windows too. The redraw then leaves only the
    // family beside the run.
    kept_->clear();
    drawBeside();
    keepAction_->setEnabled(true);
    forgetAction_->setEnabled(false);
}
