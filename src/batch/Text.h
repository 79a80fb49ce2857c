#pragma once

#include "platform/result/ValueOr.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the parts of a table share: the form of their errors, the row limit, and the reading and
// writing of the texts they are given.
namespace batch {

// A value, or the reason there is none; a table's texts and errors are plain strings.
template<typename T> using Parsed = result::ValueOr<T, std::string>;

// The most rows a table may have.
inline constexpr std::uint64_t MaxRows = 10'000'000;

// Room for the text of any double.
using NumberBuffer = std::array<char, 40>;

// `text` without the blanks (spaces, tabs) around it.
std::string_view trimmed(std::string_view text);
// The parts of `text` between the separators; one part for a text without any.
std::vector<std::string_view> split(std::string_view text, char separator);
// 'text', as an error names a value.
std::string quoted(std::string_view text);
// A finite number as the single calculation reads it, whatever the locale.
std::optional<double> number(std::string_view text);
// The shortest text that reads back to the same double, written into `buffer`.
std::string_view shortest(double value, NumberBuffer &buffer);
// a × b, counting anything past MaxRows as MaxRows + 1.
std::uint64_t timesCapped(std::uint64_t a, std::uint64_t b);

// One line naming the option, the value and what is wrong with it.
std::string invalidValue(std::string_view option, std::string_view value,
                         const std::string &reason);
// No T, but that line.
template<typename T>
Parsed<T> refused(std::string_view option, std::string_view value, const std::string &reason)
{
    return {std::nullopt, invalidValue(option, value, reason)};
}

} // namespace batch
