// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_curve.h"

#include "huge_pages.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>
#include <cstdint>
#include <optional>
#include <algorithm>
#include <array>
#include <limits>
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

namespace {

bool isSvg(QCPPainter* painter) {
    return painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::SVG;
}

// The outline of a marker of `style` at `centre`; empty for shapes drawn
// otherwise, which are then left out where they would cross the frame.
QPainterPath markerPath(const QCPScatterStyle& style, QPointF centre) {
    const double r = style.size() / 2;
    QPainterPath path;
    if (style.shape() == QCPScatterStyle::ssCircle || style.shape() == QCPScatterStyle::ssDisc) {
        path.addEllipse(centre, r, r);
    } else if (style.shape() == QCPScatterStyle::ssDiamond) {
        path.addPolygon(QPolygonF({centre + QPointF(-r, 0), centre + QPointF(0, -r), centre + QPointF(r, 0),
                                   centre + QPointF(0, r), centre + QPointF(-r, 0)}));
        path.closeSubpath();
    } else if (style.shape() == QCPScatterStyle::ssSquare) {
        path.addRect(QRectF(centre - QPointF(r, r), centre + QPointF(r, r)));
    }
    return path;
}

// The square cap reaches half a stroke past a line's end: where the line
// was cut at the frame, its end goes back by that much along the line, so
// the stroke ends at the frame as a clipping painter would end it.
void pullBackCutEnds(QVector<QPointF>& piece, const QRectF& frame, double half) {
    if (piece.size() < 2)
        return;
    const auto onEdge = [&frame](QPointF p) {
        return p.x() == frame.left() || p.x() == frame.right() || p.y() == frame.top() || p.y() == frame.bottom();
    };
    const auto pull = [half](QPointF& end, QPointF toward) {
        const QPointF d = toward - end;
        const double length = std::hypot(d.x(), d.y());
        if (length > 0)
            end += d * (std::min(half, length) / length);
    };
    if (onEdge(piece.front()))
        pull(piece.front(), piece[1]);
    if (onEdge(piece.back()))
        pull(piece.back(), piece[piece.size() - 2]);
}

}  // namespace

void FastCurve::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    if (!isSvg(painter) || lineStyle() == lsNone) {
        QCPCurve::drawLegendIcon(painter, rect);
        return;
    }
    // The SVG writer ignores the icon's clip, and the sample line is drawn
    // past the icon's end for dashed pens: here it ends, cap included, at
    // the icon's edge, and keeps the gap before the label.
    if (brush().style() != Qt::NoBrush) {
        applyFillAntialiasingHint(painter);
        painter->fillRect(QRectF(rect.left(), rect.top() + rect.height() / 2.0, rect.width(), rect.height() / 3.0), brush());
    }
    const double half = pen().capStyle() == Qt::FlatCap ? 0 : std::min(pen().widthF() / 2, rect.width() / 2);
    const QRectF inner = rect.adjusted(half, 0, -half, 0);
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(QLineF(inner.left(), rect.center().y(), inner.right(), rect.center().y()));
    if (!scatterStyle().isNone()) {
        applyScattersAntialiasingHint(painter);
        scatterStyle().applyTo(painter, pen());
        scatterStyle().drawShape(painter, rect.center());
    }
}

QVector<QVector<QPointF>> clipPolyline(const QVector<QPointF>& points, const QRectF& frame) {
    QVector<QVector<QPointF>> pieces;
    QVector<QPointF> piece;
    const auto finish = [&] {
        if (piece.size() > 1)
            pieces.append(piece);
        piece.clear();
    };
    const auto finite = [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    if (points.size() == 1 && finite(points[0]) && frame.contains(points[0]))
        return {points};
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF p = points[i - 1], q = points[i];
        if (!finite(p) || !finite(q)) {
            finish();
            continue;
        }
        // Liang-Barsky: the part of p-q with t in [t0, t1] is inside.
        double t0 = 0, t1 = 1;
        const double dx = q.x() - p.x(), dy = q.y() - p.y();
        const double edges[4][2] = {{-dx, p.x() - frame.left()}, {dx, frame.right() - p.x()},
                                    {-dy, p.y() - frame.top()}, {dy, frame.bottom() - p.y()}};
        bool inside = true;
        for (const auto& [den, num] : edges) {
            if (den == 0) {
                if (num < 0)
                    inside = false;
            } else if (den < 0) {
                t0 = std::max(t0, num / den);
            } else {
                t1 = std::min(t1, num / den);
            }
        }
        if (!inside || t0 > t1) {
            finish();
            continue;
        }
        const QPointF a = t0 == 0 ? p : p + t0 * QPointF(dx, dy);
        const QPointF b = t1 == 1 ? q : p + t1 * QPointF(dx, dy);
        if (t0 > 0)
            finish();
        if (piece.isEmpty())
            piece.append(a);
        piece.append(b);
        if (t1 < 1)
            finish();
    }
    finish();
    return pieces;
}

namespace {

constexpr int DecimateAbove = 4000;  // points: fewer are drawn as they are

}  // namespace

double FastCurve::selectTest(const QPointF& pos, bool onlySelectable, QVariant* details) const {
    // Nothing selects a series, and measuring the mouse's distance to a
    // million points on every wheel notch costs more than the repaint.
    if (selectable() == QCP::stNone)
        return -1;
    return QCPCurve::selectTest(pos, onlySelectable, details);
}

void FastCurve::drawDecimated(QCPPainter* painter) {
    const QRectF frame = clipRect();
    const QCPScatterStyle& style = scatterStyle();
    const double reach = style.isNone() ? 0 : style.size() / 2 + style.pen().widthF();  // px
    QVector<QPointF> markers;
    const QVector<QPointF> line =
        decimatedLine(this, frame, deviceTransformOf(painter), style.isNone() ? nullptr : &markers, reach,
                      summarised_ ? &blocks_ : nullptr);
    if (lineStyle() != lsNone) {
        applyDefaultAntialiasingHint(painter);
        painter->setPen(pen());
        painter->setBrush(Qt::NoBrush);
        // Far-off vertices cut at a margin round the frame: the raster
        // engine's fixed point has no room for them.
        const double margin = pen().widthF() + 2;  // px
        for (const QVector<QPointF>& piece : clipPolyline(line, frame.adjusted(-margin, -margin, margin, margin)))
            drawCurveLine(painter, piece);
    }
    if (!style.isNone()) {
        applyScattersAntialiasingHint(painter);
        drawScatterPlot(painter, markers, style);
    }
}

void FastCurve::draw(QCPPainter* painter) {
    const bool screen = !painter->modes().testFlag(QCPPainter::pmVectorized) &&
                        !painter->modes().testFlag(QCPPainter::pmNonCosmetic);
    if (decimated_ && screen && dataCount() > DecimateAbove && brush().style() == Qt::NoBrush) {
        drawDecimated(painter);
        return;
    }
    if (!addedPoints_ || scatterStyle().isNone()) {
        drawClipped(painter);
        return;
    }
    // The line through every point, then the markers of the grid's points.
    const QCPScatterStyle style = scatterStyle();
    setScatterStyle(QCPScatterStyle());
    drawClipped(painter);
    setScatterStyle(style);
    const double reach = style.size() / 2 + style.pen().widthF();  // px
    const QVector<QPointF> points = markerPoints(reach);
    applyScattersAntialiasingHint(painter);
    if (!isSvg(painter)) {
        drawScatterPlot(painter, points, style);
        return;
    }
    const QRectF frame = clipRect();
    QVector<QPointF> inside;
    for (const QPointF& p : points)
        if (frame.adjusted(reach, reach, -reach, -reach).contains(p))
            inside.append(p);
    drawScatterPlot(painter, inside, style);
}

QVector<QPointF> FastCurve::markerPoints(double reach) const {
    QVector<QPointF> out;
    const QRectF near = clipRect().adjusted(-reach, -reach, reach, reach);
    for (const QCPCurveData& d : *data()) {
        if (isAddedPoint(d.t))
            continue;
        const QPointF p = coordsToPixels(d.key, d.value);
        if (near.contains(p))
            out.append(p);
    }
    return out;
}

void FastCurve::drawClipped(QCPPainter* painter) {
    if (!isSvg(painter)) {
        QCPCurve::draw(painter);
        return;
    }
    if (data()->isEmpty())
        return;
    // The steps of QCPCurve::draw for a curve that nothing selects, with the
    // geometry cut at the frame.
    const QRectF frame = clipRect();
    QPainterPath framePath;
    framePath.addRect(frame);
    QVector<QPointF> lines, scatters;
    const QCPDataRange all(0, dataCount());
    getCurveLines(&lines, all.adjusted(-1, 1), pen().widthF());

    applyFillAntialiasingHint(painter);
    painter->setBrush(brush());
    painter->setPen(Qt::NoPen);
    if (brush().style() != Qt::NoBrush && brush().color().alpha() != 0) {
        QPainterPath fill;
        fill.addPolygon(QPolygonF(lines));
        fill.closeSubpath();
        painter->drawPath(fill.intersected(framePath));
    }
    if (lineStyle() != lsNone) {
        painter->setPen(pen());
        painter->setBrush(Qt::NoBrush);
        for (QVector<QPointF> piece : clipPolyline(lines, frame)) {
            pullBackCutEnds(piece, frame, pen().widthF() / 2);
            drawCurveLine(painter, piece);
        }
    }
    const QCPScatterStyle& style = scatterStyle();
    if (style.isNone())
        return;
    getScatters(&scatters, all, style.size());
    const double reach = style.size() / 2 + style.pen().widthF();  // px
    const QRectF whole = frame.adjusted(reach, reach, -reach, -reach);
    QVector<QPointF> inside;
    std::vector<QPointF> edge;
    for (const QPointF& p : scatters) {
        if (whole.contains(p))
            inside.append(p);
        else if (frame.adjusted(-reach, -reach, reach, reach).contains(p))
            edge.push_back(p);
    }
    drawScatterPlot(painter, inside, style);
    // Markers across the frame: their fill and their outline, each cut.
    QPainterPathStroker stroker(style.pen());
    for (const QPointF& p : edge) {
        const QPainterPath shape = markerPath(style, p);
        if (shape.isEmpty())
            continue;
        painter->setPen(Qt::NoPen);
        if (style.brush().style() != Qt::NoBrush) {
            painter->setBrush(style.brush());
            painter->drawPath(shape.intersected(framePath));
        }
        if (style.pen().style() != Qt::NoPen) {
            painter->setBrush(style.pen().brush());
            painter->drawPath(stroker.createStroke(shape).intersected(framePath));
        }
    }
}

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
