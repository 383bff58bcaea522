// SPDX-License-Identifier: GPL-3.0-or-later
#include "switch_menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>

bool SwitchMenu::toggleActive() {
    QAction* a = activeAction();
    // A disabled entry, one that cannot be checked, or one that opens a submenu is left to the
    // usual QMenu handling.
    if (!a || !a->isCheckable() || !a->isEnabled() || a->menu())
        return false;
    a->trigger();
    return true;
}

void SwitchMenu::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release on the active entry toggles it with the menu kept open; any other
    // release goes to QMenu.
    if (event->button() == Qt::LeftButton && actionAt(event->position().toPoint()) == activeAction() && toggleActive())
        return;
    QMenu::mouseReleaseEvent(event);
}

void SwitchMenu::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        toggleActive())
        return;
    QMenu::keyPressEvent(event);
}
