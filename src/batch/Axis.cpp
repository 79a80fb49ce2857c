/*
 * Parses the text of one table length into a list of values or a counted range, and gives back
 * each value as a double and as text. parse treats a text without a colon as a list. Any other
 * text is a range: it is first tried as exact decimal steps (plainDecimal, scaled, decimalRange)
 * and otherwise stepped in double (doubleRange). A range stores only its start, step and count, so
 * value and text compute value i when asked. A list keeps each item's double, its text as written
 * and a JSON text.
 */
#include "batch/Axis.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

namespace batch {

namespace {

// Exact powers of ten as doubles, and as integers for the decimal steps.
constexpr double Pow10[16]
    = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Each index is a difference of two decimal counts that both lie from 0 to MaxDecimals, so an
// index never passes 15.
constexpr std::int64_t IntPow10[16] = {1,
                                       10,
                                       100,
                                       1000,
                                       10000,
                                       100000,
                                       1000000,
                                       10000000,
                                       100000000,
                                       1000000000,
                                       10000000000,
                                       100000000000,
                                       1000000000000,
                                       10000000000000,
                                       100000000000000,
                                       1000000000000000};
constexpr int MaxDecimals = 15;
// Integers up to this are doubles exactly, so a quotient by an exact power of ten is the
// correctly rounded value of the decimal: the double its text reads as.
constexpr std::int64_t ExactLimit = std::int64_t(1) << 53;

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view t)
{
    // One cursor i walks the text, and each part advances it. The final check refuses anything
    // left over. "-0.5e+3" passes; "+4" fails because only a minus is skipped, and ".5" fails for
    // want of a whole digit.
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < t.size() && t[i] == '-')
        ++i;
    const size_t whole = i;
    const size_t wholeDigits = digits();
    // A whole part of two or more digits may not start with 0, so "04" is refused while "0" and
    // "0.4" pass.
    if (wholeDigits == 0 || (wholeDigits > 1 && t[whole] == '0'))
        return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == t.size();
}

// A number written without exponent and with at most 15 significant digits: mantissa / 10^decimals.
struct Decimal
{
    std::int64_t mantissa = 0;
    int decimals = 0;
};

// Reads a sign, digits and an optional point, then folds any exponent into the decimal count.
// "-12.50" gives mantissa -1250 at 2 decimals. "1.5e2" gives 15 at 1, then -1 decimals, which the
// loop below turns into 150 at 0. "2e-3" gives 2 at 3.
std::optional<Decimal> plainDecimal(std::string_view t)
{
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    Decimal d;
    bool point = false;
    int significant = 0;
    size_t i = 0;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Zeros before the first nonzero digit are not counted, so "0.05" has one significant
            // digit; with at most 15 counted, the mantissa stays below 10^15, far inside int64.
            if (d.mantissa != 0 || c != '0')
                ++significant;
            if (significant > 15)
                return std::nullopt;
            d.mantissa = d.mantissa * 10 + (c - '0');
            if (point)
                ++d.decimals;
        } else {
            return std::nullopt;
        }
    }
    // An exponent moves the point: 1e-1 is the decimal 0.1 as much as 0.1 is, so a range
    // written with exponents steps as exactly and ends where it says.
    if (i < t.size()) {
        std::string_view exponent = t.substr(i + 1);
        bool down = false;
        if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
            down = exponent.front() == '-';
            exponent.remove_prefix(1);
        }
        // At most three exponent digits keep e below 1000, so the int cannot overflow; a large
        // exponent is then refused by the digit count or by MaxDecimals.
        if (exponent.empty() || exponent.size() > 3)
            return std::nullopt;
        int e = 0;
        for (const char c : exponent) {
            if (c < '0' || c > '9')
                return std::nullopt;
            e = e * 10 + (c - '0');
        }
        d.decimals += down ? e : -e;
        // A negative decimal count becomes trailing zeros of the mantissa, each counted as
        // significant, so the 15-digit bound still holds.
        for (; d.decimals < 0; ++d.decimals) {
            if (++significant > 15)
                return std::nullopt;
            d.mantissa *= 10;
        }
    }
    if (d.decimals > MaxDecimals)
        return std::nullopt;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

// `d` at `decimals` decimals, if that stays within the exact integers.
std::optional<std::int64_t> scaled(Decimal d, int decimals)
{
    // The caller passes decimals at least d.decimals. 0.1 (1 at 1 decimal) scaled to 2 decimals
    // uses factor 10 and gives 10. The mantissa is tested against ExactLimit divided by the
    // factor, so a product past 2^53 is never computed.
    const std::int64_t factor = IntPow10[decimals - d.decimals];
    if (d.mantissa > ExactLimit / factor || d.mantissa < -ExactLimit / factor)
        return std::nullopt;
    return d.mantissa * factor;
}

// Builds the digits without going through double. 1250 at 3 decimals gives the digits 0,5,2,1 from
// the lowest; one trailing zero is dropped, and the text is "1.25". 5 at 2 decimals is padded to
// "0.05". 300 at 2 decimals drops both fraction zeros and gives "3".
std::string_view decimalText(std::int64_t value, int decimals, Axis::TextBuffer &buffer)
{
    // The digits from the lowest up, at least one above the point.
    char digits[24];
    std::uint64_t magnitude
        = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    const bool negative = value < 0;
    int count = 0;
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count <= decimals)
        digits[count++] = '0';
    // Trailing zeros of the fraction are dropped, and with them a point left alone.
    int lowest = 0;
    while (lowest < decimals && digits[lowest] == '0')
        ++lowest;
    char *out = buffer.data();
    if (negative)
        *out++ = '-';
    for (int i = count - 1; i >= decimals; --i)
        *out++ = digits[i];
    if (lowest < decimals) {
        *out++ = '.';
        for (int i = decimals - 1; i >= lowest; --i)
            *out++ = digits[i];
    }
    return {buffer.data(), size_t(out - buffer.data())};
}

std::string tooMany()
{
    return "more than " + std::to_string(MaxRows) + " values";
}

} // namespace

Parsed<Axis> Axis::parse(std::string_view written)
{
    return written.find(':') == std::string_view::npos ? parseList(written) : parseRange(written);
}

// Items keep their order and their duplicates. An empty text splits into one empty item and is
// refused, so a parsed list always has at least one value.
Parsed<Axis> Axis::parseList(std::string_view written)
{
    Axis axis;
    for (const std::string_view part : split(written, ',')) {
        const std::string_view item = trimmed(part);
        if (item.empty())
            return {std::nullopt, "an empty item in the list"};
        const std::optional<double> value = number(item);
        if (!value)
            return {std::nullopt, quoted(item) + " is not a finite number"};
        TextBuffer buffer;
        // The JSON text is the item as written when it already is a JSON number, and otherwise the
        // shortest text of its value: "+4" becomes "4".
        const std::string json(isJsonNumber(item) ? item : shortest(*value, buffer));
        axis.m_list.push_back({*value, std::string(item), json});
    }
    axis.m_count = axis.m_list.size();
    return {std::move(axis), {}};
}

// Checks run in order: three parts, each a finite number, a positive step, and a stop not below
// the start. A start equal to the stop gives one value.
Parsed<Axis> Axis::parseRange(std::string_view written)
{
    const std::vector<std::string_view> parts = split(written, ':');
    if (parts.size() != 3)
        return {std::nullopt, "a range is start:stop:step"};
    double ends[3];
    for (size_t i = 0; i < 3; ++i) {
        const std::string_view item = trimmed(parts[i]);
        const std::optional<double> value = number(item);
        if (!value)
            return {std::nullopt, quoted(item) + " is not a finite number"};
        ends[i] = *value;
    }
    const auto [start, stop, step] = ends;
    if (step == 0)
        return {std::nullopt, "the step is zero"};
    if (step < 0)
        return {std::nullopt, "the step is negative; a range counts upwards"};
    if (stop < start)
        return {std::nullopt, "the stop is below the start, so the step would be negative"};
    // An empty optional means the exact path does not apply and is not an error; a filled one may
    // still carry the too-many error.
    if (std::optional<Parsed<Axis>> exact = decimalRange(parts))
        return std::move(*exact);
    return doubleRange(start, stop, step);
}

// 0.1:0.3:0.1 becomes 1:3:1 at one decimal, which gives (3 - 1) / 1 = 2 steps and 3 values.
// 1:2:0.25 scales all three to 2 decimals, 100:200:25, and gives 5 values. Integer division
// floors, so 0:1:0.3 ends at 0.9.
std::optional<Parsed<Axis>> Axis::decimalRange(const std::vector<std::string_view> &parts)
{
    // Plain decimals step in exact integers of their finest decimal.
    std::optional<Decimal> decimals[3];
    int finest = 0;
    for (size_t i = 0; i < 3; ++i) {
        decimals[i] = plainDecimal(trimmed(parts[i]));
        if (!decimals[i])
            return std::nullopt;
        finest = std::max(finest, decimals[i]->decimals);
    }
    const auto first = scaled(*decimals[0], finest);
    const auto last = scaled(*decimals[1], finest);
    const auto by = scaled(*decimals[2], finest);
    if (!first || !last || !by)
        return std::nullopt;
    const std::uint64_t steps = std::uint64_t(*last - *first) / std::uint64_t(*by);
    if (steps >= MaxRows)
        return Parsed<Axis> {std::nullopt, tooMany()};
    Axis axis;
    axis.m_kind = Kind::DecimalRange;
    axis.m_start = *first;
    axis.m_step = *by;
    axis.m_decimals = finest;
    axis.m_count = steps + 1;
    return Parsed<Axis> {std::move(axis), {}};
}

// The truncated quotient is only an estimate. The two loops move it to the largest count whose
// computed last value is not above stop, so rounding in the division neither drops the stop nor
// passes it. A quotient of 2.9999999 truncates to 2, and the first loop raises it to 3 if start +
// 3 × step ≤ stop.
Parsed<Axis> Axis::doubleRange(double start, double stop, double step)
{
    // The values start + i × step up to stop as computed.
    const double quotient = (stop - start) / step;
    // The comparison is negated so that an infinite quotient, as from stop - start overflowing, is
    // refused too.
    if (!(quotient < double(MaxRows)))
        return {std::nullopt, tooMany()};
    auto steps = std::int64_t(quotient);
    while (steps + 1 < std::int64_t(MaxRows) && start + double(steps + 1) * step <= stop)
        ++steps;
    while (steps > 0 && start + double(steps) * step > stop)
        --steps;
    // A step too small for values this large leaves a value where it was: the range would
    // repeat one row instead of counting.
    if (steps > 0
        && (!(start + step > start)
            || !(start + double(steps) * step > start + double(steps - 1) * step)))
        return {std::nullopt, "the step is too small to change values this large"};
    Axis axis;
    axis.m_kind = Kind::DoubleRange;
    axis.m_first = start;
    axis.m_by = step;
    axis.m_count = std::uint64_t(steps) + 1;
    return {std::move(axis), {}};
}

std::uint64_t Axis::size() const
{
    return m_count;
}

// For a decimal range the integer is exact and is divided once by an exact power of ten. So
// 0.1:0.3:0.1 yields 3 / 10, the double of "0.3", rather than 0.1 + 2 × 0.1.
double Axis::value(std::uint64_t i) const
{
    switch (m_kind) {
    case Kind::List:
        return m_list[i].value;
    case Kind::DecimalRange:
        return double(m_start + std::int64_t(i) * m_step) / Pow10[m_decimals];
    case Kind::DoubleRange:
        return m_first + double(i) * m_by;
    }
    return 0;
}

// A listed text is a view into the axis. A range's text is written into buffer and stays valid
// only until that buffer is used again.
std::string_view Axis::text(std::uint64_t i, TextBuffer &buffer) const
{
    switch (m_kind) {
    case Kind::List:
        return m_list[i].text;
    case Kind::DecimalRange:
        return decimalText(m_start + std::int64_t(i) * m_step, m_decimals, buffer);
    case Kind::DoubleRange:
        return shortest(value(i), buffer);
    }
    return {};
}

std::string_view Axis::jsonText(std::uint64_t i, TextBuffer &buffer) const
{
    return m_kind == Kind::List ? std::string_view(m_list[i].json) : text(i, buffer);
}

// A range's first value is its least because the step is positive, so only a list is scanned.
double Axis::min() const
{
    if (m_kind != Kind::List)
        return value(0);
    double low = std::numeric_limits<double>::infinity();
    for (const Listed &entry : m_list)
        low = std::min(low, entry.value);
    return low;
}

double Axis::max() const
{
    if (m_kind != Kind::List)
        return value(m_count - 1);
    double high = -std::numeric_limits<double>::infinity();
    for (const Listed &entry : m_list)
        high = std::max(high, entry.value);
    return high;
}

// Starts at the buffer size, which bounds any text written into a buffer, and raises it for longer
// listed texts or their JSON forms.
std::size_t Axis::maxTextLength() const
{
    std::size_t longest = std::tuple_size_v<TextBuffer>;
    for (const Listed &entry : m_list)
        longest = std::max({longest, entry.text.size(), entry.json.size()});
    return longest;
}

} // namespace batch
