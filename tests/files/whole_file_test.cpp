// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <array>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "whole_file.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;  // the unprivileged user of Debian systems
constexpr gid_t nogroup = 65534;

// Reads the file as raw bytes. A path that cannot be opened gives an empty string. On a FIFO the
// open blocks until a writer opens it, and the read runs until that writer closes.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes the bytes with no newline translation. The stream is a
// temporary, so it is flushed and closed by the end of the statement.
void writeText(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Uses lstat so a symbolic link is described itself, not its target. A failed call is recorded as
// a test failure and returns a zeroed struct.
struct stat lstatOf(const fs::path& path) {
    struct stat st{};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The umask can only be read by setting it, so it is swapped for 0 and put straight back. With a
// mask of 022 this gives 0644, the mode a freshly created file gets.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The effective user id decides, since permission checks use it.
bool isRoot() { return ::geteuid() == 0; }

// Every name in the folder with its kind and, for files, content: any
// temporary left behind shows here.
std::map<std::string, std::string> listing(const fs::path& dir) {
    std::map<std::string, std::string> out;
    // The default iterator options do not follow links to folders, so a link shows once as its own
    // entry.
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // Keys are relative, such as real/data.csv, and std::map keeps them sorted, so two
        // listings compare equal whatever order the folder returns.
        const std::string name = e.path().lexically_relative(dir).string();
        // Tested before the regular-file case because is_regular_file follows links. A link to a
        // file must show as its target text, not its target's content.
        if (e.is_symlink()) {
            out[name] = "-> " + fs::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            out[name] = readText(e.path());
        } else {
            // FIFOs, sockets and device nodes all collapse to <special>.
            out[name] = e.is_directory() ? "<folder>" : "<special>";
        }
    }
    return out;
}

// The result of a write done in a child process: its reason, or how it died.
struct ChildResult {
    // False when a signal ended the child, and also when inChild could not make its pipe.
    bool exited = false;
    // The terminating signal number, or 0 when the child exited.
    int signal = 0;
    std::string text;  // "ok" or the reason
};

// Forks and runs write in the child, which sends its text through a pipe. The parent reads to end
// of file, which comes once the child exits and its write end closes, then reaps the child to
// learn how it ended.
ChildResult inChild(const std::function<std::optional<std::string>()>& write) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    // The child leaves with _exit, so it runs none of the parent's gtest teardown or static
    // destructors.
    if (pid == 0) {
        ::close(pipeFds[0]);
        const auto reason = write();
        const std::string text = reason ? *reason : "ok";
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buffer[256];
    // The parent closed its own write end first. Without that, read would never see end of file.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.text.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // If a signal killed the child, text holds only what it sent before dying, which may be
    // nothing.
    result.exited = WIFEXITED(status);
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

// The content every successful case expects to find in the target.
const std::string newBytes = "Volume(L),Pressure(atm)\n0.10000,2.50000\n";
const std::string oldBytes = "the earlier file, which must survive any failure\n";

// Here calls the writer in the test process. AsNobody and SizeLimited run it in a forked child,
// because dropping the user id or lowering a limit cannot be undone in the parent.
enum class Runner { Here, AsNobody, SizeLimited };

// One row of the parameterised table. It holds how to build a target, whether building it needs
// root for chown or mknod, the expected reason text, and a check of the folder afterwards.
struct TargetCase {
    std::string name;
    bool needsRoot;
    Runner runner;
    // Makes the target in `dir`; returns the path to write.
    std::function<fs::path(const fs::path& dir)> make;
    std::string reason;  // empty: the write succeeds
    // What the folder holds afterwards.
    std::function<void(const fs::path& dir, const fs::path& target)> check;
};

// gtest calls this to name a parameter in failure output instead of dumping its bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// Any value other than Best prints as Named.
std::string stagingName(Staging staging) { return staging == Staging::Best ? "Best" : "Named"; }

}  // namespace

// Placed outside the anonymous namespace so that lookup by argument type finds it for Staging.
void PrintTo(Staging staging, std::ostream* os) { *os << stagingName(staging); }

namespace {

// Compares the full listing, so a stray temporary or extra entry fails the case, not only wrong
// target content.
void expectOnly(const fs::path& dir, const std::map<std::string, std::string>& expected) {
    EXPECT_EQ(listing(dir), expected);
}

// NameTooLong puts one more letter in front, giving 256 bytes.
const std::string longestName = std::string(251, 'n') + ".csv";  // 255 bytes, the usual limit

// Each row runs once per Staging value. make builds in a fresh empty folder, and check inspects
// that folder after the write.
const std::vector<TargetCase> targetCases = {
    {"NewFile", false, Runner::Here, [](const fs::path& d) { return d / "new.csv"; }, "",
     [](const fs::path& d, const fs::path& t) {
         // Nothing but the new file may remain, and it gets the umask default, the mode a plain
         // create with 0666 would give.
         expectOnly(d, {{"new.csv", newBytes}});
         EXPECT_EQ(lstatOf(t).st_mode & 07777, newFileMode());
     }},
    {"PrivateFileKeepsItsMode", false, Runner::Here,
     [](const fs::path& d) {
         writeText(d / "private.csv", oldBytes);
         // An existing 0600 file must keep 0600 rather than be widened to the umask default.
         fs::permissions(d / "private.csv", fs::perms::owner_read | fs::perms::owner_write);
         return d / "private.csv";
     },
     "",
     [](const fs::path& d, const fs::path& t) {
         expectOnly(d, {{"private.csv", newBytes}});
         EXPECT_EQ(lstatOf(t).st_mode & 07777, 0600u);
     }},
    {"OthersFileKeepsOwnerAndGroup", true, Runner::Here,
     [](const fs::path& d) {
         writeText(d / "theirs.csv", oldBytes);
         // Only root can give the file away. The replacement must carry the same owner, group and
         // 0640.
         EXPECT_EQ(::chown((d / "theirs.csv").c_str(), nobody, nogroup), 0);
         fs::permissions(d / "theirs.csv", static_cast<fs::perms>(0640));
         return d / "theirs.csv";
     },
     "",
     [](const fs::path& d, const fs::path& t) {
         expectOnly(d, {{"theirs.csv", newBytes}});
         const struct stat st = lstatOf(t);
         EXPECT_EQ(st.st_uid, nobody);
         EXPECT_EQ(st.st_gid, nogroup);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    {"SymbolicLinkStaysALink", false, Runner::Here,
     [](const fs::path& d) {
         fs::create_directory(d / "real");
         writeText(d / "real" / "data.csv", oldBytes);
         fs::permissions(d / "real" / "data.csv", static_cast<fs::perms>(0640));
         fs::create_symlink("real/data.csv", d / "link.csv");
         fs::create_symlink("link.csv", d / "chain.csv");
         // The write aims at the outer link of a two-link chain. Both links must survive
         // unchanged, and only real/data.csv gets the bytes, keeping its 0640.
         return d / "chain.csv";
     },
     "",
     [](const fs::path& d, const fs::path&) {
         expectOnly(d, {{"chain.csv", "-> link.csv"},
                        {"link.csv", "-> real/data.csv"},
                        {"real", "<folder>"},
                        {"real/data.csv", newBytes}});
         EXPECT_EQ(lstatOf(d / "real" / "data.csv").st_mode & 07777, 0640u);
     }},
    {"DanglingLinkCreatesItsTarget", false, Runner::Here,
     [](const fs::path& d) {
         // The link names a file that does not exist yet. The write creates made.csv beside it and
         // leaves the link as it is.
         fs::create_symlink("made.csv", d / "link.csv");
         return d / "link.csv";
     },
     "",
     [](const fs::path& d, const fs::path&) { expectOnly(d, {{"link.csv", "-> made.csv"}, {"made.csv", newBytes}}); }},
    {"NullDeviceIsWrittenInPlace", true, Runner::Here,
     [](const fs::path& d) {
         // Making a device node needs root. The check requires it still to be a character device
         // with the same device numbers, so it was not replaced by a regular file.
         EXPECT_EQ(::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return d / "null";
     },
     "",
     [](const fs::path& d, const fs::path& t) {
         expectOnly(d, {{"null", "<special>"}});
         const struct stat st = lstatOf(t);
         EXPECT_TRUE(S_ISCHR(st.st_mode));
         EXPECT_EQ(st.st_rdev, makedev(1, 3));
     }},
    {"FullDeviceFailsAndStays", true, Runner::Here,
     [](const fs::path& d) {
         // Writing to this node fails with the ENOSPC text. The node must stay as it was.
         EXPECT_EQ(::mknod((d / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
         return d / "full";
     },
     "No space left on device",
     [](const fs::path& d, const fs::path& t) {
         expectOnly(d, {{"full", "<special>"}});
         EXPECT_EQ(lstatOf(t).st_rdev, makedev(1, 7));
     }},
    {"LongestName", false, Runner::Here,
     [](const fs::path& d) {
         // Replacing a file whose name is already at the length limit must still succeed and leave
         // nothing else in the folder.
         writeText(d / longestName, oldBytes);
         return d / longestName;
     },
     "", [](const fs::path& d, const fs::path&) { expectOnly(d, {{longestName, newBytes}}); }},
    {"NameTooLong", false, Runner::Here, [](const fs::path& d) { return d / ("x" + longestName); },
     "File name too long", [](const fs::path& d, const fs::path&) { expectOnly(d, {}); }},
    {"Folder", false, Runner::Here,
     [](const fs::path& d) {
         // A folder as target is refused with the EISDIR text and left empty.
         fs::create_directory(d / "sub");
         return d / "sub";
     },
     "Is a directory", [](const fs::path& d, const fs::path&) { expectOnly(d, {{"sub", "<folder>"}}); }},
    {"MissingFolder", false, Runner::Here, [](const fs::path& d) { return d / "gone" / "x.csv"; },
     "No such file or directory", [](const fs::path& d, const fs::path&) { expectOnly(d, {}); }},
    // Run as a user who may write the folder but not the file.
    {"ReadOnlyFileIsRefused", false, Runner::AsNobody,
     [](const fs::path& d) {
         writeText(d / "locked.csv", oldBytes);
         fs::permissions(d / "locked.csv", static_cast<fs::perms>(0444));
         // As root, the folder and file are handed to nobody, so after dropping to nobody the
         // folder is writable but the 0444 file is not. A non-root run keeps its own ownership,
         // where 0444 still refuses writing.
         if (isRoot()) {
             EXPECT_EQ(::chown(d.c_str(), nobody, nogroup), 0);
             EXPECT_EQ(::chown((d / "locked.csv").c_str(), nobody, nogroup), 0);
         }
         return d / "locked.csv";
     },
     "Permission denied",
     [](const fs::path& d, const fs::path& t) {
         // The file must keep its old bytes and mode even though the folder would let a new file
         // be put in its place.
         expectOnly(d, {{"locked.csv", oldBytes}});
         EXPECT_EQ(lstatOf(t).st_mode & 07777, 0444u);
     }},
    {"FileSizeLimit", false, Runner::SizeLimited,
     [](const fs::path& d) {
         // The runner's 4096-byte limit lets this small file exist but stops the 1 MiB write,
         // which must leave the old content.
         writeText(d / "big.csv", oldBytes);
         return d / "big.csv";
     },
     "File too large", [](const fs::path& d, const fs::path&) { expectOnly(d, {{"big.csv", oldBytes}}); }},
};

// Each parameter is a table row paired with a staging choice, and each test gets its own temporary
// folder.
class WholeFileTarget : public testing::TestWithParam<std::tuple<TargetCase, Staging>> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "whole-file-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the string's own buffer is passed and then used
        // as the folder path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removes the folder with whatever a case left in it.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(WholeFileTarget, IsReplacedWholeOrLeftAsItWas) {
    const auto& [c, staging] = GetParam();
    // The skip comes before make, because the root cases' make calls chown or mknod.
    if (c.needsRoot && !isRoot()) GTEST_SKIP() << "needs root";
    const fs::path target = c.make(dir_);
    // 1 << 20 bytes is 1 MiB, far past the 4096-byte limit the SizeLimited runner sets. Every
    // other case writes newBytes.
    const std::string bytes = c.runner == Runner::SizeLimited ? std::string(1 << 20, 'x') : newBytes;
    // In pieces, one of them empty: they must land in order, as one text.
    const std::string_view all = bytes;
    // Cuts after 7 bytes with an empty middle piece. For newBytes that is "Volume(", then "", then
    // the rest.
    const std::array<std::string_view, 3> pieces{all.substr(0, 7), all.substr(7, 0), all.substr(7)};
    // staging comes from a structured binding, so it is copied in through an init-capture.
    const auto write = [&, staging = staging] { return writeWholeFileInPieces(target.string(), pieces, staging); };

    ChildResult result;
    switch (c.runner) {
    case Runner::Here: {
        const auto reason = write();
        // Running in place can end only with a reason, never by a signal, so exited is true and
        // signal is 0.
        result = {true, 0, reason ? *reason : "ok"};
        break;
    }
    case Runner::AsNobody:
        result = inChild([&]() -> std::optional<std::string> {
            // setgid must come before setuid, since once the user id is dropped the process may no
            // longer change its group. Without root the test already runs unprivileged and writes
            // as itself.
            if (isRoot() && (::setgid(nogroup) != 0 || ::setuid(nobody) != 0)) return "cannot become nobody";
            return write();
        });
        break;
    case Runner::SizeLimited:
        // The signal at its default action: the write must fail, not kill.
        result = inChild([&]() -> std::optional<std::string> {
            std::signal(SIGXFSZ, SIG_DFL);
            // Soft limit of 4096 bytes, hard limit unlimited. Writing past the soft limit raises
            // SIGXFSZ, whose default action ends the process.
            const rlimit small{4096, RLIM_INFINITY};  // bytes
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return "cannot set the limit";
            return write();
        });
        break;
    }
    // Checked first, so a killed child is reported with its signal rather than only as an empty
    // reason.
    EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
    // An empty reason in the table means the write must report "ok".
    EXPECT_EQ(result.text, c.reason.empty() ? "ok" : c.reason);
    c.check(dir_, target);
}

// Test names such as NewFile_Best come from the lambda, pairing the row name with the staging
// name.
INSTANTIATE_TEST_SUITE_P(Targets, WholeFileTarget,
                         testing::Combine(testing::ValuesIn(targetCases),
                                          testing::Values(Staging::Best, Staging::Named)),
                         [](const testing::TestParamInfo<std::tuple<TargetCase, Staging>>& info) {
                             return std::get<0>(info.param).name + "_" + stagingName(std::get<1>(info.param));
                         });

// The same temporary-folder setup, parameterised by staging alone, for targets that are not in the
// table.
class WholeFilePeer : public testing::TestWithParam<Staging> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "whole-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// A FIFO and a socket reach the program listening on them; both stay as they are.
TEST_P(WholeFilePeer, FifoAndSocketAreWrittenInPlace) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader runs on a thread
    // while this one writes.
    std::thread reader([&] { received = readText(fifo); });
    EXPECT_EQ(writeWholeFile(fifo.string(), newBytes, GetParam()), std::nullopt);
    reader.join();
    EXPECT_EQ(received, newBytes);
    EXPECT_TRUE(S_ISFIFO(lstatOf(fifo).st_mode));

    const fs::path socketPath = dir_ / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array. The path and its terminator must fit, or strcpy would run past
    // it.
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The socket is bound and listening before the write, so the writer's connection has a
    // listener to reach. A backlog of 1 is enough for the single connection.
    ASSERT_EQ(::listen(listener, 1), 0);
    std::string got;
    std::thread server([&] {
        const int peer = ::accept(listener, nullptr, nullptr);
        char buffer[4096];
        // Reads until the writer closes its side, so got is complete only once the writer has
        // finished.
        for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
        ::close(peer);
    });
    EXPECT_EQ(writeWholeFile(socketPath.string(), newBytes, GetParam()), std::nullopt);
    server.join();
    ::close(listener);
    EXPECT_EQ(got, newBytes);
    EXPECT_TRUE(S_ISSOCK(lstatOf(socketPath).st_mode));
    // Neither special file may be replaced, and no temporary may be left beside them.
    EXPECT_EQ(listing(dir_), (std::map<std::string, std::string>{{"fifo", "<special>"}, {"socket", "<special>"}}));
}

// A writer ended by a signal in the middle leaves the earlier file or the
// whole new one, and never a temporary.
TEST_P(WholeFilePeer, InterruptLeavesNoTemporary) {
    // 64 << 20 bytes is 64 MiB.
    const std::string big(64 << 20, 'x');  // bytes: long enough to be caught mid-write
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path target = dir_ / "out.csv";
        writeText(target, oldBytes);
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Restores the default action so the signal can end the child.
            std::signal(signal, SIG_DFL);
            ::close(started[0]);
            [[maybe_unused]] const ssize_t n = ::write(started[1], "s", 1);
            ::close(started[1]);
            const auto reason = writeWholeFile(target.string(), big, GetParam());
            ::_exit(reason ? 1 : 0);
        }
        ::close(started[1]);
        char c;
        // Blocks until the child has reset its signal and is about to write, so the 20 ms wait is
        // measured from there.
        ASSERT_EQ(::read(started[0], &c, 1), 1);
        ::close(started[0]);
        ::usleep(20000);  // µs: into the write
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const auto files = listing(dir_);
        // Exactly one entry: a leftover temporary would make two.
        ASSERT_EQ(files.size(), 1u);
        ASSERT_TRUE(files.contains("out.csv"));
        const std::string& content = files.at("out.csv");
        // Either content is allowed, since the signal may arrive after the write has already
        // finished.
        EXPECT_TRUE(content == oldBytes || content == big) << content.size() << " bytes";
        // A clean exit is accepted only with status 0. An exit with 1, meaning the writer reported
        // a failure, fails the test.
        EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0);
    }
}

// A name of one of our own open descriptors takes the bytes where the
// descriptor stands, as a shell redirection would: what the descriptor's
// holder wrote before and after stays, and so does the file itself.
TEST_P(WholeFilePeer, OwnDescriptorIsWrittenWhereItStands) {
    const fs::path file = dir_ / "log.txt";
    // (name of the descriptor, descriptor it is put on; -1: any free one)
    const std::vector<std::pair<std::string, int>> names = {
        {"/dev/fd/<fd>", -1}, {"/proc/self/fd/<fd>", -1}, {"/proc/<pid>/fd/<fd>", -1},
        {"/proc/thread-self/fd/<fd>", -1}, {"/dev/stdout", 1}, {"/dev/stderr", 2}, {"/dev/fd/<fd>", 1},
        {"FILE", 1}, {"FILE", 2}, {"LINK", 1},
    };
    // Each name form is tried with the file opened plain and with O_APPEND. The <pid> and <fd>
    // placeholders are filled in inside the child.
    for (const auto& [name, onto] : names) {
        for (const bool append : {false, true}) {
            SCOPED_TRACE(name + " onto " + std::to_string(onto) + (append ? ", appending" : ""));
            // Each round starts from the same five bytes and a fresh link to the file.
            writeText(file, "keep\n");
            fs::remove(dir_ / "link");
            fs::create_symlink(file, dir_ / "link");
            // The inode must not change. Replacing the file by rename would give a new inode, and
            // the holder's descriptor would point at the old one.
            const ino_t inode = lstatOf(file).st_ino;
            // In a child: standard descriptors can be taken there without touching the test's own.
            const ChildResult result = inChild([&, name = name, onto = onto]() -> std::optional<std::string> {
                // Opened without O_TRUNC, so "keep\n" stays.
                int fd = ::open(file.c_str(), O_WRONLY | (append ? O_APPEND : 0));
                if (fd < 0) return "open failed";
                // Without O_APPEND the offset starts at 0, so it is moved past "keep\n", where
                // further bytes belong.
                if (!append) ::lseek(fd, 0, SEEK_END);
                if (onto >= 0) {
                    ::dup2(fd, onto);
                    ::close(fd);
                    // dup2 first closes whatever was on onto, so from here the child's stdout or
                    // stderr is this file.
                    fd = onto;
                } else {
                    // Appending or not, the next write must come after the one we make.
                    if (append) ::lseek(fd, 0, SEEK_SET);
                }
                std::string path = name;
                // Replaces only the first occurrence of key. A name with both <pid> and <fd> needs
                // the two calls below.
                const auto put = [&](std::string_view key, const std::string& value) {
                    if (const auto at = path.find(key); at != std::string::npos) path.replace(at, key.size(), value);
                };
                put("<pid>", std::to_string(::getpid()));
                put("<fd>", std::to_string(fd));
                if (path == "FILE") path = file.string();
                // FILE and LINK reach the same file by its path and through a link rather than by
                // a descriptor name. The bytes are still expected at the descriptor's offset.
                if (path == "LINK") path = (dir_ / "link").string();
                auto reason = writeWholeFile(path, newBytes, GetParam());
                // The footer must land after the new bytes, not over them. This shows the
                // descriptor's offset moved past what writeWholeFile wrote.
                [[maybe_unused]] const ssize_t n = ::write(fd, "footer\n", 7);
                return reason;
            });
            EXPECT_EQ(result.text, "ok");
            // For example: "keep\n", then newBytes, then "footer\n", in that order.
            EXPECT_EQ(readText(file), "keep\n" + newBytes + "footer\n");
            EXPECT_EQ(lstatOf(file).st_ino, inode);
        }
    }
    // A descriptor that is not open is no such file.
    EXPECT_NE(writeWholeFile("/dev/fd/987", newBytes, GetParam()), std::nullopt);
}

// Test names are just Best and Named.
INSTANTIATE_TEST_SUITE_P(Stagings, WholeFilePeer, testing::Values(Staging::Best, Staging::Named),
                         [](const testing::TestParamInfo<Staging>& info) {
                             return stagingName(info.param);
                         });

}  // namespace
