// SPDX-License-Identifier: GPL-3.0-or-later
// The figure rendered for the clipboard and saved as a bitmap or vector file.
#include "chart_figure.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <optional>

#include <qcustomplot.h>

#include "chart_boxes.h"
#include "chart_readout.h"
#include "figure_drawing.h"
#include "figure_settings_apply.h"
#include "image_buffer.h"
#include "image_file.h"

namespace {

constexpr double SaveScale = 4.0;    // 400 dpi over the figure's 100
constexpr int SaveMarginPx = 40;     // 0.1 in at 400 dpi
constexpr double SaveDpi = 400.0;    // recorded resolution, dots per inch
constexpr double MetresPerInch = 0.0254;
constexpr double VectorDpi = 400.0;  // unit of a vector file's crop, as for the bitmaps, dots per inch
constexpr int PngCompression = 20;  // Qt scale 0-100 (zlib level 2): near-default size, faster

// The smallest rectangle holding every pixel that differs from `background`.
QRect contentBox(const QImage& img, QRgb background) {
    const int width = img.width(), height = img.height();
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x0 = 0;
        while (x0 < width && row[x0] == background)
            ++x0;
        if (x0 == width)
            continue;
        int x1 = width - 1;
        while (row[x1] == background)
            --x1;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    if (top < 0)
        return img.rect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// True when every pixel of an RGB32 image is a shade of grey.
bool isGrey(const QImage& img) {
    const int width = img.width(), height = img.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QRgb differs = 0;  // any bit set: some pixel's channels differ
        for (int x = 0; x < width; ++x) {
            const QRgb p = row[x];
            differs |= (p ^ (p >> 8)) & 0xffff;
        }
        if (differs)
            return false;
    }
    return true;
}

// The same picture with one byte a pixel; the resolution goes with it.
QImage toGrey(const QImage& img) {
    QImage grey = newImageBuffer(img.size(), QImage::Format_Grayscale8);
    const int width = img.width(), height = img.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uchar>(row[x] >> 16);  // red, equal to the others
    }
    grey.setDotsPerMeterX(img.dotsPerMeterX());
    grey.setDotsPerMeterY(img.dotsPerMeterY());
    return grey;
}

// The image format for a path, by its extension, letter case ignored; empty
// when no image writer has it.
QByteArray formatForPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray format;
    if (suffix.isEmpty() || suffix == QLatin1String("png"))
        format = "png";
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        format = "jpeg";
    else if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        format = "tiff";
    else
        format = suffix.toLatin1();
    return QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray();
}


// True for the extensions that name a vector format, letter case ignored.
QByteArray vectorFormatForPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("svg"))
        return suffix.toLatin1();
    return {};
}

// Keeps a layer out of what is drawn while it lives.
class LayerHidden {
public:
    explicit LayerHidden(QCPLayer* layer) : layer_(layer), was_(layer->visible()) { layer_->setVisible(false); }
    ~LayerHidden() { layer_->setVisible(was_); }
    LayerHidden(const LayerHidden&) = delete;
    LayerHidden& operator=(const LayerHidden&) = delete;

private:
    QCPLayer* layer_;
    bool was_;
};

// The figure drawn at 400 dpi on a canvas that holds the margin all round.
QImage drawCanvas(QCustomPlot* plot, QSize figurePx) {
    // Drawn anew at four times the size, so sizes in points scale with it.
    const QSize figure(static_cast<int>(figurePx.width() * SaveScale), static_cast<int>(figurePx.height() * SaveScale));  // px
    QImage canvas = newImageBuffer(figure + QSize(2 * SaveMarginPx, 2 * SaveMarginPx), QImage::Format_RGB32);
    canvas.fill(FigureBackground);
    QCPPainter painter(&canvas);
    painter.translate(SaveMarginPx, SaveMarginPx);
    painter.setClipRect(QRect(QPoint(0, 0), figure));
    painter.setMode(QCPPainter::pmNonCosmetic, true);
    painter.scale(SaveScale, SaveScale);
    plot->toPainter(&painter, figurePx.width(), figurePx.height());
    return canvas;
}

// The saved extent in canvas pixels: the content widened by the margin.
QRect savedBox(const QImage& canvas) {
    return contentBox(canvas, FigureBackground).adjusted(-SaveMarginPx, -SaveMarginPx, SaveMarginPx, SaveMarginPx);
}

}  // namespace

void ChartFigure::copyImage() const { QGuiApplication::clipboard()->setImage(renderImage()); }

QImage ChartFigure::renderImage() const {
    const LayerHidden noReadout(readout_->layer());
    const FigureSettingsApplied applied(plot_, settings_, series_, runTitle());
    QImage canvas = drawCanvas(plot_, figureSizePx(settings_));
    const QRect box = savedBox(canvas);
    QImage out;
    if (canvas.rect().contains(box)) {
        // The view keeps the canvas alive for as long as it lives.
        const uchar* first = canvas.constBits() + box.top() * canvas.bytesPerLine() + box.left() * 4;
        out = QImage(first, box.width(), box.height(), canvas.bytesPerLine(), QImage::Format_RGB32,
                     [](void* info) { delete static_cast<QImage*>(info); }, new QImage(canvas));
    } else {
        out = QImage(box.size(), QImage::Format_RGB32);
        out.fill(FigureBackground);
        QPainter(&out).drawImage(QPoint(0, 0), canvas, box);
    }
    const int dpm = static_cast<int>(std::lround(SaveDpi / MetresPerInch));
    out.setDotsPerMeterX(dpm);
    out.setDotsPerMeterY(dpm);
    return out;
}

QByteArray ChartFigure::vectorBytes(const QByteArray& format) const {
    const LayerHidden noReadout(readout_->layer());
    const FigureSettingsApplied applied(plot_, settings_, series_, runTitle());
    const QSize figurePx = figureSizePx(settings_);
    // The crop of the bitmaps, in the same 400 dpi pixels. The series are
    // clipped to the frame, so they never widen it and need not be drawn.
    QRect box;
    {
        const SeriesHidden noSeries(plot_);
        // The legend takes the place it takes beside the curves.
        const ChartBoxes::InkOfHidden inkStays(ChartBoxes::of(plot_), noSeries.plottables());
        box = savedBox(drawCanvas(plot_, figurePx));
    }

    // Text sizes are points at the canvas's DPI, so the file's unit is a dot
    // at that DPI; the painter scales it to the 400 dpi pixels of the crop.
    const double dpi = plot_->logicalDpiY();
    const double unit = dpi / VectorDpi;  // file units per 400 dpi pixel
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    std::optional<QPdfWriter> pdf;
    std::optional<QSvgGenerator> svg;
    QPaintDevice* device = nullptr;
    if (format == "pdf") {
        pdf.emplace(&bytes);
        pdf->setCreator(QStringLiteral("barovane"));
        pdf->setResolution(static_cast<int>(std::lround(dpi)));
        const QSizeF points(box.width() * 72.0 / VectorDpi, box.height() * 72.0 / VectorDpi);
        pdf->setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
        device = &*pdf;
    } else {
        svg.emplace();
        svg->setOutputDevice(&bytes);
        svg->setResolution(static_cast<int>(std::lround(dpi)));
        const QSizeF size(box.width() * unit, box.height() * unit);
        svg->setSize(size.toSize());
        svg->setViewBox(QRectF(QPointF(0, 0), size));
        device = &*svg;
    }
    QCPPainter painter;
    if (!painter.begin(device))
        return {};
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);
    painter.scale(unit, unit);
    painter.translate(SaveMarginPx - box.left(), SaveMarginPx - box.top());
    painter.setClipRect(QRectF(0, 0, figurePx.width() * SaveScale, figurePx.height() * SaveScale));
    painter.scale(SaveScale, SaveScale);
    plot_->toPainter(&painter, figurePx.width(), figurePx.height());
    painter.end();
    return bytes.data();
}

bool ChartFigure::saveImage(const QString& path, QString* error) const {
    const QByteArray vector = vectorFormatForPath(path);
    if (!vector.isEmpty()) {
        const QByteArray bytes = vectorBytes(vector);
        if (bytes.isEmpty()) {
            if (error)
                *error = QStringLiteral("the %1 writer produced nothing").arg(QString::fromLatin1(vector.toUpper()));
            return false;
        }
        return writeWholeFile(path, bytes, error);
    }
    const QByteArray format = formatForPath(path);
    if (format.isEmpty()) {
        if (error)
            *error = QStringLiteral("no image writer for the extension \".%1\"").arg(QFileInfo(path).suffix());
        return false;
    }
    QImage image = renderImage();
    if (format == "png" && isGrey(image))
        image = toGrey(image);  // a third of the bytes to compress, the same picture
    const bool raw = format == "tiff" || format == "bmp";  // stored as they are, 3 bytes a pixel
    if (format == "tiff")
        image = image.convertToFormat(QImage::Format_RGB888);  // the writer's own conversion copies the picture twice

    // Encoded in memory first: a failing disk then shows as the system's
    // reason from the file, and the encoder never sees a half-written device.
    QByteArray bytes;
    if (raw)
        bytes.reserve(qsizetype(image.width()) * image.height() * 4 + 65536);  // no regrowing copies
    QBuffer encoded(&bytes);
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (format == "png")
        writer.setCompression(PngCompression);
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        return false;
    }

    encoded.close();
    return writeWholeFile(path, bytes, error);
}
