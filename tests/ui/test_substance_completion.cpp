// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <QCompleter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "input_window.h"

namespace {

// Opens an InputWindow bound to a default RunInputs and finds the completer on the name entry. The
// window writes to inputs only when OK is clicked, which the tests check by reading inputs
// directly.
class SubstanceCompletionTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new InputWindow(inputs);
        window->show();
        name = entry("Mname_in");
        completer = name->findChild<QCompleter*>();
        // An ASSERT in SetUp ends the test before any body code could use a null completer.
        ASSERT_NE(completer, nullptr);
    }
    void TearDown() override { delete window; }

    // Returns null when no entry has that name, and text() then dereferences it, so a typo in a
    // name crashes the test.
    QLineEdit* entry(const char* objectName) const {
        return window->findChild<QLineEdit*>(QString::fromLatin1(objectName));
    }
    QString text(const char* objectName) const { return entry(objectName)->text(); }
    // Clearing first makes the typed text replace any default. keyClicks sends key by key, so the
    // completer reacts as it would to a user typing.
    void type(const char* objectName, const QString& typed) {
        entry(objectName)->clear();
        QTest::keyClicks(entry(objectName), typed);
    }
    QAbstractItemView* popup() const { return completer->popup(); }
    // The number of rows in the popup's model, which is the number of matches listed.
    int rows() const { return popup()->model()->rowCount(); }
    // The row's columns, joined.
    QString row(int i) const {
        // Columns are joined with three spaces, so tests can match one cell with contains or a
        // whole row such as "Carbon dioxide   CO2   …".
        QStringList cells;
        for (int c = 0; c < popup()->model()->columnCount(); ++c)
            cells << popup()->model()->index(i, c).data().toString();
        return cells.join(QStringLiteral("   "));
    }

    RunInputs inputs;
    QPointer<InputWindow> window;
    QLineEdit* name = nullptr;
    QCompleter* completer = nullptr;
};

// Choosing a row fills the name, Tc, Pc and w entries, but nothing reaches inputs until OK. OK
// then stores every value, sets Pc_last, and sets outfile to the name followed by "(V-P)".
TEST_F(SubstanceCompletionTest, PickingMethaneFillsTheEntriesThatOkThenStores) {
    type("Tc_in", QStringLiteral("305.3"));
    type("Mname_in", QStringLiteral("m"));
    EXPECT_FALSE(popup()->isVisible());  // not from the first character

    // With "meth" typed, the list opens and ranks Methane first.
    QTest::keyClicks(name, QStringLiteral("eth"));
    ASSERT_TRUE(popup()->isVisible());
    ASSERT_GT(rows(), 1);
    // Best match first, with formula, CAS and the critical constants.
    for (const char* part : {"Methane", "CH4", "74-82-8", "190.56", "45.3886", "0.011"}) {
        EXPECT_TRUE(row(0).contains(QString::fromLatin1(part))) << part << " not in " << row(0).toStdString();
    }
    EXPECT_EQ(text("Tc_in"), QStringLiteral("305.3"));  // shown, not chosen yet

    // No row is current yet, so Down moves to the first row, Methane, and Return chooses it.
    QTest::keyClick(popup(), Qt::Key_Down);
    QTest::keyClick(popup(), Qt::Key_Return);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(text("Mname_in"), QStringLiteral("Methane"));
    EXPECT_EQ(text("Tc_in"), QStringLiteral("190.56"));
    EXPECT_EQ(text("Pc_in"), QStringLiteral("45.3886"));
    EXPECT_EQ(text("w_in"), QStringLiteral("0.011"));
    EXPECT_EQ(inputs.Tc, 0);  // nothing stored before OK ?
    // Mname_last, like Pc_last, is set only by OK.
    EXPECT_FALSE(inputs.Mname_last.has_value());

    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ok_button")), Qt::LeftButton);
    EXPECT_EQ(inputs.Mname, "Methane");
    EXPECT_EQ(inputs.Tc, 190.56);
    EXPECT_EQ(inputs.Pc, 45.3886);
    EXPECT_EQ(inputs.w, 0.011);
    EXPECT_EQ(inputs.Pc_last, 45.3886);
    EXPECT_EQ(inputs.outfile, "Methane(V-P)");
}

// Clicking a row's name cell chooses it just as Return does, and fills the same three constants.
TEST_F(SubstanceCompletionTest, ARowCanBeChosenWithTheMouse) {
    type("Mname_in", QStringLiteral("carbon di"));
    ASSERT_TRUE(popup()->isVisible());
    ASSERT_TRUE(row(0).startsWith(QStringLiteral("Carbon dioxide")));
    // visualRect is in viewport coordinates, so the click is sent to the viewport, not to the
    // popup frame.
    const QRect cell = popup()->visualRect(popup()->model()->index(0, 0));
    QTest::mouseClick(popup()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(text("Mname_in"), QStringLiteral("Carbon dioxide"));
    EXPECT_EQ(text("Tc_in"), QStringLiteral("304.21"));
    EXPECT_EQ(text("Pc_in"), QStringLiteral("72.8645"));
    EXPECT_EQ(text("w_in"), QStringLiteral("0.223621"));
}

// Typing a full name and dismissing the list with Escape leaves the hand-typed constants alone. OK
// stores the name exactly as typed, lower case included. A name with no match opens no list at
// all.
TEST_F(SubstanceCompletionTest, ANameTypedWithoutChoosingChangesNothingElse) {
    type("Tc_in", QStringLiteral("305.3"));
    type("Pc_in", QStringLiteral("48.2"));
    type("w_in", QStringLiteral("0.099"));
    type("Mname_in", QStringLiteral("methane"));
    QTest::keyClick(popup(), Qt::Key_Escape);
    EXPECT_EQ(text("Tc_in"), QStringLiteral("305.3"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ok_button")), Qt::LeftButton);
    EXPECT_EQ(inputs.Mname, "methane");
    EXPECT_EQ(inputs.Tc, 305.3);
    EXPECT_EQ(inputs.Pc, 48.2);
    EXPECT_EQ(inputs.w, 0.099);

    type("Mname_in", QStringLiteral("unobtainium"));
    EXPECT_FALSE(popup()->isVisible());
}

// While the list is open the window system hands every click to it; one
// beside it closes the list and still presses what it was aimed at.
TEST_F(SubstanceCompletionTest, AClickBesideTheOpenListReachesItsTarget) {
    // The constants are typed first, so the values OK stores show that it ran on them and not on a
    // completion.
    type("Tc_in", QStringLiteral("305.3"));
    type("Pc_in", QStringLiteral("48.2"));
    type("w_in", QStringLiteral("0.099"));
    type("Mname_in", QStringLiteral("methane"));
    ASSERT_TRUE(popup()->isVisible());
    // The popup is a top-level window, so its geometry is global and is compared with the Tc entry
    // mapped to global coordinates.
    EXPECT_FALSE(popup()->geometry().intersects(QRect(entry("Tc_in")->mapToGlobal(QPoint(0, 0)), entry("Tc_in")->size())));

    auto* ok = window->findChild<QPushButton*>(QStringLiteral("ok_button"));
    const QPoint global = ok->mapToGlobal(ok->rect().center());
    // The press and release go to the popup, carrying the popup-local position but OK's global
    // position, which is how clicks arrive while the popup holds the mouse.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(t, popup()->mapFromGlobal(global), global, Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(popup(), &click);
    }
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(inputs.Mname, "methane");  // OK ? ran on the typed texts
    EXPECT_EQ(inputs.Tc, 305.3);
    // The run button is present once OK has been handled.
    EXPECT_NE(window->findChild<QPushButton*>(QStringLiteral("run_button")), nullptr);
}

// "co2" matches by formula and gives Carbon dioxide. The popup is a QTreeView with a visible
// header whose first cell counts the matches, in the singular for one. The numbers are
// right-aligned, and the name column fits every name.
TEST_F(SubstanceCompletionTest, ColumnsUnderAHeaderWithTheFormulaInHillOrder) {
    type("Mname_in", QStringLiteral("co2"));
    ASSERT_TRUE(popup()->isVisible());
    auto* table = qobject_cast<QTreeView*>(popup());
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->isHeaderHidden());
    QStringList header;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        header << table->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(header, QStringList({"Name (1 match)", "Formula", "CAS", "Tc (K)", "Pc (atm)", "ω"}));
    EXPECT_EQ(row(0), QStringLiteral("Carbon dioxide   CO2   124-38-9   304.21   72.8645   0.223621"));
    // Numbers end at their column's right edge; no column is cut short.
    const QModelIndex tc = table->model()->index(0, 3);
    EXPECT_TRUE(Qt::Alignment(tc.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    const QFontMetrics fm(table->font());
    for (int r = 0; r < table->model()->rowCount(); ++r)
        EXPECT_GE(table->columnWidth(0), fm.horizontalAdvance(table->model()->index(r, 0).data().toString()));
}

// Every match can be reached: the list scrolls, its header says how many;
// a misspelt name offers the close ones, as the command line does.
TEST_F(SubstanceCompletionTest, ListScrollsThroughEveryMatchAndOffersCloseOnes) {
    // "an" matches more than 12 names, so the list scrolls. The header uses the plural with the
    // exact row count.
    type("Mname_in", QStringLiteral("an"));
    ASSERT_TRUE(popup()->isVisible());
    const int matches = rows();
    EXPECT_GT(matches, 12);
    EXPECT_EQ(popup()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name (%1 matches)").arg(matches));
    QStringList names;
    for (int r = 0; r < matches; ++r) names << popup()->model()->index(r, 0).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Propane")));
    auto* table = qobject_cast<QTreeView*>(popup());
    EXPECT_TRUE(table->verticalScrollBar()->isVisible());
    EXPECT_GT(table->verticalScrollBar()->maximum(), 0);

    // A misspelling matches nothing, so the header changes and the nearest names are offered, with
    // Methane first.
    type("Mname_in", QStringLiteral("methnae"));
    ASSERT_TRUE(popup()->isVisible());
    EXPECT_EQ(popup()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No match; close ones"));
    ASSERT_GT(rows(), 0);
    EXPECT_EQ(popup()->model()->index(0, 0).data().toString(), QStringLiteral("Methane"));
}

// Wherever the window is, the list covers neither the name being typed nor
// the Tc, Pc and w entries, and stays on the screen.
TEST_F(SubstanceCompletionTest, ListKeepsClearOfTheEntriesAnywhereOnTheScreen) {
    // The four places are near the top left, flush right, the screen's top-left corner, and low on
    // the screen with the window 150 px past the right edge.
    const QRect screen = window->screen()->availableGeometry();
    const QPoint places[] = {{100, 50}, {screen.right() - window->width(), 50}, {screen.left(), screen.top()},
                             {screen.right() - window->width() + 150, screen.bottom() - 300}};
    for (const QPoint place : places) {
        SCOPED_TRACE(testing::Message() << place.x() << "," << place.y());
        window->move(place);
        type("Mname_in", QStringLiteral("eth"));
        ASSERT_TRUE(popup()->isVisible());
        const QRect list = popup()->geometry();
        // The list must lie wholly on the available screen area.
        EXPECT_TRUE(screen.contains(list));
        for (const char* field : {"Mname_in", "Tc_in", "Pc_in", "w_in"}) {
            const QLineEdit* e = entry(field);
            EXPECT_FALSE(list.intersects(QRect(e->mapToGlobal(QPoint(0, 0)), e->size()))) << field;
        }
        // Escape closes the list, so typing at the next place reopens it there.
        QTest::keyClick(popup(), Qt::Key_Escape);
    }
}

}  // namespace
