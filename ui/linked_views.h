// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Linked views…": an isotherm's P-v, G-P, Z-P, P-T and T-s side by side,
// one cursor moving a marker to the model's same state in every panel, and
// states pinned with a label by a click.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "isotherm_cursor.h"
#include "run_records.h"

class ChartFigure;
class QCustomPlot;
class QCPAxisRect;
class QCPCurve;
class QLabel;
class QMouseEvent;
class QCheckBox;
class QMenu;
class QVBoxLayout;
struct VolumeTranslation;

class LinkedViewsWindow : public QWidget {
    Q_OBJECT
public:
    // The run's isotherm (a V-P run) with the equation's volume shift c (L/mol).
    LinkedViewsWindow(const RunInputs& inputs, double c, QWidget* parent = nullptr);

    // What the panels show, in order.
    const std::vector<ViewKey>& views() const { return views_; }
    QCustomPlot* plot() const { return plot_; }
    // The state under a point of the plot (widget pixels), and what the
    // cursor's moving there does: every panel's marker and the readout.
    std::optional<ModelState> stateAt(QPoint pixel) const;
    void hover(QPoint pixel);
    // Pins the state under the pixel with the next label; removes the pin
    // nearest the pixel.
    void pin(QPoint pixel);
    void unpin(QPoint pixel);
    const std::vector<ModelState>& pins() const { return pins_; }
    // What a pin's label says besides its letter: the values the user
    // ticked in "Pin labels", by their symbols ("P", "v", "quality", ...).
    void setPinValues(const QStringList& symbols);
    QString pinText(std::size_t pin) const;
    // Where each panel's marker stands, in its data coordinates; none while hidden.
    std::vector<std::optional<ViewPoint>> markers() const;
    QString readout() const;
    bool saveImage(const QString& path, QString* error) const;

private:
    void rebuild();
    int panelAt(QPoint pixel) const;

    RunInputs inputs_;
    EnergyModel energy_;
    IsothermCursor cursor_;
    bool hasHeatCapacity_ = false;
    std::vector<ViewKey> views_;
    std::vector<QCheckBox*> choices_;
    QCheckBox* logVolume_ = nullptr;
    QCheckBox* logPressure_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QCustomPlot* plot_ = nullptr;
    std::vector<QCPAxisRect*> rects_;
    std::vector<QCPCurve*> markers_;
    QLabel* readout_ = nullptr;
    QLabel* note_ = nullptr;
    std::vector<ModelState> pins_;
    QMenu* pinValues_ = nullptr;
    QPoint pressedAt_;
};

// Adds "Linked views…" to the chart's menu of a V-P run; `translation` is
// read when the action is chosen.
void offerLinkedViews(QWidget* owner, ChartFigure& fig, const RunInputs& inputs,
                      const VolumeTranslation* translation);
