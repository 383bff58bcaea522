/*
 * Writes a file all at once through a temporary in the same folder. mkstemp creates the temporary,
 * and its mode is widened to what the umask gives a new file. The bytes are written in full,
 * synced, closed and renamed over the target. A failing step removes the temporary and returns
 * strerror of the saved errno, while success returns nothing.
 */
#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string reasonOf(int error) { return std::strerror(error); }

// The permissions a plain new file would get; mkstemp makes it 0600.
mode_t newFileMode() {
    // umask has no read-only form, so the mask is set to 0 and put straight back, keeping the old
    // value; a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // An interrupted write is retried; a short write advances p and loops for the rest.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // Same folder as the target, so the rename never crosses file systems.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return reasonOf(errno);

    const auto fail = [&](bool open) {
        // errno is saved first, because close and unlink can overwrite it.
        const int error = errno;
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        return reasonOf(error);
    };
    if (::fchmod(fd, newFileMode()) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        return fail(true);
    }
    // Once close has been called, the descriptor is not closed again, so fail gets false.
    if (::close(fd) != 0) return fail(false);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(false);

    // Best effort: make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}
