// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_curve.h"

#include "huge_pages.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <optional>
#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

constexpr double LineWidthPt = 1.5;   // series line width, pt
constexpr double MarkerSizePt = 4.0;  // marker diameter, pt

// The device pixel a point lands in, packed into one key; nothing for a
// point that is not finite there.
std::optional<std::uint64_t> pixelKey(const QTransform& toDevice, const QPointF& p) {
    const QPointF d = toDevice.map(p);
    if (!std::isfinite(d.x()) || !std::isfinite(d.y()))
        return std::nullopt;
    // Far-off points (clipped anyway) must not wrap into visible keys.
    if (std::fabs(d.x()) > 1e9 || std::fabs(d.y()) > 1e9)
        return std::nullopt;
    const auto ix = static_cast<std::int64_t>(std::floor(d.x()));
    const auto iy = static_cast<std::int64_t>(std::floor(d.y()));
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) |
           static_cast<std::uint32_t>(iy);
}

constexpr double VectorGridDpi = 400.0;  // finest detail kept in vector files, dots per inch

bool isVector(QCPPainter* painter) { return painter->modes().testFlag(QCPPainter::pmVectorized); }

// Logical to device pixels, the screen's pixel ratio included. A vector
// file has no pixels: there a cell of the 400 dpi grid stands in for one.
QTransform deviceTransformOf(QCPPainter* painter) {
    qreal ratio = 1.0;
    if (QPaintDevice* device = painter->device())
        ratio = isVector(painter) ? VectorGridDpi / device->logicalDpiX() : device->devicePixelRatioF();
    return painter->worldTransform() * QTransform::fromScale(ratio, ratio);
}

constexpr int StampPhases = 8;  // sub-pixel positions of a marker stamp, per axis
constexpr int MaxStampRepeat = 64;  // repeats beyond this leave a stamp's alpha unchanged

// Antialiased discs per sub-pixel offset: a drawn disc costs a blit instead
// of a rasterised ellipse. A disc repeated k times in one pixel is drawn
// once with the alpha that k blends of its edge would have reached.
class DiscStamps {
public:
    DiscStamps(double diameter, const QColor& color, qreal pixelRatio) : color_(color), ratio_(pixelRatio) {
        size_ = static_cast<int>(std::ceil(diameter)) + 3;
        half_ = std::floor(size_ / 2.0);
        base_.reserve(StampPhases * StampPhases);
        for (int py = 0; py < StampPhases; ++py)
            for (int px = 0; px < StampPhases; ++px) {
                QImage img(size_, size_, QImage::Format_Alpha8);
                img.fill(0);
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawEllipse(QPointF(half_ + double(px) / StampPhases, half_ + double(py) / StampPhases),
                              diameter / 2, diameter / 2);
                p.end();
                base_.push_back(std::move(img));
            }
    }

    double half() const { return half_; }

    const QImage& stamp(int phaseX, int phaseY, int repeats) {
        repeats = std::min(repeats, MaxStampRepeat);
        const int key = (repeats * StampPhases + phaseY) * StampPhases + phaseX;
        auto it = cache_.find(key);
        if (it != cache_.end())
            return it->second;
        std::array<uchar, 256> alpha{};
        for (int a = 0; a < 256; ++a)
            alpha[a] = static_cast<uchar>(std::lround(255.0 * (1.0 - std::pow(1.0 - a / 255.0, repeats))));
        const QImage& base = base_[static_cast<std::size_t>(phaseY * StampPhases + phaseX)];
        QImage img(size_, size_, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size_; ++y) {
            const uchar* src = base.constScanLine(y);
            auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < size_; ++x) {
                const int a = alpha[src[x]];
                dst[x] = qPremultiply(qRgba(color_.red(), color_.green(), color_.blue(), a));
            }
        }
        img.setDevicePixelRatio(ratio_);
        return cache_.emplace(key, std::move(img)).first->second;
    }

private:
    QColor color_;
    qreal ratio_;
    int size_ = 0;     // stamp width and height, device px
    double half_ = 0;  // stamp centre at offset 0, device px
    std::vector<QImage> base_;  // coverage, [phaseY * StampPhases + phaseX]
    std::unordered_map<int, QImage> cache_;
};

}  // namespace

FastCurve::FastCurve(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPCurve(keyAxis, valueAxis) {}

void FastCurve::drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const {
    // The stroke covers every pixel it passes, so a run of points inside one
    // device pixel adds nothing but the points where it enters and leaves.
    const QTransform toDevice = deviceTransformOf(painter);
    QVector<QPointF> kept;
    kept.reserve(lines.size() < 65536 ? lines.size() : 65536);
    std::optional<std::uint64_t> lastKey;
    bool skipped = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto key = pixelKey(toDevice, lines[i]);
        if (key && lastKey && *key == *lastKey) {
            skipped = true;
            continue;
        }
        if (skipped)
            kept.append(lines[i - 1]);
        kept.append(lines[i]);
        lastKey = key;  // a non-finite point breaks the run: the line has a gap there
        skipped = false;
    }
    if (skipped)
        kept.append(lines.back());
    QCPCurve::drawCurveLine(painter, kept);
}

void FastCurve::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points,
                                const QCPScatterStyle& style) const {
    // Markers of one colour differ only at their antialiased edges, so the
    // markers that fall in one device pixel are drawn as one.
    const QTransform toDevice = deviceTransformOf(painter);
    std::unordered_map<std::uint64_t, int> slot;
    QVector<QPointF> unique;
    std::vector<int> repeats;
    for (const QPointF& p : points) {
        const auto key = pixelKey(toDevice, p);
        if (!key)
            continue;
        const auto [it, fresh] = slot.try_emplace(*key, static_cast<int>(unique.size()));
        if (fresh) {
            unique.append(p);
            repeats.push_back(1);
        } else {
            ++repeats[static_cast<std::size_t>(it->second)];
        }
    }
    const bool plainDisc = !isVector(painter) && style.shape() == QCPScatterStyle::ssCircle && style.pen().style() == Qt::NoPen &&
                           style.brush().style() == Qt::SolidPattern && toDevice.type() <= QTransform::TxScale &&
                           toDevice.m11() == toDevice.m22() && toDevice.m11() > 0;
    if (!plainDisc || unique.size() == points.size()) {
        QCPCurve::drawScatterPlot(painter, unique, style);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    DiscStamps stamps(style.size() * toDevice.m11(), style.brush().color(), ratio);
    painter->save();
    painter->resetTransform();  // stamps go to device pixels; the clip stays
    for (qsizetype i = 0; i < unique.size(); ++i) {
        const QPointF d = toDevice.map(unique[i]);
        const double gx = std::round(d.x() * StampPhases), gy = std::round(d.y() * StampPhases);
        const double ix = std::floor(gx / StampPhases), iy = std::floor(gy / StampPhases);
        const int px = static_cast<int>(gx - ix * StampPhases), py = static_cast<int>(gy - iy * StampPhases);
        painter->drawImage(QPointF((ix - stamps.half()) / ratio, (iy - stamps.half()) / ratio),
                           stamps.stamp(px, py, repeats[static_cast<std::size_t>(i)]));
    }
    painter->restore();
}

void styleSeries(QCPCurve* curve, const QColor& color) {
    QPen pen(color);
    pen.setWidthF(pointsToPixels(LineWidthPt));
    curve->setPen(pen);
    curve->setBrush(Qt::NoBrush);
    curve->setLineStyle(QCPCurve::lsLine);
    curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::NoPen), QBrush(color),
                                           pointsToPixels(MarkerSizePt)));
    curve->setSelectable(QCP::stNone);
}

void setSeriesData(QCPCurve* curve, const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = x.size() < y.size() ? x.size() : y.size();
    QVector<QCPCurveData> data;
    data.reserve(static_cast<qsizetype>(n));
    adviseHugePages(data.data(), n * sizeof(QCPCurveData));
    for (std::size_t i = 0; i < n; ++i)
        data.append(QCPCurveData(static_cast<double>(i), x[i], y[i]));
    // Keys are the indices, already in order.
    curve->data()->set(data, true);
}
