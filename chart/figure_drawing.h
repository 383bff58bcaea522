// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the figure's drawing and saving share: its background, and hiding the
// series while only the frame and texts are wanted.

#include <QColor>
#include <vector>

#include <qcustomplot.h>

inline constexpr QRgb FigureBackground = 0xffffffff;  // white, opaque

// Keeps the series, and whatever else is clipped to the frame, out of what
// is drawn while it lives.
class SeriesHidden {
public:
    explicit SeriesHidden(QCustomPlot* plot) {
        for (int i = 0; i < plot->plottableCount(); ++i)
            hide(plot->plottable(i));
        for (int i = 0; i < plot->itemCount(); ++i)
            if (plot->item(i)->clipToAxisRect())
                hide(plot->item(i));
    }
    ~SeriesHidden() {
        for (QCPLayerable* l : hidden_)
            l->setVisible(true);
    }
    // The plottables it hides.
    std::vector<QCPAbstractPlottable*> plottables() const {
        std::vector<QCPAbstractPlottable*> out;
        for (QCPLayerable* l : hidden_)
            if (auto* p = qobject_cast<QCPAbstractPlottable*>(l))
                out.push_back(p);
        return out;
    }
    SeriesHidden(const SeriesHidden&) = delete;
    SeriesHidden& operator=(const SeriesHidden&) = delete;

private:
    void hide(QCPLayerable* l) {
        if (l->visible()) {
            l->setVisible(false);
            hidden_.push_back(l);
        }
    }
    std::vector<QCPLayerable*> hidden_;
};
