// SPDX-License-Identifier: GPL-3.0-or-later
// The input window with values typed in units: lists said in their unit,
// refusals naming what was typed, and the molar mass a volume per mass needs.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "input_window.h"

namespace {

class InputUnitsTest : public ::testing::Test {
protected:
    void TearDown() override { delete window; }

    void open(const char* name, int typeButton) {
        delete window;
        window = new InputWindow(inputs, nullptr, &family);
        window->show();
        type("Mname_in", QString::fromLatin1(name));
        type("Tc_in", QStringLiteral("305.3"));
        type("Pc_in", QStringLiteral("48.2"));
        type("w_in", QStringLiteral("0.099"));
        click(typeButton == 1 ? "type_button1" : typeButton == 2 ? "type_button2" : "type_button3");
        click("ok_button");
    }
    template <class W = QWidget>
    W* find(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    void type(const char* entry, const QString& text) {
        QLineEdit* in = find<QLineEdit>(entry);
        ASSERT_NE(in, nullptr) << entry;
        in->clear();
        QTest::keyClicks(in, text);
    }
    void click(const char* name) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    RunInputs inputs;
    FamilyEntry family;
    QPointer<InputWindow> window;
};

TEST_F(InputUnitsTest, AListIsPreviewedInTheUnitItWasTypedIn) {
    struct Case {
        int type;
        const char* constant;
        const char* shown;
    };
    const Case cases[] = {
        {1, "150:200:6 degC", "6 runs: 150 °C, 160 °C, 170 °C, …, 200 °C"},
        {1, "-150:-100:3°C", "3 runs: -150 °C, -125 °C, -100 °C"},
        {2, "1 bar, 5 bar", "2 runs: 1 bar, 5 bar"},
        {3, "0.05 m3/kg, 0.1m3/kg", "2 runs: 0.05 m³/kg, 0.1 m³/kg"},  // with ethane's molar mass
        {1, "150 degC", ""},
        {1, "150,5", "2 runs: 150 K, 5 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constant);
        open("ethane", c.type);
        type(c.type == 1 ? "Tin_in" : c.type == 2 ? "Pin_in" : "Vin_in", QString::fromUtf8(c.constant));
        const auto* preview = find<QLabel>("family_preview");
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(InputUnitsTest, AFamilyRefusedIsNamedAsTyped) {
    open("ethane", 1);
    type("Tin_in", QStringLiteral("-300:-250:3 degC"));
    type("Pinit_in", QStringLiteral("1"));
    type("Pfin_in", QStringLiteral("10"));
    type("div_in", QStringLiteral("10"));
    QSignalSpy accepted(window.data(), &InputWindow::runAccepted);
    testing::internal::CaptureStderr();
    click("run_button");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Tin: cannot run \"-300:-250:3 degC\": Tin = -300 degC (-26.85 K): must be a positive number\n");
    EXPECT_EQ(accepted.count(), 0);
}

// A substance typed by Tc, Pc and w has no molar mass: an entry for it
// shows beside the volume only while the volume is typed per mass.
// A value with its unit reads whole in its entry, which is as it was once the text fits again.
TEST_F(InputUnitsTest, AnEntryGrowsWithItsTextAndBack) {
    open("methane", 1);
    auto* tin = find<QLineEdit>("Tin_in");
    ASSERT_NE(tin, nullptr);
    const int made = tin->width();
    type("Tin_in", QStringLiteral("-123.15 degC"));
    EXPECT_GT(tin->width(), made);
    EXPECT_LT(tin->fontMetrics().horizontalAdvance(tin->text()), tin->contentsRect().width() - 4);
    EXPECT_LE(tin->geometry().right(), window->width());
    type("Tin_in", QStringLiteral("150"));
    EXPECT_EQ(tin->width(), made);
}

TEST_F(InputUnitsTest, AVolumePerMassAsksForTheMolarMassOfASubstanceOutsideTheLibrary) {
    open("my gas", 3);
    auto* M = find<QLineEdit>("M_in");
    auto* label = find<QLabel>("M_label");
    ASSERT_NE(M, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(M->isVisible());
    EXPECT_FALSE(label->isVisible());
    type("Vin_in", QStringLiteral("0.05 m3/kg"));
    EXPECT_TRUE(M->isVisible());
    EXPECT_TRUE(label->isVisible());
    // Beside the volume, inside the window, over no other widget.
    const QRect vin = find<QLineEdit>("Vin_in")->geometry();
    EXPECT_GT(label->geometry().left(), vin.right());
    EXPECT_LE(M->geometry().right(), window->width());
    for (QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == M || other == label || !other->isVisible() || other->objectName() == QLatin1String("family_preview"))
            continue;
        EXPECT_FALSE(other->geometry().intersects(M->geometry())) << other->objectName().toStdString();
        EXPECT_FALSE(other->geometry().intersects(label->geometry())) << other->objectName().toStdString();
    }
    type("Tinit_in", QStringLiteral("150"));
    type("Tfin_in", QStringLiteral("300"));
    type("div_in", QStringLiteral("10"));
    QSignalSpy accepted(window.data(), &InputWindow::runAccepted);
    testing::internal::CaptureStderr();
    click("run_button");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("needs the substance's molar mass"), std::string::npos);
    EXPECT_EQ(accepted.count(), 0);
    // An absurd molar mass is refused in the window, as the command line refuses it.
    for (const char* absurd : {"1e-310", "0.5", "2e6"}) {
        type("M_in", QString::fromLatin1(absurd));
        testing::internal::CaptureStderr();
        click("run_button");
        const std::string line = "M: \"" + std::string(absurd) + "\" is not a molar mass in g/mol from 1 to 1000000";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line + "\n");
        const auto* problem = window->findChild<QLabel*>(QStringLiteral("problem_label"));
        ASSERT_NE(problem, nullptr);
        EXPECT_TRUE(problem->isVisible());
        EXPECT_EQ(problem->text().toStdString(), line);
        EXPECT_EQ(accepted.count(), 0);
    }
    type("M_in", QStringLiteral("30.07"));
    click("run_button");
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_NEAR(inputs.Vin, 1.5035, 1e-13);  // 50 L/kg of 30.07 g/mol

    // Back to L/mol, or a compound of the library: no entry.
    open("my gas", 3);
    type("Vin_in", QStringLiteral("0.1"));
    EXPECT_FALSE(find<QLineEdit>("M_in")->isVisible());
    open("ethane", 3);
    type("Vin_in", QStringLiteral("0.05 m3/kg"));
    EXPECT_FALSE(find<QLineEdit>("M_in")->isVisible());
}

}  // namespace
