// SPDX-License-Identifier: GPL-3.0-or-later
#include "substance_completer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <exception>
#include <iostream>

#include "number_text.h"
#include "substance_library.h"

namespace {

constexpr int CompoundRole = Qt::UserRole;  // index of the compound in the library

QString entryString(double x) { return QString::fromStdString(entryText(x)); }

// One column each, under a header; the numbers aligned on the right.
QList<QStandardItem*> rowItems(const Compound& c) {
    QList<QStandardItem*> items;
    const auto add = [&](const QString& text, Qt::Alignment align) {
        auto* item = new QStandardItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        item->setEditable(false);
        items.append(item);
    };
    add(QString::fromStdString(c.name), Qt::AlignLeft);
    add(QString::fromStdString(c.hill), Qt::AlignLeft);
    add(QString::fromStdString(c.cas), Qt::AlignLeft);
    add(entryString(c.Tc), Qt::AlignRight);
    add(entryString(c.Pc), Qt::AlignRight);
    add(entryString(c.w), Qt::AlignRight);
    return items;
}

const QStringList Header = {QStringLiteral("Name"),   QStringLiteral("Formula"),  QStringLiteral("CAS"),
                            QStringLiteral("Tc (K)"), QStringLiteral("Pc (atm)"), QStringLiteral("ω")};

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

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
    rows_->setHorizontalHeaderLabels(Header);
    completer_ = new QCompleter(rows_, this);
    auto* table = new QTreeView;
    table->setRootIsDecorated(false);
    table->setItemsExpandable(false);
    table->setUniformRowHeights(true);
    table->setAllColumnsShowFocus(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->header()->setStretchLastSection(false);
    table->header()->setSectionsMovable(false);
    completer_->setPopup(table);  // the completer owns it
    table->setHeaderHidden(false);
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
    // Every match, scrolled, and how many in the header; for a name that
    // matches nothing, the close ones the command line suggests.
    auto found = lib ? lib->search(typed.toStdString()) : std::vector<const Compound*>{};
    QString title = found.size() == 1 ? QStringLiteral("Name (1 match)")
                                      : QStringLiteral("Name (%1 matches)").arg(found.size());
    if (found.empty() && lib) {
        found = lib->closeMatches(typed.toStdString());
        title = QStringLiteral("No match; close ones");
    }
    if (found.empty()) {
        popup->hide();
        return;
    }
    rows_->setHorizontalHeaderItem(0, new QStandardItem(title));
    clickedTarget_ = nullptr;
    rows_->removeRows(0, rows_->rowCount());
    for (const Compound* c : found) {
        QList<QStandardItem*> items = rowItems(*c);
        items.front()->setData(static_cast<int>(c - lib->substances().data()), CompoundRole);
        rows_->appendRow(items);
    }
    completer_->complete(QRect(name_->width(), 0, 1, 1));
    place();
}

void SubstanceCompleter::place() {
    auto* table = static_cast<QTreeView*>(completer_->popup());
    int width = 2 * table->frameWidth();
    for (int column = 0; column < rows_->columnCount(); ++column) {
        table->resizeColumnToContents(column);
        width += table->columnWidth(column);
    }
    const int shown = std::min(rows_->rowCount(), MaxRows);
    int height = table->header()->sizeHint().height() + shown * table->sizeHintForRow(0) + 2 * table->frameWidth();
    if (rows_->rowCount() > shown)
        width += table->verticalScrollBar()->sizeHint().width();

    // Where it hides neither the name being typed nor Tc, Pc and w: beside
    // the entries, else left of them, else above or below them; always on
    // the screen.
    constexpr int Gap = 4;  // px between the entries and the list
    const QRect name = globalRect(name_);
    const QRect fields = name.united(globalRect(Tc_)).united(globalRect(Pc_)).united(globalRect(w_));
    const QScreen* screen = name_->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(fields.topLeft() - QPoint(2000, 2000), QSize(4000, 4000));
    height = std::min(height, area.height());
    width = std::min(width, area.width());
    const auto fit = [&](QPoint at) {
        QRect r(at, QSize(width, height));
        r.moveLeft(std::clamp(r.left(), area.left(), area.right() - width + 1));
        r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - height + 1));
        return r;
    };
    const QRect candidates[] = {
        fit(QPoint(fields.right() + 1 + Gap, name.top())),   // right
        fit(QPoint(fields.left() - Gap - width, name.top())),  // left
        fit(QPoint(name.left(), name.top() - Gap - height)),   // above
        fit(QPoint(name.left(), fields.bottom() + 1 + Gap)),   // below
    };
    QRect chosen = candidates[0];
    for (const QRect& r : candidates)
        if (!r.intersects(fields)) {
            chosen = r;
            break;
        }
    table->setGeometry(chosen);
}

void SubstanceCompleter::choose(const QModelIndex& index) {
    const SubstanceLibrary* lib = library(unavailable_);
    const QVariant row = index.siblingAtColumn(0).data(CompoundRole);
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
