// SPDX-License-Identifier: GPL-3.0-or-later
#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "input_window.h"
#include "widget_expectations.h"

namespace {

// Each test starts from a shown window built on a RunInputs owned by the fixture; the window
// writes what it reads into that RunInputs, and the tests check it afterwards.
class InputWindowTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override { delete window; }

    // The earlier window is deleted first; window is a QPointer, so it is already null once RUN
    // has had the window deleted, and deleting it then does nothing.
    void open() {
        delete window;
        window = new InputWindow(inputs);
        window->show();
    }
    template <class W = QWidget>
    W* find(const char* name) const {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    // Dereferences without a check, so the entry must exist.
    QString text(const char* entry) const { return find<QLineEdit>(entry)->text(); }
    void type(const char* entry, const QString& text) {
        QLineEdit* in = find<QLineEdit>(entry);
        ASSERT_NE(in, nullptr) << entry;
        in->clear();
        // Clearing first makes the typed text replace whatever the entry held.
        QTest::keyClicks(in, text);
    }
    void click(const char* name) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The parameter named type hides the member function, hence this->type; 1 picks V-P, 2 picks
    // V-T, and any other value picks T-P.
    void fillSubstance(int type = 1) {
        this->type("Mname_in", QStringLiteral("ethane"));
        this->type("Tc_in", QStringLiteral("305.3"));
        this->type("Pc_in", QStringLiteral("48.2"));
        this->type("w_in", QStringLiteral("0.099"));
        click(type == 1 ? "type_button1" : type == 2 ? "type_button2" : "type_button3");
    }
    void fillTypeFields(const char* a, const char* b, const char* c, const char* div) {
        // The constant entry on show tells the data type: Tin_in means V-P with Pinit and Pfin,
        // Pin_in means V-T, and otherwise it is T-P with Vin_in; V-T and T-P both use Tinit and
        // Tfin.
        const bool vp = find<QLineEdit>("Tin_in") != nullptr;
        const bool vt = find<QLineEdit>("Pin_in") != nullptr;
        type(vp ? "Tin_in" : vt ? "Pin_in" : "Vin_in", QString::fromLatin1(a));
        type(vp ? "Pinit_in" : "Tinit_in", QString::fromLatin1(b));
        type(vp ? "Pfin_in" : "Tfin_in", QString::fromLatin1(c));
        type("div_in", QString::fromLatin1(div));
    }
    // RUN deletes the window once control is back in an event loop.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    RunInputs inputs;
    QPointer<InputWindow> window;
};

TEST_F(InputWindowTest, FirstWindowIsLaidOutAsTabledAndEmpty) {
    // Checks the first window's title, its 450 x 620 size and its background colour.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Peng-Robinson Barovane"));
    EXPECT_EQ(window->size(), QSize(450, 620));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor("#dafaee"));
    const Placed table[] = {
        {"Title_label", 70, 5, 35, 18, "Peng-Robinson Barovane"},
        {"Opening_label", 30, 70, 20, 16, "Input Parameter"},
        {"Mname_label", 40, 110, 28, 12, "Material Name ="},
        {"Mname_in", 215, 110, 25, 12, ""},
        {"Tc_label", 40, 150, 28, 12, "Critical Temperature, Tc (K) ="},
        {"Tc_in", 215, 150, 8, 12, ""},
        {"Pc_label", 40, 190, 28, 12, "Critical Pressure, Pc (atm) ="},
        {"Pc_in", 215, 190, 8, 12, ""},
        {"w_label", 40, 230, 28, 12, "Acentric Factor, ω ="},
        {"w_in", 215, 230, 8, 12, ""},
        {"radiobutton_label", 40, 270, 28, 12, "Select Data Type   "},
        {"type_button1", 180, 270, 0, 12, "V-P"},
        {"type_button2", 250, 270, 0, 12, "V-T"},
        {"type_button3", 320, 270, 0, 12, "T-P"},
        {"ok_button", 40, 320, 8, 12, "OK ?"},
    };
    // expectPlaced checks each row against the widget named in it.
    for (const Placed& e : table) expectPlaced(window, e);
    EXPECT_TRUE(find<QLabel>("Title_label")->font().underline());
    EXPECT_TRUE(find<QRadioButton>("type_button1")->isChecked());
    // No RUN button exists before OK ? has been pressed.
    EXPECT_EQ(find<QPushButton>("run_button"), nullptr);

    // Colours of each kind of widget.
    const auto colours = [&](const char* name, QPalette::ColorRole fg, QPalette::ColorRole bg) {
        const QWidget* w = find(name);
        return std::make_pair(w->palette().color(fg).name(), w->palette().color(bg).name());
    };
    const auto filled = [&](const char* name) {
        const QWidget* w = find(name);
        return w->palette().color(w->backgroundRole()).name();
    };
    using P = std::pair<QString, QString>;
    // Each pair holds the foreground, then the background colour name; filled reads the colour of
    // the widget's own background role.
    EXPECT_EQ(colours("Tc_label", QPalette::WindowText, QPalette::Window), P("#0738db", "#dafaee"));
    EXPECT_EQ(filled("Tc_label"), QStringLiteral("#dafaee"));
    EXPECT_EQ(colours("Tc_in", QPalette::Text, QPalette::Base), P("#0738db", "#ffcccc"));
    EXPECT_EQ(colours("type_button2", QPalette::WindowText, QPalette::Window), P("#0738db", "#dafaee"));
    EXPECT_EQ(filled("type_button2"), QStringLiteral("#dafaee"));
    EXPECT_EQ(colours("ok_button", QPalette::ButtonText, QPalette::Button), P("#ff0335", "#8cffa5"));

    // Later widgets lie over earlier ones: the radio buttons over their label.
    const QObjectList& kids = window->children();
    // Children paint in creation order, so the label made first lies under the radio button that
    // overlaps it.
    EXPECT_LT(kids.indexOf(find("radiobutton_label")), kids.indexOf(find("type_button1")));
    EXPECT_TRUE(find("radiobutton_label")->geometry().intersects(find("type_button1")->geometry()));
}

TEST_F(InputWindowTest, OkWithEmptyTcStoresTypeAndNameAndShowsNoRun) {
    // The name is stored untrimmed, in Mname and Mname_last alike, and the type is stored too,
    // though OK ? then stops at the empty Tc and leaves Tc_last unset.
    type("Mname_in", QStringLiteral(" ethane "));
    click("type_button2");
    testing::internal::CaptureStderr();
    click("ok_button");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(inputs.TypeSelect, 2);
    EXPECT_EQ(inputs.Mname, " ethane ");
    EXPECT_EQ(inputs.Mname_last, " ethane ");
    EXPECT_FALSE(inputs.Tc_last.has_value());
    EXPECT_EQ(find<QPushButton>("run_button"), nullptr);
    EXPECT_EQ(err, "Tc: cannot read \"\" as a number\n");
}

TEST_F(InputWindowTest, OkReplacesTypeFieldsAndSharesTemperatures) {
    fillSubstance(2);
    // The outfile name joins the material name and the chosen type.
    click("ok_button");
    EXPECT_EQ(inputs.outfile, "ethane(V-T)");
    const Placed vt[] = {
        {"Pin_label", 40, 390, 28, 12, "Constant Pressure (atm) ="},
        {"Pin_in", 215, 390, 8, 12, ""},
        {"Tinit_label", 40, 430, 28, 12, "Initial Temperature (K) ="},
        {"Tinit_in", 215, 430, 8, 12, ""},
        {"Tfin_label", 40, 470, 28, 12, "Final Temperature (K) ="},
        {"Tfin_in", 215, 470, 8, 12, ""},
        {"div_label", 40, 510, 28, 12, "Data Division ="},
        {"div_in", 215, 510, 8, 12, ""},
        {"run_button", 40, 560, 8, 12, "RUN"},
    };
    for (const Placed& e : vt) expectPlaced(window, e);

    // A RUN that stops at div has already stored the temperatures.
    fillTypeFields("10", "200", "3e2", "x");
    testing::internal::CaptureStderr();
    // "3e2" is read as 300 before RUN stops at the "x" in div, yet the temperatures are already
    // stored, and the window stays shown.
    click("run_button");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "div: cannot read \"x\" as a whole number\n");
    ASSERT_TRUE(window && window->isVisible());

    // Switching to T-P keeps the temperature fields V-T shares with it, now shown with one
    // decimal; Pin_in is gone, and there is still a single RUN button.
    click("type_button3");
    click("ok_button");
    EXPECT_EQ(inputs.outfile, "ethane(T-P)");
    const Placed tp[] = {
        {"Vin_label", 40, 390, 28, 12, "Constant Volume (L/mol) ="},
        {"Vin_in", 215, 390, 8, 12, ""},
        {"Tinit_in", 215, 430, 8, 12, "200.0"},
        {"Tfin_in", 215, 470, 8, 12, "300.0"},
        {"div_in", 215, 510, 8, 12, ""},
    };
    for (const Placed& e : tp) expectPlaced(window, e);
    EXPECT_EQ(find("Pin_in"), nullptr);
    EXPECT_EQ(window->findChildren<QPushButton*>(QStringLiteral("run_button")).size(), 1);

    // Same type again: fresh fields from the _last copies, typed text dropped.
    type("Vin_in", QStringLiteral("0.5"));
    click("ok_button");
    EXPECT_EQ(text("Vin_in"), QString());
    // Rebuilding leaves no second Vin_in behind.
    EXPECT_EQ(window->findChildren<QLineEdit*>(QStringLiteral("Vin_in")).size(), 1);
}

TEST_F(InputWindowTest, RetryOffersTheNumbersAsRead) {
    fillSubstance(1);
    // "045.40" is read as 45.4, and that value is offered back in the next window.
    type("Tc_in", QStringLiteral("045.40"));
    click("ok_button");
    // " 7 " is read as 7, with its spaces trimmed.
    fillTypeFields("150", "5", "1e2", " 7 ");
    QSignalSpy accepted(window.data(), &InputWindow::runAccepted);
    click("run_button");
    EXPECT_EQ(accepted.count(), 1);
    // settle runs the deferred delete that RUN posted, after which the QPointer is null.
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(inputs.div, 7);
    EXPECT_EQ(inputs.outfile, "ethane(V-P)");

    // A new window over the same inputs offers the name, Tc and type as stored, with no RUN button
    // until OK ? is pressed.
    open();
    EXPECT_EQ(text("Mname_in"), QStringLiteral("ethane"));
    EXPECT_EQ(text("Tc_in"), QStringLiteral("45.4"));
    EXPECT_TRUE(find<QRadioButton>("type_button1")->isChecked());
    EXPECT_EQ(find("run_button"), nullptr);
    click("ok_button");
    // The fields show the stored numbers: 150 as "150.0", 1e2 as "100.0", and div as "7".
    EXPECT_EQ(text("Tin_in"), QStringLiteral("150.0"));
    EXPECT_EQ(text("Pfin_in"), QStringLiteral("100.0"));
    EXPECT_EQ(text("div_in"), QStringLiteral("7"));
}

TEST_F(InputWindowTest, RunFailingAtDivKeepsWindowOpenWithEarlierValuesStored) {
    fillSubstance(1);
    click("ok_button");
    fillTypeFields("150", "5", "60", "10.0");
    QSignalSpy accepted(window.data(), &InputWindow::runAccepted);
    testing::internal::CaptureStderr();
    click("run_button");
    // "10.0" is not a whole number, so RUN stops at div.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "div: cannot read \"10.0\" as a whole number\n");
    settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    // Said in the window too, and gone once OK ? reads its fields.
    const auto* problem = window->findChild<QLabel*>(QStringLiteral("problem_label"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(), QStringLiteral("div: cannot read \"10.0\" as a whole number"));
    // The message is kept within the window's height.
    EXPECT_LE(problem->geometry().bottom(), window->height());
    EXPECT_EQ(accepted.count(), 0);
    // Values read before div are stored, Tin directly and the pressures in their _last copies,
    // while div stays at its default 0 with no _last copy.
    EXPECT_EQ(inputs.Tin, 150.0);
    EXPECT_EQ(inputs.Pinit_last, 5.0);
    EXPECT_EQ(inputs.Pfin_last, 60.0);
    EXPECT_EQ(inputs.div, 0);
    EXPECT_FALSE(inputs.div_last.has_value());
}

TEST_F(InputWindowTest, RunStoppingAtPfinThenOkOffersNewAndOldCopies) {
    // An earlier Pfin of 80 is stored before the window opens.
    inputs.Pfin_last = 80.0;
    open();
    fillSubstance(1);
    click("ok_button");
    fillTypeFields("150", "5", "abc", "10");
    testing::internal::CaptureStderr();
    click("run_button");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Pfin: cannot read \"abc\" as a number\n");
    // After RUN stops at Pfin, OK ? offers Tin and Pinit from this RUN and the older 80 for Pfin,
    // since "abc" was never stored.
    click("ok_button");
    EXPECT_EQ(text("Tin_in"), QStringLiteral("150.0"));
    EXPECT_EQ(text("Pinit_in"), QStringLiteral("5.0"));
    EXPECT_EQ(text("Pfin_in"), QStringLiteral("80.0"));
}

TEST_F(InputWindowTest, RunComputesTheTypeOfItsFieldsAfterAFailedOk) {
    fillSubstance(1);
    click("ok_button");
    fillTypeFields("150", "5", "60", "10");
    // OK ? with T-P selected stops at Tc, but has stored the new type and name.
    type("Mname_in", QStringLiteral("gas"));
    type("Tc_in", QStringLiteral("hot"));
    click("type_button3");
    testing::internal::CaptureStderr();
    click("ok_button");
    // The captured Tc error is read and discarded.
    testing::internal::GetCapturedStderr();
    // The failed OK ? has stored T-P, yet the fields on show are still those of V-P.
    EXPECT_EQ(inputs.TypeSelect, 3);
    click("run_button");
    // RUN takes the type from the fields it reads, so TypeSelect goes back to 1; outfile uses the
    // new name, and Tc keeps the 305.3 stored by the first OK ?, because "hot" was never stored.
    EXPECT_EQ(inputs.TypeSelect, 1);
    EXPECT_EQ(inputs.outfile, "gas(V-P)");
    EXPECT_EQ(inputs.Tc, 305.3);
}

// With a family to fill, the constant of each data type takes a list or a
// range; RUN refuses what it cannot read, or a family with a run the model
// would refuse, whole, keeping the window open.
TEST_F(InputWindowTest, ConstantTakesAListOrARangeWhenAFamilyIsAsked) {
    // For each constant typed: the expected family values, or the refusal printed on stderr.
    struct Case {
        int type;
        const char* constant;  // typed
        const char* div;
        std::vector<double> values;  // of the family; empty: one run
        const char* refused;         // the line on stderr, or nothing
    };
    // Ranges read as start:end:count, so 10:30:3 gives 10, 20 and 30; 100:200:100 asks for 100
    // runs of div + 1 = 100001 points, 10000100 in all, which is over the cap of 5000000.
    const Case cases[] = {
        {1, "150", "10", {}, nullptr},
        {1, "150, 170, 190.6", "10", {150, 170, 190.6}, nullptr},
        {2, "10:30:3", "10", {10, 20, 30}, nullptr},
        {3, "0.1, 0.2", "10", {0.1, 0.2}, nullptr},
        {1, "150,", "10", {}, "Tin: cannot read \"150,\": has an item that is not a number\n"},
        {1, "warm", "10", {}, "Tin: cannot read \"warm\": is not a number, a list or a range\n"},
        {1, "150, -5", "10", {},
         "Tin: cannot run \"150, -5\": Tin = -5.0: must be a positive number\n"},
        {1, "100:200:100", "100000", {},
         "Tin: cannot run \"100:200:100\": 100 runs of div = 100000 hold 10000100 points: a family holds at most "
         "5000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constant);
        // The family, inputs and window are fresh in each case, so no values carry over.
        FamilyEntry family;
        inputs = RunInputs();
        delete window;
        window = new InputWindow(inputs, nullptr, &family);
        window->show();
        fillSubstance(c.type);
        click("ok_button");
        // 120 and 60 fill the second and third fields of whichever type is on show.
        fillTypeFields(c.constant, "120", "60", c.div);
        QSignalSpy accepted(window.data(), &InputWindow::runAccepted);
        testing::internal::CaptureStderr();
        click("run_button");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.refused ? c.refused : "");
        EXPECT_EQ(accepted.count(), c.refused ? 0 : 1);
        if (c.refused) {
            const auto* problem = window->findChild<QLabel*>(QStringLiteral("problem_label"));
            ASSERT_NE(problem, nullptr);
            // The window's problem label shows the same line as stderr, without its newline.
            EXPECT_EQ(problem->text() + QLatin1Char('\n'), QString::fromUtf8(c.refused));
            continue;
        }
        // Only accepted runs get this far; settle lets the window's deletion happen.
        settle();
        EXPECT_EQ(family.values, c.values);
        // A single value fills no family: values stay empty and typeSelect stays 0.
        EXPECT_EQ(family.typeSelect, c.values.empty() ? 0 : c.type);
        // The constant in inputs holds the family's last value, or 150 for a single run.
        const double last = c.values.empty() ? 150 : c.values.back();
        EXPECT_EQ(c.type == 1 ? inputs.Tin : c.type == 2 ? inputs.Pin : inputs.Vin, last);

        // The next window offers the list as typed, the single value as before.
        window = new InputWindow(inputs, nullptr, &family);
        window->show();
        click("ok_button");
        // A new window over the same inputs and family offers, after OK ?, the list as it was
        // typed, or the single value as stored, "150.0".
        EXPECT_EQ(text(c.type == 1 ? "Tin_in" : c.type == 2 ? "Pin_in" : "Vin_in"),
                  c.values.empty() ? QStringLiteral("150.0") : QString::fromLatin1(c.constant));
    }
}

// The runs a list asks for are said under the entry as it is typed, so a
// decimal comma read as a list is seen before RUN; one value says nothing.
TEST_F(InputWindowTest, FamilyIsShownUnderTheEntryBeforeItRuns) {
    struct Case {
        int type;
        const char* constant;
        const char* shown;
    };
    // "150,5" is a list of two, "150.5" is one value, "150," shows nothing because it cannot be
    // read, and "0,1" gives the two values 0 and 1.
    const Case cases[] = {
        {1, "150,5", "2 runs: 150 K, 5 K"},
        {1, "150.5", ""},
        {1, "150,", ""},
        {2, "10:30:3", "3 runs: 10 atm, 20 atm, 30 atm"},
        {3, "0,1", "2 runs: 0 L/mol, 1 L/mol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constant);
        FamilyEntry family;
        delete window;
        window = new InputWindow(inputs, nullptr, &family);
        window->show();
        fillSubstance(c.type);
        click("ok_button");
        const char* entry = c.type == 1 ? "Tin_in" : c.type == 2 ? "Pin_in" : "Vin_in";
        type(entry, QString::fromLatin1(c.constant));
        const auto* preview = find<QLabel>("family_preview");
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->text(), QString::fromUtf8(c.shown));
        // Under the entry, clear of it and of the next row.
        const QRect under = find<QLineEdit>(entry)->geometry();
        const QRect next = find<QLineEdit>(c.type == 1 ? "Pinit_in" : "Tinit_in")->geometry();
        // The preview sits below the entry and above the next row's entry, within the window's
        // width.
        EXPECT_GT(preview->geometry().top(), under.bottom());
        EXPECT_LT(preview->geometry().bottom(), next.top());
        EXPECT_LE(preview->geometry().right(), window->width());
    }
    // Without a family to fill, nothing is added.
    delete window;
    // A window made without a family has no preview label.
    window = new InputWindow(inputs);
    window->show();
    fillSubstance(1);
    click("ok_button");
    EXPECT_EQ(find<QLabel>("family_preview"), nullptr);
}

TEST_F(InputWindowTest, EntriesTakeTypedUnitsAndTellTheirUnitInTheirTooltip) {
    // The Tc and Pc tooltips begin with their units, and w has no tooltip.
    EXPECT_TRUE(find<QLineEdit>("Tc_in")->toolTip().startsWith(QStringLiteral("In K;")));
    EXPECT_TRUE(find<QLineEdit>("Pc_in")->toolTip().startsWith(QStringLiteral("In atm;")));
    EXPECT_TRUE(find<QLineEdit>("w_in")->toolTip().isEmpty());
    type("Mname_in", QStringLiteral("ethane"));
    // 32.15 °C is 305.3 K, and 4883.865 kPa divided by 101.325 is 48.2 atm, each matched within
    // 1e-12.
    type("Tc_in", QStringLiteral("32.15 °C"));
    type("Pc_in", QStringLiteral("4883.865kPa"));
    type("w_in", QStringLiteral("0.099"));
    click("type_button1");
    click("ok_button");
    EXPECT_NEAR(inputs.Tc, 305.3, 1e-12);
    EXPECT_NEAR(inputs.Pc, 48.2, 1e-12);
    // After OK ?, the V-P entries' tooltips name the units they take, degC and psia among them.
    EXPECT_TRUE(find<QLineEdit>("Tin_in")->toolTip().contains(QStringLiteral("degC")));
    EXPECT_TRUE(find<QLineEdit>("Pfin_in")->toolTip().contains(QStringLiteral("psia")));

    // A unit of another quantity: one line naming what the entry takes, no run.
    fillTypeFields("10 bar", "1 bar", "60bar", "10");
    QSignalSpy accepted(window.data(), &InputWindow::runAccepted);
    testing::internal::CaptureStderr();
    click("run_button");
    // A pressure unit typed for a temperature is refused on one line that lists the temperature
    // units, and no run starts.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Tin: \"10 bar\" has bar, a unit of pressure; a temperature takes K, degC (°C), degF (°F), R (°R)\n");
    EXPECT_EQ(accepted.count(), 0);
    type("Tin_in", QStringLiteral("25degC"));
    click("run_button");
    EXPECT_EQ(accepted.count(), 1);
    settle();
    // 25 degC is 298.15 K, 1 bar is 100000 Pa or 100000/101325 atm, and 60 bar is likewise
    // 6000000/101325 atm.
    EXPECT_NEAR(inputs.Tin, 298.15, 1e-12);
    EXPECT_NEAR(inputs.Pinit, 100000.0 / 101325, 1e-15);
    EXPECT_NEAR(inputs.Pfin, 6000000.0 / 101325, 1e-13);
}

}  // namespace
