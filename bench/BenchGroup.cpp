// The check of a 12-weld custom group under all six actions against a plain loop that makes
// the same decisions with no more than the formulas: the same checks of the loads and welds,
// section properties, stresses at the same 24 points, governing point and size rules. What is
// measured is what the group check's machinery (the results and rule records it keeps for the
// reports) costs over the arithmetic.

#include "check/Check.h"
#include "group/Fillet.h"
#include "group/Inputs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// A bracket's outline and stiffeners: welds along x, along y and on slants, so that the
// product of inertia and the general bending formula are used.
constexpr std::array<std::array<double, 4>, 12> Lines = {{
    {-100, 200, 100, 200},
    {-100, 180, -10, 180},
    {10, 180, 100, 180},
    {-10, -180, -10, 180},
    {10, -180, 10, 180},
    {-100, -200, 100, -200},
    {-100, -180, -10, -180},
    {10, -180, 100, -180},
    {100, 180, 160, 60},
    {100, -180, 160, -60},
    {160, -60, 160, 60},
    {-100, -150, -100, 150},
}};

group::FilletGroup twelveWelds()
{
    group::FilletGroup g;
    g.t2 = 12;
    for (const auto &[x1, y1, x2, y2] : Lines)
        g.welds.push_back(group::FilletWeld {x1, y1, x2, y2, 8, 12, false, {}});
    return g;
}

group::Loads sixActions()
{
    group::Loads loads;
    loads.normal = 120;
    loads.shear = 250;
    loads.shearX = 40;
    loads.moment = 60;
    loads.momentY = 15;
    loads.torsion = 20;
    loads.e = 150;
    return loads;
}

// What the plain loop finds: the largest utilisation, the point where it is (both ends of
// every weld in weld order, as the check numbers them) and whether every rule holds.
struct PlainVerdict
{
    double utilisation = 0;
    std::size_t governing = 0;
    bool ok = false;
};

// A weld as the plain loop measures it, once.
struct Measured
{
    double lw = 0;
    double he = 0;
    double c = 1;
    double s = 0;
};

bool finiteLoads(const group::Loads &loads)
{
    return std::isfinite(loads.normal) && std::isfinite(loads.shear) && std::isfinite(loads.shearX)
        && std::isfinite(loads.moment) && std::isfinite(loads.momentY)
        && std::isfinite(loads.torsion) && (!loads.e || std::isfinite(*loads.e));
}

// The check of this group with nothing but the formulas, written plainly: the loads and every
// weld's length checked, the section properties, the actions at the centroid, σf, τf and the
// utilisation at both ends of every weld, the governing point, and each weld's size rules with
// the strength rule. It does what the check must decide for this group (shear to all the
// welds), but keeps no more than its verdict: no results, no rule records, no messages.
PlainVerdict plainCheck(const group::FilletGroup &g, const group::Settings &settings,
                        const group::Loads &loads)
{
    PlainVerdict verdict;
    if (!finiteLoads(loads))
        return verdict;
    std::array<Measured, Lines.size()> measured {};
    if (g.welds.size() > measured.size())
        return verdict;
    double area = 0;
    double sx = 0;
    double sy = 0;
    for (std::size_t i = 0; i < g.welds.size(); ++i) {
        const group::FilletWeld &w = g.welds[i];
        const double lw = std::hypot(w.x2 - w.x1, w.y2 - w.y1);
        if (!(lw > 0) || !std::isfinite(lw) || !(w.hf > 0) || !std::isfinite(w.hf))
            return verdict;
        const double he = check::throat(w.hf);
        measured[i] = Measured {lw, he, (w.x2 - w.x1) / lw, (w.y2 - w.y1) / lw};
        const double a = he * lw;
        area += a;
        sx += a * (w.x1 + w.x2) / 2;
        sy += a * (w.y1 + w.y2) / 2;
    }
    const double x0 = sx / area;
    const double y0 = sy / area;
    double ix = 0;
    double iy = 0;
    double ixy = 0;
    for (std::size_t i = 0; i < g.welds.size(); ++i) {
        const group::FilletWeld &w = g.welds[i];
        const auto [lw, he, c, s] = measured[i];
        const double dx = (w.x1 + w.x2) / 2 - x0;
        const double dy = (w.y1 + w.y2) / 2 - y0;
        const double own = lw * lw * lw / 12;
        ix += he * (lw * dy * dy + own * s * s);
        iy += he * (lw * dx * dx + own * c * c);
        ixy += he * (lw * dx * dy + own * s * c);
    }
    const double ip = ix + iy;
    const double det = ix * iy - ixy * ixy;
    const double mx = loads.moment * 1e6;
    const double my = loads.momentY * 1e6;
    const double mz = (loads.torsion + (loads.e ? loads.shear * (*loads.e - x0) / 1000 : 0)) * 1e6;
    const double fx = loads.shearX * 1000 / area;
    const double fy = loads.shear * 1000 / area;
    const double fz = loads.normal * 1000 / area;
    const double fw = group::filletStrength(settings) * group::filletFactor(settings);
    const double betaF = check::betaF(settings.dynamic);
    bool sizesHold = true;
    for (std::size_t i = 0; i < g.welds.size(); ++i) {
        const group::FilletWeld &w = g.welds[i];
        const auto [lw, he, c, s] = measured[i];
        const double alpha = g.lap ? check::lapAlpha(lw, w.hf) : 1;
        const double limit = alpha * fw;
        for (int end = 0; end < 2; ++end) {
            const double dx = (end == 0 ? w.x1 : w.x2) - x0;
            const double dy = (end == 0 ? w.y1 : w.y2) - y0;
            const double tx = fx - mz * dy / ip;
            const double ty = fy + mz * dx / ip;
            const double sz = fz + ((mx * iy - my * ixy) * dy + (my * ix - mx * ixy) * dx) / det;
            const double across = -tx * s + ty * c;
            const double tau = std::fabs(tx * c + ty * s);
            const double sigma = std::sqrt(sz * sz + across * across) / betaF;
            const double utilisation = std::sqrt(sigma * sigma + tau * tau) / limit;
            if (utilisation > verdict.utilisation) {
                verdict.utilisation = utilisation;
                verdict.governing = 2 * i + std::size_t(end);
            }
        }
        const double thinner = std::min(w.t, g.t2);
        const double thicker = std::max(w.t, g.t2);
        const double leg = check::minLeg(settings.lowHydrogen ? thinner : thicker);
        sizesHold = sizesHold && lw >= check::minLength(w.hf) && w.hf >= std::min(leg, thinner);
        if (settings.dynamic)
            sizesHold = sizesHold && w.hf >= check::DynamicMinLeg;
        if (w.lapEdge)
            sizesHold = sizesHold && w.hf <= check::lapEdgeLimit(w.t);
    }
    verdict.ok = sizesHold && verdict.utilisation <= 1;
    return verdict;
}

void WeldGroup_ours(benchmark::State &state)
{
    const group::FilletGroup g = twelveWelds();
    const group::Loads loads = sixActions();
    const group::Settings settings;
    // Both sides must come to the same verdict at the same point, or the comparison means
    // nothing.
    const group::Outcome<group::FilletResult> first = group::evaluate(g, settings, loads);
    const PlainVerdict plain = plainCheck(g, settings, loads);
    if (!first || std::fabs(first->utilisation - plain.utilisation) > 1e-9
        || first->governing != plain.governing || first->ok != plain.ok) {
        state.SkipWithError("the group check and the plain loop disagree");
        return;
    }
    // One result for every check, as a caller that checks group after group keeps it: the
    // plain loop owns no vectors either.
    group::FilletResult result;
    for (auto _ : state) {
        std::optional<group::Error> error = group::evaluateInto(g, settings, loads, result);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(WeldGroup_ours)->Name("WeldGroup/ours");

void WeldGroup_baseline(benchmark::State &state)
{
    const group::FilletGroup g = twelveWelds();
    const group::Loads loads = sixActions();
    const group::Settings settings;
    for (auto _ : state) {
        PlainVerdict verdict = plainCheck(g, settings, loads);
        benchmark::DoNotOptimize(verdict);
    }
}
BENCHMARK(WeldGroup_baseline)->Name("WeldGroup/baseline");

} // namespace
