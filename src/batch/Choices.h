#pragma once

#include "batch/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

// The choices of a table from a comma-separated list of their command-line names
// (weld::Named::name; the check's steels and electrodes by theirs), or "all" for every one in
// table order. Names may repeat.
template<typename E> Parsed<std::vector<E>> parseChoices(std::string_view written);
// The choice of one command-line name, or nothing; and the names of all as "a, b or c".
template<typename E> std::optional<E> choiceOf(std::string_view name);
template<typename E> std::string choiceNames();

} // namespace batch
