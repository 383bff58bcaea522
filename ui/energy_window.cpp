// SPDX-License-Identifier: GPL-3.0-or-later
#include "energy_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <cmath>
#include <iostream>

#include "chart_figure.h"
#include "chart_readout.h"
#include "energy_chart.h"
#include "energy_units.h"
#include "equation_runs.h"
#include "figure_settings_dialog.h"
#include "file_actions.h"
#include "save_close_row.h"
#include "substance_library.h"
#include "switch_menu.h"

namespace {

constexpr int PlotWidthPx = 800, PlotHeightPx = 600;  // the saved figure's own size, so labels lie alike

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString valueText(double x) { return std::isfinite(x) ? QString::number(x, 'g', 6) : QStringLiteral("—"); }

}  // namespace

// Sets every control from memory_, which must be non-null and must outlive the window. Each
// control writes its choice back to memory_ and then redraws. The signals are connected only after
// the controls are set, so building the window causes no redraws; the single redraw at the end
// draws the first chart.
EnergyWindow::EnergyWindow(const RunInputs& inputs, const UnitSystem& units, const VolumeTranslation& translation,
                           EnergyChartMemory* memory, QWidget* parent)
    : QWidget(parent, Qt::Window), inputs_(inputs), units_(units), translation_(translation), memory_(memory) {
    // Each menu trigger builds a new window, so closing a window deletes it rather than hiding it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("energy_window"));
    setWindowTitle(fromUtf8(inputs_.Mname) + QStringLiteral(": energy chart"));
    const Compound* compound = SubstanceLibrary::builtin().byName(inputs_.Mname);
    // library_ is true only when the library compound carries an ideal-gas Cp. Otherwise the Cp
    // entry row is built and redraw reads Cp from that field.
    library_ = compound && compound->idealGasCp;
    // A library molar mass is used only when it is positive; otherwise the one from the unit
    // system is used. That value decides whether per-mass energy units are offered.
    molarMass_ = compound && compound->molarMass > 0 ? compound->molarMass : units_.molarMass;

    auto* choices = new QHBoxLayout;
    const auto labelled = [&](const QString& text, QWidget* widget) {
        choices->addWidget(new QLabel(text, this));
        choices->addWidget(widget);
    };
    chart_ = new QComboBox(this);
    chart_->setObjectName(QStringLiteral("energy_chart_type"));
    chart_->addItems({QStringLiteral("P-h"), QStringLiteral("T-s")});
    // Index 0 is P-h and 1 is T-s; the handler for this box maps the index back the same way.
    chart_->setCurrentIndex(memory_->chart == EnergyChart::PH ? 0 : 1);
    labelled(QStringLiteral("Chart"), chart_);
    reference_ = new QComboBox(this);
    reference_->setObjectName(QStringLiteral("energy_reference"));
    // Each item stores its enum value as data, so the selection is found by value rather than by
    // the shown key.
    for (Reference r : {Reference::Ideal, Reference::NormalBoilingPoint, Reference::Iir, Reference::Ashrae})
        reference_->addItem(QString::fromLatin1(ReferenceKey(r)), static_cast<int>(r));
    reference_->setCurrentIndex(reference_->findData(static_cast<int>(memory_->reference)));
    labelled(QStringLiteral("Reference"), reference_);
    unit_ = new QComboBox(this);
    unit_->setObjectName(QStringLiteral("energy_unit"));
    for (const EnergyUnit& u : allEnergyUnits()) {
        // Per mass only with a molar mass to divide by.
        if (u.perMass && !(molarMass_ > 0)) continue;
        unit_->addItem(QString::fromUtf8(u.name.data(), static_cast<qsizetype>(u.name.size())));
    }
    // A remembered unit can be missing from the list, for example a per-mass unit when there is no
    // molar mass; the first unit is then chosen.
    const int remembered = unit_->findText(fromUtf8(memory_->energyUnit));
    unit_->setCurrentIndex(remembered >= 0 ? remembered : 0);
    labelled(QStringLiteral("Energy"), unit_);
    continuation_ = new QCheckBox(QStringLiteral("Metastable and unstable"), this);
    continuation_->setObjectName(QStringLiteral("energy_continuation"));
    continuation_->setChecked(memory_->continuation);
    choices->addWidget(continuation_);
    choices->addStretch();

    auto* cpRow = new QHBoxLayout;
    if (!library_) {
        cpRow->addWidget(new QLabel(QStringLiteral("Ideal-gas Cp = A + B T + C T² + D T³ + E T⁴ in J/(mol K); A,B,C,D,E:"), this));
        cp_ = new QLineEdit(this);
        cp_->setObjectName(QStringLiteral("cp_entry"));
        // Typed Cp text is remembered per substance name, so reopening the window for the same
        // substance brings it back.
        const auto typed = memory_->cp.find(inputs_.Mname);
        if (typed != memory_->cp.end()) cp_->setText(fromUtf8(typed->second));
        cpRow->addWidget(cp_, 1);
        // Fires when the field loses focus or Return is pressed: it stores the text and redraws,
        // which parses the text again.
        connect(cp_, &QLineEdit::editingFinished, this, [this] {
            memory_->cp[inputs_.Mname] = cp_->text().toStdString();
            redraw();
        });
    }
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("energy_problem"));
    problem_->setWordWrap(true);
    QPalette red = problem_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    problem_->setPalette(red);
    problem_->setVisible(false);

    menu_ = new SwitchMenu(this);
    log_ = menu_->addAction(QStringLiteral("Log pressure"));
    log_->setCheckable(true);
    log_->setChecked(memory_->logPressure);
    connect(log_, &QAction::toggled, this, [this](bool on) {
        memory_->logPressure = on;
        redraw();
    });
    menu_->addAction(QStringLiteral("Reset view"), this, [this] { resetView(); });
    menu_->addSeparator();
    keep_ = menu_->addAction(QStringLiteral("Keep for comparison"), this, [this] { keep(); });
    forget_ = menu_->addAction(QStringLiteral("Forget kept curves"), this, [this] {
        memory_->kept.clear();
        redraw();
    });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Figure settings…"), this, [this] {
        if (const auto chosen = askFigureSettings(this, memory_->settings, fromUtf8(lines_.title)))
            memory_->settings = *chosen;
    });
    // Enabled state is set each time the menu opens. Log pressure applies only to P-h, Keep needs
    // a computed diagram, and Forget needs at least one kept dome.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        log_->setEnabled(chart_->currentIndex() == 0);
        keep_->setEnabled(diagram_.has_value());
        forget_->setEnabled(!memory_->kept.empty());
    });

    QHBoxLayout* buttons = saveCloseRow(this, [this] { saveFigure(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(cpRow);
    layout->addWidget(problem_);
    plot_ = new QCustomPlot(this);
    // This plot is only a placeholder; every redraw swaps a new one into the same layout slot.
    layout->addWidget(plot_, 1, Qt::AlignHCenter);
    layout->addLayout(buttons);

    connect(chart_, &QComboBox::currentIndexChanged, this, [this](int i) {
        memory_->chart = i == 0 ? EnergyChart::PH : EnergyChart::TS;
        redraw();
    });
    connect(reference_, &QComboBox::currentIndexChanged, this, [this] {
        memory_->reference = static_cast<Reference>(reference_->currentData().toInt());
        redraw();
    });
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] {
        memory_->energyUnit = unit_->currentText().toStdString();
        redraw();
    });
    connect(continuation_, &QCheckBox::toggled, this, [this](bool on) {
        memory_->continuation = on;
        redraw();
    });
    redraw();
}

EnergyWindow::~EnergyWindow() = default;

QString EnergyWindow::problem() const { return problem_->isHidden() ? QString() : problem_->text(); }

// Earlier results are cleared first, so after a refusal keep() and saveFigure() find no diagram
// and do nothing.
void EnergyWindow::redraw() {
    diagram_.reset();
    states_.clear();
    lines_ = {};
    // A fresh plot: the chart is drawn on an empty one.
    auto* plot = new QCustomPlot(this);
    plot->setObjectName(QStringLiteral("energy_plot"));
    plot->setFixedSize(PlotWidthPx, PlotHeightPx);
    // replaceWidget hands back the layout item that held the old plot, and that item is deleted
    // here. The old plot itself is deleted on the next line, and the readout pointer is cleared
    // because its plot is gone.
    delete layout()->replaceWidget(plot_, plot);
    delete plot_;
    plot_ = plot;
    readout_ = nullptr;

    // Shows the reason in red, echoes it to stderr and replots the empty plot. It returns void, so
    // "return refuse(...)" ends the redraw.
    const auto refuse = [this](const QString& why) {
        problem_->setText(why);
        problem_->setVisible(true);
        std::cerr << "energy chart: " << why.toStdString() << '\n' << std::flush;
        plot_->replot();
    };
    IdealGasHeatCapacity cp;
    if (library_) {
        // library_ was set only when this compound and its Cp exist, so both dereferences here are
        // valid.
        cp = *SubstanceLibrary::builtin().byName(inputs_.Mname)->idealGasCp;
    } else {
        const std::string typed = cp_->text().trimmed().toStdString();
        if (typed.empty())
            return refuse(QStringLiteral("No ideal-gas heat capacity for %1: give it above as A,B,C,D,E (Cp in J/(mol K))")
                              .arg(fromUtf8(inputs_.Mname)));
        const HeatCapacityParse read = readHeatCapacityPolynomial(typed);
        // A parse failure shows the text as typed together with the parser's own message.
        if (!read.cp) return refuse(QStringLiteral("Cp: \"%1\": %2").arg(cp_->text(), fromUtf8(read.problem)));
        cp = *read.cp;
    }
    const auto equation = static_cast<Equation>(inputs_.eos);
    const EnergyModelMade made = MakeEnergyModel(EquationModel(equation, inputs_), cp, translation_.c,
                                                 memory_->reference, molarMass_);
    if (!made.energy) {
        // The command line's option is the window's choice.
        QString why = fromUtf8(made.problem);
        // "--reference " is 12 characters. For example, "--reference X: ..." becomes "Reference X:
        // ...", so the message names the window's control instead of a command-line option.
        if (why.startsWith(QStringLiteral("--reference "))) why.replace(0, 12, QStringLiteral("Reference "));
        return refuse(why);
    }
    const EnergyUnit* unit = energyUnitNamed(unit_->currentText().toStdString());
    // An unknown unit name falls back to J/mol.
    shown_ = EnergyShownUnits{units_, unit ? unit : &joulePerMol(), molarMass_};
    EnergyDiagramRequest asked;
    asked.chart = memory_->chart;
    // All four limits are NaN, so the window passes no temperature or pressure range of its own.
    asked.Tmin = asked.Tmax = asked.Pmin = asked.Pmax = std::nan("");
    // Converters keyed by a quantity letter ('T', 'P', 'v', 'h', 's') from model values to shown
    // units and back.
    asked.show = [this](char q, double x) { return shown_.show(q, x); };
    asked.unshow = [this](char q, double x) { return shown_.unshow(q, x); };
    asked.continuation = memory_->continuation;
    auto computed = ComputeEnergyDiagram(*made.energy, asked);
    // The result holds a string when the diagram could not be computed; that string becomes the
    // refusal text.
    if (const auto* none = std::get_if<std::string>(&computed)) return refuse(fromUtf8(*none));
    problem_->setVisible(false);
    diagram_ = std::move(std::get<EnergyDiagram>(computed));
    const EnergyDiagram& d = *diagram_;
    lines_ = EnergyChartLinesOf(d, shown_, inputs_.Mname, EquationName(equation), ReferenceKey(memory_->reference));

    // Each curve's states, in the order of the lines.
    const std::vector<double> gas(d.dome.T.size(), 1.0), liquid(d.dome.T.size(), 0.0);
    states_.push_back({d.dome.T, d.dome.P, d.dome.Vliq, liquid, d.dome.hLiq, d.dome.sLiq});
    states_.push_back({d.dome.T, d.dome.P, d.dome.Vgas, gas, d.dome.hGas, d.dome.sGas});
    for (const Isoline& line : d.isolines) states_.push_back({line.T, line.P, line.V, line.x, line.h, line.s});
    for (const Continuation& piece : d.continuations) {
        // Continuations are added only while states_ is shorter than the line list, so any pieces
        // beyond the drawn lines get no states.
        if (states_.size() == lines_.xs.size()) break;
        states_.push_back({piece.T, piece.P, piece.V, std::vector<double>(piece.T.size(), std::nan("")), piece.h, piece.s});
    }
    // The domes kept, each in its own molar mass's units.
    const bool ph = memory_->chart == EnergyChart::PH;
    for (const EnergyChartMemory::Dome& kept : memory_->kept) {
        // A copy of the shown units with the kept dome's own molar mass, so per-mass values of
        // another substance convert correctly.
        EnergyShownUnits own = shown_;
        own.molarMass = kept.molarMass;
        AddOtherDome(lines_, own, kept.dome, kept.name);
        // Kept domes carry no volumes, so v is NaN and the readout shows a dash for it.
        const std::vector<double> none(kept.dome.T.size(), std::nan(""));
        states_.push_back({kept.dome.T, kept.dome.P, none, std::vector<double>(none.size(), 0.0), kept.dome.hLiq, kept.dome.sLiq});
        states_.push_back({kept.dome.T, kept.dome.P, none, std::vector<double>(none.size(), 1.0), kept.dome.hGas, kept.dome.sGas});
    }

    // A null path asks for on-screen drawing rather than a file.
    const EnergyChartLines::Request r = request(nullptr);
    const std::vector<QCPCurve*> curves = drawEnergyChart(plot_, r.request);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    const QString xUnit = fromUtf8(shown_.unitOf(ph ? 'h' : 's')), yUnit = fromUtf8(shown_.unitOf(ph ? 'P' : 'T'));
    readout_ = new ChartReadout(plot_, {ph ? QStringLiteral("h") : QStringLiteral("s"), xUnit},
                                {ph ? QStringLiteral("P") : QStringLiteral("T"), yUnit});
    // Bounded by both sizes, and it assumes curves[k] is drawn from line k. The extra last curve
    // is the critical point, which is handled after the loop.
    for (std::size_t k = 0; k < states_.size() && k < lines_.xs.size(); ++k) {
        const int family = lines_.families[k];
        // A negative family marks a dome branch: index 0 is the liquid side and any other index
        // the gas side.
        QString name = family < 0 ? (k == 0 ? QStringLiteral("saturated liquid") : QStringLiteral("saturated gas"))
                                  : fromUtf8(lines_.familyNames[static_cast<std::size_t>(family)]);
        if (!lines_.labels[k].empty()) name += QStringLiteral(" ") + fromUtf8(lines_.labels[k]);
        if (lines_.styles[k] == EnergyMetastable) name += QStringLiteral(", metastable");
        if (lines_.styles[k] == EnergyUnstable) name += QStringLiteral(", unstable");
        readout_->addCurve(curves[k], name, [this, k, ph](std::size_t i) {
            const States& st = states_[k];
            // The readout passes the point index; an index past this curve's data shows nothing.
            if (i >= st.T.size()) return QString();
            const auto item = [this](const char* symbol, char q, double model) {
                const std::string unit = shown_.unitOf(q);
                return QString::fromLatin1(symbol) + QStringLiteral(" = ") + valueText(shown_.show(q, model)) +
                       (unit.empty() ? QString() : QStringLiteral(" ") + fromUtf8(unit));
            };
            // The axes' two are on the first line; the other four here.
            const double v = std::isfinite(st.V[i]) ? st.V[i] - translation_.c : std::nan("");
            QString text = QStringLiteral("\n") + (ph ? item("T", 'T', st.T[i]) : item("P", 'P', st.P[i])) +
                           QStringLiteral("   ") + item("v", 'v', v);
            text += QStringLiteral("\n") + (ph ? item("s", 's', st.s[i]) : item("h", 'h', st.h[i])) + QStringLiteral("   ") +
                    (std::isfinite(st.x[i]) ? QStringLiteral("x = ") + valueText(st.x[i]) : QStringLiteral("x: one phase"));
            return text;
        });
    }
    // Uses the diagram's Tc, Pc and Vc, whatever the point index, with the same translation
    // applied to Vc.
    readout_->addCurve(curves.back(), QStringLiteral("critical point"), [this, ph](std::size_t) {
        const EnergyDiagram& d = *diagram_;
        return QStringLiteral("\n") + (ph ? QStringLiteral("T = %1 %2").arg(valueText(shown_.show('T', d.Tc)), fromUtf8(shown_.unitOf('T')))
                                          : QStringLiteral("P = %1 %2").arg(valueText(shown_.show('P', d.Pc)), fromUtf8(shown_.unitOf('P')))) +
               QStringLiteral("   v = %1 %2").arg(valueText(shown_.show('v', d.Vc - translation_.c)), fromUtf8(shown_.unitOf('v')));
    });
    plot_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The connection is made again on each redraw because the plot is new each time; the menu
    // opens where the click was, in global coordinates.
    connect(plot_, &QWidget::customContextMenuRequested, menu_,
            [this](const QPoint& pos) { menu_->popup(plot_->mapToGlobal(pos)); });
    connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton) resetView();
    });
    plot_->replot();
}

// Adds the log-pressure choice, which applies only on a P-h chart, and passes figure settings only
// when they differ from the defaults.
EnergyChartLines::Request EnergyWindow::request(const char* path) const {
    EnergyChartLines::Request r = lines_.request(path);
    r.request.logY = lines_.ph && memory_->logPressure;
    if (!memory_->settings.isDefault()) r.request.settings = &memory_->settings;
    return r;
}

// Restores the limits computed for the lines; with no diagram it does nothing.
void EnergyWindow::resetView() {
    if (!diagram_) return;
    plot_->xAxis->setRange(lines_.xmin, lines_.xmax);
    plot_->yAxis->setRange(lines_.ymin, lines_.ymax);
    plot_->replot();
}

// Stores the current dome with its molar mass and a name built from substance, equation and
// reference. It does not redraw, so the kept dome appears at the next redraw.
void EnergyWindow::keep() {
    if (!diagram_) return;
    const EnergyDiagram& d = *diagram_;
    std::string name = inputs_.Mname + " (" + EquationAbbreviation(static_cast<Equation>(inputs_.eos)) + ", " +
                       ReferenceKey(memory_->reference) + ")";
    memory_->kept.push_back({std::move(name), molarMass_, d.dome});
}

// Without a diagram it only logs the shown problem. Otherwise it proposes the run's output name
// followed by " P-h" or " T-s".
void EnergyWindow::saveFigure() {
    if (!diagram_) {
        std::cerr << "Save Fig: nothing to save: " << problem_->text().toStdString() << '\n' << std::flush;
        return;
    }
    const QString proposed = fromUtf8(inputs_.outfile) + (lines_.ph ? QStringLiteral(" P-h") : QStringLiteral(" T-s"));
    saveChart(this, proposed, [this](const QString& path, QString* error) {
        // The path is converted to the local 8-bit encoding, and request() receives it as a C
        // string.
        const std::string local = path.toLocal8Bit().toStdString();
        EnergyChartLines::Request r = request(local.c_str());
        // As shown: the view's ranges.
        r.request.xmin = plot_->xAxis->range().lower;
        r.request.xmax = plot_->xAxis->range().upper;
        r.request.ymin = plot_->yAxis->range().lower;
        r.request.ymax = plot_->yAxis->range().upper;
        return writeEnergyChart(r.request, error);
    });
}

// Adds one entry to the figure's menu. On each trigger now() supplies the unit system and volume
// translation in force at that moment, and a new window owned by owner opens. inputs is captured
// by reference, so it must outlive every window.
void offerEnergyChart(QWidget* owner, const ChartFigure& fig, const RunInputs& inputs, EnergyChartMemory* memory,
                      std::function<std::pair<UnitSystem, VolumeTranslation>()> now) {
    QAction* action = fig.contextMenu()->addAction(QStringLiteral("Energy chart (P-h, T-s)…"));
    action->setObjectName(QStringLiteral("energy_action"));
    QObject::connect(action, &QAction::triggered, owner, [owner, &inputs, memory, now] {
        const auto [units, translation] = now();
        auto* window = new EnergyWindow(inputs, units, translation, memory, owner);
        window->show();
    });
}
