// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>

#include "chart_figure.h"
#include "chart_legend.h"
#include "cubic_equation.h"
#include "equation_curves.h"
#include "equation_runs.h"
#include "input_window.h"
#include "results_window.h"

namespace {

// The window is created with new and held in a QPointer so it can be deleted by hand before a
// second window is built over the same inputs. show() is needed so that the geometry and isVisible
// checks below see the laid-out window.
TEST(EquationChoice, OffersTheEquationsBesideOkWhereNothingElseStands) {
    RunInputs inputs;
    QPointer<InputWindow> window = new InputWindow(inputs);
    window->show();
    auto* choice = window->findChild<QComboBox*>(QStringLiteral("eos_choice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->currentText(), QStringLiteral("Peng-Robinson"));
    EXPECT_EQ(choice->count(), 5);
    EXPECT_EQ(choice->itemText(2), QStringLiteral("Soave-Redlich-Kwong"));
    // It and its label overlap none of the window's other widgets, and lie inside it.
    const auto* label = window->findChild<QLabel*>(QStringLiteral("eos_label"));
    ASSERT_NE(label, nullptr);
    // Each of the pair must lie inside the window's rect and intersect no visible sibling. Hidden
    // children are skipped. The box and its label are left out of each other's checks, since they
    // stand side by side.
    for (const QWidget* mine : {static_cast<const QWidget*>(choice), static_cast<const QWidget*>(label)}) {
        EXPECT_TRUE(window->rect().contains(mine->geometry())) << mine->objectName().toStdString();
        // Only direct children are compared, because a widget's geometry is relative to its parent
        // and nested widgets would be in other coordinates.
        for (const QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == choice || other == label || !other->isVisible()) continue;
            EXPECT_FALSE(mine->geometry().intersects(other->geometry()))
                << mine->objectName().toStdString() << " covers " << other->objectName().toStdString();
        }
    }
    // OK ? reads it into the inputs, and the next window offers it again.
    choice->setCurrentIndex(choice->findText(QStringLiteral("van der Waals")));
    // Valid critical constants are typed so that the OK click has complete inputs to read along
    // with the chosen equation.
    window->findChild<QLineEdit*>(QStringLiteral("Tc_in"))->setText(QStringLiteral("190.6"));
    window->findChild<QLineEdit*>(QStringLiteral("Pc_in"))->setText(QStringLiteral("45.4"));
    window->findChild<QLineEdit*>(QStringLiteral("w_in"))->setText(QStringLiteral("0.011"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ok_button")), Qt::LeftButton);
    // The test expects OK to write the choice into the caller's own inputs object, so a new window
    // built over it must preselect van der Waals.
    EXPECT_EQ(inputs.eos, static_cast<int>(Equation::VanDerWaals));
    delete window;
    window = new InputWindow(inputs);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("eos_choice"))->currentText(),
              QStringLiteral("van der Waals"));
    delete window;
}

TEST(EquationChoice, ResultsNameTheRunsEquation) {
    RunInputs in;
    in.TypeSelect = VP;
    in.Mname = "methane";
    in.Tc = 190.6;
    in.Pc = 45.4;
    in.w = 0.011;
    in.Tin = 150;
    in.Pinit = 5;
    in.Pfin = 60;
    in.div = 40;
    in.eos = static_cast<int>(Equation::SoaveRedlichKwong);
    std::ostringstream quiet;
    // The equation is passed to RunEquationDiagram separately from in.eos, and both name
    // Soave-Redlich-Kwong here. Its printed output goes to quiet so the test stays silent.
    const DiagramRun run = RunEquationDiagram(Equation::SoaveRedlichKwong, in, quiet);
    QPointer<ResultsWindow> window = new ResultsWindow(in, run.state);
    window->show();
    const auto* name = window->findChild<QLabel*>(QStringLiteral("eos_value"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Soave-Redlich-Kwong"));
    const ChartFigure* fig = window->figure();
    ASSERT_NE(fig, nullptr);
    // The comparison curve's legend entry carries only the equation's name. The run's own entry
    // carries the substance, the temperature to one decimal and the run's equation.
    fig->equations()->switchOn({Equation::PengRobinson});
    EXPECT_EQ(fig->legend().names(), QStringList({"methane, 150.0 K, Soave-Redlich-Kwong", "Peng-Robinson"}));
    delete window;

    // A Peng-Robinson run's window has no such label.
    in.eos = 0;
    // eos 0 is the Peng-Robinson value, and for it findChild must find no equation label at all.
    const DiagramRun model = RunEquationDiagram(Equation::PengRobinson, in, quiet);
    window = new ResultsWindow(in, model.state);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("eos_value")), nullptr);
    delete window;
}

// A family of isochores is checked against the chosen equation's co-volume,
// not the model's: van der Waals's b is half as large again as Peng-Robinson's.
TEST(EquationChoice, FamilyVolumesAreCheckedAgainstTheChosenEquationsCoVolume) {
    // Worked cases: Peng-Robinson b = 0.04043, so 0.042 passes and 0.04 is refused.
    // Soave-Redlich-Kwong b = 0.0450 lies between 0.042 (refused) and 0.046 (accepted). Van der
    // Waals refuses 0.05 although it is listed second, so every volume in the list is checked, not
    // only the first.
    const struct {
        const char* equation;
        const char* volumes;
        const char* refused;  // the start of the line on stderr, or nothing
    } cases[] = {
        {"Peng-Robinson", "0.042, 0.1", nullptr},  // b = 0.04043 L/mol
        {"Peng-Robinson", "0.04, 0.1", "Vin: cannot run \"0.04, 0.1\": Vin = 0.04: must be a number greater than the co-volume b = 0.0404"},
        {"Soave-Redlich-Kwong", "0.042, 0.1", "Vin: cannot run \"0.042, 0.1\": Vin = 0.042: must be a number greater than the co-volume b = 0.0450"},
        {"Soave-Redlich-Kwong", "0.046, 0.1", nullptr},
        {"van der Waals", "0.1, 0.05", "Vin: cannot run \"0.1, 0.05\": Vin = 0.05: must be a number greater than the co-volume b = 0.0649"},
        {"van der Waals", "0.066, 0.1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.equation) + " " + c.volumes);
        RunInputs inputs;
        FamilyEntry family;
        QPointer<InputWindow> window = new InputWindow(inputs, nullptr, &family);
        window->show();
        // The field is cleared and then given real key clicks, so its editing signals fire as they
        // would for a user. An ASSERT inside this lambda returns only from the lambda, not from
        // the test.
        const auto type = [&](const char* name, const char* text) {
            auto* entry = window->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(entry, nullptr) << name;
            entry->clear();
            QTest::keyClicks(entry, QString::fromLatin1(text));
        };
        type("Tc_in", "305.3");
        type("Pc_in", "48.2");
        type("w_in", "0.099");
        // The equation is chosen before the first OK click, and the volume and temperature fields
        // are typed only after it, so the co-volume check sees the chosen equation.
        QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("type_button3")), Qt::LeftButton);
        auto* choice = window->findChild<QComboBox*>(QStringLiteral("eos_choice"));
        choice->setCurrentIndex(choice->findText(QString::fromLatin1(c.equation)));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ok_button")), Qt::LeftButton);
        type("Vin_in", c.volumes);
        type("Tinit_in", "200");
        type("Tfin_in", "300");
        type("div_in", "10");
        // The spy is attached just before Run, so it counts only the acceptance caused by that
        // click.
        QSignalSpy accepted(window.data(), &InputWindow::runAccepted);
        // Refusals are reported on stderr, captured around the click. An accepted run must print
        // nothing at all.
        testing::internal::CaptureStderr();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("run_button")), Qt::LeftButton);
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.refused) {
            // Only the start of the line is compared, so any text after the co-volume value is
            // free to change.
            EXPECT_TRUE(said.starts_with(c.refused)) << said;
            EXPECT_EQ(accepted.count(), 0);
        } else {
            EXPECT_EQ(said, "");
            EXPECT_EQ(accepted.count(), 1);
        }
        // Deleting here gives each case a fresh window, fresh inputs and a fresh family entry.
        delete window;
    }
}

}  // namespace
