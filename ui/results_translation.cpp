// SPDX-License-Identifier: GPL-3.0-or-later
// The results window with the model's volumes translated, as chosen under
// "Volume translation" in the chart's menu.

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <iostream>

#include "chart_figure.h"
#include "chart_overlays.h"
#include "number_text.h"
#include "results_window.h"
#include "substance_library.h"
#include "switch_menu.h"
#include "window_style.h"

using namespace window_style;

namespace {

struct Choice {
    TranslationMethod method;
    const char* title;
};
constexpr Choice choices[] = {{TranslationMethod::None, "None"},
                              {TranslationMethod::Peneloux, "Péneloux"},
                              {TranslationMethod::Fitted, "Fitted at 0.7 Tc"}};

}  // namespace

UnitSystem ResultsWindow::shownUnits() {
    UnitSystem u = *units_;
    // T-P's one volume, Vin, is the real one typed.
    if (translation_.method != TranslationMethod::None && inputs_.TypeSelect != TP) {
        // model = shown * num / den + modelZero: the shown volume is V - c.
        const Unit& chosen = *u.V;
        translatedVolume_ = chosen;
        translatedVolume_.modelZero = chosen.modelZero + static_cast<long double>(translation_.c);
        u.V = &translatedVolume_;
    }
    return u;
}

void ResultsWindow::offerTranslation(TranslationMethod* method) {
    translationMethod_ = method;
    if (!fig_ || !units_ || !SubstanceLibrary::builtin().find(inputs_.Mname))
        return;
    QMenu* menu = new SwitchMenu(QStringLiteral("Volume translation"), fig_->contextMenu());
    auto* group = new QActionGroup(menu);
    for (const Choice& c : choices) {
        QAction* a = menu->addAction(QString::fromUtf8(c.title));
        a->setCheckable(true);
        a->setObjectName(QStringLiteral("translation_") + QLatin1String(translationName(c.method).data()));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, c] { translate(c.method); });
    }
    fig_->contextMenu()->addMenu(menu);
    auto* note = addLabel(this, "translation_label", QString(), {400, 585}, 30, textFont(9));
    note->setWordWrap(true);
    note->resize(290, 50);
    note->hide();
    // A window shows exactly what it always did until a translation is chosen.
    if (*method != TranslationMethod::None)
        translate(*method);
    else if (QAction* none = menu->findChild<QAction*>(QStringLiteral("translation_none")))
        none->setChecked(true);
}

void ResultsWindow::carryOverlays(std::vector<QString>* texts) {
    carriedOverlays_ = texts;
    if (!texts || !fig_ || !fig_->overlays())
        return;
    fig_->overlays()->updateAvailability();
    for (const QString& text : *texts)
        if (QAction* a = fig_->overlays()->action(text); a && a->isEnabled())
            a->setChecked(true);
    texts->clear();
}

void ResultsWindow::translate(TranslationMethod method) {
    auto* note = findChild<QLabel*>(QStringLiteral("translation_label"));
    QString said;
    VolumeTranslation chosen;
    const bool isochore = inputs_.TypeSelect == TP;
    if (method != TranslationMethod::None) {
        // The run's own equation's shift.
        const auto found = runTranslation(method, inputs_, static_cast<Equation>(inputs_.eos));
        if (const auto* refused = std::get_if<std::string>(&found)) {
            said = QStringLiteral("Volume translation: ") + QString::fromStdString(*refused);
            // The isochore stays as it was computed.
            if (isochore) chosen = run_.translation;
        } else {
            chosen = std::get<VolumeTranslation>(found);
            *translationMethod_ = method;
        }
    } else {
        *translationMethod_ = method;
    }
    if (!said.isEmpty()) std::cerr << said.toStdString() << std::endl;
    if (isochore && (chosen.method != run_.translation.method || chosen.c != run_.translation.c)) {
        // Vin is a real volume: the model must run again at Vin + c, with the same overlays.
        if (carriedOverlays_ && fig_->overlays())
            for (const QAction* a : fig_->overlays()->switches())
                if (a->isChecked())
                    carriedOverlays_->push_back(a->text());
        emit rerunAsked();
        close();
        return;
    }
    translation_ = chosen;
    for (const Choice& c : choices)
        if (QAction* a = fig_->contextMenu()->findChild<QAction*>(QStringLiteral("translation_") +
                                                                   QLatin1String(translationName(c.method).data())))
            a->setChecked(c.method == chosen.method);
    if (chosen.method != TranslationMethod::None) {
        note->setText(QStringLiteral("Volumes translated (%1):\nV − c, c = %2 L/mol")
                          .arg(chosen.method == TranslationMethod::Peneloux ? QStringLiteral("Péneloux")
                                                                            : QStringLiteral("fitted"),
                               QString::fromStdString(fixedText(chosen.c, 5))));
    } else {
        note->setText(said);
    }
    note->setVisible(!note->text().isEmpty());
    // The measured substance stays where it is; kept curves keep their own.
    fig_->setTranslation(chosen);
    if (kept_)
        drawBeside();
    showUnits();
}
