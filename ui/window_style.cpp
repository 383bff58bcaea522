// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_style.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QApplication>
#include <QWidget>

namespace window_style {

namespace {

// Sets a text role and a background role together, from colour names such as "#dafaee".
void colour(QWidget* w, QPalette::ColorRole textRole, const char* text,
            QPalette::ColorRole backRole, const char* back) {
    QPalette p = w->palette();
    p.setColor(textRole, QColor(text));
    p.setColor(backRole, QColor(back));
    w->setPalette(p);
}

// Children made after the window is shown need show() to appear; before
// that it is harmless.
void place(QWidget* w, const char* name, QPoint pos, int width) {
    w->setObjectName(QString::fromLatin1(name));
    // Only the width comes from the caller. The height is the widget's own size hint.
    w->setGeometry(pos.x(), pos.y(), width, w->sizeHint().height());
    w->show();
}

// The toolkit's button look, but with a flat face of the palette's button
// colour instead of a gradient around it.
class FlatButtonStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Only the command button's panel is redrawn. Every other element, including the text, is
        // drawn by the proxied style.
        if (element != PE_PanelButtonCommand) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        QColor face = option->palette.color(QPalette::Button);
        // A pressed or checked button darkens its face: darker(110) divides the brightness by 1.1,
        // to about 91%.
        if (option->state & (State_Sunken | State_On))
            face = face.darker(110);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        // The outline is the face at 1/1.6, about 62% of its brightness.
        painter->setPen(face.darker(160));
        painter->setBrush(face);
        // The half-pixel inset puts the 1 px antialiased pen on pixel centres, inside the rect.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
        painter->restore();
    }
};

// All buttons share one instance. setStyle does not take ownership, so the application, as parent,
// deletes it.
QStyle* flatButtonStyle() {
    // Follows the application's style; lives as long as the application.
    static auto* style = [] {
        auto* s = new FlatButtonStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

}  // namespace

QFont textFont(int points, bool underline) {
    // Every text of the windows is bold, whatever its size.
    QFont font(QString::fromLatin1(FontFamily), points, QFont::Bold);
    font.setUnderline(underline);
    return font;
}

int charsWidth(const QFont& font, int count) {
    // If the digit 0 is 7 px wide, 10 characters give 70 px.
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * count;
}

void setUpWindow(QWidget* window, const char* name, const QString& title, const QRect& geometry) {
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(title);
    colour(window, QPalette::WindowText, TextColour, QPalette::Window, Background);
    // Without autofill, the Window colour set just above would not be painted.
    window->setAutoFillBackground(true);
    window->resize(geometry.size());
    window->move(geometry.topLeft());
}

QLabel* addLabel(QWidget* window, const char* name, const QString& text, QPoint pos,
                 int widthChars, const QFont& font, Qt::Alignment align) {
    auto* label = new QLabel(text, window);
    label->setFont(font);
    label->setWordWrap(false);
    label->setTextFormat(Qt::PlainText);
    // Vertical centring is always added to the caller's horizontal alignment.
    label->setAlignment(align | Qt::AlignVCenter);
    colour(label, QPalette::WindowText, TextColour, QPalette::Window, Background);
    label->setAutoFillBackground(true);
    place(label, name, pos, charsWidth(label->font(), widthChars));
    return label;
}

QLineEdit* addEntry(QWidget* window, const char* name, const QString& text, QPoint pos,
                    int widthChars) {
    auto* entry = new QLineEdit(text, window);
    entry->setFont(textFont(TextPoints));
    colour(entry, QPalette::Text, TextColour, QPalette::Base, EntryBackground);
    // The cursor starts at 0, so a text longer than the entry shows its beginning.
    entry->setCursorPosition(0);
    place(entry, name, pos, charsWidth(entry->font(), widthChars));
    return entry;
}

QRadioButton* addRadio(QWidget* window, const char* name, const QString& text, QPoint pos) {
    auto* radio = new QRadioButton(text, window);
    radio->setFont(textFont(TextPoints));
    colour(radio, QPalette::WindowText, TextColour, QPalette::Window, Background);
    // With its role set to Window, autofill paints the window's background colour behind the
    // radio.
    radio->setBackgroundRole(QPalette::Window);  // buttons default to the Button role
    radio->setAutoFillBackground(true);
    place(radio, name, pos, radio->sizeHint().width());
    return radio;
}

int buttonFrame(const QWidget* button) {
    const QStyle* style = button->style();
    // For example, a margin of 6 and a frame of 2 give 6 + 2 × 2 = 10 px.
    return style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

QPushButton* addButton(QWidget* window, const char* name, const QString& text, QPoint pos,
                       int widthChars) {
    auto* button = new QPushButton(text, window);
    button->setStyle(flatButtonStyle());
    button->setFont(textFont(TextPoints));
    colour(button, QPalette::ButtonText, ButtonText, QPalette::Button, ButtonBackground);
    // With autoDefault off, Enter in an entry does not press the button.
    button->setAutoDefault(false);
    // The frame is added outside the text room, so a text of `widthChars` characters is not
    // clipped.
    place(button, name, pos, charsWidth(button->font(), widthChars) + buttonFrame(button));
    return button;
}

}  // namespace window_style
