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

// σz of the bending moments at (dx, dy) from the centroid, in N/mm² for moments in N·mm.
class Bending
{
public:
    Bending(const Section &section, double mx, double my)
        : m_ix(section.ix)
        , m_iy(section.iy)
        , m_ixy(section.ixy)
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
        return ((m_mx * m_iy - m_my * m_ixy) * dy + (m_my * m_ix - m_mx * m_ixy) * dx) / m_det;
    }

private:
    double m_ix;
    double m_iy;
    double m_ixy;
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

// A weld's direction from its measured length.
Direction directionOf(const CheckedWeld &w)
{
    return Direction {(w.weld.x2 - w.weld.x1) / w.lw, (w.weld.y2 - w.weld.y1) / w.lw};
}

ParallelAreas parallelAreas(const std::vector<CheckedWeld> &welds)
{
    ParallelAreas areas;
    for (const CheckedWeld &w : welds) {
        const Direction d = directionOf(w);
        if (alongX(d))
            areas.x += w.he * w.lw;
        if (alongY(d))
            areas.y += w.he * w.lw;
    }
    return areas;
}

// The section of measured welds: each weld's length worked out once for the whole check.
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
        const Direction d = directionOf(w);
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
    welds.resize(group.welds.size());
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
        welds[i] = CheckedWeld {weld, lw, weld.he(), 1};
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

// The size rules of one weld, in the single check's order.
void addSizeRules(FilletResult &result, int index, const CheckedWeld &checked, double t2,
                  const Settings &settings)
{
    const FilletWeld &weld = checked.weld;
    const double thinner = std::min(weld.t, t2);
    const double thicker = std::max(weld.t, t2);
    std::vector<Rule> &rules = result.rules;
    rules.push_back(makeRule(RuleId::MinLength, index, check::minLength(weld.hf), checked.lw));
    const double leg = check::minLeg(settings.lowHydrogen ? thinner : thicker);
    rules.push_back(makeRule(RuleId::MinSize, index, std::min(leg, thinner), weld.hf));
    if (settings.dynamic)
        rules.push_back(makeRule(RuleId::DynamicSize, index, check::DynamicMinLeg, weld.hf));
    if (weld.lapEdge)
        rules.push_back(makeRule(RuleId::LapEdgeSize, index, check::lapEdgeLimit(weld.t), weld.hf));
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
    welds.reserve(group.welds.size());
    for (const FilletWeld &weld : group.welds)
        welds.push_back(CheckedWeld {weld, weld.lw(), weld.he(), 1});
    return sectionOf(welds);
}

Outcome<FilletResult> evaluate(const FilletGroup &group, const Settings &settings,
                               const Loads &loads)
{
    FilletResult r;
    if (auto error = measure(group, r.welds))
        return failure<FilletResult>(error->field, error->message);
    if (auto error = checkLoads(loads))
        return failure<FilletResult>(error->field, error->message);

    r.fwBase = filletStrength(settings);
    r.factor = filletFactor(settings);
    r.fw = r.fwBase * r.factor;
    r.betaF = check::betaF(settings.dynamic);
    r.shearTo = group.shearTo;
    r.lap = group.lap;
    r.section = sectionOf(r.welds);
    r.actions = actionsOf(loads, r.section);
    const Section &sec = r.section;
    const Actions &act = r.actions;

    Bending bending(sec, act.mx * 1e6, act.my * 1e6);
    if (onOneLine(sec)) {
        const Direction d = directionOf(group.welds.front());
        const double about = act.mx * d.c - act.my * d.s;
        if (std::fabs(about) > AxisTolerance * std::hypot(act.mx, act.my)) {
            const char *field
                = std::fabs(act.mx * d.c) >= std::fabs(act.my * d.s) ? "moment" : "moment-y";
            return failure<FilletResult>(
                field,
                "the welds lie on one line, " + lineText(d, sec)
                    + ", and have no bending stiffness about it: a bending moment of "
                    // Its magnitude: the sign depends on which way the line is taken to run.
                    + number(std::fabs(about)) + " kN·m about that line cannot be carried");
        }
        bending.onLine(d, sec.ip);
    }

    double shearX = act.fx * 1000 / sec.area;
    double shearY = act.fy * 1000 / sec.area;
    ParallelAreas parallel {sec.area, sec.area};
    if (group.shearTo == ShearTo::Parallel) {
        parallel = parallelAreas(r.welds);
        if (act.fx != 0 && parallel.x == 0)
            return failure<FilletResult>("shear-x", "no weld runs along x to take the shear Fx");
        if (act.fy != 0 && parallel.y == 0)
            return failure<FilletResult>("shear", "no weld runs along y to take the shear Fy");
    }
    r.shearAreaX = parallel.x;
    r.shearAreaY = parallel.y;
    const double normal = act.fz * 1000 / sec.area;
    const double mz = act.mz * 1e6;

    // Sized first and filled in place: the loop below is the check's inner loop.
    r.points.resize(2 * group.welds.size());
    for (std::size_t i = 0; i < group.welds.size(); ++i) {
        const FilletWeld &weld = group.welds[i];
        CheckedWeld &checked = r.welds[i];
        const Direction d = directionOf(checked);
        if (group.lap)
            checked.alphaF = check::lapAlpha(checked.lw, weld.hf);
        if (group.shearTo == ShearTo::Parallel) {
            shearX = alongX(d) ? act.fx * 1000 / parallel.x : 0;
            shearY = alongY(d) ? act.fy * 1000 / parallel.y : 0;
        }
        const double limit = checked.alphaF * r.fw;
        for (int end = 0; end < 2; ++end) {
            const double x = end == 0 ? weld.x1 : weld.x2;
            const double y = end == 0 ? weld.y1 : weld.y2;
            const double dx = x - sec.x0;
            const double dy = y - sec.y0;
            const double tauX = shearX - mz * dy / sec.ip;
            const double tauY = shearY + mz * dx / sec.ip;
            const double sigmaZ = normal + bending.at(dx, dy);
            const double across = -tauX * d.s + tauY * d.c;
            Point &p = r.points[2 * i + std::size_t(end)];
            p = Point {int(i), end, x, y, tauX, tauY, sigmaZ, 0, 0, 0};
            p.tauF = std::fabs(tauX * d.c + tauY * d.s);
            p.sigmaF = std::sqrt(sigmaZ * sigmaZ + across * across);
            const double front = p.sigmaF / r.betaF;
            p.utilisation = std::sqrt(front * front + p.tauF * p.tauF) / limit;
        }
    }
    const auto most
        = std::max_element(r.points.begin(), r.points.end(), [](const Point &a, const Point &b) {
              return a.utilisation < b.utilisation;
          });
    r.governing = std::size_t(most - r.points.begin());
    r.utilisation = most->utilisation;

    // At most four size rules a weld, and the strength rule.
    r.rules.reserve(4 * group.welds.size() + 1);
    for (std::size_t i = 0; i < group.welds.size(); ++i)
        addSizeRules(r, int(i), r.welds[i], group.t2, settings);
    r.rules.push_back(makeRule(RuleId::Strength, most->weld, 1, r.utilisation));
    r.ok = std::all_of(r.rules.begin(), r.rules.end(), [](const Rule &rule) { return rule.ok; });
    return success(std::move(r));
}

} // namespace group
