// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --translation none|peneloux|fitted for a diagram: the run's volumes as
// V - c. Pressures and temperatures stay the model's own; a volume the user
// types (T-P's Vin) is a real volume, at which the model runs as Vin + c.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cubic_equation.h"
#include "run_records.h"
#include "volume_translation.h"

// Takes "--translation METHOD" out of `args`. The method when given; the
// problem of a usage error as its text.
struct TranslationOption {
    std::optional<TranslationMethod> method;
    std::optional<std::string> problem;
};
TranslationOption takeTranslationOption(std::vector<std::string_view>& args);



// The JSON member `"translation": {"method": ..., "c": ...}` with a leading
// comma, for a method other than none; empty for none.
std::string translationJsonMember(const VolumeTranslation& translation);
