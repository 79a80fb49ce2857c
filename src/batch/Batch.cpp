/*
 * Turns command options into tables of inputs for the weld calculator and for the code check, and
 * writes every combination as CSV or JSON Lines rows. makeTable and makeCheckTable parse each
 * option, with choices through parseChoices and lengths through Axis. They refuse values outside
 * the limits and tables of more than MaxRows rows. write runs nested loops over a table's axes,
 * computes each row and puts its text into an Output. Output gathers the text into large pieces
 * for a Sink, and the FILE* overloads wrap a C stream as that sink. A row is counted only once the
 * sink has taken the piece that holds it, so a failed write still reports how many rows got out.
 */
#include "batch/Batch.h"

#include "platform/numtext/NumText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace batch {

namespace {

// Exact powers of ten as doubles, and as integers for the decimal steps.
constexpr double Pow10[16]
    = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Each index is a difference of two decimal counts, both from 0 to MaxDecimals, so every lookup
// stays within the 16 entries.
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

// Only spaces and tabs count as blanks. A text of blanks alone becomes empty, which the list and
// choice parsers refuse as an empty item.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Always yields one part more than there are separators: "a,,b" gives a, an empty part and b, and
// an empty text gives one empty part. The parts are views into text, which must outlive them.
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

// No T, but one line naming the option, the value and what is wrong with it.
template<typename T>
Parsed<T> refused(std::string_view option, std::string_view value, const std::string &reason)
{
    // The message reads, for example: invalid value '0:1:0' for option '--hf': the step is zero.
    return {std::nullopt,
            "invalid value " + quoted(value) + " for option '" + std::string(option)
                + "': " + reason};
}

// A finite number as the single calculation reads it, whatever the locale.
std::optional<double> number(std::string_view text)
{
    // The view's bytes are read as UTF-8, and the decimal separator is fixed to a full stop.
    return numtext::parseReal(QString::fromUtf8(text.data(), qsizetype(text.size())),
                              QLatin1Char('.'));
}

// std::to_chars with no format writes the shortest text that reads back as the same double; a text
// that does not fit gives an empty view.
std::string_view shortest(double value, Axis::TextBuffer &buffer)
{
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string_view(buffer.data(), size_t(end - buffer.data()))
                             : std::string_view();
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view t)
{
    // Moves one cursor through the sign, the whole part, the fraction and the exponent. A part
    // missing its digits, or any character left at the end, makes the result false. "1E5" passes;
    // "+1" and "1." do not.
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
    // "04" and "-007" are refused here, while "0" and "-0.5" pass.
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

// Exponents are accepted too and only shift the decimal count. "3.25" gives 325 at 2 decimals.
// "-7e1" gives 7 at -1 decimals, which the loop below turns into -70 at 0. "4.5e-2" gives 45 at 3.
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
            // Zeros before the first nonzero digit do not count, so "0.000123" has three
            // significant digits; the cap of 15 keeps the mantissa under 10^15.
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
        // Three digits at most keep e small enough for an int.
        if (exponent.empty() || exponent.size() > 3)
            return std::nullopt;
        int e = 0;
        for (const char c : exponent) {
            if (c < '0' || c > '9')
                return std::nullopt;
            e = e * 10 + (c - '0');
        }
        d.decimals += down ? e : -e;
        for (; d.decimals < 0; ++d.decimals) {
            if (++significant > 15)
                return std::nullopt;
            d.mantissa *= 10;
        }
    }
    // More than 15 decimals would index past the power tables.
    if (d.decimals > MaxDecimals)
        return std::nullopt;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

// `d` at `decimals` decimals, if that stays within the exact integers.
std::optional<std::int64_t> scaled(Decimal d, int decimals)
{
    // Requires decimals to be at least d.decimals. The mantissa is checked against ExactLimit /
    // factor before multiplying, which keeps the product within ±2^53, where every integer is an
    // exact double. 2.5 (25 at 1) at 3 decimals uses factor 100 and gives 2500.
    const std::int64_t factor = IntPow10[decimals - d.decimals];
    if (d.mantissa > ExactLimit / factor || d.mantissa < -ExactLimit / factor)
        return std::nullopt;
    return d.mantissa * factor;
}

// Writes the exact value / 10^decimals. -1250 at 3 gives "-1.25". 7 at 3 is padded to the digits
// 7,0,0,0 and gives "0.007". 4200 at 2 drops both fraction zeros and gives "42".
std::string_view decimalText(std::int64_t value, int decimals, Axis::TextBuffer &buffer)
{
    // The digits from the lowest up, at least one above the point.
    char digits[24];
    // Negating in unsigned arithmetic keeps the most negative int64 from overflowing.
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

// The table of names of a choice: the calculator's, or the check's steels and electrodes.
template<typename E> constexpr const auto &entriesOf()
{
    // Chosen at compile time: the check's steel and electrode choices come from check::table, and
    // every other choice from weld::table.
    if constexpr (std::is_same_v<E, check::Steel> || std::is_same_v<E, check::Electrode>)
        return check::table<E>();
    else
        return weld::table<E>();
}

} // namespace

// A linear scan with an exact, case-sensitive comparison; the first entry with that name wins.
template<typename E> std::optional<E> choiceOf(std::string_view name)
{
    for (const auto &entry : entriesOf<E>()) {
        if (entry.name == name)
            return entry.value;
    }
    return std::nullopt;
}

// Joins the names in table order with commas, and with "or" before the last: three names give "a,
// b or c", and one gives just that name.
template<typename E> std::string choiceNames()
{
    std::string names;
    const auto &entries = entriesOf<E>();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            names += i + 1 == entries.size() ? " or " : ", ";
        names += entries[i].name;
    }
    return names;
}

namespace {

// a × b, counting anything past MaxRows as MaxRows + 1.
std::uint64_t timesCapped(std::uint64_t a, std::uint64_t b)
{
    // Zero in either factor gives zero. When the next test holds, a × b is surely above MaxRows +
    // 1. Otherwise a × b is at most MaxRows + 1 + a, so the multiplication cannot overflow. A
    // capped value passed back in stays capped, which lets calls be chained.
    if (a == 0 || b == 0)
        return 0;
    if (a > MaxRows || b > (MaxRows + 1) / a + 1)
        return MaxRows + 1;
    return std::min(a * b, MaxRows + 1);
}

// Gives "min to max" in shortest texts, each in its own buffer because both views are read while
// the string is built.
std::string limitsText(const weld::Range &limits)
{
    Axis::TextBuffer low;
    Axis::TextBuffer high;
    return std::string(shortest(limits.min, low)) + " to "
        + std::string(shortest(limits.max, high));
}

// The first value of `axis` outside `limits`, if any.
std::optional<double> outside(const Axis &axis, const weld::Range &limits)
{
    // A quick test on the axis's least and greatest values comes first. Only when it fails are the
    // values scanned in order, so the first value out of limits is the one reported.
    if (axis.min() >= limits.min && axis.max() <= limits.max)
        return std::nullopt;
    for (std::uint64_t i = 0; i < axis.size(); ++i) {
        const double v = axis.value(i);
        if (v < limits.min || v > limits.max)
            return v;
    }
    return std::nullopt;
}

} // namespace

// --- Axis ----------------------------------------------------------------------------------

Parsed<Axis> Axis::parse(std::string_view written)
{
    // A text with no colon is a comma list, kept in order with its duplicates. Anything else must
    // be start:stop:step, and is stepped exactly in decimal when it can be and in double
    // otherwise.
    Axis axis;
    if (written.find(':') == std::string_view::npos) {
        for (const std::string_view part : split(written, ',')) {
            const std::string_view item = trimmed(part);
            if (item.empty())
                return {std::nullopt, "an empty item in the list"};
            const std::optional<double> value = number(item);
            if (!value)
                return {std::nullopt, quoted(item) + " is not a finite number"};
            TextBuffer buffer;
            // A listed text that is not a JSON number, such as "+4", keeps its written text for
            // CSV but gets its value's shortest text for JSON.
            const std::string json(isJsonNumber(item) ? item : shortest(*value, buffer));
            axis.m_list.push_back({*value, std::string(item), json});
        }
        axis.m_count = axis.m_list.size();
        return {std::move(axis), {}};
    }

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
    const std::string tooMany = "more than " + std::to_string(MaxRows) + " values";

    // Plain decimals step in exact integers of their finest decimal.
    std::optional<Decimal> decimals[3];
    int finest = 0;
    for (size_t i = 0; i < 3; ++i) {
        decimals[i] = plainDecimal(trimmed(parts[i]));
        // finest comes from the ends that read as plain decimals, but it is used only when all
        // three do.
        if (decimals[i])
            finest = std::max(finest, decimals[i]->decimals);
    }
    if (decimals[0] && decimals[1] && decimals[2]) {
        const auto first = scaled(*decimals[0], finest);
        const auto last = scaled(*decimals[1], finest);
        const auto by = scaled(*decimals[2], finest);
        // Any end beyond ±2^53 at the finest decimal sends the whole range to double steps.
        if (first && last && by) {
            // 0:1:0.3 scales to 0:10:3 at one decimal. 10 / 3 floors to 3 steps, so the values are
            // 0, 0.3, 0.6 and 0.9, and the stop itself is left out.
            const std::uint64_t steps = std::uint64_t(*last - *first) / std::uint64_t(*by);
            if (steps >= MaxRows)
                return {std::nullopt, tooMany};
            axis.m_kind = Kind::DecimalRange;
            axis.m_start = *first;
            axis.m_step = *by;
            axis.m_decimals = finest;
            axis.m_count = steps + 1;
            return {std::move(axis), {}};
        }
    }

    // Anything else steps in double: the values start + i × step up to stop as computed.
    const double quotient = (stop - start) / step;
    // The comparison is negated so that an infinite quotient, from stop - start overflowing, is
    // refused as well.
    if (!(quotient < double(MaxRows)))
        return {std::nullopt, tooMany};
    // Truncating the quotient only estimates the count. The loops then correct it against the
    // values as actually computed, so rounding neither drops the stop nor passes it.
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

double Axis::value(std::uint64_t i) const
{
    switch (m_kind) {
    case Kind::List:
        return m_list[i].value;
    case Kind::DecimalRange:
        // One exact integer is divided once by an exact power of ten. For 0:0.3:0.1, i = 3 gives 3
        // / 10, the double that "0.3" reads as, not 3 × 0.1.
        return double(m_start + std::int64_t(i) * m_step) / Pow10[m_decimals];
    case Kind::DoubleRange:
        return m_first + double(i) * m_by;
    }
    return 0;
}

// Range texts go into buffer, so a caller that keeps one text while asking for another must pass a
// second buffer.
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

double Axis::min() const
{
    // With a positive step, a range's first and last values are its least and greatest, so only a
    // list is scanned.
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

std::size_t Axis::maxTextLength() const
{
    // The buffer size covers any range text; listed texts and their JSON forms can be longer.
    std::size_t longest = std::tuple_size_v<TextBuffer>;
    for (const Listed &entry : m_list)
        longest = std::max({longest, entry.text.size(), entry.json.size()});
    return longest;
}

// --- Tables --------------------------------------------------------------------------------

template<typename E> Parsed<std::vector<E>> parseChoices(std::string_view written)
{
    // "all", with blanks around it ignored, takes every entry in table order. Otherwise names are
    // taken in the order written, and a repeated name gives a repeated choice.
    std::vector<E> choices;
    if (trimmed(written) == "all") {
        for (const auto &entry : entriesOf<E>())
            choices.push_back(entry.value);
        return {std::move(choices), {}};
    }
    for (const std::string_view part : split(written, ',')) {
        const std::string_view name = trimmed(part);
        if (name.empty())
            return {std::nullopt, "an empty item in the list"};
        const std::optional<E> choice = choiceOf<E>(name);
        if (!choice)
            return {std::nullopt, quoted(name) + " is none of " + choiceNames<E>() + " (or all)"};
        choices.push_back(*choice);
    }
    return {std::move(choices), {}};
}

// The template is defined only in this file, so each type used elsewhere is instantiated here.
template Parsed<std::vector<weld::Form>> parseChoices<weld::Form>(std::string_view);
template Parsed<std::vector<weld::Grade>> parseChoices<weld::Grade>(std::string_view);
template Parsed<std::vector<weld::Electrode>> parseChoices<weld::Electrode>(std::string_view);
template Parsed<std::vector<check::Steel>> parseChoices<check::Steel>(std::string_view);
template Parsed<std::vector<check::Electrode>> parseChoices<check::Electrode>(std::string_view);

// Every choice of the calculator and of the check.
template std::optional<weld::Form> choiceOf<weld::Form>(std::string_view);
template std::optional<weld::Grade> choiceOf<weld::Grade>(std::string_view);
template std::optional<weld::Electrode> choiceOf<weld::Electrode>(std::string_view);
template std::optional<check::Steel> choiceOf<check::Steel>(std::string_view);
template std::optional<check::Electrode> choiceOf<check::Electrode>(std::string_view);
template std::string choiceNames<weld::Form>();
template std::string choiceNames<weld::Grade>();
template std::string choiceNames<weld::Electrode>();
template std::string choiceNames<check::Steel>();
template std::string choiceNames<check::Electrode>();

// The capped product of the five lengths; MaxRows + 1 stands for any count that is too large.
std::uint64_t Table::rows() const
{
    std::uint64_t rows = timesCapped(forms.size(), grades.size());
    rows = timesCapped(rows, electrodes.size());
    rows = timesCapped(rows, hf.size());
    return timesCapped(rows, lf.size());
}

// Options are parsed in the order form, grade, electrode, hf, lf, and the first refusal is
// returned. The row count is checked before the limits, and --unchecked skips only the limits
// check.
Parsed<Table> makeTable(const TableOptions &options)
{
    const auto invalid = refused<Table>;
    Table table;
    const auto forms = parseChoices<weld::Form>(options.form);
    if (!forms)
        return invalid("--form", options.form, forms.error);
    const auto grades = parseChoices<weld::Grade>(options.grade);
    if (!grades)
        return invalid("--grade", options.grade, grades.error);
    const auto electrodes = parseChoices<weld::Electrode>(options.electrode);
    if (!electrodes)
        return invalid("--electrode", options.electrode, electrodes.error);
    Axis::TextBuffer hfStart;
    Axis::TextBuffer lfStart;
    // Without --hf, the starting input's value is written as text into hfStart. hfStart must
    // outlive hfText, because parsing and the messages below read it.
    const std::string_view hfText
        = options.hf ? *options.hf : shortest(weld::StartingInput.hf, hfStart);
    const std::string_view lfText
        = options.lf ? *options.lf : shortest(weld::StartingInput.lf, lfStart);
    auto hf = Axis::parse(hfText);
    if (!hf)
        return invalid("--hf", hfText, hf.error);
    auto lf = Axis::parse(lfText);
    if (!lf)
        return invalid("--lf", lfText, lf.error);
    table.forms = *forms;
    table.grades = *grades;
    table.electrodes = *electrodes;
    table.hf = std::move(*hf.value);
    table.lf = std::move(*lf.value);

    if (table.rows() > MaxRows) {
        return {std::nullopt,
                "the table has more than " + std::to_string(MaxRows)
                    + " rows (--form, --grade, --electrode, --hf and --lf "
                      "multiply)"};
    }
    if (!options.unchecked) {
        const struct
        {
            const char *option;
            std::string_view written;
            const Axis &axis;
            weld::Range limits;
        } lengths[] = {{"--hf", hfText, table.hf, weld::HfRange},
                       {"--lf", lfText, table.lf, weld::LfRange}};
        for (const auto &length : lengths) {
            if (const std::optional<double> value = outside(length.axis, length.limits)) {
                Axis::TextBuffer buffer;
                return invalid(length.option, length.written,
                               std::string(shortest(*value, buffer)) + " is outside "
                                   + limitsText(length.limits) + " (--unchecked takes any)");
            }
        }
    }
    return {std::move(table), {}};
}

// --- Writing -------------------------------------------------------------------------------

namespace {

constexpr const char *NotATableFormat = "a table is CSV or JSON Lines";

constexpr bool isTableFormat(Format format)
{
    return format == Format::Csv || format == Format::JsonLines;
}

// Collects the table's text and hands it to the sink in large pieces; a row is counted once
// the sink has taken it.
class Output
{
public:
    // The buffer holds at least 64 KiB, and at least twice the room of one row.
    Output(const Sink &sink, size_t rowRoom)
        : m_sink(sink)
        , m_rowRoom(rowRoom)
        , m_data(std::max<size_t>(Capacity, 2 * rowRoom))
    { }

    // Makes room for one row; false once the sink has refused a piece.
    bool startRow()
    {
        // A flush happens only between rows, so a row is never split across two pieces handed to
        // the sink.
        if (m_data.size() - m_used >= m_rowRoom)
            return true;
        return flush();
    }
    // The row waits here until the flush that hands its piece to the sink.
    void endRow() { ++m_pending; }

    // Writes with no room check: the caller must have called startRow and must keep the row within
    // rowRoom.
    void put(std::string_view text)
    {
        std::memcpy(m_data.data() + m_used, text.data(), text.size());
        m_used += text.size();
    }
    void put(char c) { m_data[m_used++] = c; }
    // std::to_chars writes the shortest text that reads back as the same double.
    void put(double value)
    {
        const auto [end, ec]
            = std::to_chars(m_data.data() + m_used, m_data.data() + m_data.size(), value);
        m_used = size_t(end - m_data.data());
    }

    bool flush()
    {
        // Once the sink has refused a piece, every later flush refuses too, and no more rows are
        // counted.
        if (m_failed)
            return false;
        if (m_used > 0 && !m_sink(std::string_view(m_data.data(), m_used))) {
            m_failed = true;
            return false;
        }
        m_used = 0;
        m_rows += m_pending;
        m_pending = 0;
        return true;
    }

    WriteResult result() const
    {
        // The row count is given even on failure: it counts the rows taken before the refused
        // piece.
        return {m_rows, m_failed ? "the output did not take the table's text" : std::string()};
    }

private:
    static constexpr size_t Capacity = size_t(64) * 1024;

    const Sink &m_sink;
    size_t m_rowRoom;
    std::vector<char> m_data;
    size_t m_used = 0;
    std::uint64_t m_pending = 0;
    std::uint64_t m_rows = 0;
    bool m_failed = false;
};

// The texts around a row's values in one format: both formats write the same values in the
// same order.
struct RowLayout
{
    std::string_view header;
    std::string_view beforeForm;
    std::string_view beforeGrade;
    std::string_view beforeElectrode;
    std::string_view beforeHf;
    std::string_view beforeLf;
    std::string_view beforeF;
    std::string_view beforeN;
    std::string_view beforeV;
    std::string_view afterLoads; // the status and the line end
    std::string_view failed; // in place of the loads: empty ones, the status, the line end
    // How a length is written.
    std::string_view (Axis::*length)(std::uint64_t, Axis::TextBuffer &) const;
};

// CSV has a header line, values joined by commas and CRLF line ends. A failed row has four commas,
// for the empty F, N and V fields and then the status.
constexpr RowLayout CsvLayout = {
    "form,grade,electrode,hf,lf,F,N,V,status\r\n",
    "",
    ",",
    ",",
    ",",
    ",",
    ",",
    ",",
    ",",
    ",ok\r\n",
    ",,,,error\r\n",
    &Axis::text,
};

// JSON Lines has no header and one object per line. Lengths use jsonText, so every listed length
// is a JSON number, and a failed row has null loads.
constexpr RowLayout JsonLinesLayout = {
    "",
    R"({"form":")",
    R"(","grade":")",
    R"(","electrode":")",
    R"(","hf":)",
    R"(,"lf":)",
    R"(,"F":)",
    R"(,"N":)",
    R"(,"V":)",
    R"(,"status":"ok"})"
    "\n",
    R"(,"F":null,"N":null,"V":null,"status":"error"})"
    "\n",
    &Axis::jsonText,
};

// The header, then the rows.
template<Format format> void writeRows(const Table &table, Output &out)
{
    // The loops nest form, grade, electrode, hf, lf, so lf varies fastest. With 2 hf and 3 lf
    // values, a selection's rows are h0 l0, h0 l1, h0 l2, h1 l0 and so on.
    constexpr const RowLayout &layout = format == Format::Csv ? CsvLayout : JsonLinesLayout;
    // The header goes into an empty buffer, which is at least one row's room, so this startRow
    // never flushes.
    out.startRow();
    out.put(layout.header);
    Axis::TextBuffer hfBuffer;
    Axis::TextBuffer lfBuffer;
    // One input is reused; each loop sets its own field before calculate reads the whole input.
    weld::Input input;
    for (const weld::Form form : table.forms) {
        input.form = form;
        for (const weld::Grade grade : table.grades) {
            input.grade = grade;
            for (const weld::Electrode electrode : table.electrodes) {
                input.electrode = electrode;
                for (std::uint64_t h = 0; h < table.hf.size(); ++h) {
                    input.hf = table.hf.value(h);
                    // hf's text is taken once per hf value and kept in hfBuffer for all of its lf
                    // rows, so lf writes into a buffer of its own.
                    const std::string_view hfText = (table.hf.*layout.length)(h, hfBuffer);
                    for (std::uint64_t l = 0; l < table.lf.size(); ++l) {
                        // Stops writing as soon as the sink has refused a piece.
                        if (!out.startRow())
                            return;
                        input.lf = table.lf.value(l);
                        const weld::Result result = weld::calculate(input);
                        out.put(layout.beforeForm);
                        out.put(weld::name(form));
                        out.put(layout.beforeGrade);
                        out.put(weld::name(grade));
                        out.put(layout.beforeElectrode);
                        out.put(weld::name(electrode));
                        out.put(layout.beforeHf);
                        out.put(hfText);
                        out.put(layout.beforeLf);
                        out.put((table.lf.*layout.length)(l, lfBuffer));
                        if (result.ok()) {
                            out.put(layout.beforeF);
                            out.put(result.f);
                            out.put(layout.beforeN);
                            out.put(result.n);
                            out.put(layout.beforeV);
                            out.put(result.v);
                            out.put(layout.afterLoads);
                        } else {
                            out.put(layout.failed);
                        }
                        out.endRow();
                    }
                }
            }
        }
    }
}

// A table in `format` through `sink`, in pieces with room for rows of `rowRoom` characters:
// `rows(format, out)` writes the header and the rows, the format a compile-time constant.
template<typename Rows>
WriteResult writeTable(Format format, const Sink &sink, size_t rowRoom, const Rows &rows)
{
    // Any other format writes nothing and reports zero rows.
    if (!isTableFormat(format))
        return {0, NotATableFormat};
    Output out(sink, rowRoom);
    // integral_constant carries the runtime format into the callee as a compile-time value, so the
    // callee can instantiate the row writer for that format.
    if (format == Format::Csv)
        rows(std::integral_constant<Format, Format::Csv>(), out);
    else
        rows(std::integral_constant<Format, Format::JsonLines>(), out);
    // Hands the last, partly filled piece to the sink; whether it was taken shows through
    // result().
    out.flush();
    return out.result();
}

} // namespace

WriteResult write(const Table &table, Format format, const Sink &sink)
{
    // The fixed part of a row, three loads of at most 24 characters each and the two lengths.
    constexpr size_t FixedRoom = 200;
    // Each row needs the fixed room plus the longest hf and lf texts.
    return writeTable(
        format, sink, FixedRoom + table.hf.maxTextLength() + table.lf.maxTextLength(),
        [&table](auto chosen, Output &out) { writeRows<decltype(chosen)::value>(table, out); });
}

namespace {

// What `writeAll` writes to its sink, into a C stream flushed at the end; a failed write names
// the system's reason.
template<typename WriteAll> WriteResult writeToStream(std::FILE *out, const WriteAll &writeAll)
{
    // errno is read right after the failing fwrite, before any other call can change it.
    int failure = 0;
    const Sink sink = [out, &failure](std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), out) == text.size())
            return true;
        failure = errno;
        return false;
    };
    WriteResult result = writeAll(sink);
    // The stream is flushed only when every piece was written.
    if (result.ok() && std::fflush(out) != 0)
        failure = errno;
    if (failure != 0)
        // The system's reason alone, as a report that fails to print gives it.
        result.error = std::strerror(failure);
    else if (!result.ok() || std::ferror(out))
        result.error = "write failed";
    return result;
}

} // namespace

WriteResult write(const Table &table, Format format, std::FILE *out)
{
    return writeToStream(out, [&](const Sink &sink) { return write(table, format, sink); });
}

// --- Code-check tables ----------------------------------------------------------------------

namespace {

bool isButt(weld::Form form)
{
    return form == weld::Form::Butt;
}

} // namespace

// Butt forms multiply by the grades and not by hf; fillet forms multiply by hf and not by the
// grades, as writeCheckRows loops. Example: one butt form, one fillet form, 2 pairs, 3 hf values,
// 2 grades and every other axis at one value give 1×2×3 + 1×2×2 = 10 rows. Rows that
// writeCheckRows skips for t1 and t2 are still counted, so the result bounds the rows written.
std::uint64_t CheckTable::rows() const
{
    const auto butts = std::uint64_t(std::count_if(forms.begin(), forms.end(), isButt));
    const std::uint64_t fillets = forms.size() - butts;
    std::uint64_t each = timesCapped(pairs.size(), t1.size());
    for (const Axis *axis : {&t2, &lf, &normal, &shear})
        each = timesCapped(each, axis->size());
    const std::uint64_t filletRows = timesCapped(timesCapped(fillets, each), hf.size());
    const std::uint64_t buttRows = timesCapped(timesCapped(butts, each), grades.size());
    // Each term is at most MaxRows + 1, so the sum cannot overflow before the cap.
    return std::min(filletRows + buttRows, MaxRows + 1);
}

// Parsing runs form, steel, electrode and grade, then the six lengths. After that come the
// butt-only switches, the core's limits, the steel and electrode pairs and the row count, each
// returning its first refusal.
Parsed<CheckTable> makeCheckTable(const CheckTableOptions &options)
{
    const auto invalid = refused<CheckTable>;
    CheckTable table;
    const auto forms = parseChoices<weld::Form>(options.form);
    if (!forms)
        return invalid("--form", options.form, forms.error);
    // Steel and electrode stay unset when they are not given; how the pairs are formed below
    // depends on which of them were.
    std::optional<std::vector<check::Steel>> steels;
    if (options.steel) {
        auto parsed = parseChoices<check::Steel>(*options.steel);
        if (!parsed)
            return invalid("--steel", *options.steel, parsed.error);
        steels = std::move(parsed.value);
    }
    std::optional<std::vector<check::Electrode>> electrodes;
    if (options.electrode) {
        auto parsed = parseChoices<check::Electrode>(*options.electrode);
        if (!parsed)
            return invalid("--electrode", *options.electrode, parsed.error);
        electrodes = std::move(parsed.value);
    }
    const auto grades = parseChoices<weld::Grade>(options.grade);
    if (!grades)
        return invalid("--grade", options.grade, grades.error);
    table.forms = *forms;
    table.grades = *grades;
    const bool anyButt = std::any_of(table.forms.begin(), table.forms.end(), isButt);
    // True when some form is not a butt; only then is --hf required.
    const bool anyFillet = !std::all_of(table.forms.begin(), table.forms.end(), isButt);

    const struct
    {
        const char *option;
        std::optional<std::string_view> written;
        bool required;
        Axis &axis;
        // The input field that a value of this axis fills in the limit probe below.
        double check::CheckInput::*field;
    } axes[] = {
        {"--t1", options.t1, true, table.t1, &check::CheckInput::t1},
        {"--t2", options.t2, true, table.t2, &check::CheckInput::t2},
        {"--hf", options.hf, anyFillet, table.hf, &check::CheckInput::hf},
        {"--lf", options.lf, true, table.lf, &check::CheckInput::lf},
        {"--normal", options.normal, true, table.normal, &check::CheckInput::normal},
        {"--shear", options.shear, true, table.shear, &check::CheckInput::shear},
    };
    for (const auto &axis : axes) {
        // An absent optional length, here only hf without a fillet form, leaves its axis empty,
        // with no values.
        if (!axis.written) {
            if (!axis.required)
                continue;
            return {std::nullopt,
                    "option '" + std::string(axis.option) + "' is required"
                        + (axis.field == &check::CheckInput::hf ? " for fillet welds" : "")};
        }
        auto parsed = Axis::parse(*axis.written);
        if (!parsed)
            return invalid(axis.option, *axis.written, parsed.error);
        axis.axis = std::move(*parsed.value);
    }

    for (const auto &[on, option] :
         {std::pair {options.oneSided, "--one-sided"}, std::pair {options.runoff, "--runoff"}}) {
        // --one-sided and --runoff are refused when no form is a butt.
        if (on && !anyButt) {
            return {std::nullopt,
                    "option '" + std::string(option)
                        + "' goes with butt welds, and the table has none (--form)"};
        }
    }
    // These switches reach every row, because writeCheckRows starts its input from them.
    check::CheckInput &switches = table.switches;
    switches.dynamic = options.dynamic;
    switches.lowHydrogen = options.lowHydrogen;
    switches.site = options.site;
    switches.oneSided = options.oneSided;
    switches.runoff = options.runoff;

    // Each value is held to the core's own limits, tried on an input that is good otherwise:
    // the limits are intervals, so the ends of an axis stand for all of it.
    for (const auto &axis : axes) {
        if (!axis.written)
            continue;
        for (const double value : {axis.axis.min(), axis.axis.max()}) {
            check::CheckInput probe;
            probe.*axis.field = value;
            if (const std::optional<check::InputError> error = check::validate(probe))
                return invalid(axis.option, *axis.written, error->message);
        }
    }

    std::vector<std::pair<check::Steel, check::Electrode>> asked;
    // When both are given, every steel goes with every electrode. With steels only, each steel
    // takes its default electrode. Otherwise each electrode, or E43 alone when none is given,
    // takes its default steel.
    if (steels && electrodes) {
        for (const check::Steel steel : *steels) {
            for (const check::Electrode electrode : *electrodes)
                asked.emplace_back(steel, electrode);
        }
    } else if (steels) {
        for (const check::Steel steel : *steels)
            asked.emplace_back(steel, check::defaultElectrode(steel));
    } else {
        for (const check::Electrode electrode :
             electrodes.value_or(std::vector<check::Electrode> {check::Electrode::E43}))
            asked.emplace_back(check::defaultSteel(electrode), electrode);
    }
    // A pair the standard does not give is skipped, and so is a steel whose thickness bands
    // the thickest parts asked for do not reach.
    std::string skipped;
    // Each pair is probed with the thickest t1 and t2. The first refusal's message is kept to
    // explain the result if every pair is skipped.
    for (const auto &[steel, electrode] : asked) {
        check::CheckInput probe;
        probe.steel = steel;
        probe.electrode = electrode;
        probe.t1 = table.t1.max();
        probe.t2 = table.t2.max();
        if (const std::optional<check::InputError> error = check::validate(probe)) {
            if (skipped.empty())
                skipped = error->message;
            continue;
        }
        table.pairs.emplace_back(steel, electrode);
    }
    if (table.pairs.empty())
        return {std::nullopt, "no row is left (--steel, --electrode): " + skipped};

    if (table.rows() > MaxRows) {
        return {std::nullopt,
                "the table has more than " + std::to_string(MaxRows)
                    + " rows (--form, --steel, --electrode, --grade, --t1, --t2, --hf, --lf, "
                      "--normal and --shear multiply)"};
    }
    return {std::move(table), {}};
}

namespace {

template<Format format>
std::string_view textOf(const Axis &axis, std::uint64_t i, Axis::TextBuffer &buffer)
{
    // Chosen at compile time: CSV keeps listed texts as written, while JSON Lines uses their JSON
    // forms.
    return format == Format::Csv ? axis.text(i, buffer) : axis.jsonText(i, buffer);
}

// The header, then the rows.
template<Format format> void writeCheckRows(const CheckTable &table, Output &out)
{
    constexpr bool Csv = format == Format::Csv;
    // JSON Lines has no header line.
    if constexpr (Csv) {
        out.startRow();
        out.put(std::string_view(
            "form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,utilisation,status\r\n"));
    }
    // What goes before each of the last values of a row, and what ends it.
    static constexpr std::string_view Lf = Csv ? "," : R"(,"lf":)";
    static constexpr std::string_view Normal = Csv ? "," : R"(,"normal":)";
    static constexpr std::string_view Shear = Csv ? "," : R"(,"shear":)";
    static constexpr std::string_view He = Csv ? "," : R"(,"he":)";
    static constexpr std::string_view Lw = Csv ? "," : R"(,"lw":)";
    static constexpr std::string_view Utilisation = Csv ? "," : R"(,"utilisation":)";
    static constexpr std::string_view NoValue = Csv ? "" : "null";
    static constexpr std::string_view Ok = Csv ? ",ok\r\n" : ",\"status\":\"ok\"}\n";
    static constexpr std::string_view Fail = Csv ? ",fail\r\n" : ",\"status\":\"fail\"}\n";

    // The row up to lf, the same for every lf, normal and shear: a field's empty text is none.
    std::string prefix;
    // CSV joins the texts with commas and writes an empty text as an empty field. JSON writes
    // "key": and then the text, quoted or bare, or null for an empty text, and the first field
    // opens the object.
    const auto field = [&prefix](std::string_view key, std::string_view text, bool isText) {
        if constexpr (Csv) {
            if (!prefix.empty())
                prefix += ',';
            prefix += text;
        } else {
            prefix += prefix.empty() ? R"({")" : R"(,")";
            prefix += key;
            prefix += R"(":)";
            if (text.empty())
                prefix += NoValue;
            else if (isText)
                prefix.append("\"").append(text).append("\"");
            else
                prefix += text;
        }
    };

    // One buffer per axis, because each axis's text view must stay valid while the inner loops
    // write theirs.
    Axis::TextBuffer buffers[6];
    // Starts from the switches; each loop then overwrites its own fields.
    check::CheckInput input = table.switches;
    for (const weld::Form form : table.forms) {
        input.form = form;
        const bool butt = isButt(form);
        for (const auto &[steel, electrode] : table.pairs) {
            input.steel = steel;
            input.electrode = electrode;
            for (size_t g = 0; g < (butt ? table.grades.size() : 1); ++g) {
                input.grade = table.grades[g];
                for (std::uint64_t i = 0; i < table.t1.size(); ++i) {
                    input.t1 = table.t1.value(i);
                    const std::string_view t1 = textOf<format>(table.t1, i, buffers[0]);
                    for (std::uint64_t j = 0; j < table.t2.size(); ++j) {
                        input.t2 = table.t2.value(j);
                        // The standard has no strengths for some steels' thin parts (Q345GJ).
                        if (check::validate(input))
                            continue;
                        const std::string_view t2 = textOf<format>(table.t2, j, buffers[1]);
                        for (std::uint64_t h = 0; h < (butt ? 1 : table.hf.size()); ++h) {
                            if (!butt)
                                input.hf = table.hf.value(h);
                            // The prefix is rebuilt once per hf value and reused for every lf,
                            // normal and shear row under it.
                            prefix.clear();
                            field("form", weld::name(form), true);
                            field("steel", check::name(steel), true);
                            field("electrode", check::name(electrode), true);
                            field("grade", butt ? weld::name(input.grade) : "", true);
                            field("t1", t1, false);
                            field("t2", t2, false);
                            field("hf", butt ? "" : textOf<format>(table.hf, h, buffers[2]), false);
                            for (std::uint64_t l = 0; l < table.lf.size(); ++l) {
                                input.lf = table.lf.value(l);
                                const std::string_view lf = textOf<format>(table.lf, l, buffers[3]);
                                for (std::uint64_t n = 0; n < table.normal.size(); ++n) {
                                    input.normal = table.normal.value(n);
                                    const std::string_view normal
                                        = textOf<format>(table.normal, n, buffers[4]);
                                    for (std::uint64_t v = 0; v < table.shear.size(); ++v) {
                                        if (!out.startRow())
                                            return;
                                        input.shear = table.shear.value(v);
                                        const check::CheckResult result = check::evaluate(input);
                                        out.put(prefix);
                                        out.put(Lf);
                                        out.put(lf);
                                        out.put(Normal);
                                        out.put(normal);
                                        out.put(Shear);
                                        out.put(textOf<format>(table.shear, v, buffers[5]));
                                        out.put(He);
                                        out.put(result.he);
                                        out.put(Lw);
                                        out.put(result.lw);
                                        out.put(Utilisation);
                                        // A missing utilisation gives an empty CSV field or a JSON
                                        // null.
                                        if (result.utilisation)
                                            out.put(*result.utilisation);
                                        else
                                            out.put(NoValue);
                                        out.put(result.ok ? Ok : Fail);
                                        out.endRow();
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

} // namespace

WriteResult write(const CheckTable &table, Format format, const Sink &sink)
{
    if (!isTableFormat(format))
        return {0, NotATableFormat};
    // The names, the computed numbers (at most 24 characters each), keys and separators.
    constexpr size_t FixedRoom = 400;
    // The room is the fixed part plus the longest text of each of the six lengths.
    size_t room = FixedRoom;
    for (const Axis *axis :
         {&table.t1, &table.t2, &table.hf, &table.lf, &table.normal, &table.shear})
        room += axis->maxTextLength();
    return writeTable(format, sink, room, [&table](auto chosen, Output &out) {
        writeCheckRows<decltype(chosen)::value>(table, out);
    });
}

WriteResult write(const CheckTable &table, Format format, std::FILE *out)
{
    return writeToStream(out, [&](const Sink &sink) { return write(table, format, sink); });
}

} // namespace batch
