// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The project's all-or-nothing file writer, for Qt's strings and bytes.

#include <QByteArrayView>
#include <QString>

// On failure returns false, sets `error` to the system's reason, and leaves
// any earlier file of that name as it was.
bool writeWholeFile(const QString& path, QByteArrayView bytes, QString* error);
