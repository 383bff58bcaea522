// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_view.h"

#include <cmath>

#include <qcustomplot.h>

namespace {

constexpr double DataMargin = 0.05;  // empty space between data and frame, fraction of the span

void setPaddedRange(QCPAxis* axis, const DataExtent& e) {
    if (e.empty())
        return;  // nothing finite to show: keep the default range
    double pad = (e.hi - e.lo) * DataMargin;
    if (pad == 0)
        pad = e.lo == 0 ? DataMargin : std::fabs(e.lo) * DataMargin;  // a single value
    axis->setRange(e.lo - pad, e.hi + pad);
}

}  // namespace

void DataExtent::add(double v) {
    if (std::isfinite(v)) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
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
    }
}

ChartView::ChartView(QCustomPlot* plot, const DataExtent& x, const DataExtent& y)
    : QObject(plot), plot_(plot), x_(x), y_(y) {
    fit();
    // Any change the view did not make itself is the user's.
    const auto byUser = [this] {
        if (!setting_)
            moved_ = true;
    };
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, byUser);
    connect(plot_->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, byUser);
}

void ChartView::setOverlayExtent(int key, const DataExtent& x, const DataExtent& y) {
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
