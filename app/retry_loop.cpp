// SPDX-License-Identifier: GPL-3.0-or-later
#include "retry_loop.h"

#include <QEventLoop>
#include <QObject>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "energy_window.h"
#include "equation_runs.h"
#include "failed_runs_note.h"
#include "huge_pages.h"
#include "input_window.h"
#include "kept_setup_run.h"
#include "number_text.h"
#include "molar_mass_entry.h"
#include "results_window.h"
#include "run_driver.h"
#include "substance_library.h"
#include "unit_entry.h"
#include "value_list.h"
#include "volume_translation.h"

namespace {

// Shows the window and waits in an event loop of its own until it is gone.
void runUntilDestroyed(QWidget* window) {
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

// A run computed, shared with the kept curves rather than copied. Its lines
// name a value typed with a unit as it was typed.
KeptRun computed(const RunInputs& inputs, std::ostream& diagnostics, std::span<const TypedUnit> typed,
                 const VolumeTranslation& shift = {}) {
    std::ostringstream said;
    auto run = std::make_shared<const DiagramRun>(RunTranslated(static_cast<Equation>(inputs.eos), inputs, shift, said));
    diagnostics << problemAsTyped(said.str(), typed);
    return {std::make_shared<const RunInputs>(inputs), std::shared_ptr<const RunState>(run, &run->state), shift};
}

// The same, for a T-P run under a volume translation: the typed Vin is a
// real volume, so the model runs at Vin + c. Only where the results window
// offers the translation, for a compound of the library.
KeptRun computed(const RunInputs& inputs, TranslationMethod method, std::ostream& diagnostics,
                 std::span<const TypedUnit> typed) {
    VolumeTranslation shift;
    if (inputs.TypeSelect == TP && method != TranslationMethod::None && SubstanceLibrary::builtin().find(inputs.Mname)) {
        const auto found = runTranslation(method, inputs, static_cast<Equation>(inputs.eos));
        if (const auto* t = std::get_if<VolumeTranslation>(&found)) shift = *t;
    }
    return computed(inputs, diagnostics, typed, shift);
}

// A failed member by its constant, with the last line its run said.
FailedRun failedRun(const RunInputs& member, std::string said) {
    while (!said.empty() && said.back() == '\n') said.pop_back();
    const std::size_t line = said.rfind('\n');
    if (line != std::string::npos) said.erase(0, line + 1);
    return {familyMemberName(member.TypeSelect, FamilyConstant(member)), said};
}

// An opened setup becomes the session's: the next run's inputs (and the
// input window's copies), its list, the units, the translation, the figure
// settings and the kept curves, computed again.
void takeSetup(const ChartSetup& setup, RunInputs& inputs, FamilyEntry& family, UnitSystem& units,
               TranslationMethod& translation, std::string& translated, FigureSettings& figureSettings, KeptRuns& kept) {
    const RunInputs& in = setup.inputs;
    inputs.TypeSelect = in.TypeSelect;
    inputs.eos = in.eos;
    inputs.outfile = in.outfile;
    inputs.Mname_last = inputs.Mname = in.Mname;
    inputs.div_last = inputs.div = in.div;
    for (auto [field, last] : {std::pair{&RunInputs::Tc, &RunInputs::Tc_last}, {&RunInputs::Pc, &RunInputs::Pc_last},
                               {&RunInputs::w, &RunInputs::w_last}, {&RunInputs::Tin, &RunInputs::Tin_last},
                               {&RunInputs::Pinit, &RunInputs::Pinit_last}, {&RunInputs::Pfin, &RunInputs::Pfin_last},
                               {&RunInputs::Pin, &RunInputs::Pin_last}, {&RunInputs::Vin, &RunInputs::Vin_last},
                               {&RunInputs::Tinit, &RunInputs::Tinit_last}, {&RunInputs::Tfin, &RunInputs::Tfin_last}}) {
        inputs.*field = in.*field;
        // The values the setup's data type does not have stay as they were typed.
        if (in.*field != 0) inputs.*last = in.*field;
    }
    family = {};
    if (!setup.family.empty()) {
        family.typeSelect = in.TypeSelect;
        family.values = setup.family;
        for (double x : setup.family) family.text += (family.text.empty() ? "" : ", ") + numberText(x);
    }
    units = setup.units;
    translation = setup.translation;
    translated = in.Mname;
    figureSettings = setup.figure;
    kept.clear();
    for (const KeptSetup& k : setup.kept) {
        KeptSetupRun again = runKeptSetup(k);
        if (again.run->state.ErrorFlag != 0) continue;  // only a run without error could be kept
        kept.push_back({std::make_shared<const RunInputs>(k.inputs),
                        std::shared_ptr<const RunState>(again.run, &again.run->state), again.translation});
    }
}

}  // namespace

int runRetryLoop(RunInputs& inputs, std::ostream& diagnostics) {
    int RetryFlag = 1;
    int runs = 0;
    KeptRuns kept;       // until QUIT
    FigureSettings figureSettings;  // for Save Fig and Copy image, until QUIT
    EnergyChartMemory energyCharts;  // the energy charts' choices and kept domes, until QUIT
    FamilyEntry family;  // the list or range last typed
    UnitSystem units;    // chosen under "Units", until QUIT
    TranslationMethod translation = TranslationMethod::None;  // chosen under "Volume translation", until QUIT
    bool rerun = false;  // the last inputs again, for a translation chosen in a T-P window
    std::string translated;  // the substance the translation was chosen for
    std::vector<TypedUnit> typed;  // the entries typed in other units, as RUN last read them
    std::vector<QString> overlays;  // switched on in a T-P window run anew for a translation
    std::optional<ChartSetup> opened;  // by "Open setup…": the next window draws it
    while (RetryFlag == 1) {
        bool ranToEnd = rerun;
        if (!rerun) {
            typed.clear();
            auto* input = new InputWindow(inputs, nullptr, &family);
            QObject::connect(input, &InputWindow::runAccepted, [&ranToEnd, &typed, input, &inputs] {
                ranToEnd = true;
                typed = typedUnitsIn(input, molarMassIn(input, inputs.Mname));
            });
            runUntilDestroyed(input);
        }
        rerun = false;
        if (!ranToEnd) {
            // Closed by the window manager before RUN: the user is done.
            break;
        }

        if (opened) {
            takeSetup(*opened, inputs, family, units, translation, translated, figureSettings, kept);
            typed.clear();
            overlays.clear();
        }
        // A translation is the substance's own: another substance starts untranslated.
        if (translation != TranslationMethod::None && inputs.Mname != translated) translation = TranslationMethod::None;
        {
            // A family's members before the last, which RunInputs holds: the
            // curves beside it. One that fails has said why on `diagnostics`.
            KeptRuns members;
            std::vector<FailedRun> failed;  // said in the window too
            if (family.typeSelect == inputs.TypeSelect) {
                const Family f = EquationFamilyOf(static_cast<Equation>(inputs.eos), inputs, family.values);
                for (std::size_t i = 0; i + 1 < f.members.size(); ++i) {
                    std::ostringstream said;
                    KeptRun member = computed(f.members[i], translation, said, typed);
                    diagnostics << said.str() << std::flush;
                    ++runs;
                    if (member.state->ErrorFlag == 0)
                        members.push_back(std::move(member));
                    else
                        failed.push_back(failedRun(f.members[i], said.str()));
                }
            }
            KeptRun run = computed(inputs, translation, diagnostics, typed);
            ++runs;

            auto* results = new ResultsWindow(std::move(run), std::move(members), &kept);
            addFailedRunsNote(results, failed);
            results->offerUnits(&units);
            results->offerTranslation(&translation);
            results->carryOverlays(&overlays);
            results->rememberFigureSettings(&figureSettings);
            results->offerEnergyCharts(&energyCharts);
            if (opened) results->applySetup(*opened);
            opened.reset();
            results->offerSetups(&opened);
            // retry and end; a close through the window manager leaves the flag at 1.
            QObject::connect(results, &ResultsWindow::retryPressed, [&RetryFlag] { RetryFlag = 1; });
            QObject::connect(results, &ResultsWindow::quitPressed, [&RetryFlag] { RetryFlag = 0; });
            QObject::connect(results, &ResultsWindow::rerunAsked, [&rerun] { rerun = true; });
            runUntilDestroyed(results);
            translated = inputs.Mname;
        }
        // The heap kept the run's and the chart's blocks for fast replots;
        // with the window gone they go back to the system. Kept runs stay.
        giveBackFreeMemory();
    }
    return runs;
}
