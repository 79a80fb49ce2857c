#pragma once

// The two forms of one check on the standard output: the report as text and one JSON object.

#include "check/Check.h"

#include <QString>

#include <string>

namespace calccli {

// The check report as plain text (check::plainText).
QString checkText(const check::CheckInput &input, const check::CheckResult &result);

// One JSON object: the input, the code, the geometry, strengths, stresses, capacities, rules,
// required_lf and ok; numbers in the shortest text that reads back to the same double, null
// where there is no value.
std::string checkJson(const check::CheckInput &input, const check::CheckResult &result);

} // namespace calccli
