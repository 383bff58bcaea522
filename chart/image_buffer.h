// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

// An image whose pixels live in memory of their own. On Linux the memory is
// asked for in huge pages: a 400 dpi chart is some 20 MB, and faulting that
// in page by page costs more than drawing the chart.
QImage newImageBuffer(QSize size, QImage::Format format);
