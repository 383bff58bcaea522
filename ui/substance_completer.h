// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Completion of the material name from the substance library. From the
// second typed character a popup lists the matching compounds, best first,
// in columns under a header: name, formula in Hill order, CAS number, Tc,
// Pc and w. It goes where it covers neither the name nor the Tc, Pc and w
// entries. Choosing one puts the library's name, Tc, Pc and w into their
// entries as if typed there. Nothing else changes until the window reads
// the entries.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QCompleter;
class QLineEdit;
class QModelIndex;
class QStandardItemModel;

class SubstanceCompleter : public QObject {
    Q_OBJECT
public:
    // Rows shown at most.
    static constexpr int MaxRows = 12;

    // Lives as long as `name`, its parent.
    SubstanceCompleter(QLineEdit* name, QLineEdit* Tc, QLineEdit* Pc, QLineEdit* w);

    QCompleter* completer() const { return completer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offer(const QString& typed);
    void place();
    void choose(const QModelIndex& index);
    void endPassingOn();

    QLineEdit* name_;
    QLineEdit* Tc_;
    QLineEdit* Pc_;
    QLineEdit* w_;
    QCompleter* completer_;
    QStandardItemModel* rows_;
    bool unavailable_ = false;  // the library could not be read
    QPointer<QWidget> releaseTarget_;  // took the press of a click beside the list
    bool passingOn_ = false;           // waiting for that click's release
    QPointer<QWidget> clickedTarget_;  // took the focus with that click
};
