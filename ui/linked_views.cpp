// SPDX-License-Identifier: GPL-3.0-or-later
#include "linked_views.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "chart_curve.h"
#include "chart_figure.h"
#include "equation_of_state.h"
#include "file_actions.h"
#include "panels_chart.h"
#include "plot_file.h"
#include "substance_library.h"
#include "volume_translation.h"

namespace {

// States per part of the isotherm, as the loop overlay has.
constexpr int PanelPoints = 400;
const QColor CursorColour(0, 90, 200);  // blue, as the chart's readout
// Indexed by the int value of a ViewKey, so its order follows that enum's.
const char* const ChoiceNames[] = {"P-v", "G-P", "Z-P", "P-T", "T-s"};

// 'g' with six significant digits: 101325.4 shows as 101325 and 1234567 as 1.23457e+06.
QString number(double x, int significant = 6) { return QString::number(x, 'g', significant); }

// "A", "B", ..., "Z", "AA", ...
QString pinLabel(std::size_t i) {
    QString label;
    // A bijective base 26: i = 0 gives n = 1 and "A"; i = 25 gives n = 26 and "Z"; i = 26 gives n
    // = 27, first 'A' + 0, then n = 1 prepends another 'A', giving "AA".
    for (std::size_t n = i + 1; n > 0; n = (n - 1) / 26) label.prepend(QChar(static_cast<char>('A' + (n - 1) % 26)));
    return label;
}

// What a pin's label may say: its symbol, its unit and whether it needs the
// heat capacity.
struct PinValue {
    const char* symbol;
    const char* unit;
    bool energy;
};
// Also the pin menu: one checkable action per entry in this order, so labels list their values in
// this order too.
constexpr PinValue PinValues[] = {{"T", "K", false},       {"P", "atm", false},      {"v", "L/mol", false},
                                  {"Z", "", false},        {"h", "J/mol", true},     {"s", "J/(mol K)", true},
                                  {"G", "J/mol", true},    {"quality", "", false},   {"phase", "", false}};

// Any symbol not named here, "quality" among them, gives the quality, NaN for a single phase;
// pinText handles "phase" before calling this.
double pinValue(const ModelState& s, std::string_view symbol) {
    if (symbol == "T") return s.T;
    if (symbol == "P") return s.P;
    if (symbol == "v") return s.V;
    if (symbol == "Z") return s.energy.Z;
    if (symbol == "h") return s.energy.H;
    if (symbol == "s") return s.energy.S;
    if (symbol == "G") return s.energy.G;
    return s.quality;
}

}  // namespace

// Every view is of the one isotherm at Tin between the lower and upper of Pinit and Pfin, so
// either order of the pressures works. Without a library heat capacity, the views and pin values
// that need energies start unchecked and stay disabled, and the note says so.
LinkedViewsWindow::LinkedViewsWindow(const RunInputs& inputs, double c, QWidget* parent)
    : QWidget(parent), inputs_(inputs) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("linked_views_window"));
    setWindowTitle(QString::fromStdString(inputs.Mname) + QStringLiteral(": linked views"));
    const auto equation = static_cast<Equation>(inputs.eos);
    const CubicModel model = EquationOfStateOf(equation).cubic(inputs.Tc, inputs.Pc, inputs.w);
    IdealGasHeatCapacity cp;
    cp.equation = 1;  // none known: Z and v need none, G and s are left out
    if (const Compound* compound = SubstanceLibrary::builtin().byName(inputs.Mname); compound && compound->idealGasCp) {
        cp = *compound->idealGasCp;
        hasHeatCapacity_ = true;
    }
    // c is the volume translation passed in, 0 when none. The energy model is kept in energy_ and
    // cursor_ holds its address, so the cursor reads this window's own copy.
    energy_ = *MakeEnergyModel(model, cp, c, Reference::Ideal, 0).energy;
    cursor_ = {&energy_, inputs.Tin, IsothermPhasesAt(model, inputs.Tin), std::min(inputs.Pinit, inputs.Pfin),
               std::max(inputs.Pinit, inputs.Pfin)};

    layout_ = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    // Boxes are made in AllViewKeys order, so choices_[k] and AllViewKeys[k] name the same view in
    // rebuild.
    for (const ViewKey key : AllViewKeys) {
        auto* box = new QCheckBox(QString::fromLatin1(ChoiceNames[static_cast<int>(key)]), this);
        box->setObjectName(QStringLiteral("panel_") + QString::fromLatin1(ViewKeyName(key)));
        box->setChecked(hasHeatCapacity_ || !ViewNeedsHeatCapacity(key));
        box->setEnabled(hasHeatCapacity_ || !ViewNeedsHeatCapacity(key));
        // Every toggle, here and in the log boxes and pin menu, rebuilds the whole plot.
        connect(box, &QCheckBox::toggled, this, [this] { rebuild(); });
        choices->addWidget(box);
        choices_.push_back(box);
    }
    logVolume_ = new QCheckBox(QStringLiteral("Log volume"), this);
    logPressure_ = new QCheckBox(QStringLiteral("Log pressure"), this);
    for (QCheckBox* box : {logVolume_, logPressure_}) {
        connect(box, &QCheckBox::toggled, this, [this] { rebuild(); });
        choices->addWidget(box);
    }
    auto* pinLabels = new QToolButton(this);
    pinLabels->setObjectName(QStringLiteral("pin_labels"));
    pinLabels->setText(QStringLiteral("Pin labels"));
    pinLabels->setPopupMode(QToolButton::InstantPopup);
    pinValues_ = new QMenu(pinLabels);
    for (const PinValue& v : PinValues) {
        QAction* a = pinValues_->addAction(QString::fromUtf8(v.symbol));
        a->setObjectName(QStringLiteral("pin_value_") + QString::fromUtf8(v.symbol));
        a->setCheckable(true);
        a->setEnabled(hasHeatCapacity_ || !v.energy);
        connect(a, &QAction::toggled, this, [this] { rebuild(); });
    }
    pinLabels->setMenu(pinValues_);
    choices->addWidget(pinLabels);
    choices->addStretch();
    auto* save = new QPushButton(QStringLiteral("Save Fig"), this);
    save->setObjectName(QStringLiteral("save_button"));
    connect(save, &QPushButton::clicked, this, [this] {
        saveChart(this, QString::fromStdString(inputs_.outfile) + QStringLiteral(" views"),
                  [this](const QString& path, QString* error) { return saveImage(path, error); });
    });
    choices->addWidget(save);
    layout_->addLayout(choices);
    note_ = new QLabel(this);
    note_->setVisible(!hasHeatCapacity_);
    note_->setText(QStringLiteral("G-P and T-s need the ideal-gas heat capacity, which the library has not for this substance."));
    layout_->addWidget(note_);
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout_->addWidget(readout_);
    // The first rebuild comes after every choice exists, since it reads their checked states.
    resize(1260, 820);
    rebuild();
}

void LinkedViewsWindow::rebuild() {
    // views_ lists the checked views in button order; rects_ from axisRects() is taken to follow
    // that order, so index k means the same panel in views_, rects_ and markers_.
    views_.clear();
    for (std::size_t k = 0; k < choices_.size(); ++k)
        if (choices_[k]->isChecked()) views_.push_back(AllViewKeys[k]);
    // A plot of its own each time: the panels' layout is made once per plot.
    // The old one may be sending the click that pinned.
    if (plot_) {
        // Removed from the layout and hidden at once, so only the new plot shows while the old one
        // waits for deletion.
        layout_->removeWidget(plot_);
        plot_->hide();
        plot_->deleteLater();
    }
    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("views_plot"));
    plot_->setMouseTracking(true);
    // Index 1 puts the plot between the row of choices and the note, and its stretch of 1 gives it
    // the spare height.
    layout_->insertWidget(1, plot_, 1);
    // Both pointed into the old plot; with no view checked they stay empty and every mouse
    // position falls outside any panel.
    rects_.clear();
    markers_.clear();
    if (!views_.empty()) {
        const auto views = IsothermViews(energy_, views_, cursor_.T, cursor_.Pmin, cursor_.Pmax, PanelPoints);
        std::vector<std::vector<PanelCurve>> curves;
        const std::vector<PanelRequest> panels = PanelRequestsOf(views, logVolume_->isChecked(), logPressure_->isChecked(), curves);
        const std::string title = inputs_.Mname + ": " + EquationOfStateOf(static_cast<Equation>(inputs_.eos)).name() +
                                  ", T = " + QString::number(inputs_.Tin, 'f', 1).toStdString() + " K";
        drawPanels(plot_, {title.c_str(), panels.data(), panels.size(), ""});
        const QList<QCPAxisRect*> rects = plot_->axisRects();
        rects_.assign(rects.begin(), rects.end());
        QCPLayer* overlay = plot_->layer(QStringLiteral("overlay"));
        overlay->setMode(QCPLayer::lmBuffered);  // the markers repaint alone, over the cached curves
        // Each panel drags and zooms on both axes and gets one hidden cursor marker on the overlay
        // layer, so hover can move it and repaint that layer alone.
        for (QCPAxisRect* rect : rects_) {
            rect->setRangeDrag(Qt::Horizontal | Qt::Vertical);
            rect->setRangeZoom(Qt::Horizontal | Qt::Vertical);
            auto* marker = new QCPCurve(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
            marker->setLayer(overlay);
            marker->setPen(Qt::NoPen);
            marker->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(CursorColour, 2), Qt::NoBrush, 11));
            marker->removeFromLegend();
            marker->setVisible(false);
            markers_.push_back(marker);
        }
        // The pins, in every panel and in the saved figure.
        for (std::size_t p = 0; p < pins_.size(); ++p) {
            // Pins are drawn on the ordinary layer and stay visible, so saveImage keeps them while
            // hiding the markers; every pin appears in every panel at its own coordinates in that
            // view.
            for (std::size_t k = 0; k < rects_.size(); ++k) {
                const ViewPoint at = PointInView(pins_[p], views_[k]);
                auto* dot = new QCPCurve(rects_[k]->axis(QCPAxis::atBottom), rects_[k]->axis(QCPAxis::atLeft));
                dot->setPen(Qt::NoPen);
                dot->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, Qt::black, Qt::black, 6));
                setSeriesData(dot, {at.x}, {at.y});
                dot->removeFromLegend();
                auto* label = new QCPItemText(plot_);
                label->setClipAxisRect(rects_[k]);
                label->setClipToAxisRect(true);
                label->position->setAxes(rects_[k]->axis(QCPAxis::atBottom), rects_[k]->axis(QCPAxis::atLeft));
                label->position->setCoords(at.x, at.y);
                label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
                label->setText(pinText(p));
                label->setPadding(QMargins(4, 0, 0, 2));
            }
        }
    }
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // These connections belong to the new plot and go with it on the next rebuild.
    connect(plot_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { hover(e->pos()); });
    // A click pins, a drag pans: told apart by how far the mouse moved.
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) { pressedAt_ = e->pos(); });
    connect(plot_, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) {
        // A release more than 3 pixels from the press, measured as |dx| + |dy|, was a drag and
        // does nothing; buttons other than left and right do nothing either.
        if ((e->pos() - pressedAt_).manhattanLength() > 3) return;
        if (e->button() == Qt::LeftButton) pin(e->pos());
        if (e->button() == Qt::RightButton) unpin(e->pos());
    });
    plot_->replot();
}

// The first axis rect containing the pixel; -1 when none does or no panel is drawn.
int LinkedViewsWindow::panelAt(QPoint pixel) const {
    for (std::size_t k = 0; k < rects_.size(); ++k)
        if (rects_[k]->rect().contains(pixel)) return static_cast<int>(k);
    return -1;
}

// The pixel becomes data coordinates of its panel; the distance function measures candidates in
// screen pixels, so nearness does not depend on axis ranges or log scales.
std::optional<ModelState> LinkedViewsWindow::stateAt(QPoint pixel) const {
    const int k = panelAt(pixel);
    if (k < 0) return std::nullopt;
    const QCPAxisRect* rect = rects_[static_cast<std::size_t>(k)];
    const double x = rect->axis(QCPAxis::atBottom)->pixelToCoord(pixel.x());
    const double y = rect->axis(QCPAxis::atLeft)->pixelToCoord(pixel.y());
    const CursorDistance pixels = [rect, pixel](const ViewPoint& at) {
        return std::hypot(rect->axis(QCPAxis::atBottom)->coordToPixel(at.x) - pixel.x(),
                          rect->axis(QCPAxis::atLeft)->coordToPixel(at.y) - pixel.y());
    };
    return StateUnderCursor(cursor_, views_[static_cast<std::size_t>(k)], x, y, pixels);
}

// Every marker shows the same state in its own view, or all hide when the pointer is off the
// panels, and the readout then keeps its last text. Energy values appear only with a heat
// capacity, quality only when it is not NaN.
void LinkedViewsWindow::hover(QPoint pixel) {
    const auto state = stateAt(pixel);
    for (std::size_t k = 0; k < markers_.size(); ++k) {
        markers_[k]->setVisible(state.has_value());
        if (!state) continue;
        const ViewPoint at = PointInView(*state, views_[k]);
        setSeriesData(markers_[k], {at.x}, {at.y});
    }
    if (state) {
        const StateEnergy& e = state->energy;
        QString text = QStringLiteral("T = %1 K   P = %2 atm   v = %3 L/mol   Z = %4   ")
                           .arg(number(state->T), number(state->P), number(state->V), number(e.Z));
        if (hasHeatCapacity_)
            text += QStringLiteral("h = %1 J/mol   s = %2 J/(mol K)   G = %3 J/mol   ")
                        .arg(number(e.H), number(e.S), number(e.G));
        text += QStringLiteral("ln φ = %1   %2").arg(number(e.lnPhi), QString::fromLatin1(StabilityName(state->stability)));
        if (!std::isnan(state->quality)) text += QStringLiteral(", quality %1").arg(number(state->quality, 4));
        readout_->setText(text);
    }
    if (!markers_.empty()) plot_->layer(QStringLiteral("overlay"))->replot();
}

// A click off the panels, or where no state lies, adds nothing; a pin triggers a full rebuild
// since pins are drawn as plot items.
void LinkedViewsWindow::pin(QPoint pixel) {
    const auto state = stateAt(pixel);
    if (!state) return;
    pins_.push_back(*state);
    rebuild();
}

// The pin drawn nearest in pixels in the clicked panel is removed, however far away it is; on a
// tie the earlier pin goes, as the strict < keeps the first found.
void LinkedViewsWindow::unpin(QPoint pixel) {
    const int k = panelAt(pixel);
    if (k < 0 || pins_.empty()) return;
    const QCPAxisRect* rect = rects_[static_cast<std::size_t>(k)];
    std::size_t nearest = 0;
    double distance = INFINITY;
    for (std::size_t p = 0; p < pins_.size(); ++p) {
        const ViewPoint at = PointInView(pins_[p], views_[static_cast<std::size_t>(k)]);
        const double dx = rect->axis(QCPAxis::atBottom)->coordToPixel(at.x) - pixel.x();
        const double dy = rect->axis(QCPAxis::atLeft)->coordToPixel(at.y) - pixel.y();
        if (std::hypot(dx, dy) < distance) {
            distance = std::hypot(dx, dy);
            nearest = p;
        }
    }
    pins_.erase(pins_.begin() + static_cast<std::ptrdiff_t>(nearest));
    rebuild();
}

// Signals are blocked so that checking several actions does not rebuild once per action; disabled
// actions stay unchecked whatever is asked, matching is by action text, and one rebuild follows.
void LinkedViewsWindow::setPinValues(const QStringList& symbols) {
    const QSignalBlocker quiet(pinValues_);
    for (QAction* a : pinValues_->actions()) {
        const QSignalBlocker one(a);
        a->setChecked(a->isEnabled() && symbols.contains(a->text()));
    }
    rebuild();
}

// Values follow menu order. For pin 0 with T and P checked at 300 K and 1 atm this gives "A: T =
// 300 K, P = 1 atm"; with none checked, just "A".
QString LinkedViewsWindow::pinText(std::size_t pin) const {
    const ModelState& s = pins_.at(pin);
    QStringList values;
    for (const QAction* a : pinValues_->actions()) {
        if (!a->isChecked()) continue;
        const std::string symbol = a->text().toStdString();
        if (symbol == "phase") {
            // "phase" names the stability of a single phase, or "two phases" when a quality
            // exists.
            values << (std::isnan(s.quality) ? QString::fromLatin1(StabilityName(s.stability)) : QStringLiteral("two phases"));
            continue;
        }
        const double v = pinValue(s, symbol);
        if (std::isnan(v)) continue;  // a single phase has no quality
        // Every action was made from an entry of PinValues, so this search always finds one.
        const PinValue& meta = *std::find_if(std::begin(PinValues), std::end(PinValues),
                                             [&](const PinValue& m) { return symbol == m.symbol; });
        QString text = a->text() + QStringLiteral(" = ") + number(v, symbol == "quality" ? 4 : 5);
        if (*meta.unit) text += QLatin1Char(' ') + QString::fromUtf8(meta.unit);
        values << text;
    }
    const QString letter = pinLabel(pin);
    return values.isEmpty() ? letter : letter + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

// One entry per panel: the marker's single point, or nothing when it is hidden or holds no data.
std::vector<std::optional<ViewPoint>> LinkedViewsWindow::markers() const {
    std::vector<std::optional<ViewPoint>> at;
    for (const QCPCurve* m : markers_) {
        if (!m->visible() || m->data()->isEmpty()) {
            at.emplace_back();
            continue;
        }
        at.push_back(ViewPoint{m->data()->begin()->key, m->data()->begin()->value});
    }
    return at;
}

QString LinkedViewsWindow::readout() const { return readout_->text(); }

// After the save the markers stay hidden until the next mouse move sets them again.
bool LinkedViewsWindow::saveImage(const QString& path, QString* error) const {
    // The cursor's marker is the screen's, not the figure's.
    for (QCPCurve* m : markers_) m->setVisible(false);
    const bool ok = writePlotFile(*plot_, plot_->width(), plot_->height(), path, error);
    plot_->replot();
    return ok;
}

// Offered only for V-P runs. Each choice opens a new top-level window owned by owner, deleted on
// close; the lambda holds its own copy of inputs and reads translation's c when it fires, 0 with
// none.
void offerLinkedViews(QWidget* owner, ChartFigure& fig, const RunInputs& inputs, const VolumeTranslation* translation) {
    if (inputs.TypeSelect != VP) return;
    QAction* action = fig.contextMenu()->addAction(QStringLiteral("Linked views…"), owner, [owner, inputs, translation] {
        auto* window = new LinkedViewsWindow(inputs, translation ? translation->c : 0);
        window->setParent(owner, Qt::Window);
        window->show();
    });
    action->setObjectName(QStringLiteral("linked_views_action"));
}
