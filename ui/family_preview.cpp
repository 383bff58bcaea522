// SPDX-License-Identifier: GPL-3.0-or-later
#include "family_preview.h"

#include <QLabel>
#include <QLineEdit>

#include "value_list.h"
#include "window_style.h"

namespace {

using namespace window_style;

constexpr int PreviewPoints = 9;  // smaller than the entries, a note under one

QString previewOf(const QString& text, int typeSelect) {
    return QString::fromStdString(familySummary(readValueList(text.toStdString()).values, typeSelect));
}

}  // namespace

QLabel* addFamilyPreview(QWidget* window, QLineEdit* entry, int typeSelect) {
    auto* label = new QLabel(previewOf(entry->text(), typeSelect), window);
    label->setObjectName(QStringLiteral("family_preview"));
    label->setFont(textFont(PreviewPoints));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(QString::fromLatin1(TextColour)));
    label->setPalette(palette);
    // From the entry's left edge to the window's right, in the gap above the next row.
    const QRect under = entry->geometry();
    label->setGeometry(under.left(), under.bottom() + 1, window->width() - under.left() - 8,
                       label->sizeHint().height());
    label->show();
    QObject::connect(entry, &QLineEdit::textChanged, label,
                     [label, typeSelect](const QString& text) { label->setText(previewOf(text, typeSelect)); });
    return label;
}
