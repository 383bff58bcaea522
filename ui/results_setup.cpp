// SPDX-License-Identifier: GPL-3.0-or-later
// The results window's chart setup: saved to a file and opened again, under
// "Save setup…" and "Open setup…" in the chart's menu.

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <iostream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "equation_curves.h"
#include "file_actions.h"
#include "figure_file.h"
#include "open_setup.h"
#include "results_window.h"
#include "utf8_text.h"
#include "window_problem.h"

namespace {

// Vertical place, in px, of the problem line that showProblem puts between the header and the
// chart; saving and opening a setup both use it, and a successful save clears the line at the same
// place.
constexpr int ProblemY = 50;  // px: between the header and the chart

// A function-local static, so one dialog set by setOpenSetupDialog serves every results window. It
// stays empty until a test sets it, and openSetup then uses askOpenPath.
OpenSetupDialog& dialogSeam() {
    static OpenSetupDialog dialog;
    return dialog;
}

// The file dialog returns an empty string on Cancel, which becomes nullopt so that openSetup does
// nothing.
std::optional<QString> askOpenPath(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Open setup"), QString(),
                                                      QStringLiteral("Setup files (*.json);;All files (*)"));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

// findChildren searches all descendants, so the actions of submenus are found too. The first
// checkable action whose text matches exactly is returned, or null when none matches.
QAction* axisSwitch(const ChartFigure& fig, const QString& text) {
    for (QAction* a : fig.contextMenu()->findChildren<QAction*>())
        if (a->text() == text && a->isCheckable()) return a;
    return nullptr;
}

// The one line that names what failed and the file.
void refuse(QWidget* window, const char* action, const std::string& line) {
    // The action's name leads, as in "Open setup: " followed by the reader's problem. The same
    // text goes to stderr and to the window.
    const std::string said = std::string(action) + ": " + line;
    std::cerr << said << std::endl;
    showProblem(window, said, ProblemY);
}

}  // namespace

// Moving in an empty function leaves the seam false, so the real dialog is used again.
void setOpenSetupDialog(OpenSetupDialog dialog) { dialogSeam() = std::move(dialog); }

// The pointer is stored even without a chart. In that case no menu entries are added, so openSetup
// cannot be reached.
void ResultsWindow::offerSetups(std::optional<ChartSetup>* opened) {
    openedSetup_ = opened;
    if (!fig_) return;
    QMenu* menu = fig_->contextMenu();
    menu->addSeparator();
    QAction* save = menu->addAction(QStringLiteral("Save setup…"), this, [this] {
        const SaveDialogSettings settings{QStringLiteral("Save setup"), QString::fromStdString(inputs_.outfile),
                                          QStringLiteral("json"), {QStringLiteral("Setup files (*.json)")}};
        const std::optional<QString> chosen = chooseSavePath(this, settings);
        if (!chosen) return;
        QString path = *chosen;
        // ".json" is added only when the name has no suffix and no file of that name exists. "run"
        // thus becomes "run.json", while an existing file named "run" is written as named.
        if (QFileInfo(path).suffix().isEmpty() && !QFileInfo(path).exists()) path += QStringLiteral(".json");
        const std::string file = path.toLocal8Bit().toStdString();
        // writeSetupFile gives a reason only on failure. On success the empty text clears any
        // earlier problem line.
        if (const auto reason = writeSetupFile(file, setupNow()))
            refuse(this, "Save setup", "cannot write " + quotedText(file) + ": " + *reason);
        else
            showProblem(this, {}, ProblemY);
    });
    // Object names let the tests find these actions in the menu.
    save->setObjectName(QStringLiteral("save_setup_action"));
    QAction* open = menu->addAction(QStringLiteral("Open setup…"), this, [this] { openSetup(); });
    open->setObjectName(QStringLiteral("open_setup_action"));
}

void ResultsWindow::openSetup() {
    const auto path = dialogSeam() ? dialogSeam()(this) : askOpenPath(this);
    // Nothing happens on Cancel or when offerSetups was given a null target.
    if (!path || !openedSetup_) return;
    SetupRead read = readSetupFile(path->toLocal8Bit().toStdString());
    // An unreadable setup leaves the window open and the chart as it was.
    if (!read.setup) {
        refuse(this, "Open setup", read.problem);
        return;
    }
    *openedSetup_ = std::move(read.setup);
    emit rerunAsked();
    close();
}

ChartSetup ResultsWindow::setupNow() const {
    ChartSetup s;
    s.inputs = inputs_;
    // With a family, its earlier members come first and this run's own constant comes last.
    // Without a family the list stays empty.
    if (!family_.empty()) {
        for (const KeptRun& k : family_) s.family.push_back(FamilyConstant(*k.inputs));
        s.family.push_back(FamilyConstant(inputs_));
    }
    s.translation = translation_.method;
    if (units_) s.units = *units_;
    if (kept_)
        for (const KeptRun& k : *kept_) s.kept.push_back({*k.inputs, k.translation.method});
    // Without a chart, only the session's part (inputs, family, translation, units, kept runs) is
    // saved.
    if (!fig_) return s;
    if (const EquationCurves* equations = fig_->equations())
        for (Equation e : AllEquations)
            if (const QAction* a = equations->action(e); a && a->isChecked()) s.compare.push_back(e);
    if (const ChartOverlays* overlays = fig_->overlays())
        s.overlays = drawnOverlays(*overlays);
    // A log flag is saved only for an axis that the data type plots: a T-P chart has no volume on
    // x, and a V-T chart has no pressure on y.
    const bool volumeOnX = inputs_.TypeSelect != TP;
    s.logVolume = volumeOnX && fig_->view().logarithmic(Qt::Horizontal);
    s.logPressure = inputs_.TypeSelect != VT && fig_->view().logarithmic(Qt::Vertical);
    s.reduced = fig_->reduced();
    // The range is saved only when the view was moved. Otherwise the setup has no view and the
    // chart's default range is used.
    if (fig_->view().moved()) {
        const QCPRange x = fig_->plot()->xAxis->range(), y = fig_->plot()->yAxis->range();
        s.view = SetupView{x.lower, x.upper, y.lower, y.upper};
    }
    s.figure = fig_->figureSettings();
    return s;
}

void ResultsWindow::applySetup(const ChartSetup& s) {
    if (!fig_) return;
    if (EquationCurves* equations = fig_->equations()) equations->switchOn(s.compare);
    if (ChartOverlays* overlays = fig_->overlays()) {
        // Availability is brought up to date before switching on, so that overlays are judged
        // against this run.
        overlays->updateAvailability();
        overlays->switchOn(overlayKindsOf(s.overlays));
    }
    // Through the menu's switches, so that they show what is on.
    const std::pair<bool, const char*> axes[] = {{s.logVolume, "Logarithmic volume axis"},
                                                 {s.logPressure, "Logarithmic pressure axis"},
                                                 {s.reduced, "Reduced coordinates"}};
    // Switches are only turned on, never off. A switch missing from the menu is skipped.
    for (const auto& [on, text] : axes)
        if (QAction* a = axisSwitch(*fig_, QString::fromUtf8(text)); a && on) a->setChecked(true);
    // The saved range is applied after the axis switches, so it is the last thing set.
    if (s.view) fig_->setView(s.view->xLo, s.view->xHi, s.view->yLo, s.view->yHi);
}
