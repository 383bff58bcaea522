// SPDX-License-Identifier: GPL-3.0-or-later
#include "open_measured.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <variant>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "measured_file.h"
#include "substance_library.h"
#include "window_problem.h"

namespace {

// A function-local static holding the replacement dialog. While it is non-empty, it is asked for
// the path instead of QFileDialog.
OpenMeasuredDialog& dialogSeam() {
    static OpenMeasuredDialog dialog;
    return dialog;
}

std::optional<QString> askOpenPath(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Open measured data"), QString(),
        QStringLiteral("Measured data (*.csv *.txt *.tsv);;All files (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace

void setOpenMeasuredDialog(OpenMeasuredDialog dialog) { dialogSeam() = std::move(dialog); }

void offerOpenMeasured(QWidget* owner, ChartFigure& fig, const RunInputs& inputs) {
    QAction* action = fig.contextMenu()->addAction(QStringLiteral("Open measured data…"));
    action->setObjectName(QStringLiteral("open_measured_action"));
    // `inputs` is copied into the handler, but `fig` is referenced and must outlive the action.
    QObject::connect(action, &QAction::triggered, owner, [owner, &fig, inputs] {
        const auto path = dialogSeam() ? dialogSeam()(owner) : askOpenPath(owner);
        // A cancelled dialog or a figure without overlays does nothing.
        if (!path || !fig.overlays()) return;
        // Volumes or densities per mass need the compound's molar mass.
        const Compound* compound = SubstanceLibrary::builtin().find(inputs.Mname);
        const std::string file = path->toLocal8Bit().toStdString();
        // A molar mass of 0 is passed for substances outside the library.
        auto loaded = loadMeasuredFile(file, compound ? compound->molarMass : 0);
        if (const auto* problem = std::get_if<std::string>(&loaded)) {
            showActionRefused(owner, QStringLiteral("Open measured data: ") + QString::fromStdString(*problem));
            return;
        }
        // After a successful load, any refusal line shown earlier is hidden.
        hideActionRefused(owner);
        ChartOverlays* overlays = fig.overlays();
        overlays->setMeasuredPoints(std::get<MeasuredPoints>(loaded), QString::fromStdString(measuredFileName(file)));
        using Kind = ChartOverlays::Kind;
        // A TP run shows the points as Kind::Measured; every other run shows them as
        // Kind::MeasuredSaturation.
        overlays->switchOn({inputs.TypeSelect == TP ? Kind::Measured : Kind::MeasuredSaturation});
    });
}
