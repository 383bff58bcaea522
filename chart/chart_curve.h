// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A curve for charts of up to a million points: draws what a plain QCPCurve
// draws, but a marker only once per device pixel and a line that skips the
// points which fall in the pixel of the point before them. Into an SVG file,
// whose writer keeps no clipping, it cuts its lines, fill and markers at the
// frame itself.

#include <QColor>
#include <QTransform>
#include <vector>

#include <qcustomplot.h>

#include "point_blocks.h"

class FastCurve : public QCPCurve {
public:
    FastCurve(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // Points whose key is not a whole number are drawn in the line but get
    // no marker; give true once the data hold such points.
    void setAddedPoints(bool on) { addedPoints_ = on; }

    // On screen a curve of many points is drawn decimated: in each device
    // pixel column only the points where its line enters and leaves the
    // column and its lowest and highest, and one marker a pixel. The
    // pixels come out as with every point; files always get every point.
    void setDecimated(bool on) { decimated_ = on; }
    // Decimated by blocks of points summed up once (point_blocks.h) rather
    // than point by point at every repaint; the same pixels either way.
    void setSummarised(bool on) { summarised_ = on; }
    PointBlocks* blocks() { return summarised_ ? &blocks_ : nullptr; }

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points,
                         const QCPScatterStyle& style) const override;

private:
    void drawClipped(QCPPainter* painter);
    // The pixel positions of the markers near the frame, added points left out.
    QVector<QPointF> markerPoints(double reach) const;
    void drawDecimated(QCPPainter* painter);
    bool addedPoints_ = false;
    bool decimated_ = true;
    bool summarised_ = true;
    PointBlocks blocks_;
};

// The polyline of `curve` in widget pixels with, in each device pixel column
// (`toDevice` maps widget to device pixels), only the first, lowest, highest
// and last of each run of points in it, in their order; the columns left and
// right of `frame` count as one each. A non-finite point stays as a break.
// With `markers`, also the pixels of the points that get a marker (added
// points left out) within `reach` of the frame, each pixel once in a row.
// With `blocks`, the blocks of points that fall in one column are taken
// whole, to the same polyline and markers.
QVector<QPointF> decimatedLine(const QCPCurve* curve, const QRectF& frame, const QTransform& toDevice,
                               QVector<QPointF>* markers, double reach, PointBlocks* blocks = nullptr);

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
