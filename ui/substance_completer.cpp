// SPDX-License-Identifier: GPL-3.0-or-later
#include "substance_completer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <exception>
#include <iostream>

#include "number_text.h"
#include "substance_library.h"

namespace {

constexpr int CompoundRole = Qt::UserRole;  // index of the compound in the library

QString entryString(double x) { return QString::fromStdString(entryText(x)); }

QString rowText(const Compound& c) {
    return QStringLiteral("%1   %2   %3   Tc %4 K   Pc %5 atm   ω %6")
        .arg(QString::fromStdString(c.name), QString::fromStdString(c.formula), QString::fromStdString(c.cas),
             entryString(c.Tc), entryString(c.Pc), entryString(c.w));
}

// Read on first use, so a window that never completes never pays for it.
const SubstanceLibrary* library(bool& unavailable) {
    if (unavailable) return nullptr;
    try {
        return &SubstanceLibrary::builtin();
    } catch (const std::exception& e) {
        std::cerr << "substance library: " << e.what() << '\n';
        unavailable = true;
        return nullptr;
    }
}

}  // namespace

SubstanceCompleter::SubstanceCompleter(QLineEdit* name, QLineEdit* Tc, QLineEdit* Pc, QLineEdit* w)
    : QObject(name), name_(name), Tc_(Tc), Pc_(Pc), w_(w) {
    rows_ = new QStandardItemModel(this);
    completer_ = new QCompleter(rows_, this);
    // The rows come ranked from the library; the completer neither filters
    // nor reorders them, and fills nothing in until a row is chosen.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(MaxRows);
    completer_->setWidget(name_);
    // Installed after the completer's own filter, so it sees clicks first.
    completer_->popup()->installEventFilter(this);
    name_->installEventFilter(this);
    connect(name_, &QLineEdit::textEdited, this, &SubstanceCompleter::offer);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this, &SubstanceCompleter::choose);
}

void SubstanceCompleter::offer(const QString& typed) {
    QAbstractItemView* popup = completer_->popup();
    const SubstanceLibrary* lib = typed.size() >= 2 ? library(unavailable_) : nullptr;
    const auto found = lib ? lib->search(typed.toStdString(), MaxRows) : std::vector<const Compound*>{};
    if (found.empty()) {
        popup->hide();
        return;
    }
    clickedTarget_ = nullptr;
    rows_->clear();
    for (const Compound* c : found) {
        auto* item = new QStandardItem(rowText(*c));
        item->setData(static_cast<int>(c - lib->substances().data()), CompoundRole);
        item->setEditable(false);
        rows_->appendRow(item);
    }
    // Beside the entry, level with its top, so that the list covers none of
    // the entries and buttons below it; wide enough for the longest row.
    constexpr int Gap = 4;  // px between the entry and the list
    const int width = popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width() +
                      2 * popup->frameWidth();
    completer_->complete(QRect(name_->width() + Gap, 0, width, 1));
}

void SubstanceCompleter::choose(const QModelIndex& index) {
    const SubstanceLibrary* lib = library(unavailable_);
    const QVariant row = index.data(CompoundRole);
    if (!lib || !row.isValid()) return;
    const Compound& c = lib->substances().at(static_cast<std::size_t>(row.toInt()));
    name_->setText(QString::fromStdString(c.name));
    Tc_->setText(entryString(c.Tc));
    Pc_->setText(entryString(c.Pc));
    w_->setText(entryString(c.w));
}

bool SubstanceCompleter::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* popup = completer_->popup();
    if (passingOn_) {
        // The release of a click passed on goes where its press went.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* release = static_cast<QMouseEvent*>(event);
            QWidget* target = releaseTarget_;
            endPassingOn();
            if (target == nullptr) return false;
            QMouseEvent replay(QEvent::MouseButtonRelease, target->mapFromGlobal(release->globalPosition()),
                               release->globalPosition(), release->button(), release->buttons(), release->modifiers());
            QCoreApplication::sendEvent(target, &replay);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) endPassingOn();  // that release never came
    }
    if (watched == name_ && event->type() == QEvent::FocusIn && clickedTarget_ != nullptr) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason) {
            // The window system may activate the list after it was closed by
            // the click, and hand the focus back here when it is gone.
            QTimer::singleShot(0, clickedTarget_, [target = clickedTarget_] {
                if (target) target->setFocus(Qt::OtherFocusReason);
            });
        } else {
            clickedTarget_ = nullptr;
        }
        return false;
    }
    if (watched != popup || event->type() != QEvent::MouseButtonPress) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (popup->rect().contains(press->position().toPoint())) return false;
    // A click beside the open list closes it and still reaches what was
    // clicked, so a name typed without choosing never costs a click.
    const QPointF global = press->globalPosition();
    popup->hide();
    QWidget* target = QApplication::widgetAt(global.toPoint());
    if (target == nullptr || target->window() != name_->window()) return true;
    if (target->focusPolicy() & Qt::ClickFocus) {
        target->setFocus(Qt::MouseFocusReason);
        if (target != name_) clickedTarget_ = target;
    }
    QMouseEvent replay(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, press->button(),
                       press->buttons(), press->modifiers());
    QCoreApplication::sendEvent(target, &replay);
    releaseTarget_ = target;
    passingOn_ = true;
    qApp->installEventFilter(this);
    return true;
}

void SubstanceCompleter::endPassingOn() {
    qApp->removeEventFilter(this);
    releaseTarget_ = nullptr;
    passingOn_ = false;
}
