#pragma once

// Writes a file all or nothing: through a temporary file beside it that
// replaces the target only once every byte is on disk.

#include <QByteArray>
#include <QString>

// On failure returns false, sets `error` to the system's reason, and leaves
// any earlier file of that name as it was.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error);
