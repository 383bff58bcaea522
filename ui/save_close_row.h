// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The foot of a chart window of its own: "Save Fig" and "Close" on the right.

#include <functional>

class QHBoxLayout;
class QWidget;

// The row, its buttons children of `window`: Save Fig calls `save`, Close
// closes the window.
QHBoxLayout* saveCloseRow(QWidget* window, std::function<void()> save);
