// SPDX-License-Identifier: GPL-3.0-or-later
#include "standard_descriptors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child whose 0-2 are open for reading and writing, less those of
// `closed`: what each of 0-2 is
// afterwards ("r", "w", "rw" or "closed"), then whether the next open gets a
// number of its own ("new") or one of them.
std::string afterTaking(const std::string& closed) {
    int report[2];
    if (::pipe(report) != 0) return "no pipe";
    // Out of the way of 0-2 in the child.
    const int writeEnd = ::fcntl(report[1], F_DUPFD, 10);
    ::close(report[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
        if (null > 2) ::close(null);
        for (char c : closed) ::close(c - '0');
        const bool taken = takeClosedStandardDescriptors();
        std::string text;
        for (int fd = 0; fd <= 2; ++fd) {
            const int flags = ::fcntl(fd, F_GETFL);
            const int mode = flags & O_ACCMODE;
            text += flags == -1 ? "closed" : mode == O_RDONLY ? "r" : mode == O_WRONLY ? "w" : "rw";
            text += ' ';
        }
        const int next = ::open("/dev/null", O_RDONLY);
        text += (next > 2 ? std::string("new") : std::to_string(next)) + (taken ? "" : " refused");
        [[maybe_unused]] const ssize_t n = ::write(writeEnd, text.data(), text.size());
        ::_exit(0);
    }
    ::close(writeEnd);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(report[0]);
    ::waitpid(pid, nullptr, 0);
    return text;
}

// A closed standard descriptor is taken against its direction, so that using
// it still fails as before, and the next file opened gets a number of its own.
TEST(StandardDescriptors, ClosedOnesAreTakenAndStillRefuseTheirUse) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "rw rw rw new"},  {"0", "w rw rw new"},  {"1", "rw r rw new"},
        {"2", "rw rw r new"},  {"02", "w rw r new"},  {"012", "w r r new"},
    };
    for (const auto& [closed, after] : cases) EXPECT_EQ(afterTaking(closed), after) << "closed: " << closed;
}

}  // namespace
