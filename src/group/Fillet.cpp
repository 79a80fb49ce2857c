#include "group/Fillet.h"

#include "group/Inputs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace group {

namespace {

// Relative tolerances: a weld counts as along an axis, and a group as lying on one line, when
// what separates them is rounding.
constexpr double AxisTolerance = 1e-9;
constexpr double LineTolerance = 1e-12;

// The line all the welds lie on, through the centroid, as an engineer writes it.
std::string lineText(Direction d, const Section &section)
{
    if (alongX(d))
        return "y = " + number(section.y0);
    if (alongY(d))
        return "x = " + number(section.x0);
    const double degrees = std::atan2(d.s, d.c) * 180 / std::numbers::pi;
    return "the line through (" + number(section.x0) + ", " + number(section.y0) + ") at "
        + number(degrees) + " degrees to x";
}

// σz of the bending moments at (dx, dy) from the centroid, in N/mm² for moments in N·mm:
// σz = ((Mx·Iy − My·Ixy)·dy + (My·Ix − Mx·Ixy)·dx) / (Ix·Iy − Ixy²), the factors of dy and dx
// worked out once for all the points.
class Bending
{
public:
    Bending(const Section &section, double mx, double my)
        : m_perDy(mx * section.iy - my * section.ixy)
        , m_perDx(my * section.ix - mx * section.ixy)
        , m_det(section.ix * section.iy - section.ixy * section.ixy)
        , m_mx(mx)
        , m_my(my)
    { }

    // A group on one line bends only about the line's normal: σz = M·r / Ip along it.
    void onLine(Direction d, double ip)
    {
        m_line = true;
        m_d = d;
        m_along = (m_mx * d.s + m_my * d.c) / ip;
    }

    double at(double dx, double dy) const
    {
        if (m_line)
            return m_along * (dx * m_d.c + dy * m_d.s);
        return (m_perDy * dy + m_perDx * dx) / m_det;
    }

private:
    double m_perDy;
    double m_perDx;
    double m_det;
    double m_mx;
    double m_my;
    bool m_line = false;
    Direction m_d;
    double m_along = 0;
};

// The throat areas of the welds along x and along y, which take Fx and Fy when the shear goes
// to the parallel welds.
struct ParallelAreas
{
    double x = 0;
    double y = 0;
};

// What the welds of a result are sized with before each is filled in by measured(). A constant,
// so that it is not cleared anew for every check.
constexpr CheckedWeld EmptyWeld {};

// A weld with its length, throat and direction, each worked out once for the whole check,
// written field by field into its place.
//
// The result's vectors are sized first and their elements filled in place like this because a
// whole element made aside and copied in is read back in wider pieces than it was written,
// before those writes are done, and the processor waits for them; on a group of a dozen welds
// that waiting cost more than the arithmetic of the whole check. The welds are sized with copies
// of EmptyWeld: value-initialising each, as resize() does, clears it with a slow string
// instruction.
void measured(CheckedWeld &w, const FilletWeld &weld, double lw)
{
    w.weld = weld;
    w.lw = lw;
    w.he = weld.he();
    w.direction.c = (weld.x2 - weld.x1) / lw;
    w.direction.s = (weld.y2 - weld.y1) / lw;
}

ParallelAreas parallelAreas(const std::vector<CheckedWeld> &welds)
{
    ParallelAreas areas;
    for (const CheckedWeld &w : welds) {
        if (alongX(w.direction))
            areas.x += w.he * w.lw;
        if (alongY(w.direction))
            areas.y += w.he * w.lw;
    }
    return areas;
}

// The section of measured welds.
Section sectionOf(const std::vector<CheckedWeld> &welds)
{
    Section s;
    double sx = 0;
    double sy = 0;
    for (const CheckedWeld &w : welds) {
        const double a = w.he * w.lw;
        s.area += a;
        sx += a * (w.weld.x1 + w.weld.x2) / 2;
        sy += a * (w.weld.y1 + w.weld.y2) / 2;
    }
    s.x0 = sx / s.area;
    s.y0 = sy / s.area;
    for (const CheckedWeld &w : welds) {
        const Direction &d = w.direction;
        const double dx = (w.weld.x1 + w.weld.x2) / 2 - s.x0;
        const double dy = (w.weld.y1 + w.weld.y2) / 2 - s.y0;
        const double own = w.lw * w.lw * w.lw / 12;
        s.ix += w.he * (w.lw * dy * dy + own * d.s * d.s);
        s.iy += w.he * (w.lw * dx * dx + own * d.c * d.c);
        s.ixy += w.he * (w.lw * dx * dy + own * d.s * d.c);
    }
    s.ip = s.ix + s.iy;
    return s;
}

// The welds with their lengths and throats, or the first that has none.
std::optional<Error> measure(const FilletGroup &group, std::vector<CheckedWeld> &welds)
{
    if (group.welds.empty())
        return Error {"welds", "the group has no weld"};
    welds.assign(group.welds.size(), EmptyWeld);
    for (std::size_t i = 0; i < group.welds.size(); ++i) {
        const FilletWeld &weld = group.welds[i];
        const double lw = weld.lw();
        if (!(lw > 0) || !std::isfinite(lw))
            return Error {"welds", "weld " + std::to_string(i) + " has no calculated length"};
        if (!(weld.hf > 0) || !std::isfinite(weld.hf)) {
            return Error {"hf",
                          "weld " + std::to_string(i) + " has hf = " + number(weld.hf)
                              + " mm, not above 0"};
        }
        measured(welds[i], weld, lw);
    }
    return std::nullopt;
}

Actions actionsOf(const Loads &loads, const Section &section)
{
    Actions actions;
    actions.fx = loads.shearX;
    actions.fy = loads.shear;
    actions.fz = loads.normal;
    actions.mx = loads.moment;
    actions.my = loads.momentY;
    actions.mz = loads.torsion;
    if (loads.e)
        actions.mz += loads.shear * (*loads.e - section.x0) / 1000;
    return actions;
}

// Each weld's size rules, in the single check's order, added to the result's rules as
// makeRule makes them, but in place (see measured()) and with each rule's row of the table
// looked up once for the group.
class SizeRules
{
public:
    SizeRules(std::vector<Rule> &rules, double t2, const Settings &settings)
        : m_rules(rules)
        , m_t2(t2)
        , m_lowHydrogen(settings.lowHydrogen)
        , m_dynamic(settings.dynamic)
    { }

    void add(int index, const CheckedWeld &checked)
    {
        const FilletWeld &weld = checked.weld;
        const double thinner = std::min(weld.t, m_t2);
        const double thicker = std::max(weld.t, m_t2);
        add(m_minLength, index, check::minLength(weld.hf), checked.lw);
        const double leg = check::minLeg(m_lowHydrogen ? thinner : thicker);
        add(m_minSize, index, std::min(leg, thinner), weld.hf);
        if (m_dynamic)
            add(m_dynamicSize, index, check::DynamicMinLeg, weld.hf);
        if (weld.lapEdge)
            add(m_lapEdgeSize, index, check::lapEdgeLimit(weld.t), weld.hf);
    }

private:
    void add(const RuleInfo &rule, int weld, double required, double provided)
    {
        Rule &made = m_rules.emplace_back();
        made.id = rule.id;
        made.clause = rule.clause;
        made.weld = weld;
        made.required = required;
        made.provided = provided;
        made.ok = holds(rule.relation, provided, required);
    }

    std::vector<Rule> &m_rules;
    double m_t2;
    bool m_lowHydrogen;
    bool m_dynamic;
    const RuleInfo &m_minLength = info(RuleId::MinLength);
    const RuleInfo &m_minSize = info(RuleId::MinSize);
    const RuleInfo &m_dynamicSize = info(RuleId::DynamicSize);
    const RuleInfo &m_lapEdgeSize = info(RuleId::LapEdgeSize);
};

// The stresses at both ends of every weld, the governing point and every rule, added to a
// result whose welds, section and actions are in place: the check's inner loop. The points are
// sized once and filled in place (see measured()), the rules reserved once, and the governing
// point found on the way. Each weld's size rules are added with its points, where the processor
// works on them while it waits for the points' square roots and divisions.
void addPoints(FilletResult &r, const FilletGroup &group, const Settings &settings,
               const Bending &groupBending)
{
    // Copies, not references into r: the compiler then keeps them in registers through the
    // loop instead of reading them again after every point it stores.
    const Bending bending = groupBending;
    const Section sec = r.section;
    const Actions act = r.actions;
    const double betaF = r.betaF;
    const double fw = r.fw;
    const bool parallel = group.shearTo == ShearTo::Parallel;
    double shearX = act.fx * 1000 / sec.area;
    double shearY = act.fy * 1000 / sec.area;
    const double normal = act.fz * 1000 / sec.area;
    const double mz = act.mz * 1e6;

    const std::size_t welds = r.welds.size();
    r.points.resize(2 * welds);
    r.rules.reserve(4 * welds + 1); // at most four size rules a weld, and strength
    SizeRules sizeRules(r.rules, group.t2, settings);
    std::size_t governing = 0;
    double largest = 0;
    for (std::size_t i = 0; i < welds; ++i) {
        CheckedWeld &checked = r.welds[i];
        const FilletWeld &weld = checked.weld;
        const Direction d = checked.direction;
        if (group.lap)
            checked.alphaF = check::lapAlpha(checked.lw, weld.hf);
        if (parallel) {
            shearX = alongX(d) ? act.fx * 1000 / r.shearAreaX : 0;
            shearY = alongY(d) ? act.fy * 1000 / r.shearAreaY : 0;
        }
        const double limit = checked.alphaF * fw;
        for (int end = 0; end < 2; ++end) {
            const double x = end == 0 ? weld.x1 : weld.x2;
            const double y = end == 0 ? weld.y1 : weld.y2;
            const double dx = x - sec.x0;
            const double dy = y - sec.y0;
            const double tauX = shearX - mz * dy / sec.ip;
            const double tauY = shearY + mz * dx / sec.ip;
            const double sigmaZ = normal + bending.at(dx, dy);
            const double across = -tauX * d.s + tauY * d.c;
            const double tauF = std::fabs(tauX * d.c + tauY * d.s);
            const double sigmaF = std::sqrt(sigmaZ * sigmaZ + across * across);
            const double front = sigmaF / betaF;
            const double utilisation = std::sqrt(front * front + tauF * tauF) / limit;
            // Filled in place (see measured()).
            const std::size_t k = 2 * i + std::size_t(end);
            Point &p = r.points[k];
            p.weld = int(i);
            p.end = end;
            p.x = x;
            p.y = y;
            p.tauX = tauX;
            p.tauY = tauY;
            p.sigmaZ = sigmaZ;
            p.sigmaF = sigmaF;
            p.tauF = tauF;
            p.utilisation = utilisation;
            // The first of the largest, as std::max_element finds it.
            if (k == 0 || largest < utilisation) {
                largest = utilisation;
                governing = k;
            }
        }
        sizeRules.add(int(i), checked);
    }
    r.governing = governing;
    r.utilisation = largest;
    r.rules.push_back(makeRule(RuleId::Strength, r.points[governing].weld, 1, largest));
    r.ok = std::all_of(r.rules.begin(), r.rules.end(), [](const Rule &rule) { return rule.ok; });
}

// The bending stresses of the group, or the Error of a moment about the line its welds lie on.
std::optional<Error> bendingOf(const FilletResult &r, Bending &bending)
{
    const Section &sec = r.section;
    const Actions &act = r.actions;
    if (!onOneLine(sec))
        return std::nullopt;
    const Direction d = r.welds.front().direction;
    const double about = act.mx * d.c - act.my * d.s;
    if (std::fabs(about) > AxisTolerance * std::hypot(act.mx, act.my)) {
        const char *field
            = std::fabs(act.mx * d.c) >= std::fabs(act.my * d.s) ? "moment" : "moment-y";
        return Error {field,
                      "the welds lie on one line, " + lineText(d, sec)
                          + ", and have no bending stiffness about it: a bending moment of "
                          // Its magnitude: the sign depends on which way the line is taken to run.
                          + number(std::fabs(about)) + " kN·m about that line cannot be carried"};
    }
    bending.onLine(d, sec.ip);
    return std::nullopt;
}

// The throat areas the shear divides over, or the Error of a shear no weld runs along.
std::optional<Error> shearAreas(FilletResult &r, const FilletGroup &group)
{
    ParallelAreas parallel {r.section.area, r.section.area};
    if (group.shearTo == ShearTo::Parallel) {
        parallel = parallelAreas(r.welds);
        if (r.actions.fx != 0 && parallel.x == 0)
            return Error {"shear-x", "no weld runs along x to take the shear Fx"};
        if (r.actions.fy != 0 && parallel.y == 0)
            return Error {"shear", "no weld runs along y to take the shear Fy"};
    }
    r.shearAreaX = parallel.x;
    r.shearAreaY = parallel.y;
    return std::nullopt;
}

// evaluate() into its result.
std::optional<Error> check(FilletResult &r, const FilletGroup &group, const Settings &settings,
                           const Loads &loads)
{
    if (auto error = measure(group, r.welds))
        return error;
    if (auto error = checkLoads(loads))
        return error;
    r.fwBase = filletStrength(settings);
    r.factor = filletFactor(settings);
    r.fw = r.fwBase * r.factor;
    r.betaF = check::betaF(settings.dynamic);
    r.shearTo = group.shearTo;
    r.lap = group.lap;
    r.section = sectionOf(r.welds);
    r.actions = actionsOf(loads, r.section);
    Bending bending(r.section, r.actions.mx * 1e6, r.actions.my * 1e6);
    if (auto error = bendingOf(r, bending))
        return error;
    if (auto error = shearAreas(r, group))
        return error;
    addPoints(r, group, settings, bending);
    return std::nullopt;
}

} // namespace

Direction directionOf(const FilletWeld &weld)
{
    const double lw = weld.lw();
    return Direction {(weld.x2 - weld.x1) / lw, (weld.y2 - weld.y1) / lw};
}

bool alongX(Direction d)
{
    return std::fabs(d.s) < AxisTolerance;
}

bool alongY(Direction d)
{
    return std::fabs(d.c) < AxisTolerance;
}

bool onOneLine(const Section &section)
{
    const double det = section.ix * section.iy - section.ixy * section.ixy;
    return det <= LineTolerance * section.ip * section.ip;
}

double FilletWeld::lw() const
{
    return std::hypot(x2 - x1, y2 - y1);
}

double FilletWeld::he() const
{
    return check::throat(hf);
}

Section sectionOf(const FilletGroup &group)
{
    std::vector<CheckedWeld> welds;
    welds.assign(group.welds.size(), EmptyWeld);
    for (std::size_t i = 0; i < group.welds.size(); ++i)
        measured(welds[i], group.welds[i], group.welds[i].lw());
    return sectionOf(welds);
}

Outcome<FilletResult> evaluate(const FilletGroup &group, const Settings &settings,
                               const Loads &loads)
{
    // The result is made in the outcome that is returned, so that it is never moved.
    Outcome<FilletResult> outcome;
    if (auto error = check(outcome.value.emplace(), group, settings, loads)) {
        outcome.value.reset();
        outcome.error = std::move(*error);
    }
    return outcome;
}

std::optional<Error> evaluateInto(const FilletGroup &group, const Settings &settings,
                                  const Loads &loads, FilletResult &result)
{
    // Everything else a check writes whole; these it adds to or leaves alone.
    result.rules.clear();
    result.requiredHf.reset();
    return check(result, group, settings, loads);
}

} // namespace group
