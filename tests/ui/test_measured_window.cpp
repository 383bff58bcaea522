// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sstream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "cubic_saturation.h"
#include "file_actions.h"
#include "measured_window.h"
#include "isotherm_run.h"
#include "results_window.h"
#include "run_driver.h"
#include "substance_library.h"

namespace {

QAction* measuredAction(const ResultsWindow& w) {
    for (QAction* a : w.figure()->contextMenu()->actions())
        if (a->text() == QStringLiteral("Model against measured data…")) return a;
    return nullptr;
}

MeasuredWindow* openedWindow(const ResultsWindow& w) {
    const auto found = w.findChildren<MeasuredWindow*>();
    return found.size() == 1 ? found.front() : nullptr;
}

TEST(MeasuredWindow, OfferedForALibraryCompoundOnly) {
    // The run driver's progress text goes into this stream so the test prints nothing.
    std::ostringstream quiet;
    // Both runs share the same critical constants and differ only in substance name, so whether
    // the action is offered can depend only on that name; "my gas" is expected to have no library
    // entry and so no measured data.
    const RunInputs library = isothermRun("Methane", 190.56, 45.3886, 0.011);
    const RunInputs own = isothermRun("my gas", 190.56, 45.3886, 0.011);
    const RunState libraryState = RunDiagram(library, quiet).state, ownState = RunDiagram(own, quiet).state;
    ResultsWindow withData(library, libraryState), without(own, ownState);
    ASSERT_NE(measuredAction(withData), nullptr);
    EXPECT_EQ(measuredAction(without), nullptr);

    // Triggering opens the comparison as a child of the results window, which is where
    // openedWindow looks; isWindow then confirms it is a separate top-level window rather than an
    // embedded widget.
    measuredAction(withData)->trigger();
    MeasuredWindow* opened = openedWindow(withData);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->comparison().substance, "Methane");
    EXPECT_TRUE(opened->isWindow());
}

// Opened from a translated chart, the table gives the translated liquid too,
// with Peng-Robinson's own shift; from an untranslated one, it has none.
TEST(MeasuredWindow, FollowsTheTranslationChosenForTheChart) {
    std::ostringstream quiet;
    const RunInputs in = isothermRun("Methane", 190.56, 45.3886, 0.011);
    const RunState state = RunDiagram(in, quiet).state;
    // Each choice gets a fresh ResultsWindow, so a comparison window opened in the first pass
    // cannot make openedWindow see two children in the second.
    for (const TranslationMethod chosen : {TranslationMethod::None, TranslationMethod::Peneloux}) {
        ResultsWindow window(in, state);
        UnitSystem units;
        TranslationMethod method = chosen;
        // The window reads units and method through these pointers when the action fires, so both
        // locals must stay alive past the trigger call below.
        window.offerUnits(&units);
        window.offerTranslation(&method);
        measuredAction(window)->trigger();
        MeasuredWindow* opened = openedWindow(window);
        ASSERT_NE(opened, nullptr);
        const MeasuredComparison& r = opened->comparison();
        EXPECT_EQ(r.translation.method, chosen);
        // A translated liquid volume exists exactly when a translation is chosen; the shift is
        // compared exactly because it should come from the same function with the same critical
        // constants.
        EXPECT_EQ(r.liquidVolumeTranslated.has_value(), chosen != TranslationMethod::None);
        if (chosen != TranslationMethod::None) {
            EXPECT_EQ(r.translation.c, PengRobinsonPenelouxShift(in.Tc, in.Pc, in.w));
        }
    }
}

TEST(MeasuredWindow, TableAndChartShowEveryPropertyTheLibraryHas) {
    const Compound* decane = SubstanceLibrary::builtin().find("n-decane");
    ASSERT_NE(decane, nullptr);
    const VolumeTranslation peneloux{TranslationMethod::Peneloux,
                                     PengRobinsonPenelouxShift(decane->Tc, decane->Pc, decane->w)};
    MeasuredWindow window(*decane, peneloux);
    // The window lives on the stack; delete-on-close would have it deleted a second time if
    // closed, so it is switched off here and in the tests below.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    const MeasuredComparison& r = window.comparison();
    // All four property sets must be present, or the row and column reads below would dereference
    // empty optionals.
    ASSERT_TRUE(r.vapourPressure && r.liquidVolume && r.liquidVolumeTranslated && r.heatOfVaporization);

    const auto* table = window.findChild<QTableWidget*>(QStringLiteral("measured_table"));
    ASSERT_NE(table, nullptr);
    // Rows in order: vapour pressure, liquid volume, translated liquid volume, heat of
    // vaporization, then a row whose cells start with "model" and "measured".
    ASSERT_EQ(table->rowCount(), 5);
    // The item is dereferenced unchecked, so every cell read through this helper must be filled.
    const auto cell = [&](int row, int column) { return table->item(row, column)->text(); };
    // Cells must match the comparison formatted as the table formats it: column 0 AAD to two
    // decimals, column 2 maxAt to one, column 3 bias to two, column 4 the count, 50 like the
    // curve's points below.
    EXPECT_EQ(cell(1, 0), QString::number(r.liquidVolume->aad, 'f', 2));
    EXPECT_EQ(cell(1, 2), QString::number(r.liquidVolume->maxAt, 'f', 1));
    EXPECT_EQ(cell(1, 4), QStringLiteral("50"));
    EXPECT_EQ(cell(3, 3), QString::number(r.heatOfVaporization->bias, 'f', 2));
    EXPECT_TRUE(cell(4, 0).startsWith(QStringLiteral("model 0.3")));
    EXPECT_TRUE(cell(4, 1).startsWith(QStringLiteral("measured 0.2")));
    // Peng-Robinson's liquid is too large for n-decane; the translation mends most of it.
    EXPECT_GT(r.liquidVolume->bias, 0);
    EXPECT_LT(r.liquidVolumeTranslated->aad, r.liquidVolume->aad);

    auto* plot = window.findChild<QCustomPlot*>(QStringLiteral("deviation_plot"));
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->plottableCount(), 5);
    // The vapour pressures where the measured data run off stand apart, hollow,
    // marked in the table and named under it.
    const auto* doubtful = qobject_cast<QCPCurve*>(plot->plottable(4));
    ASSERT_NE(doubtful, nullptr);
    ASSERT_TRUE(r.vapourPressure->doubtful.has_value());
    // One point per doubtful temperature, drawn with no connecting line so they stand apart from
    // the vapour-pressure curve.
    EXPECT_EQ(doubtful->data()->size(), static_cast<int>(r.vapourPressure->doubtfulT.size()));
    EXPECT_EQ(doubtful->lineStyle(), QCPCurve::lsNone);
    // The asterisk on the row header ties the vapour-pressure row to the note shown under the
    // table.
    EXPECT_EQ(table->verticalHeaderItem(0)->text(), QStringLiteral("vapour pressure *"));
    const auto* note = window.findChild<QLabel*>(QStringLiteral("doubt_note"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains(QStringLiteral("0.50 Pc at Tc")));
    const auto* liquid = qobject_cast<QCPCurve*>(plot->plottable(1));
    ASSERT_NE(liquid, nullptr);
    EXPECT_EQ(liquid->name(), QStringLiteral("liquid volume"));
    ASSERT_EQ(liquid->data()->size(), 50);
    // Expected chart point: percent deviation at reduced temperature; for model 1.10 and measured
    // 1.00 it is (1.10/1.00 − 1)·100 = 10. EXPECT_DOUBLE_EQ allows only a few ulps, so the chart
    // must compute it the same way.
    const double first = (r.liquidVolume->model[0] / r.liquidVolume->measured[0] - 1) * 100;
    EXPECT_DOUBLE_EQ(liquid->data()->at(0)->key, r.liquidVolume->T[0] / r.Tc);
    EXPECT_DOUBLE_EQ(liquid->data()->at(0)->value, first);
}

TEST(MeasuredWindow, AbsentPropertyIsShownAsNoData) {
    const Compound* methane = SubstanceLibrary::builtin().find("Methane");
    ASSERT_NE(methane, nullptr);
    // A default translation means no translated liquid, the case this test covers.
    MeasuredWindow window(*methane, VolumeTranslation{});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    const auto* table = window.findChild<QTableWidget*>(QStringLiteral("measured_table"));
    // Without a translation there is no translated liquid, and no invented row.
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("no data"));
    // Three plottables here, against five for n-decane with a translation.
    EXPECT_EQ(window.findChild<QCustomPlot*>(QStringLiteral("deviation_plot"))->plottableCount(), 3);
}

TEST(MeasuredWindow, SaveFigWritesEachFormatThroughTheDialog) {
    const Compound* methane = SubstanceLibrary::builtin().find("Methane");
    MeasuredWindow window(*methane, VolumeTranslation{});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QTemporaryDir dir;
    QString chosen;
    SaveDialogSettings asked;
    // The dialog hook records the settings asked for and returns whatever path chosen holds at
    // click time; it is reset at the end so later tests get the normal dialog.
    setSaveDialog([&](QWidget*, const SaveDialogSettings& s) {
        asked = s;
        return std::optional<QString>(chosen);
    });
    struct Case {
        const char* name;
        QByteArray head;  // the format's first bytes
    };
    // The last case has no suffix and is expected to be written as PNG with ".png" appended, which
    // is the name opened below.
    const Case cases[] = {{"dev.png", "\x89PNG"}, {"dev.pdf", "%PDF"}, {"dev.svg", "<?xml"}, {"dev", "\x89PNG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen = dir.filePath(QString::fromLatin1(c.name));
        // Clicking the button goes through the same hook as saveFigure, so each case exercises the
        // whole button-to-file path.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("save_button")), Qt::LeftButton);
        QFile f(QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".png") : chosen);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.head));
    }
    EXPECT_EQ(asked.title, QStringLiteral("Save Fig"));
    EXPECT_EQ(asked.proposedName, QStringLiteral("Methane against measured"));

    // A path that cannot be written: one line on stderr, no file.
    chosen = dir.filePath(QStringLiteral("missing/dev.png"));
    // Only saveFigure runs between the capture calls, so an assertion cannot leave stderr
    // captured.
    testing::internal::CaptureStderr();
    window.saveFigure();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Save Fig: cannot write"), std::string::npos) << err;
    EXPECT_FALSE(QFile::exists(chosen));
    setSaveDialog({});
}

// Each equation's checkbox is found by the object name "equation_" followed by its key; an unknown
// key gives null.
QCheckBox* choice(const MeasuredWindow& w, const char* key) {
    return w.findChild<QCheckBox*>(QStringLiteral("equation_") + QString::fromLatin1(key));
}

// Rivals chosen: a column per equation for each statistic, the best per
// property, and a curve per equation for the property under the chart.
TEST(MeasuredWindow, ChosenEquationsStandSideBySide) {
    const Compound* decane = SubstanceLibrary::builtin().find("n-decane");
    ASSERT_NE(decane, nullptr);
    const VolumeTranslation peneloux{TranslationMethod::Peneloux,
                                     PengRobinsonPenelouxShift(decane->Tc, decane->Pc, decane->w)};
    MeasuredWindow window(*decane, peneloux);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("measured_table"));
    auto* property = window.findChild<QComboBox*>(QStringLiteral("deviation_property"));
    ASSERT_NE(property, nullptr);
    for (const char* key : {"pr", "pr78", "srk", "rk", "vdw"}) ASSERT_NE(choice(window, key), nullptr) << key;
    // Peng-Robinson alone at first: the window as it always was.
    EXPECT_TRUE(choice(window, "pr")->isChecked());
    EXPECT_FALSE(choice(window, "srk")->isChecked());
    // The single-equation layout has six columns and hides the property selector.
    EXPECT_EQ(table->columnCount(), 6);
    EXPECT_TRUE(property->isHidden());

    QTest::mouseClick(choice(window, "srk"), Qt::LeftButton);
    QTest::mouseClick(choice(window, "rk"), Qt::LeftButton);
    EXPECT_EQ(window.chosen(), (std::vector<Equation>{Equation::PengRobinson, Equation::SoaveRedlichKwong,
                                                      Equation::RedlichKwong}));
    // Ten columns are one best column plus three per equation for three equations; equation k's
    // AAD sits at 1 + 3k, so SRK (k = 1) is column 4, matching the header checked next.
    ASSERT_EQ(table->columnCount(), 10);
    // The best first, where many equations never push it out of sight.
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("best"));
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("SRK\nAAD %"));
    const auto text = [&](int row, int column) {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    };
    // Each equation's columns hold its own comparison, with its own shift.
    const auto srk = SaturationEquationFor(Equation::SoaveRedlichKwong, decane->Tc, decane->Pc, decane->w);
    // SRK is compared with its own Peneloux shift, not Peng-Robinson's, which is what its columns
    // must show.
    const MeasuredComparison own = CompareWithMeasured(
        *decane, *srk, {TranslationMethod::Peneloux, SoaveRedlichKwongPenelouxShift(decane->Tc, decane->Pc, decane->w)});
    EXPECT_EQ(text(0, 4), QString::number(own.vapourPressure->aad, 'f', 2));
    EXPECT_EQ(text(2, 4), QString::number(own.liquidVolumeTranslated->aad, 'f', 2));
    // Column 7 is 1 + 3·2, Redlich-Kwong's AAD in the translated-liquid row.
    EXPECT_EQ(text(2, 7), QStringLiteral("no data"));  // Redlich-Kwong has no Peneloux shift
    // The best is the least AAD of its row.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        int least = -1;
        for (int k = 0; k < 3; ++k) {
            bool read = false;
            const double aad = text(row, 1 + 3 * k).toDouble(&read);
            if (read && (least < 0 || aad < text(row, 1 + 3 * least).toDouble())) least = k;
        }
        const QStringList names{"PR", "SRK", "RK"};
        EXPECT_EQ(text(row, 0), least < 0 ? QString() : names[least]);
    }
    // With rivals shown, column 0 of the last row holds the measured value rather than the
    // model's, as in the single layout.
    EXPECT_TRUE(text(4, 0).startsWith(QStringLiteral("measured 0.2")));

    // The chart: one curve per equation for the chosen property.
    ASSERT_FALSE(property->isHidden());
    property->setCurrentIndex(1);  // liquid volume
    auto* plot = window.findChild<QCustomPlot*>(QStringLiteral("deviation_plot"));
    ASSERT_NE(plot, nullptr);
    // One curve per chosen equation, in the order of chosen(), so Soave-Redlich-Kwong is at index
    // 1.
    ASSERT_EQ(plot->plottableCount(), 3);
    EXPECT_EQ(plot->plottable(1)->name(), QStringLiteral("Soave-Redlich-Kwong"));
    const auto* curve = qobject_cast<QCPCurve*>(plot->plottable(1));
    EXPECT_DOUBLE_EQ(curve->data()->at(0)->value, (own.liquidVolume->model[0] / own.liquidVolume->measured[0] - 1) * 100);

    // One equation stays chosen; alone, it has the window's first layout.
    QTest::mouseClick(choice(window, "pr"), Qt::LeftButton);
    QTest::mouseClick(choice(window, "rk"), Qt::LeftButton);
    QTest::mouseClick(choice(window, "srk"), Qt::LeftButton);
    EXPECT_TRUE(choice(window, "srk")->isChecked());
    EXPECT_EQ(window.chosen(), std::vector<Equation>{Equation::SoaveRedlichKwong});
    EXPECT_EQ(table->columnCount(), 6);
    EXPECT_EQ(text(0, 0), QString::number(own.vapourPressure->aad, 'f', 2));
    EXPECT_TRUE(property->isHidden());
    // The plot is looked up again after the layout change rather than reusing the earlier pointer.
    plot = window.findChild<QCustomPlot*>(QStringLiteral("deviation_plot"));
    // Four properties and n-decane's doubtful vapour pressures apart.
    EXPECT_EQ(plot->plottableCount(), 5);
}

}  // namespace

namespace {

// Van der Waals misses n-decane's vapour pressure by up to 435 000 %, Peng-Robinson
// by 17 %: the scale turns signed-logarithmic so that both curves show.
TEST(MeasuredWindow, OneFarOffEquationLeavesTheOthersReadable) {
    const Compound* decane = SubstanceLibrary::builtin().find("n-decane");
    MeasuredWindow window(*decane, VolumeTranslation{});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* plot = window.findChild<QCustomPlot*>(QStringLiteral("deviation_plot"));
    // With Peng-Robinson alone the deviation axis is linear.
    EXPECT_EQ(plot->yAxis->label(), QStringLiteral("deviation from measured (%)"));
    // Checking van der Waals makes two equations, which shows the property selector used next.
    QTest::mouseClick(choice(window, "vdw"), Qt::LeftButton);
    window.findChild<QComboBox*>(QStringLiteral("deviation_property"))->setCurrentIndex(0);  // vapour pressure
    plot = window.findChild<QCustomPlot*>(QStringLiteral("deviation_plot"));
    EXPECT_EQ(plot->yAxis->label(), QStringLiteral("deviation from measured (%, signed log scale)"));
    // On sign(y) log10(1 + |y|): each point keeps its sign and its order.
    const auto* pr = qobject_cast<QCPCurve*>(plot->plottable(0));
    const MeasuredComparison& r = window.comparison();
    // Signed log keeps order and sign: y = 17 plots as log10(18) ≈ 1.26, y = −17 as −1.26, and y =
    // 435000 only as about 5.64, so both curves fit one axis.
    const double y = (r.vapourPressure->model[0] / r.vapourPressure->measured[0] - 1) * 100;
    EXPECT_DOUBLE_EQ(pr->data()->at(0)->value, std::copysign(std::log10(1 + std::fabs(y)), y));
    const auto* table = window.findChild<QTableWidget*>(QStringLiteral("measured_table"));
    // The best column stays first in the multi-equation layout here too.
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("best"));
}

}  // namespace
