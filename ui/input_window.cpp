// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <string>

#include "equation_of_state.h"
#include "equation_runs.h"
#include "family_preview.h"
#include "molar_mass_entry.h"
#include "number_reader.h"
#include "number_text.h"
#include "substance_completer.h"
#include "unit_entry.h"
#include "utf8_text.h"
#include "value_list.h"
#include "window_problem.h"
#include "window_style.h"

using namespace window_style;

namespace {

// The fixed rows of the constructor and the type rows added by showTypeFields share these left
// edges.
constexpr int LabelX = 40;     // left edge of the field labels, px
constexpr int EntryX = 215;    // left edge of the entries, px
constexpr int LabelChars = 28;
constexpr int NumberChars = 8;  // width of a number entry, characters
// ProblemY sits below RUN at y 560, so the same line serves refusals from OK ? and from RUN.
constexpr int ProblemY = 588;   // top of the line that says why OK ? or RUN refused, px

// An unset copy shows as an empty entry, so a first window opens blank; a set one is written by
// entryText.
QString shown(const std::optional<double>& value) {
    return value ? QString::fromStdString(entryText(*value)) : QString();
}

QString shown(const std::optional<WholeNumber>& value) {
    return value ? QString::fromStdString(wholeNumberText(*value)) : QString();
}

// Reads a decimal into the field and its copy; on failure one line on stderr.
bool readField(const char* field, const QLineEdit* in, double& value,
               std::optional<double>& last, double molarMass = 0) {
    // The problem is checked before the value, so a text that reads as a number but breaks a rule
    // is refused with that rule; value and last are written only on success, so a refused field
    // keeps what it held.
    const std::string text = in->text().toStdString();
    const QuantityRead typed = readFieldText(inputQuantity(field), text, molarMass);
    const std::optional<double> read = typed.value;
    if (!typed.problem.empty()) {
        std::cerr << field << ": " << quotedText(text) << " " << typed.problem << "\n";
        return false;
    }
    if (!read) {
        std::cerr << field << ": cannot read " << quotedText(text) << " as a number\n";
        return false;
    }
    value = *read;
    last = value;
    return true;
}

// One type field: its label, its entry, and the value it is read into with
// its copy for the next window.
struct TypeRow {
    // label and entry are object names: entry() finds a row's entry again by this name when RUN
    // reads it.
    const char* label;
    const char* text;
    const char* entry;
    const char* field;  // name in diagnostics
    // Member pointers let one loop read the constant and both ends into the right RunInputs fields
    // without a case per data type.
    double RunInputs::*value;
    std::optional<double> RunInputs::*last;
};

using TypeRows = std::array<TypeRow, 3>;

// VT gives Pin, Tinit, Tfin; TP gives Vin, Tinit, Tfin; any other value, 0 included, gives Tin,
// Pinit, Pfin. The first row is always the constant. The tables are built on the first call, with
// Tinit and Tfin copied into both lists.
const TypeRows& rowsOf(int typeSelect) {
    static const TypeRow Tinit{"Tinit_label", "Initial Temperature (K) =", "Tinit_in", "Tinit",
                               &RunInputs::Tinit, &RunInputs::Tinit_last};
    static const TypeRow Tfin{"Tfin_label", "Final Temperature (K) =", "Tfin_in", "Tfin",
                              &RunInputs::Tfin, &RunInputs::Tfin_last};
    static const TypeRows vp{{{"Tin_label", "Constant Temperature (K) =", "Tin_in", "Tin",
                               &RunInputs::Tin, &RunInputs::Tin_last},
                              {"Pinit_label", "Initial Pressure (atm) =", "Pinit_in", "Pinit",
                               &RunInputs::Pinit, &RunInputs::Pinit_last},
                              {"Pfin_label", "Final Pressure (atm) =", "Pfin_in", "Pfin",
                               &RunInputs::Pfin, &RunInputs::Pfin_last}}};
    static const TypeRows vt{{{"Pin_label", "Constant Pressure (atm) =", "Pin_in", "Pin",
                               &RunInputs::Pin, &RunInputs::Pin_last},
                              Tinit, Tfin}};
    static const TypeRows tp{{{"Vin_label", "Constant Volume (L/mol) =", "Vin_in", "Vin",
                               &RunInputs::Vin, &RunInputs::Vin_last},
                              Tinit, Tfin}};
    return typeSelect == VT ? vt : typeSelect == TP ? tp : vp;
}

// Reads the constant of the data type as one value, a list or a range; the
// last value goes into the field and its copy, a list or a range into
// `family`, one value empties it. On failure one line on stderr.
bool readConstant(const TypeRow& row, const QLineEdit* in, int typeSelect, RunInputs& inputs, FamilyEntry& family,
                  double molarMass) {
    // The field takes the last value, so a list read without a problem must hold at least one. For
    // a list of 300, 350 and 400 the field and its copy get 400 and family gets all three; a
    // single value resets family to typeSelect 0.
    const std::string text = in->text().toStdString();
    const ValueList list = readFieldList(inputQuantity(row.field), text, molarMass);
    if (!list.problem.empty()) {
        std::cerr << row.field << ": cannot read " << quotedText(text) << ": " << list.problem << "\n";
        return false;
    }
    inputs.*row.value = list.values.back();
    inputs.*row.last = list.values.back();
    family = list.single ? FamilyEntry{} : FamilyEntry{typeSelect, text, list.values};
    return true;
}

// The base name offered by Save Fig and Export Data.
std::string outfileOf(const std::string& Mname, int typeSelect) {
    // For Mname "water" this gives "water(", the data type's label, then ")".
    return Mname + "(" + dataTypeLabel(typeSelect) + ")";
}

}  // namespace

// Widgets sit at fixed pixel positions in a 450 by 620 window; the type fields wait for a
// successful OK ?. With WA_DeleteOnClose, close() in get_param ends the window's life, so no
// pointer to it may be kept past RUN.
InputWindow::InputWindow(RunInputs& inputs, QWidget* parent, FamilyEntry* family)
    : QWidget(parent), inputs_(inputs), family_(family) {
    setAttribute(Qt::WA_DeleteOnClose);
    setUpWindow(this, "start_window", QStringLiteral("Peng-Robinson Barovane"),
                QRect(100, 50, 450, 620));

    addLabel(this, "Title_label", QStringLiteral("Peng-Robinson Barovane"), {70, 5}, 35,
             textFont(18, true));
    addLabel(this, "Opening_label", QStringLiteral("Input Parameter"), {30, 70}, 20, textFont(16));
    const QFont font = textFont(TextPoints);
    addLabel(this, "Mname_label", QStringLiteral("Material Name ="), {LabelX, 110}, LabelChars, font);
    Mname_in_ = addEntry(this, "Mname_in",
                         inputs_.Mname_last ? QString::fromStdString(*inputs_.Mname_last) : QString(),
                         {EntryX, 110}, 25);
    addLabel(this, "Tc_label", QStringLiteral("Critical Temperature, Tc (K) ="), {LabelX, 150},
             LabelChars, font);
    Tc_in_ = addEntry(this, "Tc_in", shown(inputs_.Tc_last), {EntryX, 150}, NumberChars);
    setUnitToolTip(Tc_in_, "Tc");
    growWithText(Tc_in_);
    addLabel(this, "Pc_label", QStringLiteral("Critical Pressure, Pc (atm) ="), {LabelX, 190},
             LabelChars, font);
    Pc_in_ = addEntry(this, "Pc_in", shown(inputs_.Pc_last), {EntryX, 190}, NumberChars);
    setUnitToolTip(Pc_in_, "Pc");
    growWithText(Pc_in_);
    addLabel(this, "w_label", QStringLiteral("Acentric Factor, ω ="), {LabelX, 230}, LabelChars, font);
    w_in_ = addEntry(this, "w_in", shown(inputs_.w_last), {EntryX, 230}, NumberChars);
    new SubstanceCompleter(Mname_in_, Tc_in_, Pc_in_, w_in_);
    addLabel(this, "radiobutton_label", QStringLiteral("Select Data Type   "), {LabelX, 270},
             LabelChars, font);

    selection_ = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* text;
        int x;  // px
    } buttons[] = {{"type_button1", "V-P", 180}, {"type_button2", "V-T", 250}, {"type_button3", "T-P", 320}};
    // Button ids 1 to 3 are the data type values, so checkedId() can be stored as TypeSelect
    // directly; a TypeSelect outside 1 to 3 leaves every button unchecked.
    for (int value = 1; value <= 3; ++value) {
        const auto& b = buttons[value - 1];
        QRadioButton* radio = addRadio(this, b.name, QString::fromLatin1(b.text), {b.x, 270});
        selection_->addButton(radio, value);
        radio->setChecked(value == inputs_.TypeSelect);
    }

    QPushButton* ok = addButton(this, "ok_button", QStringLiteral("OK ?"), {LabelX, 320}, NumberChars);
    // Beside OK ?, where the window had nothing.
    addLabel(this, "eos_label", QStringLiteral("Equation ="), {EntryX - 75, 322}, 9, font);
    equation_ = new QComboBox(this);
    equation_->setObjectName(QStringLiteral("eos_choice"));
    equation_->setFont(font);
    for (Equation e : AllEquations)
        equation_->addItem(QString::fromUtf8(EquationName(e)), static_cast<int>(e));
    // findData gives -1 when inputs_.eos names no listed equation; max with 0 then selects the
    // first item.
    equation_->setCurrentIndex(std::max(0, equation_->findData(inputs_.eos)));
    equation_->move(EntryX, 320);
    equation_->resize(190, equation_->sizeHint().height());
    // A fresh echo for each click, so the line shown comes from this attempt; success passes an
    // empty string in place of a problem.
    connect(ok, &QPushButton::clicked, this, [this] {
        ProblemEcho echo;
        const bool read = get_input();
        showProblem(this, read ? std::string() : echo.lastLine(), ProblemY);
    });
}

// checkedId() is -1 while no button is checked, and the data type already stored is kept then.
int InputWindow::selection() const {
    const int checked = selection_->checkedId();
    return checked > 0 ? checked : inputs_.TypeSelect;
}

// Type, equation and name are stored before any number is read, so they stick even when a number
// is refused; the || stops at the first bad field, leaving one stderr line. After a failure the
// type fields are not rebuilt, so shownType_ still names the earlier type.
bool InputWindow::get_input() {
    inputs_.TypeSelect = selection();
    inputs_.eos = equation_->currentData().toInt();
    inputs_.Mname = Mname_in_->text().toStdString();
    inputs_.Mname_last = inputs_.Mname;
    if (!readField("Tc", Tc_in_, inputs_.Tc, inputs_.Tc_last) ||
        !readField("Pc", Pc_in_, inputs_.Pc, inputs_.Pc_last) ||
        !readField("w", w_in_, inputs_.w, inputs_.w_last)) {
        return false;
    }
    inputs_.outfile = outfileOf(inputs_.Mname, inputs_.TypeSelect);
    showTypeFields(inputs_.TypeSelect);
    return true;
}

// Each OK ? rebuilds the type rows whether or not the type changed. The old widgets are deleted at
// once rather than later, so entry()'s lookup by object name can only find the new entries of the
// same name.
void InputWindow::showTypeFields(int typeSelect) {
    // Typed text that no RUN has read goes with the old fields.
    for (QWidget* w : typeFields_) {
        delete w;
    }
    typeFields_.clear();

    const QFont font = textFont(TextPoints);
    // Three rows at 390, 430 and 470 put the division row at 510, above RUN at 560.
    int y = 390;  // px; rows 40 px apart
    const TypeRows& rows = rowsOf(typeSelect);
    for (const TypeRow& row : rows) {
        typeFields_.push_back(addLabel(this, row.label, QString::fromUtf8(row.text), {LabelX, y},
                                       LabelChars, font));
        // The constant shows the typed family text again only when a family was kept for this same
        // data type; otherwise its last single value.
        const bool list = family_ && &row == &rows.front() && family_->typeSelect == typeSelect;
        const QString text = list ? QString::fromStdString(family_->text) : shown(inputs_.*row.last);
        typeFields_.push_back(addEntry(this, row.entry, text, {EntryX, y}, NumberChars));
        auto* entry = static_cast<QLineEdit*>(typeFields_.back());
        setUnitToolTip(entry, row.field);
        growWithText(entry);
        if (typeSelect == TP && &row == &rows.front())
            addMolarMassEntry(this, entry, inputs_.Mname, typeFields_);
        if (family_ && &row == &rows.front())
            typeFields_.push_back(addFamilyPreview(this, entry, typeSelect,
                                                   [this] { return molarMassIn(this, inputs_.Mname); }));
        y += 40;
    }
    typeFields_.push_back(addLabel(this, "div_label", QStringLiteral("Data Division ="), {LabelX, y},
                                   LabelChars, font));
    typeFields_.push_back(addEntry(this, "div_in", shown(inputs_.div_last), {EntryX, y}, NumberChars));
    // RUN is rebuilt and connected anew each time; deleting the old button dropped its connection,
    // so exactly one handler is live.
    QPushButton* run = addButton(this, "run_button", QStringLiteral("RUN"), {LabelX, 560}, NumberChars);
    connect(run, &QPushButton::clicked, this, [this] {
        ProblemEcho echo;
        if (!get_param())
            showProblem(this, echo.lastLine(), ProblemY);
    });
    typeFields_.push_back(run);
    shownType_ = typeSelect;
}

// Only direct children are searched; nullptr comes back when no entry has that name, which
// get_param avoids by reading only after shownType_ is set.
QLineEdit* InputWindow::entry(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

bool InputWindow::get_param() {
    // shownType_, not the radio buttons, decides which rows are read: they are the rows on screen.
    const int type = shownType_;
    if (type == 0) {
        return false;
    }
    const TypeRows& rows = rowsOf(type);
    // The molar mass is checked before any field, since volumes per mass are read with it.
    if (const auto absurd = molarMassProblem(this)) {
        std::cerr << *absurd << "\n";
        return false;
    }
    const double molarMass = molarMassIn(this, inputs_.Mname);  // g/mol, for a volume per mass
    for (const TypeRow& row : rows) {
        // With a family, the constant goes through readConstant, which may fill *family_; rows
        // read before a failing one keep their new values.
        const bool read = family_ && &row == &rows.front()
                              ? readConstant(row, entry(row.entry), type, inputs_, *family_, molarMass)
                              : readField(row.field, entry(row.entry), inputs_.*row.value, inputs_.*row.last,
                                          molarMass);
        if (!read) {
            return false;
        }
    }
    const std::string divText = entry("div_in")->text().toStdString();
    const std::optional<WholeNumber> div = readWhole(divText);
    if (!div) {
        std::cerr << "div: cannot read " << quotedText(divText) << " as a whole number\n";
        return false;
    }
    inputs_.div = *div;
    inputs_.div_last = *div;

    // A family is refused whole, before any of its runs, when one of them
    // would be or all together they hold too many points.
    if (family_ && family_->typeSelect == type) {
        // family_->typeSelect equals type only when readConstant has just stored a list or range
        // for this type; a single value left it 0 and skips this check. The check runs on a copy,
        // so it never changes inputs_.
        RunInputs base = inputs_;
        base.TypeSelect = type;
        const Family family = EquationFamilyOf(static_cast<Equation>(inputs_.eos), base, family_->values);
        if (!family.problem.empty()) {
            std::cerr << rows.front().field << ": cannot run " << quotedText(family_->text) << ": "
                      << problemAsTyped(family.problem, typedUnitsIn(this, molarMass)) << "\n";
            return false;
        }
    }

    // The run computes the data type whose values were just read, even when
    // a later OK ? that failed part-way selected another.
    inputs_.TypeSelect = type;
    inputs_.outfile = outfileOf(inputs_.Mname, type);
    // runAccepted goes out while the window is still open, before close() schedules its deletion.
    emit runAccepted();
    close();
    return true;
}
