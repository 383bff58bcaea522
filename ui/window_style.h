// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The look shared by the input and results windows: colours, fonts, sizes
// counted in characters, and placement at fixed pixel positions.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace window_style {

inline constexpr const char* Background = "#dafaee";   // windows, labels, radio buttons
inline constexpr const char* TextColour = "#0738db";   // labels, entries, radio buttons
inline constexpr const char* EntryBackground = "#ffcccc";
inline constexpr const char* ButtonText = "#ff0335";
inline constexpr const char* ButtonBackground = "#8cffa5";
inline constexpr const char* FontFamily = "Times New Roman";
inline constexpr int TextPoints = 12;  // size of every text without its own, points

// The windows' font: bold, `points` in size.
QFont textFont(int points, bool underline = false);

// Pixel width of `count` characters, each as wide as the digit 0 of `font`.
int charsWidth(const QFont& font, int count);

// Title, size and screen position of a top-level window, on the shared background.
void setUpWindow(QWidget* window, const char* name, const QString& title, const QRect& geometry);

// A label `widthChars` wide at its natural height. Text never wraps nor
// elides: what does not fit is cut off at the edge away from the alignment.
QLabel* addLabel(QWidget* window, const char* name, const QString& text, QPoint pos,
                 int widthChars, const QFont& font, Qt::Alignment align = Qt::AlignLeft);

QLineEdit* addEntry(QWidget* window, const char* name, const QString& text, QPoint pos,
                    int widthChars);

// A radio button at its natural size.
QRadioButton* addRadio(QWidget* window, const char* name, const QString& text, QPoint pos);

// Pixels a push button's frame and margins take beside its text.
int buttonFrame(const QWidget* button);

// A button whose text has room for `widthChars` characters; its frame lies
// outside that room, so the short texts of the windows are not clipped.
QPushButton* addButton(QWidget* window, const char* name, const QString& text, QPoint pos,
                       int widthChars);

}  // namespace window_style
