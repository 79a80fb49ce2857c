#pragma once

#include "calc/Weld.h"
#include "check/Check.h"
#include "platform/result/ValueOr.h"
#include "platform/savefile/Format.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Capacity tables: every combination of several forms, grades, electrodes, thicknesses and
// lengths, calculated one by one and streamed out as CSV or JSON Lines. Nothing is kept per
// row, so a table of millions of rows runs in the memory of one.
namespace batch {

// A value, or the reason there is none; a table's texts and errors are plain strings.
template<typename T> using Parsed = result::ValueOr<T, std::string>;

// The most rows a table may have.
inline constexpr std::uint64_t MaxRows = 10'000'000;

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
    using TextBuffer = std::array<char, 40>;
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

// The choices of a table from a comma-separated list of their command-line names
// (weld::Named::name; the check's steels and electrodes by theirs), or "all" for every one in
// table order. Names may repeat.
template<typename E> Parsed<std::vector<E>> parseChoices(std::string_view written);
// The choice of one command-line name, or nothing; and the names of all as "a, b or c".
template<typename E> std::optional<E> choiceOf(std::string_view name);
template<typename E> std::string choiceNames();

struct Table
{
    std::vector<weld::Form> forms;
    std::vector<weld::Grade> grades;
    std::vector<weld::Electrode> electrodes;
    Axis hf;
    Axis lf;

    // The product of the five sizes, at most MaxRows + 1 (anything more counts as that).
    std::uint64_t rows() const;
};

// The texts of the command line's options for a table; the defaults are the starting input.
struct TableOptions
{
    std::string_view form = weld::name(weld::StartingInput.form);
    std::string_view grade = weld::name(weld::StartingInput.grade);
    std::string_view electrode = weld::name(weld::StartingInput.electrode);
    // Nothing: the starting value alone.
    std::optional<std::string_view> hf;
    std::optional<std::string_view> lf;
    // Unchecked tables take any finite length; checked ones hold hf and lf to weld::HfRange and
    // weld::LfRange.
    bool unchecked = false;
};

// The table of `options`, or one line naming the option, the value and what is wrong with it:
// nothing of a table is written before all of it is known to be good.
Parsed<Table> makeTable(const TableOptions &options);

// A table is written as Csv (RFC 4180: a header line, then form,grade,electrode,hf,lf,F,N,V,
// status; CRLF line ends) or JsonLines (one JSON object a line with the same fields; hf and lf
// numbers, loads null on error).
using Format = savefile::Format;

// Takes the table's text in order, in pieces; false when a piece could not be taken.
using Sink = std::function<bool(std::string_view)>;

struct WriteResult
{
    std::uint64_t rows = 0; // data rows the sink took
    std::string error; // why the writing stopped; empty once the whole table is written
    bool ok() const { return error.empty(); }
};

// Calculates the rows in order (forms outermost, then grades, electrodes, hf, lf) with
// weld::calculate and writes them to `sink`: form, grade and electrode by their names, hf and
// lf as their axis writes them, F, N and V in kN in the shortest text that reads back to the
// same double, status "ok", or "error" without loads when the calculation fails. Stops at the
// first piece the sink does not take.
WriteResult write(const Table &table, Format format, const Sink &sink);
// The same to a C stream, flushed at the end; a failed write names the system's reason.
WriteResult write(const Table &table, Format format, std::FILE *out);

// --- Code-check tables ----------------------------------------------------------------------

// The texts of the check's options for a table; nothing for an option not given.
struct CheckTableOptions
{
    std::string_view form = "single";
    // Without steels, each electrode's steel (check::defaultSteel); without electrodes, each
    // steel's electrode (check::defaultElectrode); without either, Q235 with E43.
    std::optional<std::string_view> steel;
    std::optional<std::string_view> electrode;
    std::string_view grade = "1";
    // Required; hf only when a fillet form is asked for (butt rows ignore it).
    std::optional<std::string_view> t1;
    std::optional<std::string_view> t2;
    std::optional<std::string_view> hf;
    std::optional<std::string_view> lf;
    std::string_view normal = "0";
    std::string_view shear = "0";
    bool dynamic = false;
    bool lowHydrogen = false;
    bool site = false;
    // Butt rows only; a table without a butt form refuses them.
    bool oneSided = false;
    bool runoff = false;
};

struct CheckTable
{
    std::vector<weld::Form> forms;
    // The steel and electrode pairs asked for that the standard gives, steels outermost.
    std::vector<std::pair<check::Steel, check::Electrode>> pairs;
    std::vector<weld::Grade> grades;
    Axis t1;
    Axis t2;
    Axis hf;
    Axis lf;
    Axis normal;
    Axis shear;
    // The switches of every row.
    check::CheckInput switches;

    // Fillet rows once per hf and not per grade, butt rows once per grade and not per hf; at
    // most MaxRows + 1. Rows of Q345GJ with a part of 16 mm or less, which the standard's
    // table lacks, count although they are skipped.
    std::uint64_t rows() const;
};

// The check table of `options`, or one line naming the option, the value and what is wrong
// with it: a name, a number, a step, a thickness, leg, length or load check::validate refuses,
// a missing option, one-sided or run-off without a butt form, no steel and electrode pair the
// standard gives, more than MaxRows rows.
Parsed<CheckTable> makeCheckTable(const CheckTableOptions &options);

// Checks the rows in order (forms, steel and electrode pairs, grades, t1, t2, hf, lf, normal,
// shear) with check::evaluate and writes them to `sink`: the inputs (grade empty or null for
// fillet rows, hf for butt rows), he, lw and the utilisation (empty or null without area) in
// the shortest text that reads back to the same double, status "ok" or "fail". CSV has the
// header form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,utilisation,status; JSON
// Lines the same keys. Rows the standard's table lacks (Q345GJ at 16 mm or less) are skipped.
WriteResult write(const CheckTable &table, Format format, const Sink &sink);
WriteResult write(const CheckTable &table, Format format, std::FILE *out);

} // namespace batch
