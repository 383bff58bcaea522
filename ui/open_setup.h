// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file dialog of "Open setup…", behind a seam for the tests.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The chosen path, or nothing when the user cancels.
using OpenSetupDialog = std::function<std::optional<QString>(QWidget* parent)>;
// Tests put a dialog of their own here; an empty function restores the real one.
void setOpenSetupDialog(OpenSetupDialog dialog);
