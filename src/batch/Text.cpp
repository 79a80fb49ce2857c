/*
 * Helpers for a table's option text and output. They trim and split option text, quote values into
 * error lines, read numbers with a fixed '.' point, write a double's shortest text, and multiply
 * row counts without passing the row limit.
 */
#include "batch/Text.h"

#include "platform/numtext/NumText.h"

#include <algorithm>
#include <charconv>

namespace batch {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Each separator ends a part, so empty parts are kept. "a,,b" gives a, an empty part and b; a
// trailing separator adds a final empty part; an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

std::string invalidValue(std::string_view option, std::string_view value, const std::string &reason)
{
    return "invalid value " + quoted(value) + " for option '" + std::string(option)
        + "': " + reason;
}

std::optional<double> number(std::string_view text)
{
    return numtext::parseReal(QString::fromUtf8(text.data(), qsizetype(text.size())),
                              QLatin1Char('.'));
}

std::string_view shortest(double value, NumberBuffer &buffer)
{
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars fails only when the buffer is too small, and the caller then gets an empty view.
    return ec == std::errc() ? std::string_view(buffer.data(), size_t(end - buffer.data()))
                             : std::string_view();
}

std::uint64_t timesCapped(std::uint64_t a, std::uint64_t b)
{
    if (a == 0 || b == 0)
        return 0;
    // Checking b against (MaxRows + 1) / a + 1 keeps a × b from wrapping. With a = 10, b =
    // 2'000'000 exceeds 1'000'001 and gives MaxRows + 1. With a = 3 and b = 3 the min gives 9.
    if (a > MaxRows || b > (MaxRows + 1) / a + 1)
        return MaxRows + 1;
    return std::min(a * b, MaxRows + 1);
}

} // namespace batch
