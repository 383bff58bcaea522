// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A menu that stays open when one of its switches is toggled, so that
// several can be turned on in one go; other entries close it as usual.

#include <QMenu>

class SwitchMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Toggles the active entry if it is an enabled switch; true if it was.
    bool toggleActive();
};
