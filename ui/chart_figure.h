#pragma once

// The chart of a run: a 6 x 5 inch figure, shown at 100 dots per inch and
// written to image files at 400.

#include <QString>

#include "run_records.h"

class QImage;
class QWidget;
class QCustomPlot;

class ChartFigure {
public:
    // Builds the chart of the run's data type from its arrays.
    ChartFigure(int typeSelect, const RunState& state);
    ~ChartFigure();
    ChartFigure(const ChartFigure&) = delete;
    ChartFigure& operator=(const ChartFigure&) = delete;

    // The on-screen canvas, 600 x 500 pixels; the caller reparents it.
    QWidget* canvas() const;

    // Writes the figure at 400 dpi, cropped to its content with a 40 pixel
    // margin, in the format of the path's extension. On failure returns false
    // and sets `error` to the reason; no file is left behind.
    bool saveImage(const QString& path, QString* error) const;

    // The image that saveImage writes: drawn anew at 400 dpi, cropped to the
    // content, 40 white pixels around it, resolution recorded as 400 dpi.
    QImage renderImage() const;

private:
    QCustomPlot* plot_;  // owned until the caller reparents the canvas
};
