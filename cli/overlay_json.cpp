// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay_json.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "equation_of_state.h"
#include "json_text.h"
#include "measured_saturation.h"
#include "vapour_pressure_curve.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void appendKey(std::string& out, std::string_view key) {
    appendJsonString(out, key);
    out += ':';
}

// A member's value in the units shown, by its name: T..., P..., V... or an area (P times V).
double shown(std::string_view name, double x, const UnitSystem& units, double shift) {
    // "above" and "below" are areas, pressure times volume. Converting the value first as a
    // pressure and then as a volume applies both unit factors. No shift is applied to areas.
    if (name == "above" || name == "below")
        return units.classic() ? x : units.show(units.show(x, Quantity::Pressure), Quantity::Volume);
    // The first letter decides the quantity: "T" and "Temperature" are temperatures, "P", "Pliq"
    // and "Pressure" are pressures, and every other name, such as "Vgas" or "Volume", is a volume.
    const Quantity q = name.starts_with('T') ? Quantity::Temperature
                       : name.starts_with('P') ? Quantity::Pressure
                                                : Quantity::Volume;
    // Only volumes are shifted (V − shift); this happens even in classic units.
    if (q == Quantity::Volume && shift != 0) x = x - shift;
    return units.classic() ? x : units.show(x, q);
}

template <class Value>
void appendObject(std::string& out, std::string_view key, std::initializer_list<std::pair<std::string_view, Value>> members,
                  const UnitSystem& units, double shift = 0) {
    // Values are written untouched only when the units are classic and there is no shift.
    const bool asComputed = units.classic() && shift == 0;
    out += ',';
    appendKey(out, key);
    out += '{';
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first) out += ',';
        first = false;
        appendKey(out, name);
        // Value is either double or a pointer to a vector. The vector is copied before conversion,
        // so the run's data stay as they are.
        if constexpr (std::is_same_v<Value, double>) {
            appendJsonNumber(out, asComputed ? value : shown(name, value, units, shift));
        } else if (asComputed) {
            appendJsonArray(out, *value);
        } else {
            std::vector<double> values = *value;
            for (double& x : values) x = shown(name, x, units, shift);
            appendJsonArray(out, values);
        }
    }
    out += '}';
}

}  // namespace

std::string overlayJsonMembers(int typeSelect, const DiagramRun& run, Equation equation, const UnitSystem& units,
                               double shift) {
    const Substance& substance = run.substance;
    const RunState& state = run.state;
    const EquationOfState& eos = EquationOfStateOf(equation);
    const auto envelope = eos.envelope(substance, OverlayPoints, DiagramVolumeLimit(typeSelect, state));
    // Used when the envelope cannot be had: a NaN critical point and empty arrays, so every key is
    // still written.
    const PhaseEnvelope none{{NaN, NaN, NaN}, {}, {}, {}, {}, {}, {}, {}, {}};
    const PhaseEnvelope& env = envelope ? *envelope : none;

    std::string out;
    appendObject<double>(out, "critical", {{"T", env.critical.T}, {"P", env.critical.P}, {"V", env.critical.V}}, units, shift);
    appendObject<const std::vector<double>*>(out, "dome",
                                             {{"T", &env.T}, {"P", &env.P}, {"Vliq", &env.Vliq}, {"Vgas", &env.Vgas}}, units, shift);
    appendObject<const std::vector<double>*>(out, "spinodal",
                                             {{"T", &env.T},
                                              {"Vliq", &env.spinodalVliq},
                                              {"Pliq", &env.spinodalPliq},
                                              {"Vgas", &env.spinodalVgas},
                                              {"Pgas", &env.spinodalPgas}}, units, shift);
    // No shift is passed here, since the correlation holds no volumes.
    if (typeSelect == TP) {
        // The library's measured curve for a compound it knows, over the run's temperatures.
        const auto curve = MeasuredVapourPressure(substance.Mname, state.Temperature, OverlayPoints);
        const std::vector<double> empty;
        appendObject<const std::vector<double>*>(out, "correlation",
                                                 {{"Temperature", curve ? &curve->Temperature : &empty},
                                                  {"Pressure", curve ? &curve->Pressure : &empty}}, units);
        // Where the correlation runs off near Tc, the range named as the chart shades it.
        if (const auto doubt = curve ? MeasuredVapourPressureDoubt(substance.Mname) : std::nullopt) {
            // Relies on appendObject ending with '}'. The brace is removed, "doubtful" is added
            // inside "correlation", and "}}" closes both objects.
            out.pop_back();  // the object's brace, put back after the range
            out += ",\"doubtful\":{\"above\":";
            appendJsonNumber(out, units.classic() ? doubt->above : units.show(doubt->above, Quantity::Temperature));
            out += ",\"reason\":";
            appendJsonString(out, doubt->reason);
            out += "}}";
        }
    }
    if (typeSelect == VP) {
        // Only a run below Tc has a two-phase range to draw the loop through.
        std::optional<IsothermLoop> loop;
        // The loop needs the envelope's critical point and a temperature below Tc; otherwise the
        // arrays are empty and the areas NaN.
        if (envelope && state.T < substance.Tc) {
            loop = eos.loop(substance, envelope->critical, state.T, state.Peq, state.Vliq, state.Vgas, OverlayPoints);
        }
        const std::vector<double> empty;
        appendObject<const std::vector<double>*>(
            out, "loop", {{"Volume", loop ? &loop->Volume : &empty}, {"Pressure", loop ? &loop->Pressure : &empty}}, units, shift);
        // Areas get no shift, because shown() never applies one to them.
        appendObject<double>(out, "areas", {{"above", loop ? loop->above : NaN}, {"below", loop ? loop->below : NaN}}, units);
    }
    return out;
}

std::string measuredJsonMember(const MeasuredPoints& points, const std::string& source, const UnitSystem& units) {
    std::string out;
    // Real volumes: no translation moves them.
    appendObject<const std::vector<double>*>(out, "measured", {{"T", &points.T}, {"P", &points.P}, {"Vliq", &points.Vliq}},
                                             units);
    std::string named = "\"source\":";
    appendJsonString(named, source);
    // The output begins ,"measured":{ so the first '{' is the object's own, and "source" becomes
    // its first member.
    out.insert(out.find('{') + 1, named + ",");
    return out;
}
