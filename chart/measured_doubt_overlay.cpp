// SPDX-License-Identifier: GPL-3.0-or-later
// Measured points whose data are in doubt, kept in sight but set apart: a
// student should see where the library's correlation runs off, and not take
// it for the model's fault.

#include <QPen>
#include <algorithm>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "chart_overlays.h"

namespace {

const QColor DoubtGrey(140, 140, 140);
constexpr double MarkPt = 6.0;  // hollow circles, pt
constexpr int Marks = 16;       // along the whole curve, as its own open circles

}  // namespace

void ChartOverlays::markDoubtful(Kind kind, const std::vector<double>& T, const std::vector<double>& x,
                                 const std::vector<double>& y, const std::optional<DoubtfulRange>& doubt, QCPLayer* on) {
    if (!doubt)
        return;
    std::vector<double> dx, dy;
    for (std::size_t i = 0; i < T.size() && i < x.size() && i < y.size(); ++i) {
        if (T[i] > doubt->above) {
            dx.push_back(x[i]);
            dy.push_back(y[i]);
        }
    }
    if (dx.empty())
        return;
    QCPCurve* points = addCurve(kind, dx, dy, Qt::NoPen, QStringLiteral("doubtful measured data"),
                                QStringLiteral("doubtful measured data (ChemSep)"), on);
    points->setLineStyle(QCPCurve::lsNone);
    QPen ring(DoubtGrey);
    ring.setWidthF(pointsToPixels(1.0));
    points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, ring, QBrush(Qt::white), pointsToPixels(MarkPt)));
    points->setScatterSkip(std::max(0, static_cast<int>(T.size()) / Marks - 1));
    QString& note = notes_[kind];
    if (!note.isEmpty())
        note += QLatin1Char('\n');
    note += QStringLiteral("Measured data doubtful above ") + valueIn(doubt->above, Quantity::Temperature, 2) +
                    QStringLiteral(" (hollow grey):\n") + QString::fromStdString(doubt->cause);
}
