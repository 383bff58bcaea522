// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

#include "axis_tickers.h"
#include "chart_figure.h"
#include "chart_overlays.h"
#include "lecture_runs.h"

namespace {

// Converting to a QStringList gives EXPECT_EQ a type it can compare and join into a readable
// failure message.
QStringList joined(const QVector<QString>& v) { return QStringList(v.begin(), v.end()); }

}  // namespace

// Each case gives a span, its expected labels and its expected minor ticks, with the ratio hi/lo
// noted beside it. An empty minor list leaves the minor ticks unchecked. Label style depends on
// the span: for 1 to 10⁶ the labels are powers of ten, while for 10⁻³ to 10³ they are plain
// decimals.
TEST(LogTicks, LabelTablesOverShortAndLongSpans) {
    struct Case {
        double lo, hi;
        QStringList labels;
        std::vector<double> minor;
    };
    const Case cases[] = {
        {100, 120, {"100", "110", "120"}, {}},                  // a span of 1.2
        {10, 30, {"10", "20", "30"}, {}},                       // 3
        {5, 100, {"5", "10", "20", "50", "100"}, {6, 7, 8, 9, 30, 40, 60, 70, 80, 90}},  // 20
        {5.5, 105, {"10", "20", "50", "100"}, {6, 7, 8, 9, 30, 40, 60, 70, 80, 90}},     // CO2's isochore
        {1, 1e6, {"10⁰", "10¹", "10²", "10³", "10⁴", "10⁵", "10⁶"}, {}},                // 10^6
        {1e-3, 1e3, {"0.001", "0.01", "0.1", "1", "10", "100", "1000"}, {}},           // 10^6, short labels
        {2e-7, 3e-6, {"2·10⁻⁷", "5·10⁻⁷", "10⁻⁶", "2·10⁻⁶"}, {3e-7, 4e-7, 6e-7, 7e-7, 8e-7, 9e-7, 3e-6}},
    };
    for (const Case& c : cases) {
        // The trace shows the span's ratio, which tells which case failed.
        SCOPED_TRACE(c.hi / c.lo);
        const LogTicks t = logTicks(c.lo, c.hi);
        EXPECT_EQ(joined(t.labels), c.labels) << joined(t.labels).join(' ').toStdString();
        if (!c.minor.empty()) {
            ASSERT_EQ(t.subTicks.size(), static_cast<qsizetype>(c.minor.size()));
            for (std::size_t i = 0; i < c.minor.size(); ++i)
                EXPECT_NEAR(t.subTicks[static_cast<qsizetype>(i)], c.minor[i], 1e-9 * c.minor[i]);
        }
    }
}

// Every start from 1e-9 to 873 is tried with every ratio from 1.01 to 1e40, and each time there
// must be between three and eight labels.
TEST(LogTicks, ThreeLabelsAtAnySpanMinorTicksOnlyAtTwoToNine) {
    for (double lo : {1e-9, 0.037, 1.0, 5.5, 873.0})
        for (double ratio : {1.01, 1.2, 1.9, 3.0, 9.99, 20.0, 150.0, 1e3, 1e6, 1e40}) {
            const LogTicks t = logTicks(lo, lo * ratio);
            EXPECT_GE(t.labels.size(), 3) << lo << " x " << ratio;
            EXPECT_LE(t.labels.size(), 8) << lo << " x " << ratio;
            for (double s : t.subTicks) {
                // Dividing a tick by the power of ten of its decade gives a mantissa m in [1, 10);
                // for s = 30, floor(log10 30) = 1, so m = 3. The 1e-12 keeps an exact power such
                // as 1000, whose log10 may come out just under 3, in its own decade, so m is 1
                // there and not 10.
                const double m = s / std::pow(10.0, std::floor(std::log10(s) + 1e-12));
                EXPECT_NEAR(m, std::round(m), 1e-9) << s;
                // A rounded mantissa of at least 2 means no minor tick falls on a power of ten.
                EXPECT_GE(std::round(m), 2) << s;
            }
        }
}

// Hyphens become U+2212, exponents become raised digits after "·10", and a mantissa of 1, a plus
// sign and leading zeros are dropped: "-1e+10" becomes "−10¹⁰" and "1e-06" becomes "10⁻⁶".
TEST(TickText, TrueMinusAndRaisedExponents) {
    const std::pair<const char*, const char*> cases[] = {
        {"-5", "−5"}, {"12.5", "12.5"}, {"1e-06", "10⁻⁶"}, {"-2.5e+07", "−2.5·10⁷"}, {"-1e+10", "−10¹⁰"}, {"0", "0"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(tickText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// The model's loop goes below zero pressure: its labels carry true minus
// signs, on the linear axis and after the switch to a logarithmic one and back.
TEST(TickText, NegativeLabelsOnTheChartUseTheMinusSign) {
    const RunInputs in = lectureInputs(VP);
    const RunState state = lectureRun(in);
    ChartFigure fig(in, state);
    auto* overlays = fig.addOverlays(in, state);
    overlays->action("Model isotherm")->setChecked(true);
    // Going to logarithmic and back checks that the labels are rebuilt with true minus signs after
    // each switch.
    for (bool log : {false, true, false}) {
        fig.setLogVolume(log);
        fig.plot()->replot();
        const QVector<QString> labels = fig.plot()->yAxis->tickVectorLabels();
        ASSERT_FALSE(labels.isEmpty());
        // The lowest pressure label must be negative and begin with U+2212.
        EXPECT_TRUE(labels.front().startsWith(QChar(0x2212))) << labels.front().toStdString();
        for (const QString& l : labels)
            EXPECT_FALSE(l.contains('-')) << l.toStdString();
    }
}
