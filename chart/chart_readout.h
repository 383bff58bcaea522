// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The hover readout of a chart: a marker on the series point nearest to the
// mouse, in screen distance, and that point's values in a box in a corner of
// the plot. It lives on the plot's overlay layer, which is repainted on its
// own, so following the mouse never redraws the series.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSharedPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "box_style.h"
#include "point_index.h"
#include "segment_index.h"

class QCPCurve;
class QCPCurveData;
template <class DataType>
class QCPDataContainer;
using QCPCurveDataContainer = QCPDataContainer<QCPCurveData>;
class QCPItemText;
class QCPItemTracer;
class QCPLayer;
class QCustomPlot;
class QMouseEvent;

struct AxisQuantity {
    QString symbol;  // "V", "P", "T"
    QString unit;    // "L/mol", "atm", "K"
    int decimals = 5;  // as the data file writes them
};

class ChartReadout : public QObject {
    Q_OBJECT
public:
    ChartReadout(QCustomPlot* plot, AxisQuantity x, AxisQuantity y);

    // Makes `curve` one of the series the readout reads; `name` tells it
    // apart when there are several, and `detail` adds to the text of its
    // point i. Call curveChanged after giving the curve new points. A curve
    // drawn without a line is a point marker: within a few pixels of the
    // mouse it wins over the lines that pass near it.
    void addCurve(QCPCurve* curve, const QString& name, std::function<QString(std::size_t)> detail = {});
    void curveChanged(QCPCurve* curve);
    // The run's own curve: its point wins over another curve's drawn on it.
    void setPreferred(QCPCurve* curve);
    // Forgets `curve`, before it is deleted.
    void removeCurve(QCPCurve* curve);
    // Where a curve stands for a model, the model's own state at the place
    // of its line nearest the mouse, rather than the nearest drawn point:
    // given that place (x, y) in the axes' values and the squared screen
    // distance of any point from the mouse, px², the state's (x, y) and what
    // the readout adds about it; none leaves the drawn point.
    struct Exact {
        double x, y;
        QString detail;
    };
    using ExactAt = std::function<std::optional<Exact>(double x, double y,
                                                       const std::function<double(double, double)>& distance2)>;
    void setExact(QCPCurve* curve, ExactAt exact);

    // Gives a curve read already another name and detail.
    void setCurveName(QCPCurve* curve, const QString& name, std::function<QString(std::size_t)> detail = {});

    // Reduced coordinates: the axes' quantities read as ratios ("V/Vc"), and
    // a curve given its points in the model's units shows them on a second
    // line. A null container takes them away.
    void setReduced(bool on);
    void setAbsolute(QCPCurve* curve, QSharedPointer<QCPCurveDataContainer> points);
    // The units the axes' values are read in, after the curves' points were
    // given in them.
    // `xDecimals` and `yDecimals` show them as finely as 5 do in the
    // model's; `trueMinus` writes their negative numbers with U+2212.
    void setUnits(const QString& x, const QString& y, int xDecimals = 5, int yDecimals = 5, bool trueMinus = false) {
        x_.unit = x;
        y_.unit = y;
        x_.decimals = xDecimals;
        y_.decimals = yDecimals;
        trueMinus_ = trueMinus;
    }

    // Snaps to the point nearest to `pos` (widget pixels) and repaints the
    // overlay layer; outside the axis rectangle, hides.
    void moveTo(QPoint pos);
    void hide();
    // After the view or the curves changed: the point under the mouse now.
    void refresh();

    bool isShown() const;
    QString text() const;
    // Where the box is, widget px, and the point it marks; while shown.
    QRectF boxRect() const { return isShown() ? rect_ : QRectF(); }
    QPointF markedPoint() const;
    // The layer that holds the marker and the box; kept out of saved images.
    QCPLayer* layer() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Series {
        QPointer<QCPCurve> curve;  // null once the plot deleted it
        QString name;
        std::function<QString(std::size_t)> detail;
        std::optional<PointIndex> index;  // made on the first question
        std::optional<SegmentIndex> lines;  // of a curve drawn with lines; made with index
        ExactAt exact;
        bool logX = false, logY = false;  // the index holds the logarithms of these coordinates
        QSharedPointer<QCPCurveDataContainer> absolute;  // the points in the model's units, while reduced
        bool preferred = false;
        std::optional<QPointF> at;  // where its line passes nearest the mouse, axes' values; this question's
    };
    void place(bool repaint);

    QCustomPlot* plot_;
    AxisQuantity x_, y_;
    bool reduced_ = false;
    bool trueMinus_ = false;
    std::vector<Series> series_;
    QCPItemTracer* tracer_;
    QCPItemText* box_;
    std::optional<QPoint> mouse_;  // last position over the plot, widget px
    QRectF rect_;                  // the box, widget px
};
