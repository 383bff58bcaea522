// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_settings_dialog.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "chart_figure.h"
#include "chart_legend.h"

namespace {

// Index order of the items added to the size box in the constructor; `Custom` is the last row.
enum SizeChoice { AsShown, Narrow, Wide, Custom };  // the size box's rows

// One ask function for the whole program, empty until tests set one; empty means the real dialog.
FigureSettingsAsk& askSeam() {
    static FigureSettingsAsk ask;
    return ask;
}

// Runs the dialog modally; Cancel or closing gives nothing, OK gives the widgets read back through
// `settings()`.
std::optional<FigureSettings> askReal(QWidget* parent, const FigureSettings& current, const QString& runTitle,
                                     const QStringList& legendNames) {
    FigureSettingsDialog dialog(current, runTitle, parent, legendNames);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.settings();
}

// A spin box with its range, step, decimals and suffix; its value is set later by `showSettings`.
QDoubleSpinBox* spin(QWidget* parent, const char* name, double lo, double hi, double step, int decimals,
                     const QString& suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(lo, hi);
    box->setSingleStep(step);
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    return box;
}

}  // namespace

FigureSettingsDialog::FigureSettingsDialog(const FigureSettings& settings, const QString& runTitle, QWidget* parent,
                                           const QStringList& legendNames)
    : QDialog(parent), runTitle_(runTitle) {
    setObjectName(QStringLiteral("figure_settings_dialog"));
    setWindowTitle(QStringLiteral("Figure settings"));
    auto* form = new QFormLayout(this);

    // Rows in `SizeChoice` order; `showSettings` and `sizeChosen` go by index.
    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("size_choice"));
    size_->addItems({QStringLiteral("6 × 5 in, as shown"), QStringLiteral("Slide 4:3, 6 × 4.5 in"),
                     QStringLiteral("Slide 16:9, 8 × 4.5 in"), QStringLiteral("Width × height")});
    form->addRow(QStringLiteral("Size:"), size_);
    width_ = spin(this, "width_in", MinSideIn, MaxSideIn, 0.5, 2, QStringLiteral(" in"));
    height_ = spin(this, "height_in", MinSideIn, MaxSideIn, 0.5, 2, QStringLiteral(" in"));
    form->addRow(QStringLiteral("Width:"), width_);
    form->addRow(QStringLiteral("Height:"), height_);
    font_ = spin(this, "font_scale", MinFontScale, MaxFontScale, 0.1, 2, QStringLiteral(" ×"));
    form->addRow(QStringLiteral("Text size:"), font_);
    line_ = spin(this, "line_width", MinLineWidthPt, MaxLineWidthPt, 0.25, 2, QStringLiteral(" pt"));
    form->addRow(QStringLiteral("Run's line width:"), line_);
    markers_ = new QCheckBox(QStringLiteral("Markers on the run's points"), this);
    markers_->setObjectName(QStringLiteral("markers"));
    form->addRow(markers_);
    titled_ = new QCheckBox(QStringLiteral("Title"), this);
    titled_->setObjectName(QStringLiteral("titled"));
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("title_text"));
    // The placeholder shows the run's title, which is the title used when the box is ticked but
    // left blank.
    title_->setPlaceholderText(runTitle_);
    form->addRow(titled_, title_);
    legend_ = new QComboBox(this);
    legend_->setObjectName(QStringLiteral("legend_place"));
    // In the order of LegendPlaceKeys.
    legend_->addItems({QStringLiteral("Where it hides no data"), QStringLiteral("Inside the frame"),
                       QStringLiteral("Right of the frame"), QStringLiteral("Below the frame"), QStringLiteral("None")});
    form->addRow(QStringLiteral("Legend:"), legend_);
    entries_ = new QListWidget(this);
    entries_->setObjectName(QStringLiteral("legend_entries"));
    // Each legend name becomes a checkbox item; whether it is ticked is set by `showSettings`.
    for (const QString& name : legendNames) {
        auto* item = new QListWidgetItem(name, entries_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }
    // Tall enough for six rows; more scroll.
    entries_->setMaximumHeight(entries_->sizeHintForRow(0) * 6 + 2 * entries_->frameWidth());
    // With no legend names, the list stays hidden and gets no form row.
    entries_->setVisible(!legendNames.isEmpty());
    if (!legendNames.isEmpty())
        form->addRow(QStringLiteral("Entries shown:"), entries_);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &FigureSettingsDialog::restoreDefaults);
    // Choosing a size row writes its width and height and locks or unlocks the two boxes.
    connect(size_, &QComboBox::currentIndexChanged, this, &FigureSettingsDialog::sizeChosen);
    connect(titled_, &QCheckBox::toggled, title_, &QWidget::setEnabled);
    // Last, once every widget it writes exists.
    showSettings(settings);
}

void FigureSettingsDialog::showSettings(const FigureSettings& s) {
    // Exact comparison: only a size equal to one of the presets selects it, and any other pair is
    // shown as `Custom`.
    int choice = Custom;
    if (s.widthIn == 6.0 && s.heightIn == 5.0)
        choice = AsShown;
    else if (s.widthIn == NarrowSlideWidthIn && s.heightIn == SlideHeightIn)
        choice = Narrow;
    else if (s.widthIn == WideSlideWidthIn && s.heightIn == SlideHeightIn)
        choice = Wide;
    // This emits the index change only when the row differs from the current one; the explicit
    // `sizeChosen` below still sets the boxes' enabled state when it does not, e.g. `Custom`
    // chosen again keeps them unlocked.
    size_->setCurrentIndex(choice);
    width_->setValue(s.widthIn);
    height_->setValue(s.heightIn);
    sizeChosen();
    font_->setValue(s.fontScale);
    // A width of 0 or less stands for the default line and is shown as its number.
    line_->setValue(s.lineWidthPt > 0.0 ? s.lineWidthPt : DefaultRunLineWidthPt);
    markers_->setChecked(s.markers);
    // `Run` ticks the box with an empty entry, so the placeholder shows; only `Text` fills it.
    titled_->setChecked(s.title != FigureSettings::Title::None);
    title_->setEnabled(titled_->isChecked());
    title_->setText(s.title == FigureSettings::Title::Text ? QString::fromStdString(s.titleText) : QString());
    // A place that matches no key leaves the box on its current row.
    for (std::size_t k = 0; k < LegendPlaceKeys.size(); ++k)
        if (LegendPlaceKeys[k].first == s.legend.place)
            legend_->setCurrentIndex(static_cast<int>(k));
    // Hidden names this chart lacks are kept aside, so that `settings()` hands them back and
    // another chart's hidden entries survive an OK here.
    otherHidden_.clear();
    for (const std::string& name : s.legend.hidden)
        if (entries_->findItems(QString::fromStdString(name), Qt::MatchExactly).isEmpty())
            otherHidden_.push_back(name);
    for (int i = 0; i < entries_->count(); ++i) {
        QListWidgetItem* item = entries_->item(i);
        const std::string name = item->text().toStdString();
        const bool hidden = std::find(s.legend.hidden.begin(), s.legend.hidden.end(), name) != s.legend.hidden.end();
        item->setCheckState(hidden ? Qt::Unchecked : Qt::Checked);
    }
}

// The presets overwrite both sides and lock them; `Custom` keeps whatever the boxes hold and
// unlocks them.
void FigureSettingsDialog::sizeChosen() {
    const int choice = size_->currentIndex();
    if (choice == AsShown) {
        width_->setValue(6.0);
        height_->setValue(5.0);
    } else if (choice == Narrow || choice == Wide) {
        width_->setValue(choice == Wide ? WideSlideWidthIn : NarrowSlideWidthIn);
        height_->setValue(SlideHeightIn);
    }
    width_->setEnabled(choice == Custom);
    height_->setEnabled(choice == Custom);
}

// Goes through `showSettings`, so `otherHidden_` is rebuilt from the default settings as well.
void FigureSettingsDialog::restoreDefaults() { showSettings(FigureSettings{}); }

FigureSettings FigureSettingsDialog::settings() const {
    FigureSettings s;
    s.widthIn = width_->value();
    s.heightIn = height_->value();
    s.fontScale = font_->value();
    // The line as drawn is no setting, so the figure stays the default one.
    s.lineWidthPt = line_->value() == DefaultRunLineWidthPt ? 0.0 : line_->value();
    s.markers = markers_->isChecked();
    // Unticked leaves `title` as a default `FigureSettings` has it; a blank or space-only text
    // means the run's own title.
    if (titled_->isChecked()) {
        const QString text = title_->text().trimmed();
        s.title = text.isEmpty() ? FigureSettings::Title::Run : FigureSettings::Title::Text;
        s.titleText = text.toStdString();
    }
    // The index is -1 only with no current row; the clamp then takes the first key.
    s.legend.place = LegendPlaceKeys[static_cast<std::size_t>(std::max(0, legend_->currentIndex()))].first;
    // Hidden entries of other charts first, then every unticked entry of this one.
    s.legend.hidden = otherHidden_;
    for (int i = 0; i < entries_->count(); ++i)
        if (entries_->item(i)->checkState() != Qt::Checked)
            s.legend.hidden.push_back(entries_->item(i)->text().toStdString());
    return s;
}

// Moved into the shared function that `askFigureSettings` consults.
void setFigureSettingsAsk(FigureSettingsAsk ask) { askSeam() = std::move(ask); }

std::optional<FigureSettings> askFigureSettings(QWidget* parent, const FigureSettings& current, const QString& runTitle,
                                                const QStringList& legendNames) {
    const FigureSettingsAsk& seam = askSeam();
    // The tests' function is not given `legendNames`.
    return seam ? seam(parent, current, runTitle) : askReal(parent, current, runTitle, legendNames);
}

void addFigureSettings(QWidget* parent, ChartFigure& fig, FigureSettings* remembered, const QString& runTitle) {
    fig.setFigureSettings(*remembered);
    // An entry hidden by a right click on the legend is remembered as well.
    fig.onFigureSettingsChanged([remembered](const FigureSettings& s) { *remembered = s; });
    // The lambda holds `fig` by reference; the action sits in `fig`'s own menu, and `remembered`
    // is required to outlive the figure.
    fig.contextMenu()->addAction(QStringLiteral("Figure settings…"), parent, [parent, &fig, remembered, runTitle] {
        // The units may have changed since: the title the figure would draw.
        const QString title = fig.runTitle().isEmpty() ? runTitle : fig.runTitle();
        // The legend's entries are read now, so curves added since the menu was built are offered.
        const auto chosen = askFigureSettings(parent, *remembered, title, fig.legend().allNames());
        if (!chosen)
            return;
        *remembered = *chosen;
        // Stored first, then applied, so the chart and what is remembered agree.
        fig.setFigureSettings(*chosen);
    });
}
