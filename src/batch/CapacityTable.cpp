/*
 * Builds a table of nominal calculations from the option texts and streams it row by row.
 * makeTable parses the three choice lists and the hf and lf axes, using the starting input's hf
 * and lf when those options are absent. It refuses a table of more than MaxRows rows and, unless
 * unchecked is set, any length outside its range. write picks the row layout for the format and
 * walks every combination in nested loops, form outermost and lf innermost, calculating each row
 * just before writing it. A failed calculation still writes its row, with empty loads and an error
 * status.
 */
#include "batch/CapacityTable.h"

#include "batch/Choices.h"

#include <string>

namespace batch {

namespace {

// Writes a range as "min to max", each end in its shortest text, for the refusal message.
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
    // When both ends of the axis lie inside the limits, no value is visited: for limits 3 to 12,
    // an axis from 4 to 10 returns nothing at once.
    if (axis.min() >= limits.min && axis.max() <= limits.max)
        return std::nullopt;
    // Otherwise values are scanned in index order, so the first offender is reported: for an axis
    // of 2, 5 and 20 with limits 3 to 12, the result is 2.
    for (std::uint64_t i = 0; i < axis.size(); ++i) {
        const double v = axis.value(i);
        if (v < limits.min || v > limits.max)
            return v;
    }
    return std::nullopt;
}

} // namespace

std::uint64_t Table::rows() const
{
    // The count is the product of the five sizes: 2 forms, 3 grades, 1 electrode, 5 hf and 4 lf
    // give 120 rows.
    std::uint64_t rows = timesCapped(forms.size(), grades.size());
    rows = timesCapped(rows, electrodes.size());
    rows = timesCapped(rows, hf.size());
    return timesCapped(rows, lf.size());
}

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
    // The buffers hold the starting values' text when hf or lf is absent, and must outlive hfText
    // and lfText, which the range check quotes again.
    Axis::TextBuffer hfStart;
    Axis::TextBuffer lfStart;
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

    // This check comes before the range check, so even an unchecked table is refused when it is
    // too large.
    if (table.rows() > MaxRows) {
        return {std::nullopt,
                "the table has more than " + std::to_string(MaxRows)
                    + " rows (--form, --grade, --electrode, --hf and --lf "
                      "multiply)"};
    }
    if (!options.unchecked) {
        // Each axis is paired with the text it was parsed from, so a refusal quotes what was
        // written or the default's text.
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

namespace {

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

// CSV ends lines with CRLF and writes lengths with Axis::text; a failed row leaves F, N and V as
// three empty fields before the status.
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

// JSON Lines has no header line, quotes the names, writes lengths with Axis::jsonText and writes
// failed loads as null.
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
    constexpr const RowLayout &layout = format == Format::Csv ? CsvLayout : JsonLinesLayout;
    // The header goes out under its own startRow, whose result is not checked.
    out.startRow();
    out.put(layout.header);
    Axis::TextBuffer hfBuffer;
    Axis::TextBuffer lfBuffer;
    weld::Input input;
    for (const weld::Form form : table.forms) {
        input.form = form;
        for (const weld::Grade grade : table.grades) {
            input.grade = grade;
            for (const weld::Electrode electrode : table.electrodes) {
                input.electrode = electrode;
                for (std::uint64_t h = 0; h < table.hf.size(); ++h) {
                    input.hf = table.hf.value(h);
                    // The hf text is made once per hf value and reused for every lf row beneath
                    // it, while the lf text is made for each row.
                    const std::string_view hfText = (table.hf.*layout.length)(h, hfBuffer);
                    for (std::uint64_t l = 0; l < table.lf.size(); ++l) {
                        // A false startRow ends the whole walk at once, so no later row is
                        // written.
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

} // namespace

WriteResult write(const Table &table, Format format, const Sink &sink)
{
    // The fixed part of a row, three loads of at most 24 characters each and the two lengths.
    constexpr size_t FixedRoom = 200;
    // The room for one row is the fixed part plus each axis's longest text: if the longest hf and
    // lf texts are 8 characters each, that gives 216.
    return writeTable(
        format, sink, FixedRoom + table.hf.maxTextLength() + table.lf.maxTextLength(),
        [&table](auto chosen, Output &out) { writeRows<decltype(chosen)::value>(table, out); });
}

WriteResult write(const Table &table, Format format, std::FILE *out)
{
    // writeToStream puts the stream behind a sink, and the sink overload writes the table.
    return writeToStream(out, [&](const Sink &sink) { return write(table, format, sink); });
}

} // namespace batch
