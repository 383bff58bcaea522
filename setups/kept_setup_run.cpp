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
    std::ostringstream said;  // a kept run had none to say
    return {std::make_shared<const DiagramRun>(RunTranslated(equation, kept.inputs, shift, said)), shift};
}
