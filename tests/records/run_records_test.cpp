// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "reference_runs.h"
#include "run_driver.h"

namespace {

// Pages of the array's storage that are in memory; the partial pages at its
// ends are left out, as they may hold other blocks.
std::size_t residentPages(const std::vector<double>& v) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(v.data());
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t last = (start + v.size() * sizeof(double)) & ~(page - 1);
    if (last <= first) return 0;
    std::vector<unsigned char> in((last - first) / page);
    if (::mincore(reinterpret_cast<void*>(first), last - first, in.data()) != 0) return SIZE_MAX;
    std::size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

// A run's arrays read as div + 1 zeros until written, and those its data
// type never writes cost no memory: a V-P run of a million intervals would
// otherwise hold 24 MB it never uses.
TEST(RunState, ArraysTheDataTypeNeverWritesStayZerosWithoutMemory) {
    struct Case {
        int type;
        std::vector<std::string> unused;
    };
    const Case cases[] = {
        {VP, {"Temperature", "Pressureeq", "Temperatureeq"}},
        {VT, {"Pressure", "Pressureeq", "Temperatureeq"}},
        {TP, {"Volume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dataTypeLabel(c.type));
        const RunInputs in = methaneInputs(c.type, 20000);  // 160 kB per array
        std::ostringstream diagnostics;
        const DiagramRun run = RunDiagram(in, diagnostics);
        ASSERT_EQ(run.state.ErrorFlag, 0) << diagnostics.str();
        const std::pair<std::string, const std::vector<double>*> arrays[] = {
            {"Volume", &run.state.Volume},           {"Pressure", &run.state.Pressure},
            {"Temperature", &run.state.Temperature}, {"Pressureeq", &run.state.Pressureeq},
            {"Temperatureeq", &run.state.Temperatureeq}};
        for (const auto& [name, values] : arrays) {
            SCOPED_TRACE(name);
            ASSERT_EQ(values->size(), 20001u);
            const bool unused = std::find(c.unused.begin(), c.unused.end(), name) != c.unused.end();
            if (unused) {
                EXPECT_EQ(residentPages(*values), 0u);
                for (double x : *values) ASSERT_EQ(x, 0.0);
            } else {
                EXPECT_GT(residentPages(*values), 0u);
            }
        }
    }
}

}  // namespace
