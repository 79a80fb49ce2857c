#pragma once

#include "batch/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

// The values of one length of a table, in mm: a list ("4,6,8") or an inclusive range
// ("4:20:2", start, stop, step). Numbers are written with a full stop, as numtext::parseReal
// reads them; blanks around a number are ignored.
class Axis
{
public:
    // The values of `written`, or why it names none: an empty item, a text that is no finite
    // number, a range without three parts, a zero or negative step, a stop below the start
    // (a step of the wrong sign), or more than MaxRows values.
    static Parsed<Axis> parse(std::string_view written);

    std::uint64_t size() const;
    // Value i (i < size()): a listed value, or start + i × step. A range of plain decimals
    // steps exactly in decimal (0.1:0.3:0.1 gives 0.1, 0.2 and 0.3, each the double its text
    // reads as); any other range steps in double.
    double value(std::uint64_t i) const;
    // Room for the text of any value that is not listed.
    using TextBuffer = NumberBuffer;
    // The text of value i: a listed value as given, a range's value as the shortest decimal
    // text (no trailing zeros; in double steps the shortest that reads back the same). It may
    // be written into `buffer`.
    std::string_view text(std::uint64_t i, TextBuffer &buffer) const;
    // The same as a JSON number: a listed text that is none ("+4", ".5", "04") is written as
    // the shortest text of its value instead.
    std::string_view jsonText(std::uint64_t i, TextBuffer &buffer) const;
    double min() const;
    double max() const;
    // The longest text() can be.
    std::size_t maxTextLength() const;

private:
    struct Listed
    {
        double value;
        std::string text;
        std::string json;
    };
    enum class Kind : std::uint8_t { List, DecimalRange, DoubleRange };

    static Parsed<Axis> parseList(std::string_view written);
    static Parsed<Axis> parseRange(std::string_view written);
    // The range of three plain decimals, stepping in exact integers, or nothing for ends that
    // are not all plain decimals within the exact integers.
    static std::optional<Parsed<Axis>> decimalRange(const std::vector<std::string_view> &parts);
    static Parsed<Axis> doubleRange(double start, double stop, double step);

    Kind m_kind = Kind::List;
    std::vector<Listed> m_list;
    // DecimalRange: value i is (m_start + i × m_step) / 10^m_decimals.
    std::int64_t m_start = 0;
    std::int64_t m_step = 0;
    int m_decimals = 0;
    // DoubleRange: value i is m_first + i × m_by.
    double m_first = 0;
    double m_by = 0;
    std::uint64_t m_count = 0;
};

} // namespace batch
