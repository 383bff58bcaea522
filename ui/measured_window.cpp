// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <variant>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "deviation_chart.h"
#include "file_actions.h"
#include "peng_robinson_saturation.h"
#include "substance_library.h"

namespace {

struct PropertyRow {
    const char* label;
    std::optional<PropertyDeviation> MeasuredComparison::*member;
};

constexpr std::array<PropertyRow, 4> propertyRows{{
    {"vapour pressure", &MeasuredComparison::vapourPressure},
    {"liquid volume", &MeasuredComparison::liquidVolume},
    {"liquid volume, translated", &MeasuredComparison::liquidVolumeTranslated},
    {"heat of vaporization", &MeasuredComparison::heatOfVaporization},
}};

QString fixed(double x, int decimals) { return QString::number(x, 'f', decimals); }

// The chart's curves and the arrays they point into, alive together.
struct DeviationData {
    std::string title, path;
    std::vector<std::string> names;
    std::vector<std::vector<double>> xs, ys;
    std::vector<DeviationSeries> series;

    DeviationRequest request() const { return {title.c_str(), series.data(), series.size(), path.c_str()}; }
};

DeviationData deviationData(const MeasuredComparison& r) {
    DeviationData data;
    for (const PropertyRow& row : propertyRows) {
        const auto& d = r.*row.member;
        if (!d) continue;
        std::vector<double> x, y;
        for (std::size_t i = 0; i < d->T.size(); ++i) {
            x.push_back(d->T[i] / r.Tc);
            y.push_back((d->model[i] / d->measured[i] - 1) * 100);  // %
        }
        data.xs.push_back(std::move(x));
        data.ys.push_back(std::move(y));
        data.names.push_back(row.label);
    }
    for (std::size_t k = 0; k < data.names.size(); ++k)
        data.series.push_back({data.names[k].c_str(), data.xs[k].data(), data.ys[k].data(), data.xs[k].size()});
    data.title = r.substance + ": Peng-Robinson against measured data (ChemSep)";
    if (r.translation.method != TranslationMethod::None) {
        data.title += "\nvolumes translated (" + std::string(translationName(r.translation.method)) +
                      "), c = " + fixed(r.translation.c, 5).toStdString() + " L/mol";
    }
    return data;
}

}  // namespace

MeasuredWindow::MeasuredWindow(const Compound& compound, const VolumeTranslation& translation, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("measured_window"));
    const PengRobinsonSaturation model(compound.Tc, compound.Pc, compound.w);
    comparison_ = CompareWithMeasured(compound, model, translation);
    setWindowTitle(QString::fromStdString(comparison_.substance) + QStringLiteral(": model against measured data"));

    table_ = new QTableWidget(5, 6, this);
    table_->setObjectName(QStringLiteral("measured_table"));
    table_->setHorizontalHeaderLabels({QStringLiteral("AAD %"), QStringLiteral("max %"), QStringLiteral("at T (K)"),
                                       QStringLiteral("bias %"), QStringLiteral("n"), QStringLiteral("T range (K)")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList rows;
    int r = 0;
    const auto set = [this](int row, int column, const QString& text) {
        table_->setItem(row, column, new QTableWidgetItem(text));
    };
    for (const PropertyRow& row : propertyRows) {
        rows << QString::fromUtf8(row.label);
        const auto& d = comparison_.*row.member;
        if (d) {
            set(r, 0, fixed(d->aad, 2));
            set(r, 1, fixed(d->max, 2));
            set(r, 2, fixed(d->maxAt, 1));
            set(r, 3, fixed(d->bias, 2));
            set(r, 4, QString::number(d->n));
            set(r, 5, fixed(d->Tmin, 1) + QStringLiteral(" – ") + fixed(d->Tmax, 1));
        } else {
            // Absent, never invented: no correlation, no range, or no translation.
            set(r, 0, QStringLiteral("no data"));
        }
        ++r;
    }
    rows << QStringLiteral("critical compressibility");
    const auto zc = [](const std::optional<double>& z) { return z ? fixed(*z, 4) : QStringLiteral("no data"); };
    set(r, 0, QStringLiteral("model ") + zc(comparison_.ZcModel));
    set(r, 1, QStringLiteral("measured ") + zc(comparison_.ZcMeasured));
    table_->setSpan(r, 1, 1, 5);
    table_->setVerticalHeaderLabels(rows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setFixedHeight(190);

    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("deviation_plot"));
    plot_->setMinimumSize(700, 420);
    const DeviationData data = deviationData(comparison_);
    drawDeviationChart(plot_, data.request());
    plot_->replot();

    auto* saveButton = new QPushButton(QStringLiteral("Save Fig"), this);
    saveButton->setObjectName(QStringLiteral("save_button"));
    connect(saveButton, &QPushButton::clicked, this, &MeasuredWindow::saveFigure);
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("close_button"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(plot_, 1);
    layout->addLayout(buttons);
    resize(780, 720);
}

void MeasuredWindow::saveFigure() {
    const QString proposed = QString::fromStdString(comparison_.substance) + QStringLiteral(" against measured");
    saveChart(this, proposed, [this](const QString& path, QString* error) {
        DeviationData data = deviationData(comparison_);
        data.path = path.toLocal8Bit().toStdString();
        return writeDeviationChart(data.request(), error);
    });
}

void offerMeasuredComparison(QWidget* owner, const ChartFigure& fig, const std::string& name) {
    const Compound* compound = SubstanceLibrary::builtin().find(name);
    if (!compound) return;
    QAction* action = fig.contextMenu()->addAction(QStringLiteral("Model against measured data…"));
    action->setObjectName(QStringLiteral("measured_action"));
    QObject::connect(action, &QAction::triggered, owner, [owner, compound, &fig] {
        // The method chosen for the chart, with Peng-Robinson's own c for the compound.
        VolumeTranslation translation;
        if (fig.translation().method != TranslationMethod::None) {
            const PengRobinsonSaturation model(compound->Tc, compound->Pc, compound->w);
            const auto found = TranslationFor(fig.translation().method, model, compound, compound->Tc);
            if (const auto* t = std::get_if<VolumeTranslation>(&found)) translation = *t;
        }
        auto* window = new MeasuredWindow(*compound, translation, owner);
        window->show();
    });
}
