// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept_setup_run.h"

#include <sstream>
#include <variant>

KeptSetupRun runKeptSetup(const KeptSetup& kept) {
    const auto equation = static_cast<Equation>(kept.inputs.eos);
    VolumeTranslation shift;
    if (kept.translation != TranslationMethod::None) {
        // The same c as when it was kept: the compound and the equation decide it.
        const auto found = runTranslation(kept.translation, kept.inputs, equation);
        if (const auto* t = std::get_if<VolumeTranslation>(&found)) shift = *t;
    }
    // An isochore's Vin is a real volume: the model runs at Vin + c.
    const RunInputs model = kept.inputs.TypeSelect == TP ? modelInputs(kept.inputs, shift) : kept.inputs;
    std::ostringstream said;  // a kept run had none to say
    return {std::make_shared<const DiagramRun>(RunEquationDiagram(equation, model, said)), shift};
}
