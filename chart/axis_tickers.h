// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tick labels that read well on a slide. On a logarithmic axis, whatever its
// span: at least three labelled ticks; 1, 2 and 5 of each decade under two
// decades (finer round steps where even those give fewer than three); the
// decades, or every n-th, over wider spans; plain numbers ("0.5", "20",
// "100") where every label of the axis is short, powers of ten ("10⁶",
// "2·10⁻³") where not; minor ticks only at 2 to 9 of each decade. On every
// axis a negative number carries a true minus sign (U+2212).

#include <QString>
#include <QVector>

#include <qcustomplot.h>

class LogTicker : public QCPAxisTicker {
public:
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override;
};

// The default linear ticker with true minus signs and raised exponents.
class LinearTicker : public QCPAxisTicker {
protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
};

// The ticks and labels a logarithmic axis shows over [lo, hi] (0 < lo < hi).
struct LogTicks {
    QVector<double> ticks;
    QVector<double> subTicks;
    QVector<QString> labels;
};
LogTicks logTicks(double lo, double hi);

// "-1.5e-06" as "−1.5·10⁻⁶", "-3" as "−3": a number's text with a true
// minus and a raised exponent.
QString tickText(const QString& plain);
