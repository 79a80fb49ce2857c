#include "batch/CheckTable.h"

#include "batch/Choices.h"

#include <algorithm>
#include <array>
#include <string>

namespace batch {

namespace {

bool isButt(weld::Form form)
{
    return form == weld::Form::Butt;
}

// --- Reading the options ---------------------------------------------------------------------

// Why an option cannot be taken, or nothing when it can.
using Refusal = std::optional<std::string>;

template<typename E>
Refusal readChoices(const char *option, std::string_view written, std::vector<E> &into)
{
    Parsed<std::vector<E>> parsed = parseChoices<E>(written);
    if (!parsed)
        return invalidValue(option, written, parsed.error);
    into = std::move(*parsed.value);
    return std::nullopt;
}

// Steels and electrodes as given: either one names the other's default when only it is given.
struct Materials
{
    std::optional<std::vector<check::Steel>> steels;
    std::optional<std::vector<check::Electrode>> electrodes;
};

template<typename E>
Refusal readOptionalChoices(const char *option, std::optional<std::string_view> written,
                            std::optional<std::vector<E>> &into)
{
    if (!written)
        return std::nullopt;
    into.emplace();
    return readChoices(option, *written, *into);
}

// The named choices in the order their options are reported.
Refusal readChoiceOptions(const CheckTableOptions &options, CheckTable &table, Materials &materials)
{
    if (Refusal refusal = readChoices("--form", options.form, table.forms))
        return refusal;
    if (Refusal refusal = readOptionalChoices("--steel", options.steel, materials.steels))
        return refusal;
    if (Refusal refusal
        = readOptionalChoices("--electrode", options.electrode, materials.electrodes))
        return refusal;
    return readChoices("--grade", options.grade, table.grades);
}

// One number option of a check table: its text, whether it must be given, the axis it fills
// and the input field its values go to.
struct AxisOption
{
    const char *option;
    std::optional<std::string_view> written;
    bool required;
    Axis &axis;
    double check::CheckInput::*field;
};
using AxisOptions = std::array<AxisOption, 6>;

AxisOptions axisOptions(const CheckTableOptions &options, CheckTable &table, bool anyFillet)
{
    return {{
        {"--t1", options.t1, true, table.t1, &check::CheckInput::t1},
        {"--t2", options.t2, true, table.t2, &check::CheckInput::t2},
        {"--hf", options.hf, anyFillet, table.hf, &check::CheckInput::hf},
        {"--lf", options.lf, true, table.lf, &check::CheckInput::lf},
        {"--normal", options.normal, true, table.normal, &check::CheckInput::normal},
        {"--shear", options.shear, true, table.shear, &check::CheckInput::shear},
    }};
}

Refusal readAxes(const AxisOptions &axes)
{
    for (const AxisOption &axis : axes) {
        if (!axis.written) {
            if (!axis.required)
                continue;
            return "option '" + std::string(axis.option) + "' is required"
                + (axis.field == &check::CheckInput::hf ? " for fillet welds" : "");
        }
        Parsed<Axis> parsed = Axis::parse(*axis.written);
        if (!parsed)
            return invalidValue(axis.option, *axis.written, parsed.error);
        axis.axis = std::move(*parsed.value);
    }
    return std::nullopt;
}

Refusal readSwitches(const CheckTableOptions &options, bool anyButt, check::CheckInput &switches)
{
    for (const auto &[on, option] :
         {std::pair {options.oneSided, "--one-sided"}, std::pair {options.runoff, "--runoff"}}) {
        if (on && !anyButt) {
            return "option '" + std::string(option)
                + "' goes with butt welds, and the table has none (--form)";
        }
    }
    switches.dynamic = options.dynamic;
    switches.lowHydrogen = options.lowHydrogen;
    switches.site = options.site;
    switches.oneSided = options.oneSided;
    switches.runoff = options.runoff;
    return std::nullopt;
}

// Each value is held to the core's own limits, tried on an input that is good otherwise: the
// limits are intervals, so the ends of an axis stand for all of it.
Refusal checkLimits(const AxisOptions &axes)
{
    for (const AxisOption &axis : axes) {
        if (!axis.written)
            continue;
        for (const double value : {axis.axis.min(), axis.axis.max()}) {
            check::CheckInput probe;
            probe.*axis.field = value;
            if (const std::optional<check::InputError> error = check::validate(probe))
                return invalidValue(axis.option, *axis.written, error->message);
        }
    }
    return std::nullopt;
}

using Pairs = std::vector<std::pair<check::Steel, check::Electrode>>;

// Every steel with every electrode when both are given; else each one given with the other's
// default, or Q235 with E43.
Pairs askedPairs(const Materials &materials)
{
    Pairs asked;
    if (materials.steels && materials.electrodes) {
        for (const check::Steel steel : *materials.steels) {
            for (const check::Electrode electrode : *materials.electrodes)
                asked.emplace_back(steel, electrode);
        }
    } else if (materials.steels) {
        for (const check::Steel steel : *materials.steels)
            asked.emplace_back(steel, check::defaultElectrode(steel));
    } else {
        for (const check::Electrode electrode :
             materials.electrodes.value_or(std::vector<check::Electrode> {check::Electrode::E43}))
            asked.emplace_back(check::defaultSteel(electrode), electrode);
    }
    return asked;
}

// A pair the standard does not give is skipped, and so is a steel whose thickness bands the
// thickest parts asked for do not reach; a table without any pair left is refused.
Refusal keepGivenPairs(const Pairs &asked, CheckTable &table)
{
    std::string skipped;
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
        return "no row is left (--steel, --electrode): " + skipped;
    return std::nullopt;
}

Refusal checkRowCount(const CheckTable &table)
{
    if (table.rows() <= MaxRows)
        return std::nullopt;
    return "the table has more than " + std::to_string(MaxRows)
        + " rows (--form, --steel, --electrode, --grade, --t1, --t2, --hf, --lf, --normal and "
          "--shear multiply)";
}

} // namespace

std::uint64_t CheckTable::rows() const
{
    const auto butts = std::uint64_t(std::count_if(forms.begin(), forms.end(), isButt));
    const std::uint64_t fillets = forms.size() - butts;
    std::uint64_t each = timesCapped(pairs.size(), t1.size());
    for (const Axis *axis : {&t2, &lf, &normal, &shear})
        each = timesCapped(each, axis->size());
    const std::uint64_t filletRows = timesCapped(timesCapped(fillets, each), hf.size());
    const std::uint64_t buttRows = timesCapped(timesCapped(butts, each), grades.size());
    return std::min(filletRows + buttRows, MaxRows + 1);
}

Parsed<CheckTable> makeCheckTable(const CheckTableOptions &options)
{
    const auto refusedTable = [](std::string why) -> Parsed<CheckTable> {
        return {std::nullopt, std::move(why)};
    };
    CheckTable table;
    Materials materials;
    if (Refusal refusal = readChoiceOptions(options, table, materials))
        return refusedTable(std::move(*refusal));
    const bool anyButt = std::any_of(table.forms.begin(), table.forms.end(), isButt);
    const bool anyFillet = !std::all_of(table.forms.begin(), table.forms.end(), isButt);
    const AxisOptions axes = axisOptions(options, table, anyFillet);
    if (Refusal refusal = readAxes(axes))
        return refusedTable(std::move(*refusal));
    if (Refusal refusal = readSwitches(options, anyButt, table.switches))
        return refusedTable(std::move(*refusal));
    if (Refusal refusal = checkLimits(axes))
        return refusedTable(std::move(*refusal));
    if (Refusal refusal = keepGivenPairs(askedPairs(materials), table))
        return refusedTable(std::move(*refusal));
    if (Refusal refusal = checkRowCount(table))
        return refusedTable(std::move(*refusal));
    return {std::move(table), {}};
}

// --- Writing the rows ------------------------------------------------------------------------

namespace {

// The values a row is made of, outermost first: the rows go through them as an odometer's
// digits, the last turning fastest.
enum class Level : std::uint8_t { Form, Pair, Grade, T1, T2, Hf, Lf, Normal, Shear };
constexpr std::size_t LevelCount = std::size_t(Level::Shear) + 1;

// Which value of each level the current row takes. A level that runs over starts again and
// turns the one before it; once the first runs over, every row has been reached.
class Odometer
{
public:
    std::uint64_t at(Level level) const { return m_at[std::size_t(level)]; }
    std::uint64_t size(Level level) const { return m_size[std::size_t(level)]; }
    void setSize(Level level, std::uint64_t size) { m_size[std::size_t(level)] = size; }

    // Moves `level` on to its next value, the levels after it to their first: the outermost
    // level whose value changed, or nothing past the last row.
    std::optional<Level> turn(Level level)
    {
        auto at = std::size_t(level);
        std::fill(m_at.begin() + std::ptrdiff_t(at) + 1, m_at.end(), 0);
        while (++m_at[at] >= m_size[at]) {
            m_at[at] = 0;
            if (at == 0)
                return std::nullopt;
            --at;
        }
        return Level(at);
    }

private:
    std::array<std::uint64_t, LevelCount> m_at {};
    std::array<std::uint64_t, LevelCount> m_size {};
};

// The texts around a row's last values in one format, and the CSV header.
struct CheckLayout
{
    std::string_view header;
    std::string_view beforeLf;
    std::string_view beforeNormal;
    std::string_view beforeShear;
    std::string_view beforeHe;
    std::string_view beforeLw;
    std::string_view beforeUtilisation;
    std::string_view noValue; // an empty field
    std::string_view ok; // the status and the line end
    std::string_view fail;
};

constexpr CheckLayout CsvCheckLayout = {
    "form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,utilisation,status\r\n",
    ",",
    ",",
    ",",
    ",",
    ",",
    ",",
    "",
    ",ok\r\n",
    ",fail\r\n",
};

constexpr CheckLayout JsonCheckLayout = {
    "",
    R"(,"lf":)",
    R"(,"normal":)",
    R"(,"shear":)",
    R"(,"he":)",
    R"(,"lw":)",
    R"(,"utilisation":)",
    "null",
    ",\"status\":\"ok\"}\n",
    ",\"status\":\"fail\"}\n",
};

template<Format format>
std::string_view textOf(const Axis &axis, std::uint64_t i, Axis::TextBuffer &buffer)
{
    return format == Format::Csv ? axis.text(i, buffer) : axis.jsonText(i, buffer);
}

// Writes a check table's header and rows in `format`. The input and the texts of the outer
// levels are kept from row to row and taken anew only where the odometer turned, so a row
// costs its check and the writing of its last values.
template<Format format> class CheckRows
{
public:
    CheckRows(const CheckTable &table, Output &out)
        : m_table(table)
        , m_out(out)
        , m_input(table.switches)
    {
        m_odometer.setSize(Level::Form, table.forms.size());
        m_odometer.setSize(Level::Pair, table.pairs.size());
        m_odometer.setSize(Level::T1, table.t1.size());
        m_odometer.setSize(Level::T2, table.t2.size());
        m_odometer.setSize(Level::Lf, table.lf.size());
        m_odometer.setSize(Level::Normal, table.normal.size());
        m_odometer.setSize(Level::Shear, table.shear.size());
    }

    void write()
    {
        if constexpr (Csv) {
            m_out.startRow();
            m_out.put(Layout.header);
        }
        for (const Level level : {Level::Form, Level::Pair, Level::T1, Level::T2, Level::Lf,
                                  Level::Normal, Level::Shear}) {
            if (m_odometer.size(level) == 0)
                return;
        }
        std::optional<Level> changed = Level::Form;
        while (changed) {
            const std::optional<Level> next = take(*changed);
            if (!next)
                return;
            changed = m_odometer.turn(*next);
        }
    }

private:
    static constexpr bool Csv = format == Format::Csv;
    static constexpr const CheckLayout &Layout = Csv ? CsvCheckLayout : JsonCheckLayout;

    // Takes the values from `level` on and writes the row: the level to turn next (the last
    // for a row written, an outer one whose rows are all skipped), or nothing once the output
    // has refused a piece.
    std::optional<Level> take(Level level)
    {
        for (auto l = std::size_t(level); l < std::size_t(Level::Shear); ++l) {
            if (!enter(Level(l)))
                return Level(l);
        }
        if (!writeRow())
            return std::nullopt;
        return Level::Shear;
    }

    // Takes the current value of `level` into the input and the texts; false when no row
    // below it is written.
    bool enter(Level level)
    {
        const std::uint64_t i = m_odometer.at(level);
        switch (level) {
        case Level::Form:
            return enterForm(m_table.forms[i]);
        case Level::Pair:
            m_input.steel = m_table.pairs[i].first;
            m_input.electrode = m_table.pairs[i].second;
            return true;
        case Level::Grade:
            m_input.grade = m_table.grades[i];
            return true;
        case Level::T1:
            m_input.t1 = m_table.t1.value(i);
            m_t1 = textOf<format>(m_table.t1, i, m_buffers[0]);
            return true;
        case Level::T2:
            m_input.t2 = m_table.t2.value(i);
            // The standard has no strengths for some steels' thin parts (Q345GJ).
            if (check::validate(m_input))
                return false;
            m_t2 = textOf<format>(m_table.t2, i, m_buffers[1]);
            return true;
        case Level::Hf:
            if (!m_butt)
                m_input.hf = m_table.hf.value(i);
            writePrefix(i);
            return true;
        case Level::Lf:
            m_input.lf = m_table.lf.value(i);
            m_lf = textOf<format>(m_table.lf, i, m_buffers[3]);
            return true;
        case Level::Normal:
            m_input.normal = m_table.normal.value(i);
            m_normal = textOf<format>(m_table.normal, i, m_buffers[4]);
            return true;
        case Level::Shear:
            break;
        }
        return true;
    }

    // Fillet rows once whatever the grades, butt rows once whatever the legs.
    bool enterForm(weld::Form form)
    {
        m_input.form = form;
        m_butt = isButt(form);
        m_odometer.setSize(Level::Grade, m_butt ? m_table.grades.size() : 1);
        m_odometer.setSize(Level::Hf, m_butt ? 1 : m_table.hf.size());
        return m_odometer.size(Level::Grade) > 0 && m_odometer.size(Level::Hf) > 0;
    }

    // The row up to lf, the same for every lf, normal and shear.
    void writePrefix(std::uint64_t hf)
    {
        m_prefix.clear();
        field("form", weld::name(m_input.form), true);
        field("steel", check::name(m_input.steel), true);
        field("electrode", check::name(m_input.electrode), true);
        field("grade", m_butt ? weld::name(m_input.grade) : "", true);
        field("t1", m_t1, false);
        field("t2", m_t2, false);
        field("hf", m_butt ? "" : textOf<format>(m_table.hf, hf, m_buffers[2]), false);
    }

    // One field of the prefix: a field's empty text is none.
    void field(std::string_view key, std::string_view text, bool isText)
    {
        if constexpr (Csv) {
            if (!m_prefix.empty())
                m_prefix += ',';
            m_prefix += text;
        } else {
            m_prefix += m_prefix.empty() ? R"({")" : R"(,")";
            m_prefix += key;
            m_prefix += R"(":)";
            if (text.empty())
                m_prefix += Layout.noValue;
            else if (isText)
                m_prefix.append("\"").append(text).append("\"");
            else
                m_prefix += text;
        }
    }

    // Checks the row of the current shear and writes it; false once the output has refused a
    // piece.
    bool writeRow()
    {
        if (!m_out.startRow())
            return false;
        const std::uint64_t v = m_odometer.at(Level::Shear);
        m_input.shear = m_table.shear.value(v);
        const check::CheckResult result = check::evaluate(m_input);
        m_out.put(m_prefix);
        m_out.put(Layout.beforeLf);
        m_out.put(m_lf);
        m_out.put(Layout.beforeNormal);
        m_out.put(m_normal);
        m_out.put(Layout.beforeShear);
        m_out.put(textOf<format>(m_table.shear, v, m_buffers[5]));
        m_out.put(Layout.beforeHe);
        m_out.put(result.he);
        m_out.put(Layout.beforeLw);
        m_out.put(result.lw);
        m_out.put(Layout.beforeUtilisation);
        if (result.utilisation)
            m_out.put(*result.utilisation);
        else
            m_out.put(Layout.noValue);
        m_out.put(result.ok ? Layout.ok : Layout.fail);
        m_out.endRow();
        return true;
    }

    const CheckTable &m_table;
    Output &m_out;
    Odometer m_odometer;
    check::CheckInput m_input;
    bool m_butt = false;
    // The texts of t1, t2, hf, lf, normal and shear, where they are not listed texts.
    std::array<Axis::TextBuffer, 6> m_buffers {};
    std::string_view m_t1;
    std::string_view m_t2;
    std::string_view m_lf;
    std::string_view m_normal;
    std::string m_prefix;
};

} // namespace

WriteResult write(const CheckTable &table, Format format, const Sink &sink)
{
    if (!isTableFormat(format))
        return {0, NotATableFormat};
    // The names, the computed numbers (at most 24 characters each), keys and separators.
    constexpr size_t FixedRoom = 400;
    size_t room = FixedRoom;
    for (const Axis *axis :
         {&table.t1, &table.t2, &table.hf, &table.lf, &table.normal, &table.shear})
        room += axis->maxTextLength();
    return writeTable(format, sink, room, [&table](auto chosen, Output &out) {
        CheckRows<decltype(chosen)::value>(table, out).write();
    });
}

WriteResult write(const CheckTable &table, Format format, std::FILE *out)
{
    return writeToStream(out, [&](const Sink &sink) { return write(table, format, sink); });
}

} // namespace batch
