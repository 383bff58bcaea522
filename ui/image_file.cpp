/*
 * Writes bytes through a QSaveFile, looping until every byte is written, then commits; each
 * failure returns false with its reason in `error` when given.
 */
#include "image_file.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Unbuffered: a short write shows here, not as a commit that succeeds
    // over a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        // errno is cleared so that a nonzero value after the write belongs to this call; otherwise
        // Qt's own error string is used.
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (error)
                *error = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
