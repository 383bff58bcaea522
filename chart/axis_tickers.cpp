// SPDX-License-Identifier: GPL-3.0-or-later
#include "axis_tickers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MinLabels = 3;          // labelled ticks on every axis
constexpr int MaxLabels = 8;          // more crowd a 6 in axis
constexpr int PlainChars = 6;         // longest label written as a plain number
constexpr double MinorDecades = 10;   // over more, minor ticks would blacken the axis
const QChar Minus(0x2212);            // true minus sign
const QChar Dot(0x00B7);              // middle dot before a power of ten

// Each digit maps to its raised form and a hyphen to the superscript minus; any other character is
// dropped, so "-3" becomes ⁻³.
QString superscript(const QString& digits) {
    static const char16_t raised[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString out;
    for (QChar c : digits) {
        if (c.isDigit())
            out += QChar(raised[c.digitValue()]);
        else if (c == QLatin1Char('-'))
            out += QChar(0x207B);  // superscript minus
    }
    return out;
}

// Multiples of the largest step of 1, 2 or 5 times a power of ten that
// puts at least `atLeast` of them in [lo, hi].
QVector<double> roundSteps(double lo, double hi, int atLeast) {
    // Starts at the smallest power of ten not below the span; for lo 2 and hi 7 the span is 5, so
    // decade is 10: step 10 gives no multiple, step 5 gives one, and step 2 gives 2, 4 and 6,
    // which is returned.
    double decade = std::pow(10.0, std::ceil(std::log10(hi - lo)));
    // The guard stops after 40 decades downward, and an empty list is returned if no step gives
    // enough multiples.
    for (int guard = 0; guard < 40; ++guard, decade /= 10)
        for (double m : {1.0, 0.5, 0.2}) {
            const double s = decade * m;
            const double first = std::ceil(lo / s), last = std::floor(hi / s);
            if (last - first + 1 >= atLeast) {
                QVector<double> out;
                for (double k = first; k <= last; ++k)
                    out.append(k * s);
                return out;
            }
        }
    return {};
}

QString plainText(double v) {
    // Up to 12 significant digits, trailing zeros off: round numbers stay short.
    QString s = QString::number(v, 'g', 12);
    return s;
}

QString powerText(double v) {
    // The 1e-9 nudge keeps an exact power whose log10 falls just below the integer on that
    // integer; the mantissa rounded to nine decimals gives "10³" for 1000 and "2·10⁻⁵" for 2e-5.
    const int e = static_cast<int>(std::floor(std::log10(v) + 1e-9));
    const double mantissa = v / std::pow(10.0, e);
    const double m = std::round(mantissa * 1e9) / 1e9;
    const QString exp = superscript(QString::number(e));
    if (m == 1)
        return QStringLiteral("10") + exp;
    return QString::number(m, 'g', 6) + Dot + QStringLiteral("10") + exp;
}

}  // namespace

QString tickText(const QString& plain) {
    QString s = plain;
    // Exponent text is rewritten: "2.5e+06" drops the plus and leading zero to give "2.5·10⁶", and
    // "1e-05" gives "10⁻⁵"; an 'e' in the first position is not treated as an exponent.
    const int e = static_cast<int>(s.indexOf(QLatin1Char('e')));
    if (e > 0) {
        QString exp = s.mid(e + 1);
        if (exp.startsWith(QLatin1Char('+')))
            exp.remove(0, 1);
        const bool negative = exp.startsWith(QLatin1Char('-'));
        if (negative)
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        QString base = s.left(e);
        const QString power = QStringLiteral("10") + superscript((negative ? QStringLiteral("-") : QString()) + exp);
        s = (base == QLatin1String("1") ? QString() : base + Dot) + power;
        if (base == QLatin1String("-1"))
            s = QStringLiteral("-") + power;
    }
    // A leading hyphen becomes the true minus sign, for plain numbers as well as powers.
    if (s.startsWith(QLatin1Char('-')))
        s[0] = Minus;
    return s;
}

LogTicks logTicks(double lo, double hi) {
    LogTicks out;
    // The negated comparisons also catch NaN, so an empty result is returned for a non-positive
    // lo, a hi not above lo, a NaN bound or an infinite hi.
    if (!(lo > 0) || !(hi > lo) || !std::isfinite(hi))
        return out;
    const double decades = std::log10(hi) - std::log10(lo);
    const int first = static_cast<int>(std::floor(std::log10(lo))), last = static_cast<int>(std::ceil(std::log10(hi)));
    const auto inside = [lo, hi](double v) { return v >= lo * (1 - 1e-12) && v <= hi * (1 + 1e-12); };
    QVector<double> labelled;
    const auto multiples = [&](std::initializer_list<double> ms) {
        QVector<double> v;
        for (int d = first; d <= last; ++d)
            for (double m : ms) {
                const double x = m * std::pow(10.0, d);
                if (inside(x))
                    v.append(x);
            }
        return v;
    };
    if (decades >= 2) {
        // Every n-th decade, the fewest that still give MinLabels.
        int n = 1;
        // n grows until every-n-th decade fits MaxLabels; for 20 decades n = 1 gives 21 and n = 2
        // gives 11, while n = 3 gives floor(6.67) + 1 = 7, which fits.
        while (std::floor(decades / n) + 1 > MaxLabels)
            ++n;
        for (int d = first; d <= last; ++d)
            if (d % n == 0 && inside(std::pow(10.0, d)))
                labelled.append(std::pow(10.0, d));
        if (labelled.size() < MinLabels)
            labelled = multiples({1, 2, 5});
    } else {
        labelled = multiples({1, 2, 5});
        // Under two decades, 1-2-5 multiples are tried first; when there are more than MaxLabels
        // of them, only powers of ten are kept.
        if (labelled.size() > MaxLabels)
            labelled = multiples({1});
        if (labelled.size() < MinLabels) {
            // A span too short for them: round steps, as on a linear axis.
            labelled = roundSteps(lo, hi, MinLabels);
        }
    }
    out.ticks = labelled;
    // Minor ticks at 2 to 9 times each power are added only for spans of up to ten decades,
    // skipping any value within 1e-9 relative of a labelled tick.
    if (decades <= MinorDecades) {
        for (int d = first; d <= last; ++d)
            for (int m = 2; m <= 9; ++m) {
                const double x = m * std::pow(10.0, d);
                const bool isLabelled = std::any_of(labelled.begin(), labelled.end(),
                                                    [x](double t) { return std::fabs(t - x) <= 1e-9 * x; });
                if (inside(x) && !isLabelled)
                    out.subTicks.append(x);
            }
    }
    bool plain = true;
    // If any labelled value is longer than PlainChars or below 1e-3, every label on the axis is
    // written as a power, so one axis never mixes the two forms.
    for (double t : labelled)
        plain = plain && plainText(t).size() <= PlainChars && t >= 1e-3;
    for (double t : labelled)
        out.labels.append(plain ? tickText(plainText(t)) : powerText(t));
    return out;
}

void LogTicker::generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                         QVector<double>* subTicks, QVector<QString>* tickLabels) {
    // Taking the min and max first means a reversed range still gives ascending ticks.
    LogTicks t = logTicks(std::min(range.lower, range.upper), std::max(range.lower, range.upper));
    ticks = t.ticks;
    if (subTicks)
        *subTicks = t.subTicks;
    if (tickLabels)
        *tickLabels = t.labels;
}

// The base ticker's label is passed through tickText, so linear axes also get superscript
// exponents and a true minus sign.
QString LinearTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) {
    return tickText(QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision));
}
