// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the chart's axes show: the run's data with a margin, widened by the
// overlays that are switched on, until the user zooms or pans; a reset goes
// back to that view.

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <limits>
#include <map>
#include <vector>

class QCPAxis;
class QCPAxisTicker;
class QCustomPlot;

// The smallest and largest finite values seen.
struct DataExtent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    double positiveLo = std::numeric_limits<double>::infinity();  // the smallest value above zero
    void add(double v);
    void add(const std::vector<double>& values);
    void add(const DataExtent& other);
    bool empty() const { return !(lo <= hi); }
};

class ChartView : public QObject {
    Q_OBJECT
public:
    // Shows `x` and `y` at once: the run's extents.
    ChartView(QCustomPlot* plot, const DataExtent& x, const DataExtent& y);

    // The run's extents, when its curves are drawn anew in other units.
    void setRunExtent(const DataExtent& x, const DataExtent& y);

    // What an overlay adds to the view while it is on; `key` tells the
    // overlays apart. An empty pair takes the overlay's part out.
    void setOverlayExtent(int key, const DataExtent& x, const DataExtent& y);

    // The run and the overlays that are on, unless the user has moved the
    // view since the last reset.
    void fitUnlessMoved();
    // The run and the overlays that are on, whatever the user did.
    void reset();
    // True once the user zoomed or panned after the last reset.
    bool moved() const { return moved_; }

    // A logarithmic scale on the x or the y axis, ticked as axis_tickers.h
    // says; the view is reset to what it can show:
    // the values above zero. Off, the axis is exactly as before.
    void setLogarithmic(Qt::Orientation axis, bool on);
    bool logarithmic(Qt::Orientation axis) const;

private:
    void fit();

    struct LinearLook {
        QSharedPointer<QCPAxisTicker> ticker;
        QString format;
        int precision;
        bool subTicks;
        int subTickIn, subTickOut;  // px
    };
    std::map<Qt::Orientation, LinearLook> linear_;  // of the axes now logarithmic

    QCustomPlot* plot_;
    DataExtent x_, y_;
    std::map<int, std::pair<DataExtent, DataExtent>> overlays_;
    bool moved_ = false;
    bool setting_ = false;  // the view itself is changing the ranges
};
