// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A plot of its own (not the run's chart) written to a file: PDF or SVG as
// vectors, other extensions as a 400 dpi bitmap, all or nothing.

#include <QString>

class QCustomPlot;

// The plot drawn at width x height pixels (100 dpi); false, with the reason
// in `error`, when nothing could be written; an earlier file stays as it was.
bool writePlotFile(QCustomPlot& plot, int width, int height, const QString& path, QString* error);
