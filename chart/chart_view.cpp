// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_view.h"

#include <cmath>

#include <qcustomplot.h>

#include "axis_tickers.h"
#include "chart_curve.h"

namespace {

// For example, data from 100 to 200 get 5 units of space on each side.
constexpr double DataMargin = 0.05;  // empty space between data and frame, fraction of the span

constexpr double SubTickOutPt = 2.0;  // minor ticks of a logarithmic axis, pt

// On a log axis the padding is 5% of the decades shown. For example, positiveLo 1 and hi 1000 give
// 0 to 3, a pad of 0.15, and a range of about 0.708 to 1413. With no positive value the range is
// left alone.
void setPaddedRange(QCPAxis* axis, const DataExtent& e) {
    if (axis->scaleType() == QCPAxis::stLogarithmic) {
        // The same margin in decades.
        if (!std::isfinite(e.positiveLo))
            return;
        const double lo = std::log10(e.positiveLo), hi = std::log10(e.hi);
        const double pad = hi > lo ? (hi - lo) * DataMargin : DataMargin;
        axis->setRange(std::pow(10.0, lo - pad), std::pow(10.0, hi + pad));
        return;
    }
    if (e.empty())
        return;  // nothing finite to show: keep the default range
    double pad = (e.hi - e.lo) * DataMargin;
    // A single value is padded by 5% of its size, or by 0.05 at zero. For example, 200 alone shows
    // 190 to 210, and 0 alone shows −0.05 to 0.05.
    if (pad == 0)
        pad = e.lo == 0 ? DataMargin : std::fabs(e.lo) * DataMargin;  // a single value
    axis->setRange(e.lo - pad, e.hi + pad);
}

}  // namespace

void DataExtent::add(double v) {
    // Non-finite values are dropped, and only positive ones can lower positiveLo.
    if (std::isfinite(v)) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        if (v > 0)
            positiveLo = std::min(positiveLo, v);
    }
}

void DataExtent::add(const std::vector<double>& values) {
    for (double v : values)
        add(v);
}

void DataExtent::add(const DataExtent& other) {
    if (!other.empty()) {
        add(other.lo);
        add(other.hi);
        // An extent with no positive value has an infinite positiveLo, which add(double) drops.
        add(other.positiveLo);
    }
}

ChartView::ChartView(QCustomPlot* plot, const DataExtent& x, const DataExtent& y)
    : QObject(plot), plot_(plot), x_(x), y_(y) {
    fit();
    // Any change the view did not make itself is the user's.
    const auto byUser = [this] {
        // The fit() guard sets setting_, so the view's own range changes never count as a move by
        // the user.
        if (!setting_)
            moved_ = true;
    };
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, byUser);
    connect(plot_->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, byUser);
}

void ChartView::setRunExtent(const DataExtent& x, const DataExtent& y) {
    x_ = x;
    y_ = y;
}

void ChartView::setOverlayExtent(int key, const DataExtent& x, const DataExtent& y) {
    // An overlay with nothing to add is removed instead of being kept as an empty entry.
    if (x.empty() && y.empty())
        overlays_.erase(key);
    else
        overlays_[key] = {x, y};
}

void ChartView::fitUnlessMoved() {
    if (!moved_)
        fit();
}

void ChartView::reset() {
    moved_ = false;
    fit();
}

void ChartView::fit() {
    DataExtent x = x_, y = y_;
    for (const auto& [key, e] : overlays_) {
        x.add(e.first);
        y.add(e.second);
    }
    setting_ = true;
    setPaddedRange(plot_->xAxis, x);
    setPaddedRange(plot_->yAxis, y);
    setting_ = false;
}

void ChartView::setLogarithmic(Qt::Orientation orientation, bool on) {
    if (on == logarithmic(orientation))
        return;
    const bool x = orientation == Qt::Horizontal;
    // The frame's far side follows the near one's scale as it follows its range.
    for (QCPAxis* axis : {x ? plot_->xAxis : plot_->yAxis, x ? plot_->xAxis2 : plot_->yAxis2}) {
        const bool near = axis == plot_->xAxis || axis == plot_->yAxis;
        if (on) {
            if (near)
                linear_[orientation] = {axis->ticker(),   axis->numberFormat(),   axis->numberPrecision(),
                                        axis->subTicks(), axis->subTickLengthIn(), axis->subTickLengthOut()};
            axis->setScaleType(QCPAxis::stLogarithmic);
            axis->setTicker(QSharedPointer<LogTicker>::create());
            axis->setNumberFormat(QStringLiteral("eb"));  // 10 with a raised exponent
            axis->setNumberPrecision(0);
            // Sub ticks are shown exactly when ticks are, one set per decade.
            axis->setSubTicks(axis->ticks());
            axis->setSubTickLength(0, static_cast<int>(std::lround(pointsToPixels(SubTickOutPt))));
        } else {
            const LinearLook& look = linear_.at(orientation);
            axis->setScaleType(QCPAxis::stLinear);
            // The far axis gets a new linear ticker and does not share the near axis's saved one.
            axis->setTicker(near ? look.ticker : QSharedPointer<LinearTicker>::create());
            axis->setNumberFormat(look.format);
            axis->setNumberPrecision(look.precision);
            axis->setSubTicks(look.subTicks);
            axis->setSubTickLength(look.subTickIn, look.subTickOut);
        }
    }
    if (!on)
        linear_.erase(orientation);
    // Changing the scale drops any zoom or pan by the user and fits the data again.
    reset();
}

bool ChartView::logarithmic(Qt::Orientation axis) const {
    return (axis == Qt::Horizontal ? plot_->xAxis : plot_->yAxis)->scaleType() == QCPAxis::stLogarithmic;
}
