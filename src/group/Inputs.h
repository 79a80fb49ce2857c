#pragma once

#include "group/Group.h"

#include <optional>
#include <string>
#include <string_view>

// The checks of single inputs and the strengths every kind of group takes from the
// single-weld check, in one place for the fillet groups, the angles and the butt welds.
namespace group {

// A number as the messages write it: the shortest text that reads back to it.
std::string number(double value);

// A length in (0, max] mm; a thickness in (0, 100] mm and, for Q345GJ, above 16 mm, where its
// rows of Table 4.4.5 start; a number that is finite. Each names `field` in its Error.
std::optional<Error> checkLength(std::string_view field, double value, double max);
std::optional<Error> checkThickness(std::string_view field, double value, check::Steel steel);
std::optional<Error> checkFinite(std::string_view field, double value);
// Every load of `loads` finite, e included when given.
std::optional<Error> checkLoads(const Loads &loads);
// Table 4.4.5 gives a fillet strength for the steel with the electrode.
std::optional<Error> checkPair(const Settings &settings);

// Table 4.4.5's ffw before the reduction factors, and the factors of 4.4.5-4 for a fillet
// weld (site) and a butt weld (site, one-sided).
double filletStrength(const Settings &settings);
double filletFactor(const Settings &settings);
// ft (by grade), fc, fv of a plate of thickness t, the factors applied; the factors alone.
check::CheckStrengths buttStrengths(const Settings &settings, double t);
double buttFactor(const Settings &settings);

} // namespace group
