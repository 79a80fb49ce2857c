/*
 * Checks one weld connection. evaluate() takes the fillet or the butt path, works out throat,
 * effective length, area, reduced strengths, stresses, utilisation and capacities, and adds rules
 * that must all hold. validate() and faults() share one fault finder: the first stops at the first
 * fault, the second collects every fault. requiredLf() reruns evaluate() over whole lengths
 * through a probe that changes only lf. run() checks only an input that validate() accepts.
 */
#include "check/Check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace check {

namespace clause = gb50017::clause;

namespace {

// --- Table 4.4.5 ---------------------------------------------------------------------------

struct ButtBand
{
    double upTo; // a thickness on the edge belongs to this band
    double fc;
    double ftGood; // quality grades 1 and 2
    double ftThird;
    double fv;
};

struct ButtBands
{
    // Only the first count bands are read; the rest of the fixed array stays zero.
    std::size_t count;
    std::array<ButtBand, 5> bands;
};

// Indexed by Steel. Q345GJ's first band starts above 16 mm; validate() keeps thinner parts out.
constexpr std::array<ButtBands, 6> ButtTable = {{
    {3, {{{16, 215, 215, 185, 125}, {40, 205, 205, 175, 120}, {100, 200, 200, 170, 115}}}},
    {5,
     {{{16, 305, 305, 260, 175},
       {40, 295, 295, 250, 170},
       {63, 290, 290, 245, 165},
       {80, 280, 280, 240, 160},
       {100, 270, 270, 230, 155}}}},
    {4,
     {{{16, 345, 345, 295, 200},
       {40, 330, 330, 280, 190},
       {63, 310, 310, 265, 180},
       {100, 295, 295, 250, 170}}}},
    {4,
     {{{16, 375, 375, 320, 215},
       {40, 355, 355, 300, 205},
       {63, 320, 320, 270, 185},
       {100, 305, 305, 260, 175}}}},
    {4,
     {{{16, 410, 410, 350, 235},
       {40, 390, 390, 330, 225},
       {63, 355, 355, 300, 205},
       {100, 340, 340, 290, 195}}}},
    {3, {{{35, 310, 310, 265, 180}, {50, 290, 290, 245, 170}, {100, 285, 285, 240, 165}}}},
}};

// Fillet strengths by steel, then electrode; 0 where the standard gives none.
constexpr std::array<std::array<double, 4>, 6> FilletTable = {{
    {160, 0, 0, 0},
    {0, 200, 200, 0},
    {0, 200, 220, 0},
    {0, 0, 220, 240},
    {0, 0, 220, 240},
    {0, 200, 200, 0},
}};

// Indexed by Steel.
constexpr std::array<Electrode, 6> DefaultElectrodes = {
    Electrode::E43, Electrode::E50, Electrode::E50, Electrode::E55, Electrode::E55, Electrode::E50,
};

// The strength rule's clause is the fillet welds'; a butt weld's is clause::Butt.
constexpr std::array<RuleInfo, 7> RuleInfos = {{
    {RuleId::MinLength, "min_length", clause::MinLength, Relation::AtLeast, u"最小计算长度"},
    {RuleId::MinSize, "min_size", clause::MinLeg, Relation::AtLeast, u"最小焊脚尺寸"},
    {RuleId::DynamicSize, "dynamic_size", clause::DynamicLeg, Relation::AtLeast,
     u"动力荷载下最小焊脚尺寸"},
    {RuleId::LapOverlap, "lap_overlap", clause::LapOverlap, Relation::AtLeast, u"搭接长度"},
    {RuleId::LapEdgeSize, "lap_edge_size", clause::LapEdge, Relation::AtMost, u"板边最大焊脚尺寸"},
    {RuleId::PositiveLength, "positive_length", clause::Butt, Relation::Above, u"焊缝计算长度"},
    {RuleId::Strength, "strength", clause::Fillet, Relation::AtMost, u"强度"},
}};

const ButtBand &buttBand(Steel steel, double thinner)
{
    const ButtBands &table = ButtTable[std::size_t(steel)];
    std::size_t band = 0;
    // The loop moves up while the thinner plate is past the band's upper edge, but never past the
    // last counted band, so any thicker plate takes the last row. For the first steel, 20 mm
    // passes 16, stops at 40 and gives fc 205; 16 mm stays in the first band.
    while (band + 1 < table.count && thinner > table.bands[band].upTo)
        ++band;
    return table.bands[band];
}

// √(a² + k b²), without the overflow of the squares for loads near the double range.
double norm(double a, double k, double b)
{
    const double squares = a * a + k * b * b;
    // The plain sum is kept whenever it is finite. Only an overflowed sum falls back to hypot,
    // with b scaled by √k so that the value is the same.
    if (std::isfinite(squares))
        return std::sqrt(squares);
    return std::hypot(a, std::sqrt(k) * b);
}

// A load in kN over an area in mm², in N/mm²: dividing first keeps a stress the double holds
// from overflowing on the way.
double stress(double load, double area)
{
    const double scaled = load * 1000 / area;
    // With load 1e306 kN and area 100 mm², multiplying first gives infinity, so the division comes
    // first: 1e304 × 1000 = 1e307.
    return std::isfinite(scaled) ? scaled : load / area * 1000;
}

bool isFillet(weld::Form form)
{
    // Lap welds take the fillet path too; only Butt does not.
    return form != weld::Form::Butt;
}

int weldCount(weld::Form form)
{
    // Double fillet and lap have two welds; single fillet and butt have one.
    return form == weld::Form::SingleFillet || form == weld::Form::Butt ? 1 : 2;
}

bool holds(Relation relation, double provided, double required)
{
    // A NaN provided value fails every relation, since each comparison is false.
    switch (relation) {
    case Relation::AtLeast:
        return provided >= required;
    case Relation::AtMost:
        return provided <= required;
    case Relation::Above:
        return provided > required;
    }
    return false;
}

void addRule(CheckResult &result, RuleId id, double required, double provided)
{
    const RuleInfo &rule = info(id);
    const bool ok = holds(rule.relation, provided, required);
    result.rules.add(id, required, provided, ok, rule.clause);
}

void addStrength(CheckResult &result, std::string_view clause)
{
    const double provided
        = result.utilisation ? *result.utilisation : std::numeric_limits<double>::quiet_NaN();
    // NaN compares false, so a weld without area fails.
    result.rules.add(RuleId::Strength, 1, provided, provided <= 1, clause);
}

void evaluateFillet(const CheckInput &in, CheckResult &r)
{
    // The two plates are ordered so the leg rules can take the thinner or the thicker one.
    const double thinner = std::min(in.t1, in.t2);
    const double thicker = std::max(in.t1, in.t2);
    const bool lap = in.form == weld::Form::Lap;

    r.welds = weldCount(in.form);
    r.he = throat(in.hf);
    // Two leg sizes are lost at the ends: lf = 100 and hf = 6 give lw = 88.
    r.lw = in.lf - 2 * in.hf;
    // The area is welds × throat × lw, built from ThroatTenths × hf over 10 as throat() does. It
    // is 0 for a weld with no positive length.
    r.area = r.lw > 0 ? r.welds * (gb50017::ThroatTenths * in.hf) * r.lw / 10 : 0;
    // A steel and electrode pair without a table value gives fw = 0 here; validate() reports that
    // pair.
    r.strengths.fw = baseStrengths(in).fw * reductionFactor(in);
    const double beta = betaF(in.dynamic);
    const double alpha = lap ? lapAlpha(r.lw, in.hf) : 1;
    r.betaF = beta;
    r.alphaF = alpha;
    // Without area, sigma, tau and utilisation stay unset, and the strength rule fails.
    if (r.area > 0) {
        // The fillet check uses the sizes of both loads; their signs do not matter.
        const double sigma = stress(std::fabs(in.normal), r.area);
        const double tau = stress(std::fabs(in.shear), r.area);
        // The normal stress is divided by βf, then combined with the shear as √(across² + τ²) over
        // αf × fw.
        const double across = sigma / beta;
        r.sigma = sigma;
        r.tau = tau;
        r.utilisation = norm(across, 1, tau) / (alpha * r.strengths.fw);
    }
    // The normal capacity carries βf and αf, the shear capacity αf alone, both in kN from the same
    // area.
    r.capacity.normal = beta * alpha * r.strengths.fw * r.area / 1000;
    r.capacity.shear = alpha * r.strengths.fw * r.area / 1000;

    addRule(r, RuleId::MinLength, minLength(in.hf), r.lw);
    // A low-hydrogen weld sizes its least leg from the thinner plate, any other from the thicker,
    // and the least leg never exceeds the thinner plate. With t1 = 8 and t2 = 25 that asks 8 mm,
    // or 5 mm with low hydrogen.
    const double legFor = minLeg(in.lowHydrogen ? thinner : thicker);
    addRule(r, RuleId::MinSize, std::min(legFor, thinner), in.hf);
    // The dynamic rule joins the list only under dynamic loads, so the number of rules depends on
    // the input.
    if (in.dynamic)
        addRule(r, RuleId::DynamicSize, DynamicMinLeg, in.hf);
    if (lap) {
        // A lap weld compares the whole lf with the overlap the thinner plate needs.
        addRule(r, RuleId::LapOverlap, lapOverlap(thinner), in.lf);
        addRule(r, RuleId::LapEdgeSize, lapEdgeLimit(thinner), in.hf);
    }
    addStrength(r, info(RuleId::Strength).clause);
}

void evaluateButt(const CheckInput &in, CheckResult &r)
{
    r.welds = 1;
    // A butt weld's throat is the thinner plate, and hf is not read.
    r.he = std::min(in.t1, in.t2);
    // Without run-off plates the length loses twice the throat: lf = 200 and t = 10 give lw = 180.
    r.lw = in.runoff ? in.lf : in.lf - 2 * r.he;
    r.area = r.lw > 0 ? r.he * r.lw : 0;
    const CheckStrengths base = baseStrengths(in);
    const double factor = reductionFactor(in);
    r.strengths.ft = base.ft * factor;
    r.strengths.fc = base.fc * factor;
    r.strengths.fv = base.fv * factor;
    if (r.area > 0) {
        // A load of -0 kN is no compression: adding 0 makes its stress +0, so that no ratio
        // comes out as -0.
        const double sigma = stress(in.normal, r.area) + 0.0;
        const double tau = stress(std::fabs(in.shear), r.area);
        r.sigma = sigma;
        r.tau = tau;
        // Tension is measured against ft, compression against fc and shear against fv. The
        // combined ratio counts only when both stresses are nonzero, and the largest ratio wins.
        // With σ = 100, ft = 185, τ = 50 and fv = 125, the first two ratios give 0.54 and 0.4.
        double u = sigma >= 0 ? sigma / r.strengths.ft : -sigma / r.strengths.fc;
        u = std::max(u, tau / r.strengths.fv);
        if (sigma != 0 && tau != 0)
            u = std::max(u, combinedRatio(sigma, tau, r.strengths.ft));
        r.utilisation = u;
    }
    // Each capacity is strength × area in kN, and 0 when the area is 0.
    r.capacity.tension = r.strengths.ft * r.area / 1000;
    r.capacity.compression = r.strengths.fc * r.area / 1000;
    r.capacity.shear = r.strengths.fv * r.area / 1000;

    // The length rule asks for lw > 0 under the butt clause.
    addRule(r, RuleId::PositiveLength, 0, r.lw);
    addStrength(r, clause::Butt);
}

bool allHold(const CheckResult &result)
{
    return std::all_of(result.rules.begin(), result.rules.end(),
                       [](const Rule &rule) { return rule.ok; });
}

// --- requiredLf ----------------------------------------------------------------------------

constexpr int MinLf = 1;
constexpr int MaxWholeLf = 10000;

// The predicate of the search and of a scan: every rule holds at this length.
class LengthProbe
{
public:
    // The probe keeps its own copy of the input, so setting lf for each probe leaves the caller's
    // input untouched; each call runs a full evaluate().
    explicit LengthProbe(const CheckInput &input)
        : m_input(input)
    { }

    bool ok(int lf)
    {
        m_input.lf = lf;
        return evaluate(m_input).ok;
    }
    // Every rule but strength holds: none of them falls as the weld grows.
    bool geometryOk(int lf)
    {
        m_input.lf = lf;
        const CheckResult result = evaluate(m_input);
        return std::all_of(result.rules.begin(), result.rules.end(),
                           [](const Rule &rule) { return rule.ok || rule.id == RuleId::Strength; });
    }

private:
    CheckInput m_input;
};

// The first length in [lo, hi] where `pred` holds, for a predicate that fails, then holds;
// hi + 1 when it never does.
template<typename Pred> int firstHolding(int lo, int hi, Pred pred)
{
    // Testing hi first costs one call when the predicate never holds. It also gives the loop its
    // invariant that pred(hi) is true.
    if (lo > hi || !pred(hi))
        return hi + 1;
    while (lo < hi) {
        // With lo = 1, hi = 10 and a step at 7, the midpoints 5, 8, 7 and 6 end the search at 7.
        const int mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The largest whole length whose lw is at most `lwLimit`, between MinLf - 1 and MaxWholeLf.
int lastLengthWithLwAtMost(const CheckInput &input, double lwLimit)
{
    // lf − 2 hf > lwLimit rises with lf, so the first length past the limit, minus one, is the
    // last length within it. For example, hf = 5 and limit 450 give 461 − 1 = 460. A limit below
    // every lw gives 0, and one above all of them gives MaxWholeLf.
    return firstHolding(MinLf, MaxWholeLf, [&](int lf) { return lf - 2 * input.hf > lwLimit; }) - 1;
}

} // namespace

const RuleInfo &info(RuleId id)
{
    return RuleInfos[std::size_t(id)];
}

Rule &Rules::slotMore()
{
    // On the first call m_more is empty and takes a copy of m_inPlace; later calls only append.
    // Each call counts one more rule and returns a new slot made with id Strength.
    if (m_more.empty())
        m_more.assign(m_inPlace.begin(), m_inPlace.end());
    ++m_count;
    return m_more.emplace_back(Rule {RuleId::Strength});
}

std::optional<double> filletStrength(Steel steel, Electrode electrode)
{
    const double value = FilletTable[std::size_t(steel)][std::size_t(electrode)];
    // A 0 marks a pair the table gives no value for.
    if (value == 0)
        return std::nullopt;
    return value;
}

double throat(double hf)
{
    return gb50017::ThroatTenths * hf / 10;
}

double betaF(bool dynamic)
{
    return dynamic ? gb50017::BetaDynamic : gb50017::BetaStatic;
}

double lapAlpha(double lw, double hf)
{
    // Past LapLongLegs × hf, αf falls linearly with lw / hf from LapAlphaStart and never goes
    // below LapAlphaMin; shorter welds keep 1.
    if (lw > gb50017::LapLongLegs * hf)
        return std::max(gb50017::LapAlphaMin,
                        gb50017::LapAlphaStart - lw / (gb50017::LapAlphaLegs * hf));
    return 1;
}

double minLength(double hf)
{
    return std::max(gb50017::MinLengthLegs * hf, gb50017::MinLengthFloor);
}

double lapOverlap(double t)
{
    return std::max(gb50017::LapOverlapThicknesses * t, gb50017::LapOverlapFloor);
}

// Table 11.3.5.
double minLeg(double t)
{
    // Each edge belongs to the lower step: t = 12 gives 5, and t = 12.5 gives 6.
    if (t <= 6)
        return 3;
    if (t <= 12)
        return 5;
    if (t <= 20)
        return 6;
    return 8;
}

double lapEdgeLimit(double t)
{
    // A thin plate limits the leg to its own thickness; a thicker one limits it to its thickness
    // less LapEdgeMargin.
    return t <= gb50017::LapEdgeThin ? t : t - gb50017::LapEdgeMargin;
}

double combinedRatio(double sigma, double tau, double ft)
{
    return norm(sigma, gb50017::CombinedShearFactor, tau) / (gb50017::CombinedAllowance * ft);
}

CheckStrengths baseStrengths(const CheckInput &input)
{
    CheckStrengths strengths;
    if (isFillet(input.form)) {
        strengths.fw = filletStrength(input.steel, input.electrode).value_or(0);
        return strengths;
    }
    const ButtBand &band = buttBand(input.steel, std::min(input.t1, input.t2));
    strengths.ft = input.grade == weld::Grade::Third ? band.ftThird : band.ftGood;
    strengths.fc = band.fc;
    strengths.fv = band.fv;
    return strengths;
}

double reductionFactor(const CheckInput &input)
{
    // Both factors multiply when both apply; the one-sided factor applies to butt welds only.
    double factor = 1;
    if (input.site)
        factor *= gb50017::SiteFactor;
    if (input.form == weld::Form::Butt && input.oneSided)
        factor *= gb50017::OneSidedFactor;
    return factor;
}

Electrode defaultElectrode(Steel steel)
{
    return DefaultElectrodes[std::size_t(steel)];
}

Steel defaultSteel(Electrode electrode)
{
    switch (electrode) {
    case Electrode::E43:
        return Steel::Q235;
    case Electrode::E50:
        return Steel::Q345;
    case Electrode::E55:
        return Steel::Q390;
    case Electrode::E60:
        return Steel::Q420;
    }
    return Steel::Q235;
}

// --- validation ----------------------------------------------------------------------------

namespace {

std::string number(double value)
{
    // NaN and the infinities are spelled out. Other values take to_chars's shortest form, or '?'
    // if that fails.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string electrodesOf(Steel steel)
{
    std::string list;
    // Lists the electrodes this steel has a fillet value for, in the table's order and separated
    // by commas.
    for (const auto &entry : Electrodes) {
        if (!filletStrength(steel, entry.value))
            continue;
        if (!list.empty())
            list += ", ";
        list += entry.name;
    }
    return list;
}

// Finds the faults in the order of Field and hands each to `sink`, which returns false to
// stop; nothing is built for an input without faults.
template<typename Sink> void findFaults(const CheckInput &in, Sink sink)
{
    // The description is passed unbuilt, so its text is made only when the sink calls it.
    const auto fault
        = [&](Field field, Fault kind, auto &&describe) { return sink(field, kind, describe); };
    if (!filletStrength(in.steel, in.electrode)) {
        const auto describe = [&] {
            return "steel " + std::string(name(in.steel)) + " takes no electrode "
                + std::string(name(in.electrode)) + " in Table 4.4.5; it takes "
                + electrodesOf(in.steel);
        };
        if (!fault(Field::Electrode, Fault::PairMissing, describe))
            return;
    }
    // Non-finite values are reported before the range (0, max] is checked. The lambda returns
    // false only when the sink asks to stop, so faults() goes on past each fault.
    const auto length = [&](Field field, double value, double max) {
        const std::string_view label = name(field);
        if (!std::isfinite(value)) {
            return fault(field, Fault::NotFinite, [&] {
                return std::string(label) + " = " + number(value) + " is not a finite number";
            });
        }
        if (!(value > 0 && value <= max)) {
            return fault(field, Fault::OutOfRange, [&] {
                return std::string(label) + " = " + number(value) + " mm is outside (0, "
                    + number(max) + "]";
            });
        }
        return true;
    };
    const auto thickness = [&](Field field, double value) {
        if (!length(field, value, MaxThickness))
            return false;
        // The value > 0 test keeps a thickness already out of range from being reported a second
        // time as too thin.
        if (in.steel == Steel::Q345GJ && value > 0 && value <= Q345GJMinThickness) {
            return fault(field, Fault::ThinnerTooThin, [&] {
                return std::string(name(field)) + " = " + number(value)
                    + " mm is too thin for Q345GJ, whose strengths start above "
                    + number(Q345GJMinThickness) + " mm";
            });
        }
        return true;
    };
    if (!thickness(Field::T1, in.t1) || !thickness(Field::T2, in.t2))
        return;
    // hf is checked only for the fillet forms, since the butt path never reads it.
    if (isFillet(in.form) && !length(Field::Hf, in.hf, MaxHf))
        return;
    if (!length(Field::Lf, in.lf, MaxLf))
        return;
    for (const auto &[field, value] :
         {std::pair {Field::Normal, in.normal}, std::pair {Field::Shear, in.shear}}) {
        if (!std::isfinite(value)) {
            const std::string_view label = name(field);
            const double v = value;
            if (!fault(field, Fault::NotFinite, [&] {
                    return std::string(label) + " = " + number(v) + " is not a finite number";
                }))
                return;
        }
    }
}

} // namespace

std::optional<InputError> validate(const CheckInput &input)
{
    std::optional<InputError> first;
    findFaults(input, [&](Field field, Fault fault, auto &&describe) {
        first = InputError {describe(), field, fault};
        return false;
    });
    return first;
}

std::vector<InputError> faults(const CheckInput &input)
{
    std::vector<InputError> all;
    findFaults(input, [&](Field field, Fault fault, auto &&describe) {
        all.push_back(InputError {describe(), field, fault});
        return true;
    });
    return all;
}

// --- the check -----------------------------------------------------------------------------

CheckResult evaluate(const CheckInput &input)
{
    CheckResult result;
    if (isFillet(input.form))
        evaluateFillet(input, result);
    else
        evaluateButt(input, result);
    result.ok = allHold(result);
    return result;
}

std::optional<int> requiredLf(const CheckInput &input)
{
    LengthProbe probe(input);
    // The rules other than strength hold from some length on; below it nothing passes.
    const int from = firstHolding(MinLf, MaxWholeLf, [&](int lf) { return probe.geometryOk(lf); });
    // No length up to MaxWholeLf satisfies the other rules, so no length is required.
    if (from > MaxWholeLf)
        return std::nullopt;
    const auto ok = [&](int lf) { return probe.ok(lf); };

    // Strength rises with the area, except for a lap weld, whose αf makes αf × lw rise to
    // lw = 90 hf (the peak of lw × (1.5 − lw / (120 hf))), fall to 120 hf (where αf reaches
    // its least) and rise again: each piece is searched by its own direction.
    int risingEnd = MaxWholeLf;
    int fallingEnd = MaxWholeLf;
    // For the other forms both ends stay at MaxWholeLf, so only the first search runs.
    if (input.form == weld::Form::Lap) {
        constexpr double PeakLegs = gb50017::LapAlphaLegs * gb50017::LapAlphaStart / 2;
        constexpr double LeastLegs
            = gb50017::LapAlphaLegs * (gb50017::LapAlphaStart - gb50017::LapAlphaMin);
        // Both edges become whole lengths through the lw each length gives.
        risingEnd = lastLengthWithLwAtMost(input, PeakLegs * input.hf);
        fallingEnd = lastLengthWithLwAtMost(input, LeastLegs * input.hf);
    }
    const auto confirm = [&](int found, int lo) {
        // A search lands on the step of its predicate; a rounding that made an earlier length
        // pass within the piece is taken by stepping back.
        while (found > lo && ok(found - 1))
            --found;
        return found;
    };

    int lo = from;
    if (lo <= risingEnd) {
        // Strength rises over this piece, so a binary search finds its first passing length.
        const int found = firstHolding(lo, risingEnd, ok);
        if (found <= risingEnd)
            return confirm(found, lo);
        lo = risingEnd + 1;
    }
    if (lo <= fallingEnd) {
        // Over a falling piece each later length is weaker, so the first length of the piece is
        // the only one that can pass.
        if (ok(lo))
            return lo;
        lo = fallingEnd + 1;
    }
    // Past the least αf the strength rises again, so the search starts at the first length after
    // the falling piece.
    if (lo <= MaxWholeLf) {
        const int found = firstHolding(lo, MaxWholeLf, ok);
        if (found <= MaxWholeLf)
            return confirm(found, lo);
    }
    return std::nullopt;
}

CheckResult check(const CheckInput &input)
{
    CheckResult result = evaluate(input);
    // The result pairs the check at the given length with the least whole length that passes.
    result.requiredLf = requiredLf(input);
    return result;
}

Checked run(const CheckInput &input)
{
    Checked checked;
    checked.error = validate(input);
    // An input with an error is never evaluated; only the error is returned.
    if (!checked.error)
        checked.result = check(input);
    return checked;
}

} // namespace check
