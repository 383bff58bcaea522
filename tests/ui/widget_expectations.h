// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a widget of a window stands and how it looks, checked against a row
// of the window's table.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "window_style.h"

struct Placed {
    const char* name;
    int x, y;        // px from the window's top-left corner
    int chars;       // width in '0' characters; 0 for the natural width
    int points;
    const char* text;
};

// Position, width in characters of the widget's own font, font and text.
inline void expectPlaced(const QWidget* window, const Placed& e) {
    SCOPED_TRACE(e.name);
    const auto* w = window->findChild<QWidget*>(QString::fromLatin1(e.name));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), QPoint(e.x, e.y));
    if (e.chars > 0) {
        EXPECT_EQ(w->width(), QFontMetrics(w->font()).horizontalAdvance(QLatin1Char('0')) * e.chars +
                                 (qobject_cast<const QPushButton*>(w) ? window_style::buttonFrame(w) : 0));
    } else {
        EXPECT_EQ(w->size(), w->sizeHint());
    }
    EXPECT_EQ(w->height(), w->sizeHint().height());
    EXPECT_EQ(w->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(w->font().bold());
    EXPECT_EQ(w->font().pointSize(), e.points);
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* in = qobject_cast<const QLineEdit*>(w)) text = in->text();
    EXPECT_EQ(text, QString::fromUtf8(e.text));
}
