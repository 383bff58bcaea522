// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <qcustomplot.h>

#include <cmath>

#include "image_file.h"

namespace {

// Raster files are rendered at four times the given width and height.
constexpr double BitmapScale = 4.0;  // 400 dpi

}  // namespace

bool writePlotFile(QCustomPlot& plot, int width, int height, const QString& path, QString* error) {
    // The format follows the lower-cased extension. Every format is first written into memory and
    // reaches the file in one call at the end, so a failed render never touches the file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (suffix == QLatin1String("pdf") || suffix == QLatin1String("svg")) {
        QCPPainter painter;
        QPdfWriter pdf(&bytes);
        // Both vector writers are built, but only the one matching the suffix is configured and
        // painted on.
        QSvgGenerator svg;
        QPaintDevice* device = &pdf;
        if (suffix == QLatin1String("pdf")) {
            pdf.setCreator(QStringLiteral("barovane"));
            // Text sizes are points at the plot's DPI: the page is drawn at it.
            const int dpi = plot.logicalDpiY();
            pdf.setResolution(dpi);
            // The page is the plot's pixel size in points at that DPI; for example, 420 px at 96
            // dpi becomes 315 pt.
            pdf.setPageSize(QPageSize(QSizeF(width * 72.0 / dpi, height * 72.0 / dpi), QPageSize::Point, QString(),
                                      QPageSize::ExactMatch));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        } else {
            svg.setOutputDevice(&bytes);
            svg.setResolution(plot.logicalDpiY());
            svg.setSize(QSize(width, height));
            svg.setViewBox(QRect(0, 0, width, height));
            device = &svg;
        }
        if (!painter.begin(device)) {
            if (error) *error = QStringLiteral("the %1 writer could not start").arg(suffix.toUpper());
            return false;
        }
        // Vectorized mode without caching keeps lines and text as vector shapes rather than cached
        // pixmaps.
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        plot.toPainter(&painter, width, height);
        painter.end();
    } else {
        // Common extension spellings are mapped to Qt's writer names, and an unsupported one fails
        // before anything is rendered.
        QByteArray format = suffix == QLatin1String("jpg") ? QByteArray("jpeg")
                            : suffix == QLatin1String("tif") ? QByteArray("tiff")
                                                             : suffix.toLatin1();
        if (!QImageWriter::supportedImageFormats().contains(format)) {
            if (error) *error = QStringLiteral("no image writer for the extension \".%1\"").arg(suffix);
            return false;
        }
        // Converting to RGB32 drops the alpha channel before encoding.
        QImage image = plot.toPixmap(width, height, BitmapScale).toImage().convertToFormat(QImage::Format_RGB32);
        // 400 / 0.0254 is about 15748 dots per metre, which viewers read as 400 dpi.
        const int dpm = static_cast<int>(std::lround(400 / 0.0254));  // 400 dpi in dots per metre
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        QImageWriter writer(&bytes, format);
        if (!writer.write(image)) {
            if (error) *error = writer.errorString();
            return false;
        }
    }
    bytes.close();
    return writeWholeFile(path, bytes.data(), error);
}
