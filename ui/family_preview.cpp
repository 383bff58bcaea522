// SPDX-License-Identifier: GPL-3.0-or-later
#include "family_preview.h"

#include <QLabel>
#include <QLineEdit>

#include "field_quantities.h"
#include "quantity_reader.h"
#include "run_records.h"
#include "typed_units.h"
#include "value_list.h"
#include "window_style.h"

namespace {

using namespace window_style;

constexpr int PreviewPoints = 9;  // smaller than the entries, a note under one

// Reads the typed text as a list of the family constant's quantity and returns the summary in the
// unit it was typed in; when no unit is recognised, the summary gets a null unit.
QString previewOf(const QString& text, int typeSelect, const std::function<double()>& molarMass) {
    const std::string typed = text.toStdString();
    const Quantity q = familyConstantQuantity(typeSelect);
    // An empty `molarMass` function gives 0, so per-mass volumes then have no molar mass to go by.
    const double M = molarMass ? molarMass() : 0;
    const auto unit = typedUnitOf({}, typed, q, M);
    return QString::fromStdString(familySummaryIn(readQuantityList(typed, q, M).values, typeSelect, unit ? unit->unit : nullptr, M));
}

}  // namespace

QLabel* addFamilyPreview(QWidget* window, QLineEdit* entry, int typeSelect, std::function<double()> molarMass) {
    // The first text comes from what the entry holds now, so a list already typed shows before any
    // edit.
    auto* label = new QLabel(previewOf(entry->text(), typeSelect, molarMass), window);
    label->setObjectName(QStringLiteral("family_preview"));
    label->setFont(textFont(PreviewPoints));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(QString::fromLatin1(TextColour)));
    label->setPalette(palette);
    // From the entry's left edge to the window's right, in the gap above the next row.
    const QRect under = entry->geometry();
    // One line high, by the size hint at creation; the 8 px keep it off the window's right edge.
    label->setGeometry(under.left(), under.bottom() + 1, window->width() - under.left() - 8,
                       label->sizeHint().height());
    label->show();
    // The label is the connection's context, so edits stop reaching it once it is deleted;
    // `molarMass` is called on every edit, so a molar mass changed since is used.
    QObject::connect(entry, &QLineEdit::textChanged, label,
                     [label, typeSelect, molarMass](const QString& text) {
                         label->setText(previewOf(text, typeSelect, molarMass));
                     });
    return label;
}
