#pragma once

#include "calc/Weld.h"
#include "check/Gb50017.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The code check of one welded connection to GB 50017-2017: the weld's geometry, the design
// strengths after their reduction factors, the stresses of the design loads, and each rule of
// the standard with its clause, what it requires, what the weld provides and whether it holds.
// Like weld::calculate it needs no Qt object, so a table can check millions of welds; the
// command line, the tables, the sheet and the dialog all take their numbers from here.
namespace check {

inline constexpr std::string_view Code = gb50017::Code;

enum class Steel : std::uint8_t { Q235, Q345, Q390, Q420, Q460, Q345GJ };
// The check's electrodes; the nominal report keeps weld::Electrode and its three.
enum class Electrode : std::uint8_t { E43, E50, E55, E60 };

inline constexpr std::array<weld::Named<Steel>, 6> Steels = {{
    {Steel::Q235, "Q235", u"Q235"},
    {Steel::Q345, "Q345", u"Q345"},
    {Steel::Q390, "Q390", u"Q390"},
    {Steel::Q420, "Q420", u"Q420"},
    {Steel::Q460, "Q460", u"Q460"},
    {Steel::Q345GJ, "Q345GJ", u"Q345GJ"},
}};
inline constexpr std::array<weld::Named<Electrode>, 4> Electrodes = {{
    {Electrode::E43, "E43", u"E43型"},
    {Electrode::E50, "E50", u"E50型"},
    {Electrode::E55, "E55", u"E55型"},
    {Electrode::E60, "E60", u"E60型"},
}};

// The input a fault is found in, and the kind of fault; the dialog shows the fault's text
// beside the field's, the command line prints InputError::message.
enum class Field : std::uint8_t { Electrode, T1, T2, Hf, Lf, Normal, Shear };
enum class Fault : std::uint8_t {
    PairMissing, // Table 4.4.5 gives no fillet strength for the steel with this electrode
    OutOfRange, // a length outside its range (a thickness or hf (0, 100], lf (0, 10000])
    ThinnerTooThin, // Q345GJ with a part of 16 mm or less: its strengths start above 16
    NotFinite, // NaN or infinite, in any field
};

inline constexpr std::array<weld::Named<Field>, 7> Fields = {{
    {Field::Electrode, "electrode", u"焊条型号"},
    {Field::T1, "t1", u"板厚t1"},
    {Field::T2, "t2", u"板厚t2"},
    {Field::Hf, "hf", u"焊脚尺寸hf"},
    {Field::Lf, "lf", u"焊缝长度lf"},
    {Field::Normal, "normal", u"法向力"},
    {Field::Shear, "shear", u"剪力"},
}};
inline constexpr std::array<weld::Named<Fault>, 4> Faults = {{
    {Fault::PairMissing, "pair-missing", u"表4.4.5中该钢材无此焊条的强度"},
    {Fault::OutOfRange, "out-of-range", u"超出允许范围"},
    {Fault::ThinnerTooThin, "thinner-too-thin", u"Q345GJ的板厚须大于16mm"},
    {Fault::NotFinite, "not-finite", u"不是有限数"},
}};

template<typename E> constexpr const auto &table()
{
    if constexpr (std::is_same_v<E, Steel>)
        return Steels;
    else if constexpr (std::is_same_v<E, Electrode>)
        return Electrodes;
    else if constexpr (std::is_same_v<E, Field>)
        return Fields;
    else
        return Faults;
}

// The value of a command-line name, or nothing for a name the table does not hold.
template<typename E> constexpr std::optional<E> fromName(std::string_view name)
{
    return weld::findName(table<E>(), name);
}

template<typename E> constexpr std::string_view name(E value)
{
    return table<E>()[std::size_t(value)].name;
}

// The value's Chinese text, for the dialog and the report.
template<typename E> constexpr std::u16string_view text(E value)
{
    return table<E>()[std::size_t(value)].text;
}

// The fillet weld strength ffw of a steel and electrode in N/mm² (Table 4.4.5), or nothing for
// a pair the standard does not give.
std::optional<double> filletStrength(Steel steel, Electrode electrode);
// The electrode a steel takes when none is named, and the steel an electrode goes with when
// none is named.
Electrode defaultElectrode(Steel steel);
Steel defaultSteel(Electrode electrode);

struct CheckInput
{
    weld::Form form = weld::Form::SingleFillet;
    Steel steel = Steel::Q235;
    Electrode electrode = Electrode::E43;
    weld::Grade grade = weld::Grade::First; // butt welds only
    double t1 = 10; // thicknesses of the two parts joined, mm
    double t2 = 10;
    double hf = 10; // leg size, mm; fillet forms only
    double lf = 1000; // each weld's length, mm
    double normal = 0; // force across the weld, kN; for butt welds tension positive
    double shear = 0; // force along the weld, kN
    bool dynamic = false; // directly dynamic loads
    bool lowHydrogen = false; // low-hydrogen or preheated welding
    bool site = false; // a site weld made at height
    bool oneSided = false; // a butt weld welded from one side without a backing strip
    bool runoff = false; // a butt weld with run-off plates
};

// The ranges the lengths are held to, in mm: each above 0 and at most this. Table 4.4.5 ends
// at 100 mm; Q345GJ's rows start above Q345GJMinThickness.
inline constexpr double MaxThickness = 100;
inline constexpr double MaxHf = 100;
inline constexpr double MaxLf = 10000;
inline constexpr double Q345GJMinThickness = 16;

// Why an input can be checked by no rule: message says it to the user in English (naming the
// value and what is wrong with it; for a pair the table lacks, the electrodes the steel
// takes), field and fault say it to a dialog.
struct InputError
{
    std::string message;
    Field field = Field::Electrode;
    Fault fault = Fault::PairMissing;
};

// The input's first fault, or nothing when the input can be checked: a steel/electrode pair the
// table lacks, a thickness outside (0, 100], Q345GJ with a part of 16 mm or less (the thinner
// one decides, so each such part is at fault), hf outside (0, 100] for a fillet form, lf outside
// (0, 10000], a load that is no finite number. A value that is no finite number is NotFinite
// in every field. Faults are found in the order of Field, so the first is the top-most field
// of a dialog.
std::optional<InputError> validate(const CheckInput &input);
// Every fault of the input, in the same order; empty when the input can be checked.
std::vector<InputError> faults(const CheckInput &input);

enum class RuleId : std::uint8_t {
    MinLength, // 11.3.5-1: lw ≥ max(8 hf, 40)
    MinSize, // 11.3.5-3: hf ≥ Table 11.3.5's leg
    DynamicSize, // 11.3.4-2: hf ≥ 5 under dynamic loads
    LapOverlap, // 11.3.6-1: lf ≥ max(5 t, 25)
    LapEdgeSize, // 11.3.6-4: hf ≤ t, or t − 1
    PositiveLength, // 11.2.1: lw > 0
    Strength, // 11.2.2 for fillet forms, 11.2.1 for butt welds: utilisation ≤ 1
};

// How a rule compares what the weld provides with what it requires.
enum class Relation : std::uint8_t { AtLeast, AtMost, Above };

struct RuleInfo
{
    RuleId id;
    std::string_view name; // "min_length", ...
    std::string_view clause; // "11.3.5-1", ...; a butt weld's strength rule has its own
    Relation relation;
    std::u16string_view text; // the rule's name in the report
};
const RuleInfo &info(RuleId id);

struct Rule
{
    RuleId id;
    double required = 0;
    double provided = 0; // NaN for a strength rule without area
    bool ok = false;
    // The weld the rule concerns, numbered from 0; a single check's is weld 0. It sits beside
    // ok, in room the rule has anyway: a larger rule makes every check of a table slower.
    int weld = 0;
    // The clause applied: info(id).clause but for a butt weld's strength.
    std::string_view clause {};
};

// The rules of a check in the order they are applied, as many as it applies. A single weld's
// (six at most) are kept in place, so that a table of millions of checks allocates nothing for
// them; a longer list moves to the heap. A rule is added as a whole or by its fields, the
// latter written straight into its place, as the core adds them.
class Rules
{
public:
    const Rule *begin() const { return data(); }
    const Rule *end() const { return data() + m_count; }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Rule i, i < size().
    const Rule &operator[](std::size_t i) const { return data()[i]; }
    void add(const Rule &rule) { slot() = rule; }
    void add(RuleId id, double required, double provided, bool ok, std::string_view clause,
             int weld = 0)
    {
        Rule &rule = slot();
        rule.id = id;
        rule.required = required;
        rule.provided = provided;
        rule.ok = ok;
        rule.weld = weld;
        rule.clause = clause;
    }

private:
    static constexpr std::size_t InPlace = 6;

    // The place of the next rule, counted in.
    Rule &slot() { return m_count < InPlace ? m_inPlace[m_count++] : slotMore(); }
    Rule &slotMore();
    const Rule *data() const { return m_count <= InPlace ? m_inPlace.data() : m_more.data(); }

    std::array<Rule, InPlace> m_inPlace {};
    std::vector<Rule> m_more; // every rule, once there are more than InPlace
    std::size_t m_count = 0;
};

// Design strengths in N/mm² after the reduction factors; a fillet form sets fw, a butt weld
// ft, fc and fv.
struct CheckStrengths
{
    double fw = 0;
    double ft = 0;
    double fc = 0;
    double fv = 0;
};

// Design resistances in kN; a fillet form sets normal and shear, a butt weld tension,
// compression and shear.
struct Capacities
{
    double normal = 0;
    double tension = 0;
    double compression = 0;
    double shear = 0;
};

// Table 4.4.5's strengths for the input before the reduction factors: fw of the steel and
// electrode for a fillet form (0 for a pair the table lacks), ft (by grade), fc and fv of the
// thinner part's band for a butt weld.
CheckStrengths baseStrengths(const CheckInput &input);
// The product of the reduction factors of 4.4.5-4 that apply: 0.9 for a site weld, 0.85 for a
// butt weld welded from one side (ignored for fillet forms, as runoff is).
double reductionFactor(const CheckInput &input);

// The pieces of the fillet rules that a group of welds applies weld by weld, so that both
// checks take them from one place: the throat 0.7 hf (11.2.2), βf (11.2.2), αf of a lap weld
// of calculated length lw (11.2.6; 1 up to 60 hf), the smallest calculated length max(8 hf, 40)
// (11.3.5-1), Table 11.3.5's smallest leg for a base metal thickness t (11.3.5-3) and the
// largest leg along the edge of a lapped plate of thickness t (11.3.6-4).
inline constexpr double DynamicMinLeg = gb50017::DynamicMinLeg;
double throat(double hf);
double betaF(bool dynamic);
double lapAlpha(double lw, double hf);
double minLength(double hf);
// The least overlap max(5 t, 25) of a lap joint whose thinner part is t (11.3.6-1).
double lapOverlap(double t);
double minLeg(double t);
double lapEdgeLimit(double t);

// A butt weld's ratio √(σ² + 3τ²) / (1.1 ft) of 11.2.1-2, as evaluate() takes it.
double combinedRatio(double sigma, double tau, double ft);

struct CheckResult
{
    int welds = 1;
    double he = 0; // throat (fillet) or thinner part (butt), mm
    double lw = 0; // calculated length of each weld, mm
    double area = 0; // welds × he × lw, 0 when lw ≤ 0, mm²
    CheckStrengths strengths;
    std::optional<double> betaF; // fillet forms
    std::optional<double> alphaF; // fillet forms
    // N/mm²: σf and τf for fillet forms, σ (tension positive) and τ for butt welds; nothing
    // without area. Finite but for loads so large that a stress leaves the double range.
    std::optional<double> sigma;
    std::optional<double> tau;
    std::optional<double> utilisation;
    Capacities capacity;
    Rules rules;
    bool ok = false;
    // The smallest whole-millimetre lf from 1 to 10000 for which every rule holds, everything
    // else unchanged; nothing when there is none.
    std::optional<int> requiredLf;
};

// The result of a valid input without requiredLf, which costs a search: for tables.
CheckResult evaluate(const CheckInput &input);
// The smallest whole-millimetre lf from 1 to 10000 for which evaluate() of the input with that
// lf holds, or nothing: what a scan of the 10000 lengths gives, found in a few dozen
// evaluations.
std::optional<int> requiredLf(const CheckInput &input);
// The whole result of a valid input, requiredLf included.
CheckResult check(const CheckInput &input);

// A checked input: its result, or why it has none.
struct Checked
{
    std::optional<CheckResult> result;
    std::optional<InputError> error;
};
// validate(), then check().
Checked run(const CheckInput &input);

} // namespace check
