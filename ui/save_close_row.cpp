// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_close_row.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* saveCloseRow(QWidget* window, std::function<void()> save) {
    auto* saveButton = new QPushButton(QStringLiteral("Save Fig"), window);
    saveButton->setObjectName(QStringLiteral("save_button"));
    // The window is the connection's context, so `save` runs with that window as receiver and is
    // disconnected once the window is destroyed.
    QObject::connect(saveButton, &QPushButton::clicked, window, std::move(save));
    auto* closeButton = new QPushButton(QStringLiteral("Close"), window);
    closeButton->setObjectName(QStringLiteral("close_button"));
    QObject::connect(closeButton, &QPushButton::clicked, window, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    // The stretch ahead of both buttons pushes them to the right end of the row. The layout is
    // made without a parent, so it shows only once the caller adds it somewhere.
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    return buttons;
}
