// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_file.h"

#include <QFile>

#include "whole_file.h"

bool writeWholeFile(const QString& path, QByteArrayView bytes, QString* error) {
    // The path goes through Qt's file-name encoding and the bytes through a plain view, so the
    // byte-level writer sees exactly what the platform would.
    const QByteArray name = QFile::encodeName(path);
    const auto reason =
        writeWholeFile(std::string(name.constData(), static_cast<std::size_t>(name.size())),
                       std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    // The reason is copied out only when the caller asked for it; success or failure is returned
    // either way.
    if (reason && error)
        *error = QString::fromLocal8Bit(reason->c_str());
    return !reason;
}
