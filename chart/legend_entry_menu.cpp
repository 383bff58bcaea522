// SPDX-License-Identifier: GPL-3.0-or-later
// The legend's choice on the figure, and the menu a right click on one of
// its entries opens.
#include "chart_figure.h"

#include <QMenu>
#include <algorithm>

#include <qcustomplot.h>

#include "chart_legend.h"

void ChartFigure::setFigureSettings(const FigureSettings& settings) {
    // The settings are stored even when the legend is unchanged, but only a new legend choice
    // reaches the legend and triggers a redraw.
    const bool legendChanged = !(settings.legend == settings_.legend);
    settings_ = settings;
    if (!legendChanged)
        return;
    legend_->setChoice(settings_.legend);
    layersChanged();
    plot_->replot();
}

bool ChartFigure::legendEntryMenu(const QPoint& pos) {
    const QString name = legend_->nameAt(pos);
    // A click off every entry opens no menu and returns false, so the caller knows nothing was
    // handled.
    if (name.isEmpty())
        return false;
    auto* menu = new QMenu(plot_);
    menu->setObjectName(QStringLiteral("legend_entry_menu"));
    // The menu deletes itself once it closes, so each right click builds a fresh one.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // Both actions go through setFigureSettings and then report the stored settings to the
    // listener, if one is set.
    const auto choose = [this](const std::vector<std::string>& hidden) {
        FigureSettings s = settings_;
        s.legend.hidden = hidden;
        setFigureSettings(s);
        if (settingsChanged_)
            settingsChanged_(settings_);
    };
    menu->addAction(QStringLiteral("Hide “%1” in the legend").arg(name), plot_, [this, name, choose] {
        std::vector<std::string> hidden = settings_.legend.hidden;
        hidden.push_back(name.toStdString());
        choose(hidden);
    });
    // The option to show everything again is offered only while some entry is hidden; choosing it
    // empties the list.
    if (!settings_.legend.hidden.empty())
        menu->addAction(QStringLiteral("Show every legend entry"), plot_, [choose] { choose({}); });
    menu->popup(plot_->mapToGlobal(pos));
    return true;
}
