/*
 * Turns a group's Settings into the single-weld check's CheckInput, so that fillet and butt
 * strengths and reduction factors come from that check, and gives the range checks whose Errors
 * name the field at fault. The checkers chain: checkThickness runs checkLength, which runs
 * checkFinite first, so a NaN or infinite value is reported as non-finite rather than as out of
 * range. Every message writes its numbers through number.
 */
#include "group/Inputs.h"

#include <array>
#include <charconv>
#include <cmath>

namespace group {

namespace {

// Sets only form, steel, electrode and site, which is all the fillet strength lookup and its site
// factor are given here.
check::CheckInput filletInput(const Settings &settings)
{
    check::CheckInput input;
    input.form = weld::Form::SingleFillet;
    input.steel = settings.steel;
    input.electrode = settings.electrode;
    input.site = settings.site;
    return input;
}

// Both plates take t, so a thickness-dependent strength row is read at the plate being checked.
check::CheckInput buttInput(const Settings &settings, double t)
{
    check::CheckInput input;
    input.form = weld::Form::Butt;
    input.steel = settings.steel;
    input.grade = settings.grade;
    input.t1 = t;
    input.t2 = t;
    input.site = settings.site;
    input.oneSided = settings.oneSided;
    return input;
}

} // namespace

std::string number(double value)
{
    // nan and inf are written by hand before to_chars is tried.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // to_chars with no format gives the shortest text that reads back to the same double; "?"
    // stands in only if the buffer is too small.
    std::array<char, 32> buffer {};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("?");
}

std::optional<Error> checkFinite(std::string_view field, double value)
{
    if (std::isfinite(value))
        return std::nullopt;
    return Error {std::string(field),
                  std::string(field) + " = " + number(value) + " is not a finite number"};
}

std::optional<Error> checkLength(std::string_view field, double value, double max)
{
    if (auto error = checkFinite(field, value))
        return error;
    // The interval is open at 0, so 0 mm and negative lengths fail; a value equal to max passes.
    if (value > 0 && value <= max)
        return std::nullopt;
    return Error {std::string(field),
                  std::string(field) + " = " + number(value) + " mm is outside (0, " + number(max)
                      + "]"};
}

std::optional<Error> checkThickness(std::string_view field, double value, check::Steel steel)
{
    if (auto error = checkLength(field, value, check::MaxThickness))
        return error;
    // A Q345GJ plate of exactly the minimum thickness is rejected as well, because the test is <=.
    if (steel == check::Steel::Q345GJ && value <= check::Q345GJMinThickness) {
        return Error {std::string(field),
                      std::string(field) + " = " + number(value)
                          + " mm is too thin for Q345GJ, whose strengths start above "
                          + number(check::Q345GJMinThickness) + " mm"};
    }
    return std::nullopt;
}

std::optional<Error> checkLoads(const Loads &loads)
{
    const std::array<std::pair<std::string_view, double>, 6> values = {{
        {"normal", loads.normal},
        {"shear", loads.shear},
        {"shear-x", loads.shearX},
        {"moment", loads.moment},
        {"moment-y", loads.momentY},
        {"torsion", loads.torsion},
    }};
    // An Error is made only for the load at fault: a group's check asks this of every load.
    for (const auto &[field, value] : values) {
        // checkFinite is called again only to build the Error for the first non-finite load, in
        // the array's order.
        if (!std::isfinite(value))
            return checkFinite(field, value);
    }
    // e is optional and is checked only when present.
    if (loads.e)
        return checkFinite("e", *loads.e);
    return std::nullopt;
}

std::optional<Error> checkPair(const Settings &settings)
{
    if (check::filletStrength(settings.steel, settings.electrode))
        return std::nullopt;
    // Lists every electrode that Table 4.4.5 pairs with the chosen steel, comma-separated, so the
    // message shows what would be accepted.
    std::string takes;
    for (const auto &entry : check::Electrodes) {
        if (!check::filletStrength(settings.steel, entry.value))
            continue;
        takes += (takes.empty() ? "" : ", ") + std::string(entry.name);
    }
    return Error {"electrode",
                  "steel " + std::string(check::name(settings.steel)) + " takes no electrode "
                      + std::string(check::name(settings.electrode)) + " in Table 4.4.5; it takes "
                      + takes};
}

double filletStrength(const Settings &settings)
{
    return check::baseStrengths(filletInput(settings)).fw;
}

double filletFactor(const Settings &settings)
{
    return check::reductionFactor(filletInput(settings));
}

check::CheckStrengths buttStrengths(const Settings &settings, double t)
{
    const check::CheckInput input = buttInput(settings, t);
    // The factor multiplies ft, fc and fv alike; with a factor of 0.9, an ft of 215 becomes 193.5.
    check::CheckStrengths strengths = check::baseStrengths(input);
    const double factor = check::reductionFactor(input);
    strengths.ft *= factor;
    strengths.fc *= factor;
    strengths.fv *= factor;
    return strengths;
}

double buttFactor(const Settings &settings)
{
    return check::reductionFactor(buttInput(settings, 10));
}

} // namespace group
