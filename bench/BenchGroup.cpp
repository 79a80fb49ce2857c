// The check of a 12-weld custom group under all six actions against a plain loop that works
// out the same section properties and the same stresses at the same 24 points with no more
// than the formulas: what the group check's machinery (its checks of the welds and loads, the
// rules of every weld, the results it keeps) costs over the arithmetic.

#include "group/Fillet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>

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

// The same group's largest utilisation with nothing but the formulas: Q235/E43, βf 1.22.
double plainLargest(const group::FilletGroup &g, const group::Loads &loads)
{
    double area = 0;
    double sx = 0;
    double sy = 0;
    for (const group::FilletWeld &w : g.welds) {
        const double a = 0.7 * w.hf * std::hypot(w.x2 - w.x1, w.y2 - w.y1);
        area += a;
        sx += a * (w.x1 + w.x2) / 2;
        sy += a * (w.y1 + w.y2) / 2;
    }
    const double x0 = sx / area;
    const double y0 = sy / area;
    double ix = 0;
    double iy = 0;
    double ixy = 0;
    for (const group::FilletWeld &w : g.welds) {
        const double lw = std::hypot(w.x2 - w.x1, w.y2 - w.y1);
        const double he = 0.7 * w.hf;
        const double c = (w.x2 - w.x1) / lw;
        const double s = (w.y2 - w.y1) / lw;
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
    const double mz = (loads.torsion + loads.shear * (*loads.e - x0) / 1000) * 1e6;
    const double fx = loads.shearX * 1000 / area;
    const double fy = loads.shear * 1000 / area;
    const double fz = loads.normal * 1000 / area;
    double largest = 0;
    for (const group::FilletWeld &w : g.welds) {
        const double lw = std::hypot(w.x2 - w.x1, w.y2 - w.y1);
        const double c = (w.x2 - w.x1) / lw;
        const double s = (w.y2 - w.y1) / lw;
        for (const auto &[x, y] : {std::pair {w.x1, w.y1}, std::pair {w.x2, w.y2}}) {
            const double dx = x - x0;
            const double dy = y - y0;
            const double tx = fx - mz * dy / ip;
            const double ty = fy + mz * dx / ip;
            const double sz = fz + ((mx * iy - my * ixy) * dy + (my * ix - mx * ixy) * dx) / det;
            const double across = -tx * s + ty * c;
            const double tau = std::fabs(tx * c + ty * s);
            const double sigma = std::sqrt(sz * sz + across * across) / 1.22;
            largest = std::max(largest, std::sqrt(sigma * sigma + tau * tau) / 160);
        }
    }
    return largest;
}

void WeldGroup_ours(benchmark::State &state)
{
    const group::FilletGroup g = twelveWelds();
    const group::Loads loads = sixActions();
    const group::Settings settings;
    // Both sides must find the same governing utilisation, or the comparison means nothing.
    const group::Outcome<group::FilletResult> first = group::evaluate(g, settings, loads);
    if (!first || std::fabs(first->utilisation - plainLargest(g, loads)) > 1e-9) {
        state.SkipWithError("the group check and the plain loop disagree");
        return;
    }
    for (auto _ : state) {
        group::Outcome<group::FilletResult> result = group::evaluate(g, settings, loads);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(WeldGroup_ours)->Name("WeldGroup/ours");

void WeldGroup_baseline(benchmark::State &state)
{
    const group::FilletGroup g = twelveWelds();
    const group::Loads loads = sixActions();
    for (auto _ : state) {
        double largest = plainLargest(g, loads);
        benchmark::DoNotOptimize(largest);
    }
}
BENCHMARK(WeldGroup_baseline)->Name("WeldGroup/baseline");

} // namespace
