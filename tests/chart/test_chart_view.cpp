// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

#include <qcustomplot.h>

#include "chart_figure.h"
#include "chart_readout.h"
#include "point_index.h"
#include "reference_runs.h"
#include "run_driver.h"

namespace {

// Gives an empty array when the file cannot be opened, so a save that wrote nothing shows up as a
// hash mismatch.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hex text, so it compares directly with the digest literals in the cases below.
QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

// The tests pass paths whose suffix names the format. A failed save is recorded by EXPECT rather
// than ASSERT, so the bytes at the path are still read and compared.
QByteArray savedBytes(const ChartFigure& fig, const QString& path) {
    QString error;
    EXPECT_TRUE(fig.saveImage(path, &error)) << error.toStdString();
    return readAll(path);
}

// Converting to RGB32 first keeps the hash independent of the format the grab returns. At four
// bytes per pixel the scanlines need no padding, so sizeInBytes covers exactly the pixels.
QByteArray screenHash(const ChartFigure& fig) {
    const QImage g = fig.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return sha256(QByteArray(reinterpret_cast<const char*>(g.constBits()), g.sizeInBytes()));
}

// The held-buttons state equals the button, so a press or double click reports it down and a plain
// move reports none, which the chart reads as hovering.
void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, button == Qt::NoButton ? Qt::NoButton : button,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// 120 units of angle delta make one wheel notch, and a positive count turns forward. The zoom test
// shows that forward shrinks both ranges.
void wheel(QWidget* w, QPoint pos, int steps) {
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Goes through the primary axes and rounds to whole pixels, so hovering here lands on the point's
// own pixel.
QPoint pixelOf(const ChartFigure& fig, double x, double y) {
    return QPoint(qRound(fig.plot()->xAxis->coordToPixel(x)), qRound(fig.plot()->yAxis->coordToPixel(y)));
}

// Both chart types share one ethane input and differ only in TypeSelect. The run's diagnostic text
// is kept in a local stream and dropped.
DiagramRun runOf(int type) {
    RunInputs in = ethaneIsothermInputs(10);
    in.TypeSelect = type;
    in.Vin = 0.3;     // L/mol
    in.Tinit = 200;   // K
    in.Tfin = 400;    // K
    std::ostringstream diag;
    return RunDiagram(in, diag);
}

struct Runs {
    DiagramRun vp = runOf(VP), tp = runOf(TP);
};

// Hashes of the files and screen of the chart as built, taken before it
// could be zoomed, hovered or saved as vectors.
TEST(ChartUntouched, SavesAndScreenAreByteForByteAsBefore) {
    // Both runs are built once and shared by every case below.
    const Runs runs;
    ASSERT_EQ(runs.vp.state.ErrorFlag, 0);
    ASSERT_EQ(runs.tp.state.ErrorFlag, 0);
    struct Case {
        int type;
        const RunState* state;
        const char* png;
        const char* jpg;
        const char* tif;
        const char* screen;
    };
    const Case cases[] = {
        {VP, &runs.vp.state, "e424afdfbab80aa9e1ae6e62abcfa7108554d0bf6b65ddc15714b1398308d7f9",
         "0b79f8441945a8c9554054f97a0ed1f772fdc2abb6760863a6b6198aeaf6657e",
         "3f375dd0795255433274356b43f3f173f8da0d8e79fca2b687696130c46e42b8",
         "8ca6a014949c76d58d29e118d35971ab39793ce91bf172fbb08aa0f984ef589f"},
        {TP, &runs.tp.state, "bdfb501b45a9738679acdaf546daed638d9e2f7cb634bedb5865305c79a7a903",
         "8bdac98b4a7677ea0888adbbf2097e1b0aef92e9fe2f6ba9d02bae5a35953f07",
         "def37dea94f5186d2d79c471633d490166b0619f777d78e525fb7f9854b355a3",
         "80f9fce2f1f2120912ee57249ed8f46448cb9c0284a4889a8728ff946ae2f6bd"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ChartFigure fig(c.type, *c.state);
        // The screen is hashed before any event reaches the canvas, so it shows the figure exactly
        // as constructed.
        EXPECT_EQ(screenHash(fig), c.screen);
        EXPECT_EQ(sha256(savedBytes(fig, dir.filePath("a.png"))), c.png);
        EXPECT_EQ(sha256(savedBytes(fig, dir.filePath("a.jpg"))), c.jpg);
        EXPECT_EQ(sha256(savedBytes(fig, dir.filePath("a.tif"))), c.tif);

        // Hovered, zoomed and reset: still the same file, and no readout in it.
        QWidget* canvas = fig.canvas();
        // Hovering must show the readout. The save that follows must still match a.png, so the
        // readout appears on screen but never in files.
        send(canvas, QEvent::MouseMove, QPoint(300, 250));
        ASSERT_TRUE(fig.readout().isShown());
        EXPECT_EQ(sha256(savedBytes(fig, dir.filePath("b.png"))), c.png);
        // Two notches of zoom, then the double click restores the ranges, and Leave hides the
        // readout.
        wheel(canvas, QPoint(200, 200), 2);
        send(canvas, QEvent::MouseButtonDblClick, QPoint(300, 250), Qt::LeftButton);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(canvas, &leave);
        // The replot makes the grab below show the restored view rather than whatever was last
        // painted.
        fig.plot()->replot();
        EXPECT_EQ(sha256(savedBytes(fig, dir.filePath("c.png"))), c.png);
        EXPECT_EQ(screenHash(fig), c.screen);
    }
}

TEST(ChartReadout, MouseOverAPointShowsItsValuesAndLeavingHidesThem) {
    ChartFigure fig(VP, referenceIsotherm(50));
    QWidget* canvas = fig.canvas();
    EXPECT_FALSE(fig.readout().isShown());
    struct Case {
        int index;
        QPoint offset;  // px from the point
        const char* text;
    };
    // The second case is 3 px off its point and must still snap to it, reading the point's values
    // rather than the cursor's.
    const Case cases[] = {
        {10, {0, 0}, "V = 0.44800 L/mol   P = 25.79480 atm"},
        {40, {3, -2}, "V = 1.61200 L/mol   P = 10.90180 atm"},
    };
    // The test relies on this call giving the same points as the figure's, so the hover pixels
    // land on them.
    const RunState s = referenceIsotherm(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        send(canvas, QEvent::MouseMove, pixelOf(fig, s.Volume[c.index], s.Pressure[c.index]) + c.offset);
        EXPECT_TRUE(fig.readout().isShown());
        EXPECT_EQ(fig.readout().text(), c.text);
    }
    // The nearest point on screen, not in data units: the axes' scales differ a
    // thousandfold here, so the point nearest in data units lies elsewhere.
    RunState skew(1);
    skew.Volume = {0.0, 1.0};
    skew.Pressure = {0.0, 1000.0};
    ChartFigure skewFig(VP, skew);
    // In data units, (0, 0) lies about 100 from the cursor and (1, 1000) about 900. The readout
    // must still name (1, 1000).
    send(skewFig.canvas(), QEvent::MouseMove, pixelOf(skewFig, 0.9, 100.0));
    EXPECT_EQ(skewFig.readout().text(), "V = 1.00000 L/mol   P = 1000.00000 atm");

    // Over the tick labels, outside the frame: hidden; leaving the chart: hidden.
    send(canvas, QEvent::MouseMove, QPoint(2, 2));
    EXPECT_FALSE(fig.readout().isShown());
    send(canvas, QEvent::MouseMove, QPoint(300, 250));
    EXPECT_TRUE(fig.readout().isShown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &leave);
    EXPECT_FALSE(fig.readout().isShown());
    EXPECT_TRUE(fig.readout().text().isEmpty());
}

TEST(ChartReadout, NamesTheCurveWhenThereAreSeveral) {
    RunState s(2);
    s.Temperature = {200.0, 250.0, 300.0};      // K
    s.Pressure = {10.0, 20.0, 30.0};            // atm
    s.Temperatureeq = {200.0, 250.0, 300.0};    // K
    s.Pressureeq = {5.0, 8.0, 12.0};            // atm
    ChartFigure fig(TP, s);
    send(fig.canvas(), QEvent::MouseMove, pixelOf(fig, 250.0, 8.0));
    EXPECT_EQ(fig.readout().text(), "vapour pressure:   T = 250.00000 K   P = 8.00000 atm");
    // The cursor is 1 atm below the isochore's (300, 30) and far from the vapour pressure's (300,
    // 12). The readout gives the curve's value, 30, not the cursor's 29.
    send(fig.canvas(), QEvent::MouseMove, pixelOf(fig, 300.0, 29.0));
    EXPECT_EQ(fig.readout().text(), "isochore:   T = 300.00000 K   P = 30.00000 atm");

    // A curve added later is read as well, and a hidden one is not.
    auto* extra = new QCPCurve(fig.plot()->xAxis, fig.plot()->yAxis);
    extra->addData(225.0, 25.0);
    // The name given here becomes the readout's prefix, before the colon.
    fig.addReadoutCurve(extra, "extra");
    // One kelvin to the right of the added point, which is still the nearest.
    send(fig.canvas(), QEvent::MouseMove, pixelOf(fig, 226.0, 25.0));
    EXPECT_EQ(fig.readout().text(), "extra:   T = 225.00000 K   P = 25.00000 atm");
    extra->setVisible(false);
    send(fig.canvas(), QEvent::MouseMove, pixelOf(fig, 226.0, 25.0));
    EXPECT_FALSE(fig.readout().text().startsWith("extra"));
    extra->setVisible(true);
    // The figure is told of the new data before the next hover, and the readout must then find the
    // point at 280.
    extra->data()->clear();
    extra->addData(280.0, 25.0);
    fig.readoutCurveChanged(extra);
    send(fig.canvas(), QEvent::MouseMove, pixelOf(fig, 280.0, 25.0));
    EXPECT_EQ(fig.readout().text(), "extra:   T = 280.00000 K   P = 25.00000 atm");
}

TEST(PointIndex, FindsWhatAFullScanFinds) {
    // A fixed seed, so every run checks the same points and queries.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> x(2000), y(2000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Repeated and non-finite points among them, as runs have.
        x[i] = i % 7 == 0 ? 0.25 : u(gen);
        y[i] = i % 7 == 0 ? -0.5 : 1000.0 * u(gen);
    }
    // Non-finite points are skipped by the scan below, and the index must skip them as well.
    x[5] = std::numeric_limits<double>::quiet_NaN();
    y[6] = std::numeric_limits<double>::infinity();
    const PointIndex index(x, y);
    struct Box {
        double xlo, xhi, ylo, yhi;
    };
    // The third box may hold no point at all, since the repeated points sit at y = -0.5. That
    // exercises the empty result.
    for (const Box b : {Box{-1, 1, -1000, 1000}, Box{0.0, 0.5, -100, 300}, Box{0.26, 0.3, 0, 1}}) {
        for (int q = 0; q < 200; ++q) {
            // The scales act like pixels per unit. The x spread of ±1 becomes ±500 and the y
            // spread of ±1000 becomes ±400, so both axes weigh in the distance.
            const double qx = 1.5 * u(gen), qy = 1500 * u(gen), sx = 500.0, sy = 0.4;
            SCOPED_TRACE(testing::Message() << qx << "," << qy << " box " << b.xlo << ".." << b.xhi);
            // x.size() marks "nothing found", and the index must then report an infinite distance.
            std::size_t want = x.size();
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < x.size(); ++i) {
                if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || x[i] < b.xlo || x[i] > b.xhi ||
                    y[i] < b.ylo || y[i] > b.yhi)
                    continue;
                const double dx = (x[i] - qx) * sx, dy = (y[i] - qy) * sy, d = dx * dx + dy * dy;
                if (d < best) {
                    best = d;
                    want = i;
                }
            }
            const PointIndex::Found got = index.nearest(qx, qy, sx, sy, b.xlo, b.xhi, b.ylo, b.yhi);
            if (want == x.size()) {
                EXPECT_TRUE(std::isinf(got.distance2));
            } else {
                EXPECT_EQ(got.index, want);
                // Exact equality holds only if the index computes dx² + dy² the same way as the
                // scan.
                EXPECT_EQ(got.distance2, best);
            }
        }
    }
}

TEST(ChartZoom, WheelZoomsAroundTheCursorDragPansAndDoubleClickRestores) {
    ChartFigure fig(VP, referenceIsotherm(50));
    QCustomPlot* plot = fig.plot();
    const QCPRange x0 = plot->xAxis->range(), y0 = plot->yAxis->range();
    const QPoint at(250, 200);
    // The data values under the cursor before zooming. They must still sit under the same pixel
    // afterwards.
    const double cx = plot->xAxis->pixelToCoord(at.x()), cy = plot->yAxis->pixelToCoord(at.y());

    wheel(plot, at, 1);
    const QCPRange x1 = plot->xAxis->range(), y1 = plot->yAxis->range();
    EXPECT_LT(x1.size(), x0.size());
    EXPECT_LT(y1.size(), y0.size());
    // The value under the cursor stays under it.
    EXPECT_NEAR(plot->xAxis->pixelToCoord(at.x()), cx, 1e-9 * x0.size());
    EXPECT_NEAR(plot->yAxis->pixelToCoord(at.y()), cy, 1e-9 * y0.size());
    // The frame's other two sides follow.
    EXPECT_EQ(plot->xAxis2->range(), x1);
    EXPECT_EQ(plot->yAxis2->range(), y1);

    send(plot, QEvent::MouseButtonPress, at, Qt::LeftButton);
    QMouseEvent drag(QEvent::MouseMove, at + QPoint(40, 0), plot->mapToGlobal(at + QPoint(40, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &drag);
    send(plot, QEvent::MouseButtonRelease, at + QPoint(40, 0), Qt::LeftButton);
    // A 40 px drag moves the view without scaling it, so the range size is unchanged.
    EXPECT_LT(plot->xAxis->range().lower, x1.lower);  // dragged right: smaller values come in
    EXPECT_NEAR(plot->xAxis->range().size(), x1.size(), 1e-12);

    // Double click restores the built ranges exactly, on the mirror axes too.
    send(plot, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    EXPECT_EQ(plot->xAxis->range(), x0);
    EXPECT_EQ(plot->yAxis->range(), y0);
    EXPECT_EQ(plot->xAxis2->range(), x0);
}

TEST(ChartZoom, SaveFigWritesTheViewAsShown) {
    const RunState s = referenceIsotherm(50);
    ChartFigure zoomed(VP, s), untouched(VP, s), set(VP, s);
    wheel(zoomed.canvas(), QPoint(200, 300), 3);
    // The third figure reaches the same ranges by setRange instead of the wheel. Its render must
    // be identical, so the picture depends only on the ranges.
    set.plot()->xAxis->setRange(zoomed.plot()->xAxis->range());
    set.plot()->yAxis->setRange(zoomed.plot()->yAxis->range());
    const QImage z = zoomed.renderImage();
    EXPECT_EQ(z, set.renderImage());
    EXPECT_NE(z, untouched.renderImage());
    // Reset view from the menu brings back the untouched picture.
    QMenu* menu = zoomed.contextMenu();
    // A figure with no equations or overlays adopted offers just these two actions.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Copy image");
    EXPECT_EQ(menu->actions()[1]->text(), "Reset view");
    menu->actions()[1]->trigger();
    EXPECT_EQ(zoomed.renderImage(), untouched.renderImage());
}

TEST(ChartCopy, PutsTheSavedBitmapOnTheClipboard) {
    ChartFigure fig(VP, referenceIsotherm(50));
    QApplication::clipboard()->clear();
    fig.contextMenu()->actions()[0]->trigger();
    const QImage copied = QApplication::clipboard()->image();
    const QImage saved = fig.renderImage();
    // The render is far larger than the screen. The clipboard must carry that render, not a grab
    // of the widget.
    EXPECT_GT(saved.width(), 2000);
    EXPECT_EQ(copied.size(), saved.size());
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), saved);
}

// The page of a PDF, in points, from its MediaBox.
QSizeF pdfPage(const QByteArray& pdf) {
    // The four numbers are x1 y1 x2 y2. For example, [0 0 612 792] gives a 612 × 792 page.
    const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
    // Latin-1 turns every byte into a character, so binary streams cannot spoil the conversion.
    // Only the first MediaBox is read.
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    // No match gives QSizeF's invalid size, which the width check below then fails.
    if (!m.hasMatch())
        return {};
    return QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                  m.captured(4).toDouble() - m.captured(2).toDouble());
}

TEST(ChartVector, PdfAndSvgHoldTheCroppedFigureWithTextAsText) {
    const Runs runs;
    ChartFigure fig(VP, runs.vp.state);
    QTemporaryDir dir;
    const QImage bitmap = fig.renderImage();
    // The bitmap's pixels are taken at 400 per inch. For example, 2400 px becomes 2400 × 72 / 400
    // = 432 pt.
    const QSizeF cropped(bitmap.width() * 72.0 / 400, bitmap.height() * 72.0 / 400);  // pt

    // The upper-case name checks that the suffix is matched regardless of case.
    for (const char* name : {"fig.pdf", "FIG.PDF"}) {
        SCOPED_TRACE(name);
        const QByteArray pdf = savedBytes(fig, dir.filePath(name));
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        const QSizeF page = pdfPage(pdf);
        // The bitmap's crop; the page is a whole number of points.
        EXPECT_NEAR(page.width(), cropped.width(), 1.0);
        EXPECT_NEAR(page.height(), cropped.height(), 1.0);
        // Embedded font files and no image XObject mean the text and lines stay vectors.
        EXPECT_TRUE(pdf.contains("/FontFile2") || pdf.contains("/FontFile")) << "fonts embedded";
        EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "no bitmaps";
    }

    const QByteArray svg = savedBytes(fig, dir.filePath("fig.svg"));
    QXmlStreamReader xml(svg);
    QStringList texts;
    bool images = false;
    QString width;
    while (!xml.atEnd()) {
        xml.readNext();
        // Only the root svg element's width is kept.
        if (xml.isStartElement() && xml.name() == QLatin1String("svg"))
            width = xml.attributes().value("width").toString();
        if (xml.isStartElement() && xml.name() == QLatin1String("image"))
            images = true;
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(texts.contains("Volume (L/mol)")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Pressure (atm)")) << texts.join('|').toStdString();
    EXPECT_FALSE(images);
    ASSERT_TRUE(width.endsWith("mm")) << width.toStdString();
    // The same 400 per inch, in millimetres. For example, 2400 px becomes 2400 × 25.4 / 400 =
    // 152.4 mm.
    EXPECT_NEAR(width.chopped(2).toDouble(), bitmap.width() * 25.4 / 400, 0.5);
}

}  // namespace
