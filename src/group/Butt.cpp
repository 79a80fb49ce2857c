#include "group/Butt.h"

#include "group/Inputs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace group {

namespace {

// The strength rule's clause for a butt weld; the fillet welds' is the rule table's.
constexpr std::string_view ButtClause = check::gb50017::clause::Butt;
// The textbooks' allowance of 11.2.1-2 for the reduced stress.
constexpr double ReducedAllowance = check::gb50017::CombinedAllowance;

// A weld's cross-section as a rectangle: its width, and its extent up the section.
struct Rect
{
    double width;
    double bottom;
    double top;

    double area() const { return width * (top - bottom); }
    double centre() const { return (top + bottom) / 2; }
};

// The plates' welds laid up from y = 0, before the neutral axis is known.
std::vector<ButtPlate> layPlates(const ButtRequest &request)
{
    const Dimensions &d = request.dims;
    const bool runoff = request.settings.runoff;
    const double flange = runoff ? d.b : d.b - 2 * d.tf;
    const double web = runoff ? d.hw : d.hw - 2 * d.tw;
    const double cut = runoff ? 0 : d.tw;
    const bool tee = request.kind == Kind::ButtT;
    // A T has no bottom flange, so its web starts at y = 0.
    const double webFoot = tee ? 0 : d.tf;
    std::vector<ButtPlate> plates;
    // The plates go in the order top flange, web, bottom flange. checkButtSection reads them by
    // index 0, 1 and 2.
    plates.push_back({ButtPlateName::TopFlange, flange, d.tf, webFoot + d.hw, webFoot + d.hw + d.tf,
                      buttStrengths(request.settings, d.tf)});
    plates.push_back({ButtPlateName::Web, web, d.tw, webFoot + cut, webFoot + d.hw - cut,
                      buttStrengths(request.settings, d.tw)});
    if (!tee) {
        plates.push_back({ButtPlateName::BottomFlange, flange, d.tf, 0, d.tf,
                          buttStrengths(request.settings, d.tf)});
    }
    return plates;
}

Rect rectOf(const ButtPlate &plate)
{
    // A flange's weld lies across the section, the web's along its depth.
    if (plate.name == ButtPlateName::Web)
        return Rect {plate.t, plate.bottom, plate.top};
    return Rect {plate.lw, plate.bottom, plate.top};
}

// The first moment about the neutral axis of the welds above y (below y when `above` is
// false, then negative).
double firstMoment(const std::vector<ButtPlate> &plates, double y, bool above)
{
    // The plates must already be measured from the neutral axis: (from + to) / 2 is the distance
    // of the clipped strip's centroid from the axis.
    double s = 0;
    for (const ButtPlate &plate : plates) {
        const Rect r = rectOf(plate);
        const double from = above ? std::max(r.bottom, y) : r.bottom;
        const double to = above ? r.top : std::min(r.top, y);
        if (to > from)
            s += r.width * (to - from) * (from + to) / 2;
    }
    return s;
}

double checkedStress(double value)
{
    // -0 is no compression: adding 0 makes it +0.
    return value + 0.0;
}

std::optional<Error> countedLengths(const ButtRequest &request)
{
    const Dimensions &d = request.dims;
    if (request.settings.runoff)
        return std::nullopt;
    if (request.kind == Kind::Oblique) {
        const double t = std::min(d.t1, d.t2);
        // The oblique weld's counted length uses the thinner plate. With b = 200, θ = 30 and t =
        // 10, it is 400 − 20 = 380.
        const double lw = d.b / std::sin(d.theta * std::numbers::pi / 180) - 2 * t;
        if (lw > 0)
            return std::nullopt;
        return Error {"b",
                      "without run-off plates the weld counts b / sin theta - 2t = " + number(lw)
                          + " mm"};
    }
    if (!(d.b - 2 * d.tf > 0)) {
        return Error {"b",
                      "without run-off plates a flange's weld counts b - 2tf = "
                          + number(d.b - 2 * d.tf) + " mm"};
    }
    if (!(d.hw - 2 * d.tw > 0)) {
        return Error {"hw",
                      "without run-off plates the web's weld counts hw - 2tw = "
                          + number(d.hw - 2 * d.tw) + " mm"};
    }
    return std::nullopt;
}

// The oblique weld's angle as its sine and cosine, exact at 90 degrees.
std::pair<double, double> sineCosine(double degrees)
{
    // At exactly 90 degrees, cos is 0 rather than a rounding residue, so τ is exactly 0.
    if (degrees == 90)
        return {1, 0};
    const double radians = degrees * std::numbers::pi / 180;
    return {std::sin(radians), std::cos(radians)};
}

} // namespace

std::optional<Error> validate(const ButtRequest &request)
{
    if (request.kind != Kind::ButtI && request.kind != Kind::ButtT
        && request.kind != Kind::Oblique) {
        return Error {"group", std::string(name(request.kind)) + " is no butt weld"};
    }
    if (auto error
        = checkDimensions(info(request.kind).geometry, request.dims, request.settings.steel))
        return error;
    // A section's flange must be wider than its web.
    if (request.kind != Kind::Oblique && request.dims.b <= request.dims.tw) {
        return Error {"b",
                      "b = " + number(request.dims.b)
                          + " mm is not wider than tw = " + number(request.dims.tw) + " mm"};
    }
    if (auto error = countedLengths(request))
        return error;
    return checkLoads(request.loads);
}

Outcome<ButtResult> checkButtSection(const ButtRequest &request)
{
    // The oblique kind is turned away before validate, which would accept it.
    if (request.kind == Kind::Oblique)
        return failure<ButtResult>("group", "oblique is no section");
    if (auto error = validate(request))
        return failure<ButtResult>(error->field, error->message);
    ButtResult r;
    r.factor = buttFactor(request.settings);
    r.plates = layPlates(request);
    double area = 0;
    double moment = 0;
    // The area and the first moment of area about y = 0 give the axis. For a T with a 200 × 10 top
    // flange at 300 to 310 and a web of 8 × 300, axis = (2000·305 + 2400·150) / 4400 ≈ 220.5.
    for (const ButtPlate &plate : r.plates) {
        area += rectOf(plate).area();
        moment += rectOf(plate).area() * rectOf(plate).centre();
    }
    const double axis = moment / area;
    ButtSection &sec = r.section;
    sec.area = area;
    // Each plate is shifted to the axis, then adds its own bh³/12 plus its area times the square
    // of its centroid's distance.
    for (ButtPlate &plate : r.plates) {
        plate.bottom -= axis;
        plate.top -= axis;
        const Rect rect = rectOf(plate);
        const double h = rect.top - rect.bottom;
        const double c = rect.centre();
        sec.i += rect.width * h * h * h / 12 + rect.area() * c * c;
    }
    const ButtPlate &top = r.plates[0];
    const ButtPlate &web = r.plates[1];
    // Two plates means a T, whose bottom fibre is the web's foot.
    const bool tee = r.plates.size() == 2;
    const ButtPlate &bottom = tee ? web : r.plates[2];
    sec.yTop = top.top;
    sec.yBottom = bottom.bottom;
    sec.s0 = firstMoment(r.plates, 0, true);
    sec.s1 = firstMoment(r.plates, web.top, true);

    // Loads are converted to N and N·mm, so stresses come out in N/mm².
    const double n = request.loads.normal * 1000;
    const double v = std::fabs(request.loads.shear) * 1000;
    const double m = request.loads.moment * 1e6;
    const auto sigmaAt = [&](double y) { return checkedStress(n / area + m * y / sec.i); };
    // τ = V·S / (I·tw), using the size of S whatever its sign.
    const auto tauOf = [&](double s) { return v * std::fabs(s) / (sec.i * web.t); };
    const int webIndex = 1;

    const auto fibre = [&](ButtPointName name, int plate, double y) {
        ButtPoint p {name, plate, y, sigmaAt(y), 0, std::nullopt, 0, 0};
        const check::CheckStrengths &f = r.plates[std::size_t(plate)].strengths;
        // The limit is ft where the fibre is in tension and fc where it is in compression.
        p.limit = p.sigma >= 0 ? f.ft : f.fc;
        p.utilisation = std::fabs(p.sigma) / p.limit;
        r.points.push_back(p);
        r.rules.push_back(makeRule(RuleId::Strength, plate, 1, p.utilisation, ButtClause));
    };
    const auto junction = [&](ButtPointName name, double y, double s) {
        ButtPoint p {name, webIndex, y, sigmaAt(y), tauOf(s), std::nullopt, 0, 0};
        const check::CheckStrengths &f = web.strengths;
        p.reduced = std::sqrt(p.sigma * p.sigma + 3 * p.tau * p.tau);
        p.limit = ReducedAllowance * (p.sigma >= 0 ? f.ft : f.fc);
        p.utilisation = *p.reduced / p.limit;
        r.points.push_back(p);
        r.rules.push_back(makeRule(RuleId::CombinedStrength, webIndex, 1, p.utilisation));
    };

    // Points and rules are added together in the order top, bottom, neutral, then the junctions,
    // so rule i belongs to point i.
    fibre(ButtPointName::Top, 0, sec.yTop);
    fibre(ButtPointName::Bottom, tee ? webIndex : 2, sec.yBottom);
    {
        // At the axis, σ from the moment vanishes. τ uses s0 and is held to the web's fv.
        ButtPoint p {ButtPointName::Neutral, webIndex,         0, sigmaAt(0), tauOf(sec.s0),
                     std::nullopt,           web.strengths.fv, 0};
        p.utilisation = p.tau / p.limit;
        r.points.push_back(p);
        r.rules.push_back(makeRule(RuleId::ShearStrength, webIndex, 1, p.utilisation));
    }
    junction(ButtPointName::TopJunction, web.top, sec.s1);
    if (!tee) {
        // The first moment below the bottom junction is negative, and its size is that of the
        // bottom flange's weld.
        sec.s2 = std::fabs(firstMoment(r.plates, web.bottom, false));
        junction(ButtPointName::BottomJunction, web.bottom, sec.s2);
    }

    for (std::size_t i = 0; i < r.rules.size(); ++i) {
        r.rules[i].point = int(i);
        // The result's utilisation is the largest over all points.
        r.utilisation = std::max(r.utilisation, r.points[i].utilisation);
    }
    r.ok = std::all_of(r.rules.begin(), r.rules.end(), [](const Rule &rule) { return rule.ok; });
    return success(std::move(r));
}

Outcome<ObliqueResult> checkOblique(const ButtRequest &request)
{
    if (request.kind != Kind::Oblique)
        return failure<ObliqueResult>("group",
                                      std::string(name(request.kind)) + " is no oblique weld");
    if (auto error = validate(request))
        return failure<ObliqueResult>(error->field, error->message);
    const Dimensions &d = request.dims;
    ObliqueResult r;
    r.t = std::min(d.t1, d.t2);
    const auto [sine, cosine] = sineCosine(d.theta);
    // With θ = 60, b = 200, t = 10 and run-off plates, lw ≈ 230.9. N = 100 kN then gives σ ≈ 37.5
    // and τ ≈ 21.7 N/mm².
    r.lw = d.b / sine - (request.settings.runoff ? 0 : 2 * r.t);
    const double n = request.loads.normal * 1000;
    r.sigma = checkedStress(n * sine / (r.lw * r.t));
    r.tau = std::fabs(n) * cosine / (r.lw * r.t);
    r.factor = buttFactor(request.settings);
    r.strengths = buttStrengths(request.settings, r.t);
    // A compressive σ is held to fc, and a tensile one to ft.
    const double across = std::fabs(r.sigma) / (r.sigma >= 0 ? r.strengths.ft : r.strengths.fc);
    const double along = r.tau / r.strengths.fv;
    r.utilisation = std::max(across, along);
    r.rules.push_back(makeRule(RuleId::Strength, 0, 1, across, ButtClause));
    r.rules.push_back(makeRule(RuleId::ShearStrength, 0, 1, along));
    r.ok = r.rules[0].ok && r.rules[1].ok;
    return success(std::move(r));
}

} // namespace group
