// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_core.h"
#include "progress_line.h"

namespace {

struct Result {
    int status;
    std::string out, err;
};

// Runs the command line in process and keeps the exit status with all that was written to out and
// to err.
Result run(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int status = runCli(args, out, err);
    return {status, out.str(), err.str()};
}

// A T-P isochore given by --tc, --pc and --w instead of a substance; the extra options are
// appended to it.
std::vector<std::string_view> isochore(std::initializer_list<std::string_view> extra) {
    std::vector<std::string_view> args = {"--type", "T-P", "--tc", "304.2", "--pc", "72.8", "--w", "0.225",
                                          "--vin", "0.1", "--tinit", "220", "--tfin", "320", "--div", "40"};
    args.insert(args.end(), extra);
    return args;
}

// The run without --threads is the baseline. Each variant must exit with 0 and write nothing to
// err. Text output must match the baseline byte for byte; JSON output, which starts with '{', is
// checked only for status and silence.
TEST(CliThreads, AnyNumberOfThreadsWritesTheSameBytesAndQuietChangesNothing) {
    const Result all = run(isochore({}));
    ASSERT_EQ(all.status, 0) << all.err;
    for (const auto& extra : {isochore({"--threads", "1"}), isochore({"--threads", "3", "--quiet"}),
                             isochore({"--quiet", "--format", "json"})}) {
        const Result r = run(extra);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        if (r.out.front() != '{') {
            EXPECT_EQ(r.out, all.out);
        }
    }
    // Zero, a negative count, a word and 4097 are all usage errors, reported before any output is
    // written.
    for (const std::string_view bad : {"0", "-2", "two", "4097"}) {
        SCOPED_TRACE(bad);
        const Result r = run(isochore({"--threads", bad}));
        EXPECT_EQ(r.status, ExitUsage);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("barovane-cli: --threads: ", 0), 0u) << r.err;
    }
}

// With 50 of 200 points done, a line destroyed at once writes nothing. Kept alive for 800 ms, it
// draws "25% of 200 points" (50 / 200), redrawn in place with '\r' and no line feed, then erases
// itself with "\r\033[K".
TEST(CliProgressLine, SilentForShortRunsThenRedrawnInPlaceAndClearedAtTheEnd) {
    RunProgress progress;
    progress.total = 200;
    progress.done = 50;
    std::ostringstream shortRun;
    { ProgressLine line(shortRun, progress); }
    EXPECT_EQ(shortRun.str(), "");

    std::ostringstream longRun;
    {
        ProgressLine line(longRun, progress);
        // Keeps the line alive for 800 ms, long enough for it to be drawn.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }
    const std::string text = longRun.str();
    EXPECT_EQ(text.rfind("\rbarovane-cli:  25% of 200 points, ", 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\033[K")) << "cleared at the end";
}

}  // namespace
