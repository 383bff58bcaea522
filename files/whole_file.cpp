// SPDX-License-Identifier: GPL-3.0-or-later
#include "whole_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <mutex>
#include <random>
#include <span>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Reason = std::optional<std::string>;
using Pieces = std::span<const std::string_view>;

Reason reasonOf(int error) { return std::string(std::strerror(error)); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // close() can report a late write error (NFS, quotas); it must not be lost.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

sigset_t setOf(std::span<const int> signals) {
    sigset_t set;
    sigemptyset(&set);
    for (int s : signals) sigaddset(&set, s);
    return set;
}

// Signals held back while this lives, in the calling thread.
class SignalsHeld {
public:
    explicit SignalsHeld(const sigset_t& set) { pthread_sigmask(SIG_BLOCK, &set, &old_); }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

// A file-size limit or a vanished reader must fail the write with EFBIG or
// EPIPE, not kill the program: the signals they raise are held back while
// writing and the ones this write raised are consumed before they are let go.
class WriteSignalsCaught {
public:
    WriteSignalsCaught() : set_(setOf(std::array{SIGXFSZ, SIGPIPE})), held_(set_) {
        sigset_t pending;
        sigpending(&pending);
        for (int s : {SIGXFSZ, SIGPIPE}) {
            if (sigismember(&pending, s) == 1) sigdelset(&set_, s);  // not ours to take
        }
    }
    ~WriteSignalsCaught() {
        const timespec now{0, 0};
        const int saved = errno;
        while (sigtimedwait(&set_, nullptr, &now) > 0) {
        }
        errno = saved;
    }

private:
    sigset_t set_;
    SignalsHeld held_;
};

bool writeAll(int fd, std::string_view bytes, bool socket = false) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = socket ? ::send(fd, p, left, MSG_NOSIGNAL) : ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A descriptor left non-blocking by whoever shares it: wait for room.
                pollfd ready{fd, POLLOUT, 0};
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The pieces in order, never joined: a large output is not copied once more.
bool writePieces(int fd, Pieces pieces, bool socket = false) {
    for (const std::string_view piece : pieces) {
        if (!writeAll(fd, piece, socket)) return false;
    }
    return true;
}

// Signals that end a program by default; a temporary named in the folder
// must be removed before they do.
constexpr std::array<int, 4> endSignals{SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// The one named temporary being written, for the handler to remove. Named
// staging is serialised, so one slot is enough.
std::mutex namedStaging;
volatile sig_atomic_t temporaryArmed = 0;
int temporaryFolder = -1;
char temporaryName[32];

extern "C" void removeTemporaryAndEnd(int signal) {
    if (temporaryArmed) ::unlinkat(temporaryFolder, temporaryName, 0);
    temporaryArmed = 0;
    // SA_RESETHAND restored the default action; raised again, the signal ends
    // the program once this handler returns.
    ::raise(signal);
}

// Installs the clean-up handler for the end signals that would kill the
// program now; a program with handlers of its own keeps them.
class CleanupOnEndSignals {
public:
    CleanupOnEndSignals() {
        for (std::size_t k = 0; k < endSignals.size(); ++k) {
            struct sigaction current{};
            if (sigaction(endSignals[k], nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO) != 0) {
                continue;
            }
            struct sigaction mine{};
            mine.sa_handler = removeTemporaryAndEnd;
            sigfillset(&mine.sa_mask);
            mine.sa_flags = SA_RESETHAND;
            installed_[k] = sigaction(endSignals[k], &mine, &previous_[k]) == 0;
        }
    }
    ~CleanupOnEndSignals() {
        for (std::size_t k = 0; k < endSignals.size(); ++k) {
            if (installed_[k]) sigaction(endSignals[k], &previous_[k], nullptr);
        }
    }
    CleanupOnEndSignals(const CleanupOnEndSignals&) = delete;
    CleanupOnEndSignals& operator=(const CleanupOnEndSignals&) = delete;

private:
    std::array<struct sigaction, endSignals.size()> previous_{};
    std::array<bool, endSignals.size()> installed_{};
};

const sigset_t& endSignalSet() {
    static const sigset_t set = setOf(endSignals);
    return set;
}

// Short, so that a target name of the file system's full length still works.
std::string temporaryNameCandidate() {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    std::string name = ".barovane-";
    for (int k = 0; k < 8; ++k) name += letters[pick(random)];
    return name;
}

// The replaced file's mode, owner and group go to the new one; without the
// right to give them away the owner and group stay the writer's.
bool keepIdentity(int fd, const struct stat* replaced) {
    if (replaced == nullptr) return true;  // new file: the umask already applied
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid);
    }
    // After fchown, which clears set-user-ID and set-group-ID bits.
    return ::fchmod(fd, replaced->st_mode & 07777) == 0;
}

bool fillAndSync(int fd, Pieces bytes, const struct stat* replaced) {
    return keepIdentity(fd, replaced) && writePieces(fd, bytes) && ::fsync(fd) == 0;
}

void syncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

enum class Outcome { Done, Failed, Unsupported };

struct Staged {
    Outcome outcome;
    Reason reason;
};

// An unnamed file in the folder that only gets a name once complete, so an
// interrupted or failed write leaves nothing behind.
Staged replaceThroughUnnamed(int folder, const std::string& name, Pieces bytes,
                             const struct stat* replaced) {
    Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file.valid()) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return {Outcome::Unsupported, {}};
        return {Outcome::Failed, reasonOf(errno)};
    }
    if (!fillAndSync(file.get(), bytes, replaced)) return {Outcome::Failed, reasonOf(errno)};

    // Linked under a short name and renamed at once, with the end signals held
    // so that the short name cannot outlive the program.
    const SignalsHeld held(endSignalSet());
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    std::string linked;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporaryNameCandidate();
        if (::linkat(AT_FDCWD, self.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno != EEXIST && ::linkat(file.get(), "", folder, candidate.c_str(), AT_EMPTY_PATH) == 0)) {
            linked = candidate;
            break;
        }
        if (errno != EEXIST) break;
    }
    if (linked.empty()) return {Outcome::Unsupported, {}};
    if (::renameat(folder, linked.c_str(), folder, name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder, linked.c_str(), 0);
        return {Outcome::Failed, reasonOf(error)};
    }
    if (!file.close()) return {Outcome::Failed, reasonOf(errno)};
    syncFolder(folder);
    return {Outcome::Done, {}};
}

// A short hidden name beside the target, removed on failure and by the end
// signals' handler.
Reason replaceThroughNamed(int folder, const std::string& name, Pieces bytes, const struct stat* replaced) {
    const std::lock_guard lock(namedStaging);
    const CleanupOnEndSignals cleanup;

    std::string temporary;
    Descriptor file;
    {
        const SignalsHeld held(endSignalSet());
        for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
            temporary = temporaryNameCandidate();
            file.reset(::openat(folder, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
            if (!file.valid() && errno != EEXIST) return reasonOf(errno);
        }
        if (!file.valid()) return reasonOf(EEXIST);
        std::memcpy(temporaryName, temporary.c_str(), temporary.size() + 1);
        temporaryFolder = folder;
        temporaryArmed = 1;
    }
    const auto fail = [&](int error) {
        const SignalsHeld held(endSignalSet());
        ::unlinkat(folder, temporary.c_str(), 0);
        temporaryArmed = 0;
        return reasonOf(error);
    };

    if (!fillAndSync(file.get(), bytes, replaced)) return fail(errno);
    if (!file.close()) return fail(errno);
    {
        const SignalsHeld held(endSignalSet());
        if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) return fail(errno);
        temporaryArmed = 0;
    }
    syncFolder(folder);
    return std::nullopt;
}

Reason writeToSocket(const std::string& path, Pieces bytes) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return reasonOf(ENAMETOOLONG);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) return reasonOf(errno);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !writePieces(socket.get(), bytes, true)) {
        return reasonOf(errno);
    }
    if (!socket.close()) return reasonOf(errno);
    return std::nullopt;
}

// Devices, FIFOs and sockets cannot be replaced without destroying them.
Reason writeInPlace(const std::string& path, Pieces bytes, bool truncate) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0)));
    if (!file.valid()) {
        if (errno == ENXIO) {
            struct stat st{};
            if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return writeToSocket(path, bytes);
            errno = ENXIO;
        }
        return reasonOf(errno);
    }
    if (!writePieces(file.get(), bytes)) return reasonOf(errno);
    if (!file.close()) return reasonOf(errno);
    return std::nullopt;
}

// The path a chain of symbolic links ends at, existing or not.
std::optional<std::string> linkTarget(std::string path, int* error) {
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            *error = errno;
            return std::nullopt;
        }
        if (static_cast<std::size_t>(n) == target.size()) continue;  // grew meanwhile: read again
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path = target.starts_with('/') || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    *error = ELOOP;
    return std::nullopt;
}

// N of a name ending in "/N" after `prefix`, when descriptor N is open.
std::optional<int> openDescriptorAfter(std::string_view path, std::string_view prefix) {
    if (!path.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = path.substr(prefix.size());
    int fd = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || fd < 0) return std::nullopt;
    if (::fcntl(fd, F_GETFD) == -1) return std::nullopt;
    return fd;
}

// The descriptor of this process that `path` names: by one of the names the
// system gives open descriptors, or as another name of the file that the
// standard output, error or input has open for writing. Replacing that file
// would cut it from the descriptor and lose what the shell put around us.
std::optional<int> ownDescriptor(const std::string& path) {
    static constexpr std::array<std::pair<std::string_view, int>, 3> standard{
        {{"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2}}};
    for (const auto& [name, fd] : standard) {
        if (path == name && ::fcntl(fd, F_GETFD) != -1) return fd;
    }
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                          std::string_view("/proc/thread-self/fd/"), std::string_view(own)}) {
        if (const auto fd = openDescriptorAfter(path, prefix)) return fd;
    }
    struct stat named{};
    if (::stat(path.c_str(), &named) != 0) return std::nullopt;
    for (const int fd : {1, 2, 0}) {
        struct stat open{};
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY || ::fstat(fd, &open) != 0) continue;
        if (open.st_dev == named.st_dev && open.st_ino == named.st_ino) return fd;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes) {
    return writeWholeFile(path, bytes, Staging::Best);
}

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes, Staging staging) {
    return writeWholeFileInPieces(path, std::span<const std::string_view>(&bytes, 1), staging);
}

std::optional<std::string> writeWholeFileInPieces(const std::string& path, Pieces bytes, Staging staging) {
    if (path.empty()) return reasonOf(ENOENT);
    const WriteSignalsCaught caught;
    // Where the descriptor stands, or at the end when it appends, as the
    // shell's own redirections write.
    if (const auto fd = ownDescriptor(path)) return writePieces(*fd, bytes) ? std::nullopt : reasonOf(errno);

    struct stat followed{};
    const bool exists = ::stat(path.c_str(), &followed) == 0;
    if (!exists && errno != ENOENT) return reasonOf(errno);
    if (exists && S_ISDIR(followed.st_mode)) return reasonOf(EISDIR);
    if (exists && !S_ISREG(followed.st_mode)) return writeInPlace(path, bytes, false);

    int error = 0;
    const std::optional<std::string> target = linkTarget(path, &error);
    if (!target) return reasonOf(error);

    struct stat replaced{};
    if (exists) {
        // The user must be allowed to write the file itself, not only its folder.
        Descriptor file(::open(target->c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (!file.valid()) {
            // A name that does not lead back to the file, as /proc gives for
            // some open files: only the file itself can take the bytes.
            if (errno == ENOENT) return writeInPlace(path, bytes, true);
            return reasonOf(errno);
        }
        if (::fstat(file.get(), &replaced) != 0) return reasonOf(errno);
        if (replaced.st_dev != followed.st_dev || replaced.st_ino != followed.st_ino) {
            return writeInPlace(path, bytes, true);
        }
    }

    const std::size_t slash = target->rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : target->substr(0, slash);
    const std::string name = slash == std::string::npos ? *target : target->substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return reasonOf(EISDIR);
    Descriptor folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return reasonOf(errno);

    const struct stat* identity = exists ? &replaced : nullptr;
    if (staging == Staging::Best) {
        const Staged staged = replaceThroughUnnamed(folder.get(), name, bytes, identity);
        if (staged.outcome != Outcome::Unsupported) return staged.reason;
    }
    return replaceThroughNamed(folder.get(), name, bytes, identity);
}
