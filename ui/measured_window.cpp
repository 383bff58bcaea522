// SPDX-License-Identifier: GPL-3.0-or-later
#include "measured_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <variant>
#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "cubic_saturation.h"
#include "deviation_chart.h"
#include "file_actions.h"
#include "peng_robinson_saturation.h"
#include "save_close_row.h"

// A table row pairs the label shown in the tables, the chart and the property choice with a
// pointer to the member of MeasuredComparison holding that property's deviation. Code reads it as
// `r.*row.member`, so one loop over the rows serves every comparison.
struct PropertyRow {
    const char* label;
    std::optional<PropertyDeviation> MeasuredComparison::*member;
};

namespace {

// The order here is the order of the table's first four rows and of the items in `property_`.
// chartData maps the chosen item's index straight back into this array, so the two must keep the
// same order and count. Critical compressibility is a fifth row outside the array, which is why
// both tables set five rows.
constexpr std::array<PropertyRow, 4> propertyRows{{
    {"vapour pressure", &MeasuredComparison::vapourPressure},
    {"liquid volume", &MeasuredComparison::liquidVolume},
    {"liquid volume, translated", &MeasuredComparison::liquidVolumeTranslated},
    {"heat of vaporization", &MeasuredComparison::heatOfVaporization},
}};

// Fixed-point text with a set count of decimals, e.g. fixed(0.12345, 2) gives "0.12".
QString fixed(double x, int decimals) { return QString::number(x, 'f', decimals); }

}  // namespace

// The chart's curves and the arrays they point into, alive together.
struct DeviationData {
    // `path` stays empty for drawing on screen and is set only when saving.
    std::string title, path;
    std::vector<std::string> names;
    std::vector<DeviationCurve> curves;
    // Each series holds raw pointers into `names` and into the vectors of `curves`, so it is valid
    // only while this object lives and neither vector grows again.
    std::vector<DeviationSeries> series;

    // The request points into this object's strings and series, so the DeviationData must outlive
    // every use of the request.
    DeviationRequest request() const { return {title.c_str(), series.data(), series.size(), path.c_str()}; }

    // `curves` and `names` grow in step, so index k pairs a curve with its name.
    void add(const PropertyDeviation& d, double Tc, std::string name) {
        curves.push_back(DeviationCurveOf(d, Tc));
        names.push_back(std::move(name));
    }
    // Once every curve is in: the arrays no longer move.
    void point() {
        // Called once after the last add. A later push_back could reallocate `names` or `curves`
        // and leave the pointers taken here dangling.
        for (std::size_t k = 0; k < names.size(); ++k) {
            const DeviationCurve& c = curves[k];
            // Each series gets its name, the x and y arrays with their count, then the doubtful x
            // and y arrays with their own count.
            series.push_back({names[k].c_str(), c.x.data(), c.y.data(), c.x.size(), c.doubtfulX.data(),
                              c.doubtfulY.data(), c.doubtfulX.size()});
        }
    }
};

namespace {

// The leading newline puts the translation on a second title line. For example, c = 0.003124 is
// shown as "c = 0.00312 L/mol".
std::string translationLine(const VolumeTranslation& t) {
    return "\nvolumes translated (" + std::string(translationDisplayName(t.method)) + "), c = " + fixed(t.c, 5).toStdString() +
           " L/mol";
}

// One equation: a curve per property.
DeviationData deviationData(const MeasuredComparison& r, Equation equation) {
    // Properties without a deviation are skipped, so the chart can have fewer than four curves.
    DeviationData data;
    for (const PropertyRow& row : propertyRows)
        if (const auto& d = r.*row.member)
            data.add(*d, r.Tc, row.label);
    data.point();
    data.title = r.substance + ": " + EquationName(equation) + " against measured data (" + MeasuredDataSource(r) + ")";
    // The translation line is added only when a method was chosen.
    if (r.translation.method != TranslationMethod::None)
        data.title += translationLine(r.translation);
    return data;
}

// Rivals side by side: a curve per equation for one property.
DeviationData deviationData(const std::vector<const MeasuredComparison*>& all, const std::vector<Equation>& equations,
                            const PropertyRow& row) {
    // `equations[k]` names the curve of `all[k]`. Both come from chosen() in the same order. `all`
    // is never empty, because the toggle handler keeps one equation checked.
    DeviationData data;
    for (std::size_t k = 0; k < all.size(); ++k)
        if (const auto& d = (*all[k]).*row.member)
            data.add(*d, all[k]->Tc, EquationName(equations[k]));
    data.point();
    data.title = all.front()->substance + ": " + row.label + " of each equation against measured data (" +
                 MeasuredDataSource(*all.front()) + ")";
    return data;
}

// The item is created here and handed to the table by setItem.
QTableWidgetItem* cell(const QString& text) { return new QTableWidgetItem(text); }

}  // namespace

MeasuredWindow::MeasuredWindow(const Compound& compound, const VolumeTranslation& translation, QWidget* parent,
                               std::optional<MeasuredPoints> points, std::string source)
    : QWidget(parent, Qt::Window), compound_(compound), translation_(translation), points_(std::move(points)),
      source_(std::move(source)) {
    // The window is deleted on close; `offerMeasuredComparison` keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("measured_window"));
    // This layout and `data_` exist only when points were given. Otherwise `data_` stays null and
    // compareWith uses the library's correlations.
    QHBoxLayout* data = nullptr;  // the choice of data, with a file only
    if (points_) {
        data = new QHBoxLayout;
        data->addWidget(new QLabel(QStringLiteral("Measured data:"), this));
        // Item 0 is the library's data and item 1 is the file's. compareWith tests for index 1.
        data_ = new QComboBox(this);
        data_->setObjectName(QStringLiteral("measured_data"));
        data_->addItem(QStringLiteral("the library's (ChemSep)"));
        data_->addItem(QString::fromStdString(source_));
        // This is set before the connect, so neither the first addItem nor this line calls
        // compareAgain before the table and plot exist.
        data_->setCurrentIndex(1);  // the file just opened is what the user wants to see
        connect(data_, &QComboBox::currentIndexChanged, this, [this] { compareAgain(); });
        data->addWidget(data_);
        data->addStretch();
    }
    // Peng-Robinson's comparison is made before the choices exist. Because `data_` already stands
    // at 1, the first comparison uses the file when one was given.
    const PengRobinsonSaturation model(compound.Tc, compound.Pc, compound.w);
    comparison_ = compareWith(model, translation);
    setWindowTitle(QString::fromStdString(comparison_.substance) + QStringLiteral(": model against measured data"));

    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Equations:"), this));
    for (Equation e : AllEquations) {
        auto* box = new QCheckBox(QString::fromUtf8(EquationName(e)), this);
        box->setObjectName(QStringLiteral("equation_") + QString::fromLatin1(EquationKey(e)));
        // These calls run before the connect, so setting the first state refreshes nothing.
        box->setChecked(e == Equation::PengRobinson);
        // When refused, setChecked(true) emits toggled(true) again, and that second call does the
        // refresh.
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            // One stays chosen: a table of nothing says nothing.
            if (!on && chosen().empty()) {
                box->setChecked(true);
                return;
            }
            refresh();
        });
        // chosen() looks boxes up with at(), so every equation of AllEquations must be in the map
        // before chosen() first runs.
        choices_[e] = box;
        choices->addWidget(box);
    }
    choices->addStretch();

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("measured_table"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setFixedHeight(190);
    doubts_ = new QLabel(this);
    doubts_->setObjectName(QStringLiteral("doubt_note"));
    doubts_->setWordWrap(true);
    doubts_->setVisible(false);

    // The items follow `propertyRows`. The combo box is shown only when more than one equation is
    // chosen.
    property_ = new QComboBox(this);
    property_->setObjectName(QStringLiteral("deviation_property"));
    for (const PropertyRow& row : propertyRows)
        property_->addItem(QString::fromUtf8(row.label));
    property_->setVisible(false);
    // The connect comes after the items are added, so the first item does not trigger a redraw
    // before the layout exists.
    connect(property_, &QComboBox::currentIndexChanged, this, [this] { redrawChart(); });

    // This is a placeholder; redrawChart replaces it in the layout on every redraw, starting with
    // the refresh below.
    plot_ = new QCustomPlot(this);
    QHBoxLayout* buttons = saveCloseRow(this, [this] { saveFigure(); });
    auto* layout = new QVBoxLayout(this);
    if (data)
        layout->addLayout(data);
    layout->addLayout(choices);
    layout->addWidget(table_);
    layout->addWidget(doubts_);
    layout->addWidget(property_, 0, Qt::AlignLeft);
    layout->addWidget(plot_, 1);
    layout->addLayout(buttons);
    // refresh must come after the layout is set, since redrawChart calls layout()->replaceWidget.
    refresh();
    resize(780, 720);
}

// The result is in the order of AllEquations and is never empty after construction.
std::vector<Equation> MeasuredWindow::chosen() const {
    std::vector<Equation> out;
    for (Equation e : AllEquations)
        if (choices_.at(e)->isChecked())
            out.push_back(e);
    return out;
}

MeasuredComparison MeasuredWindow::compareWith(const SaturationEquation& model, const VolumeTranslation& translation) const {
    if (data_ && data_->currentIndex() == 1)
        return CompareWithPoints(compound_, model, translation, *points_, source_);
    return CompareWithMeasured(compound_, model, translation);
}

// Rival comparisons were made against the previous data, so they are dropped. The refresh
// recomputes those still chosen.
void MeasuredWindow::compareAgain() {
    const PengRobinsonSaturation model(compound_.Tc, compound_.Pc, compound_.w);
    comparison_ = compareWith(model, translation_);
    rivals_.clear();
    refresh();
}

// Peng-Robinson's comparison is always `comparison_`. Each rival's comparison is computed on first
// request and cached until compareAgain.
const MeasuredComparison& MeasuredWindow::comparisonOf(Equation equation) {
    if (equation == Equation::PengRobinson)
        return comparison_;
    auto found = rivals_.find(equation);
    if (found == rivals_.end()) {
        const auto model = SaturationEquationFor(equation, compound_.Tc, compound_.Pc, compound_.w);
        // The same method, this equation's own shift; where it has none, its
        // volumes untranslated and no translated row.
        const auto shift = TranslationFor(translation_.method, *model, &compound_, compound_.Tc);
        const auto* own = std::get_if<VolumeTranslation>(&shift);
        found = rivals_.emplace(equation, compareWith(*model, own ? *own : VolumeTranslation{})).first;
    }
    return found->second;
}

// rivals_.at throws for a chosen rival not yet computed. Being const, this method cannot compute
// it, so refresh fills the cache first.
std::vector<const MeasuredComparison*> MeasuredWindow::comparisons() const {
    std::vector<const MeasuredComparison*> out;
    for (Equation e : chosen()) {
        if (e == Equation::PengRobinson)
            out.push_back(&comparison_);
        else
            out.push_back(&rivals_.at(e));
    }
    return out;
}

void MeasuredWindow::refresh() {
    // This fills the cache that comparisons() relies on.
    for (Equation e : chosen())
        comparisonOf(e);
    if (chosen().size() == 1)
        fillTable();
    else
        fillMultiTable();
    property_->setVisible(chosen().size() > 1);
    redrawChart();
}

// Five rows: four properties and critical compressibility. Six statistic columns.
void MeasuredWindow::fillTable() {
    const MeasuredComparison& r = *comparisons().front();
    table_->clear();
    table_->clearSpans();
    table_->setRowCount(5);
    table_->setColumnCount(6);
    table_->setHorizontalHeaderLabels({QStringLiteral("AAD %"), QStringLiteral("max %"), QStringLiteral("at T (K)"),
                                       QStringLiteral("bias %"), QStringLiteral("n"), QStringLiteral("T range (K)")});
    QStringList rows;
    int k = 0;
    for (const PropertyRow& row : propertyRows) {
        rows << rowLabel(row, r);
        // A deviation with n == 0 exists but had every point left out as doubtful, so it shows a
        // note instead of figures.
        if (const auto& d = r.*row.member; d && d->n == 0) {
            table_->setItem(k, 0, cell(QStringLiteral("all doubtful")));
        } else if (d) {
            table_->setItem(k, 0, cell(fixed(d->aad, 2)));
            table_->setItem(k, 1, cell(fixed(d->max, 2)));
            table_->setItem(k, 2, cell(fixed(d->maxAt, 1)));
            table_->setItem(k, 3, cell(fixed(d->bias, 2)));
            table_->setItem(k, 4, cell(QString::number(d->n)));
            table_->setItem(k, 5, cell(fixed(d->Tmin, 1) + QStringLiteral(" – ") + fixed(d->Tmax, 1)));
        } else {
            // Absent, never invented: no correlation, no range, or no translation.
            table_->setItem(k, 0, cell(QStringLiteral("no data")));
        }
        ++k;
    }
    // The model's Zc goes in column 0, and the measured Zc spans columns 1 to 5.
    rows << QStringLiteral("critical compressibility");
    const auto zc = [](const std::optional<double>& z) { return z ? fixed(*z, 4) : QStringLiteral("no data"); };
    table_->setItem(k, 0, cell(QStringLiteral("model ") + zc(r.ZcModel)));
    table_->setItem(k, 1, cell(QStringLiteral("measured ") + zc(r.ZcMeasured)));
    table_->setSpan(k, 1, 1, 5);
    table_->setVerticalHeaderLabels(rows);
    showDoubts(r);
}

// There is one "best" column, then three per equation. With three equations that is 10 columns,
// and equation j's AAD sits at column 1 + 3j, e.g. 7 for j = 2.
void MeasuredWindow::fillMultiTable() {
    const std::vector<Equation> equations = chosen();
    const std::vector<const MeasuredComparison*> all = comparisons();
    constexpr int PerEquation = 3;  // AAD, max, bias
    // First, where a wide table of many equations never cuts it off.
    constexpr int best = 0;
    table_->clear();
    table_->clearSpans();
    table_->setRowCount(5);
    table_->setColumnCount(static_cast<int>(equations.size()) * PerEquation + 1);
    QStringList header{QStringLiteral("best")};
    for (Equation e : equations)
        for (const char* statistic : {"\nAAD %", "\nmax %", "\nbias %"})
            header << QString::fromUtf8(EquationAbbreviation(e)) + QString::fromLatin1(statistic);
    table_->setHorizontalHeaderLabels(header);
    QStringList rows;
    int k = 0;
    for (const PropertyRow& row : propertyRows) {
        // The row's doubt mark and the note below come from Peng-Robinson's comparison, whether or
        // not it is chosen.
        rows << rowLabel(row, comparison_);
        for (std::size_t j = 0; j < all.size(); ++j) {
            // The deviation is taken by copy, so the reset below leaves the comparison untouched.
            auto d = (*all[j]).*row.member;
            if (d && d->n == 0) d.reset();  // nothing trusted: no figure to show
            const int column = 1 + static_cast<int>(j) * PerEquation;
            table_->setItem(k, column, cell(d ? fixed(d->aad, 2) : QStringLiteral("no data")));
            table_->setItem(k, column + 1, cell(d ? fixed(d->max, 2) : QString()));
            table_->setItem(k, column + 2, cell(d ? fixed(d->bias, 2) : QString()));
        }
        // LeastDeviation gives an index into `all`, which is also an index into `equations`. The
        // cell stays empty when it gives none.
        const auto least = LeastDeviation(all, row.member);
        table_->setItem(k, best, cell(least ? QString::fromUtf8(EquationAbbreviation(equations[*least])) : QString()));
        ++k;
    }
    // Each equation's own critical compressibility, the measured one under "best".
    rows << QStringLiteral("critical compressibility");
    for (std::size_t j = 0; j < all.size(); ++j) {
        const int column = 1 + static_cast<int>(j) * PerEquation;
        table_->setItem(k, column, cell(all[j]->ZcModel ? fixed(*all[j]->ZcModel, 4) : QStringLiteral("no data")));
        table_->setSpan(k, column, 1, PerEquation);
    }
    const auto& measured = comparison_.ZcMeasured;
    table_->setItem(k, best, cell(QStringLiteral("measured ") + (measured ? fixed(*measured, 4) : QStringLiteral("no data"))));
    table_->setVerticalHeaderLabels(rows);
    showDoubts(comparison_);
}

QString MeasuredWindow::rowLabel(const PropertyRow& row, const MeasuredComparison& r) const {
    const auto& d = r.*row.member;
    // The " *" matches the "* " that opens each of showDoubts' lines.
    return QString::fromUtf8(row.label) + (d && d->doubtful ? QStringLiteral(" *") : QString());
}

void MeasuredWindow::showDoubts(const MeasuredComparison& r) {
    QStringList lines;
    for (const PropertyRow& row : propertyRows) {
        const auto& d = r.*row.member;
        // No line is written for the translated liquid volume, even when its deviation is
        // doubtful.
        if (!d || !d->doubtful || row.member == &MeasuredComparison::liquidVolumeTranslated) continue;
        lines << QStringLiteral("* %1: doubtful above %2 K (shaded), left out of the figures: %3")
                     .arg(QString::fromUtf8(row.label), fixed(d->doubtful->above, 1), QString::fromStdString(d->doubtful->reason));
    }
    doubts_->setText(lines.join(QLatin1Char('\n')));
    doubts_->setVisible(!lines.isEmpty());
}

void MeasuredWindow::redrawChart() {
    // The chart is drawn on an empty plot: a fresh one takes the old one's place.
    auto* plot = new QCustomPlot(this);
    plot->setObjectName(QStringLiteral("deviation_plot"));
    plot->setMinimumSize(700, 420);
    if (plot_) {
        // replaceWidget returns the layout item that held the old plot. That item and the old
        // widget are both deleted here.
        delete layout()->replaceWidget(plot_, plot);
        delete plot_;
    }
    plot_ = plot;
    // `data` stays alive through drawDeviationChart, because the request points into it.
    const DeviationData data = chartData();
    drawDeviationChart(plot_, data.request());
    plot_->replot();
}

DeviationData MeasuredWindow::chartData() const {
    const std::vector<Equation> equations = chosen();
    if (equations.size() == 1) return deviationData(*comparisons().front(), equations.front());
    // `property_` always holds items, so its index is at least 0 and within `propertyRows`.
    return deviationData(comparisons(), equations, propertyRows[static_cast<std::size_t>(property_->currentIndex())]);
}

void MeasuredWindow::saveFigure() {
    const QString proposed = QString::fromStdString(comparison_.substance) + QStringLiteral(" against measured");
    saveChart(this, proposed, [this](const QString& path, QString* error) {
        // The chart data are rebuilt with the chosen path. The path is converted with toLocal8Bit
        // to the local 8-bit encoding.
        DeviationData data = chartData();
        data.path = path.toLocal8Bit().toStdString();
        return writeDeviationChart(data.request(), error);
    });
}

void offerMeasuredComparison(QWidget* owner, const ChartFigure& fig, const std::string& name) {
    const Compound* compound = SubstanceLibrary::builtin().find(name);
    // Substances not in the library get no menu entry.
    if (!compound) return;
    QAction* action = fig.contextMenu()->addAction(QStringLiteral("Model against measured data…"));
    action->setObjectName(QStringLiteral("measured_action"));
    // `fig` is captured by reference, so the figure must outlive its menu action. The translation
    // and the overlays are read when the action fires, not when it is added.
    QObject::connect(action, &QAction::triggered, owner, [owner, compound, &fig] {
        // The method chosen for the chart, with Peng-Robinson's own c for the compound.
        VolumeTranslation translation;
        // The translation stays default when none is chosen, or when TranslationFor yields no
        // VolumeTranslation for Peng-Robinson.
        if (fig.translation().method != TranslationMethod::None) {
            const PengRobinsonSaturation model(compound->Tc, compound->Pc, compound->w);
            const auto found = TranslationFor(fig.translation().method, model, compound, compound->Tc);
            if (const auto* t = std::get_if<VolumeTranslation>(&found)) translation = *t;
        }
        // The user's own file, when one was opened on this chart.
        const ChartOverlays* overlays = fig.overlays();
        // The file's points are used only when the figure has overlays and they hold measured
        // points. Otherwise the window gets no data choice.
        const bool file = overlays && overlays->measuredPoints();
        auto* window = new MeasuredWindow(*compound, translation, owner,
                                          file ? overlays->measuredPoints() : std::nullopt,
                                          file ? overlays->measuredSource().toStdString() : std::string());
        window->show();
    });
}
