// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A curve for charts of up to a million points: draws what a plain QCPCurve
// draws, but a marker only once per device pixel and a line that skips the
// points which fall in the pixel of the point before them. Into an SVG file,
// whose writer keeps no clipping, it cuts its lines, fill and markers at the
// frame itself.

#include <QColor>
#include <vector>

#include <qcustomplot.h>

class FastCurve : public QCPCurve {
public:
    FastCurve(QCPAxis* keyAxis, QCPAxis* valueAxis);

protected:
    void draw(QCPPainter* painter) override;
    void drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const override;
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points,
                         const QCPScatterStyle& style) const override;
};

// Points to pixels of the figure, which is drawn at 100 dots per inch.
inline constexpr double FigureDpi = 100.0;
inline constexpr double pointsToPixels(double pt) { return pt * FigureDpi / 72.0; }

// Gives a curve the series look: line 1.5 pt and filled circles 4 pt across,
// both in `color`; not selectable.
void styleSeries(QCPCurve* curve, const QColor& color);

// The pieces of the polyline `points` that lie inside `frame`, cut where
// they cross its edges; a non-finite point breaks the line.
QVector<QVector<QPointF>> clipPolyline(const QVector<QPointF>& points, const QRectF& frame);

// Sets the curve's points (x[i], y[i]) in index order, never sorted by x.
void setSeriesData(QCPCurve* curve, const std::vector<double>& x, const std::vector<double>& y);
