#include "chart_figure.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <limits>

#include <qcustomplot.h>

#include "chart_curve.h"
#include "image_buffer.h"
#include "image_file.h"

namespace {

constexpr int FigureWidthPx = 600;   // 6 in at 100 dpi
constexpr int FigureHeightPx = 500;  // 5 in at 100 dpi
constexpr double SaveScale = 4.0;    // 400 dpi over the figure's 100
constexpr int SaveMarginPx = 40;     // 0.1 in at 400 dpi
constexpr double SaveDpi = 400.0;    // recorded resolution, dots per inch
constexpr double MetresPerInch = 0.0254;
constexpr double DataMargin = 0.05;  // empty space between data and frame, fraction of the span
constexpr double LabelFontPt = 14.0;     // axis labels, pt
constexpr double TickFontPt = 10.0;      // tick labels, pt
constexpr double FrameWidthPt = 0.8;     // frame and tick lines, pt
constexpr double TickLengthPt = 3.5;     // outward ticks, pt
constexpr double TickLabelPadPt = 3.5;   // tick to tick label, pt
constexpr QRgb FigureBackground = 0xffffffff;  // white, opaque
constexpr int PngCompression = 20;  // Qt scale 0-100 (zlib level 2): near-default size, faster

// A font whose size in pixels is its size in points at the figure's 100 dpi,
// whatever the DPI of the device it is drawn on (text sizes are points there).
QFont figureFont(const QString& family, double pt, bool bold, double deviceDpi) {
    QFont font(family);
    font.setBold(bold);
    font.setPointSizeF(pointsToPixels(pt) * 72.0 / deviceDpi);
    return font;
}

struct Extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(const std::vector<double>& values) {
        for (double v : values)
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    }
};

void setPaddedRange(QCPAxis* axis, const Extent& e) {
    if (!(e.lo <= e.hi))
        return;  // nothing finite to show: keep the default range
    double pad = (e.hi - e.lo) * DataMargin;
    if (pad == 0)
        pad = e.lo == 0 ? DataMargin : std::fabs(e.lo) * DataMargin;  // a single value
    axis->setRange(e.lo - pad, e.hi + pad);
}

void styleAxis(QCPAxis* axis, const QFont& tickFont, const QFont& labelFont, bool withTicks) {
    QPen line(Qt::black);
    line.setWidthF(pointsToPixels(FrameWidthPt));
    axis->setVisible(true);
    axis->setBasePen(line);
    axis->setTickPen(line);
    axis->setSubTicks(false);
    axis->setTicks(withTicks);
    axis->setTickLabels(withTicks);
    axis->setTickLength(0, static_cast<int>(std::lround(pointsToPixels(TickLengthPt))));
    axis->setTickLabelPadding(static_cast<int>(std::lround(pointsToPixels(TickLabelPadPt))));
    axis->setTickLabelFont(tickFont);
    axis->setTickLabelColor(Qt::black);
    axis->setLabelFont(labelFont);
    axis->setLabelColor(Qt::black);
    axis->grid()->setVisible(false);
}

// The smallest rectangle holding every pixel that differs from `background`.
QRect contentBox(const QImage& img, QRgb background) {
    int top = -1, bottom = -1, left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x0 = 0;
        while (x0 < img.width() && row[x0] == background)
            ++x0;
        if (x0 == img.width())
            continue;
        int x1 = img.width() - 1;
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
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return false;
    }
    return true;
}

// The same picture with one byte a pixel; the resolution goes with it.
QImage toGrey(const QImage& img) {
    QImage grey = newImageBuffer(img.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < img.width(); ++x)
            out[x] = static_cast<uchar>(qRed(row[x]));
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

}  // namespace

ChartFigure::ChartFigure(int typeSelect, const RunState& state) : plot_(new QCustomPlot) {
    plot_->setFixedSize(FigureWidthPx, FigureHeightPx);
    plot_->setInteractions(QCP::Interactions());
    plot_->setBackground(QBrush(QColor::fromRgb(FigureBackground)));
    if (plot_->legend)
        plot_->legend->setVisible(false);

    const double dpi = plot_->logicalDpiY();
    const QFont labelFont = figureFont(QStringLiteral("Times New Roman"), LabelFontPt, true, dpi);
    const QFont tickFont = figureFont(QStringLiteral("DejaVu Sans"), TickFontPt, false, dpi);
    styleAxis(plot_->xAxis, tickFont, labelFont, true);
    styleAxis(plot_->yAxis, tickFont, labelFont, true);
    styleAxis(plot_->xAxis2, tickFont, labelFont, false);
    styleAxis(plot_->yAxis2, tickFont, labelFont, false);

    const std::vector<double>* x = &state.Volume;
    const std::vector<double>* y = &state.Pressure;
    QString xLabel = QStringLiteral("Volume (L/mol)");
    QString yLabel = QStringLiteral("Pressure (atm)");
    if (typeSelect == VT) {
        y = &state.Temperature;
        yLabel = QStringLiteral("Temperature (K)");
    } else if (typeSelect == TP) {
        x = &state.Temperature;
        xLabel = QStringLiteral("Temperature (K)");
    }
    plot_->xAxis->setLabel(xLabel);
    plot_->yAxis->setLabel(yLabel);

    auto* curve = new FastCurve(plot_->xAxis, plot_->yAxis);
    styleSeries(curve, Qt::black);
    setSeriesData(curve, *x, *y);
    Extent ex, ey;
    ex.add(*x);
    ey.add(*y);
    if (typeSelect == TP) {
        // The vapour-pressure curve, over the isochore.
        auto* eq = new FastCurve(plot_->xAxis, plot_->yAxis);
        styleSeries(eq, Qt::red);
        setSeriesData(eq, state.Temperatureeq, state.Pressureeq);
        ex.add(state.Temperatureeq);
        ey.add(state.Pressureeq);
    }
    setPaddedRange(plot_->xAxis, ex);
    setPaddedRange(plot_->yAxis, ey);
    plot_->xAxis2->setRange(plot_->xAxis->range());
    plot_->yAxis2->setRange(plot_->yAxis->range());
    plot_->replot();
}

ChartFigure::~ChartFigure() {
    // Once reparented the window owns and deletes the canvas.
    if (plot_ && !plot_->parent())
        delete plot_;
}

QWidget* ChartFigure::canvas() const { return plot_; }

QImage ChartFigure::renderImage() const {
    // Drawn anew at four times the size, so sizes in points scale with it, on
    // a canvas that already holds the margin: the crop is then a view into it.
    const QSize figure(static_cast<int>(FigureWidthPx * SaveScale), static_cast<int>(FigureHeightPx * SaveScale));  // px
    QImage canvas = newImageBuffer(figure + QSize(2 * SaveMarginPx, 2 * SaveMarginPx), QImage::Format_RGB32);
    canvas.fill(FigureBackground);
    {
        QCPPainter painter(&canvas);
        painter.translate(SaveMarginPx, SaveMarginPx);
        painter.setClipRect(QRect(QPoint(0, 0), figure));
        painter.setMode(QCPPainter::pmNonCosmetic, true);
        painter.scale(SaveScale, SaveScale);
        plot_->toPainter(&painter, FigureWidthPx, FigureHeightPx);
    }

    const QRect box = contentBox(canvas, FigureBackground)
                          .adjusted(-SaveMarginPx, -SaveMarginPx, SaveMarginPx, SaveMarginPx);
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

bool ChartFigure::saveImage(const QString& path, QString* error) const {
    const QByteArray format = formatForPath(path);
    if (format.isEmpty()) {
        if (error)
            *error = QStringLiteral("no image writer for the extension \".%1\"").arg(QFileInfo(path).suffix());
        return false;
    }
    QImage image = renderImage();
    if (format == "png" && isGrey(image))
        image = toGrey(image);  // a third of the bytes to compress, the same picture

    // Encoded in memory first: a failing disk then shows as the system's
    // reason from the file, and the encoder never sees a half-written device.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (format == "png")
        writer.setCompression(PngCompression);
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        return false;
    }

    return writeWholeFile(path, encoded.data(), error);
}
