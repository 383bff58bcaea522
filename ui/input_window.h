// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window where the inputs of one run are entered. OK ? reads the data type
// and the substance and adds the fields of that data type; RUN reads those
// fields and closes the window. Every value read is stored at once in the
// RunInputs, with its _last copy.

#include <QWidget>
#include <string>
#include <vector>

#include "run_records.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

// The constant of a data type (Tin, Pin or Vin) typed as a list or a range
// by the last RUN that read it. It lives between the windows, so that the
// next one offers the text again.
struct FamilyEntry {
    int typeSelect = 0;          // whose constant; 0 after a single value
    std::string text;            // as typed
    std::vector<double> values;  // one run each, in order; the last is in RunInputs
};

class InputWindow : public QWidget {
    Q_OBJECT
public:
    // Fills the entries from the _last copies and preselects TypeSelect.
    // `inputs` must outlive the window. The window deletes itself on close.
    // With `family`, the constant of the data type may be a list or a range:
    // RUN keeps it there, after checking every run it asks for.
    explicit InputWindow(RunInputs& inputs, QWidget* parent = nullptr, FamilyEntry* family = nullptr);

    // OK ?: true when it read everything and shows the type fields.
    bool get_input();
    // RUN: true when it read everything; the window is then closing.
    bool get_param();

    // The data type of the radio buttons (the `selection` variable).
    int selection() const;
    // The data type of the type fields shown; 0 before a successful OK ?.
    int shownType() const { return shownType_; }

signals:
    // RUN read all its fields; sent just before the window closes.
    void runAccepted();

private:
    void showTypeFields(int typeSelect);
    QLineEdit* entry(const char* name) const;

    RunInputs& inputs_;
    FamilyEntry* family_;
    QButtonGroup* selection_ = nullptr;
    QComboBox* equation_ = nullptr;
    QLineEdit* Mname_in_ = nullptr;
    QLineEdit* Tc_in_ = nullptr;
    QLineEdit* Pc_in_ = nullptr;
    QLineEdit* w_in_ = nullptr;
    int shownType_ = 0;
    std::vector<QWidget*> typeFields_;  // with the RUN button
};
