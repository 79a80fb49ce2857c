/*
 * Sizes or checks the fillet welds that lap one or two angles on a gusset under an axial force.
 * checkAngle validates the input, splits the force's magnitude into back, toe and end forces by
 * the layout and k1, k2, and lets plans() list the welds that layout has. For each side weld,
 * lwForForce gives the least calculated length, which is raised to the minimum length, lengthened
 * by its free ends and rounded to whole millimetres and then to 10 mm. Each weld's capacity and
 * size rules go into the result, which is ok only when every rule holds.
 */
#include "group/Angle.h"

#include "group/Inputs.h"

#include <algorithm>
#include <cmath>

namespace group {

namespace {

// Indexed by AngleLegs: the textbooks' shares for the distances of the back and the toe to
// the angle's centroid.
constexpr std::array<AngleShares, 3> LegShares = {{{0.70, 0.30}, {0.75, 0.25}, {0.65, 0.35}}};

// A length laid above its whole millimetre by no more than rounding is that millimetre.
constexpr double WholeTolerance = 1e-9;

// One weld to lay: its leg, its free ends, the force it must carry and, in check mode, the length
// given for it.
struct Plan
{
    AngleWeldName name;
    double hf;
    int freeEnds;
    double force;
    std::optional<double> given; // the length laid, check mode
};

// The least lw with n·he·lw·αf·fw ≥ force: lw itself up to 60 hf, then the rising branch of
// lw·(1.5 − lw/(120 hf)) up to its peak 67.5 hf at lw = 90 hf.
std::optional<double> lwForForce(double force, double hf, double carried)
{
    // The quadratic lw²/(120 hf) − 1.5 lw + reach = 0 has its smaller root below. With hf = 6 and
    // reach = 390, the root is 360·(1.5 − √(2.25 − 390/180)) ≈ 436.1, and 436.1·(1.5 − 436.1/720)
    // ≈ 390. At reach = 60 hf it gives 60 hf, so the two branches meet.
    const double reach = force * 1000 / carried; // lw·αf needed
    if (reach <= 60 * hf)
        return reach;
    // Past the peak, no length of this leg carries the force, and the caller falls back to the
    // length at the peak.
    if (reach > 67.5 * hf)
        return std::nullopt;
    return 60 * hf * (1.5 - std::sqrt(2.25 - reach / (30 * hf)));
}

std::vector<Plan> plans(const AngleInput &in, double n1, double n2, double n3)
{
    // Only plain side welds have two free ends. Wrapped ones, and those that join an end weld,
    // have one.
    const bool two = in.layout == AngleLayout::Side && !in.wrap;
    const int sideEnds = two ? 2 : 1;
    std::vector<Plan> out;
    // A Three layout can leave n1 or n2 below zero, so a side weld's force is held at 0 or more.
    out.push_back({AngleWeldName::Back, in.hf1, sideEnds, std::max(n1, 0.0), in.l1});
    if (in.layout != AngleLayout::L)
        out.push_back({AngleWeldName::Toe, in.hf2, sideEnds, std::max(n2, 0.0), in.l2});
    // The end weld runs across b and has no free end. Its force is taken as given.
    if (in.layout != AngleLayout::Side)
        out.push_back({AngleWeldName::End, in.hf3, 0, n3, in.b});
    return out;
}

} // namespace

// The enum's value is the index, so AngleLegs and LegShares must keep the same order.
AngleShares shares(AngleLegs legs)
{
    return LegShares[std::size_t(legs)];
}

std::optional<Error> validate(const AngleInput &in)
{
    if (auto error = checkPair(in.settings))
        return error;
    if (in.k1) {
        if (auto error = checkFinite("k1", *in.k1))
            return error;
        if (!(*in.k1 > 0 && *in.k1 < 1))
            return Error {"k1", "k1 = " + number(*in.k1) + " is outside (0, 1)"};
    }
    if (in.angles != 1 && in.angles != 2)
        return Error {"angles", "angles = " + std::to_string(in.angles) + " is neither 1 nor 2"};
    // The end weld exists in the Three and L layouts, and the toe weld in Side and Three.
    const bool end = in.layout != AngleLayout::Side;
    const bool toe = in.layout != AngleLayout::L;
    if (end) {
        if (auto error = checkLength("b", in.b, check::MaxLf))
            return error;
    }
    for (const auto &[field, value] : {std::pair {"t1", in.t1}, std::pair {"t2", in.t2}}) {
        if (auto error = checkThickness(field, value, in.settings.steel))
            return error;
    }
    const std::array<std::tuple<const char *, double, bool>, 3> legs = {{
        {"hf1", in.hf1, true},
        {"hf2", in.hf2, toe},
        {"hf3", in.hf3, end},
    }};
    for (const auto &[field, value, used] : legs) {
        if (!used)
            continue;
        if (auto error = checkLength(field, value, check::MaxHf))
            return error;
    }
    if (!toe && in.l2)
        return Error {"l2", "the L layout has no toe weld, so no l2"};
    // Where there is a toe weld, check mode needs both lengths. With none, l1 alone decides the
    // mode.
    if (toe && in.l1.has_value() != in.l2.has_value()) {
        return Error {in.l1 ? "l2" : "l1",
                      "l1 and l2 go together: both check the lengths, neither designs them"};
    }
    for (const auto &[field, value] : {std::pair {"l1", in.l1}, std::pair {"l2", in.l2}}) {
        if (!value)
            continue;
        if (auto error = checkLength(field, *value, check::MaxLf))
            return error;
    }
    return checkFinite("normal", in.normal);
}

Outcome<AngleResult> checkAngle(const AngleInput &in)
{
    if (auto error = validate(in))
        return failure<AngleResult>(error->field, error->message);
    AngleResult r;
    // l1 alone decides the mode, because validate has already tied l2 to it.
    r.mode = in.l1 ? AngleMode::Check : AngleMode::Design;
    const AngleShares legShares = shares(in.legs);
    r.k1 = in.k1 ? *in.k1 : legShares.k1;
    r.k2 = in.k1 ? 1 - *in.k1 : legShares.k2;
    r.angles = in.angles;
    r.fwBase = filletStrength(in.settings);
    r.factor = filletFactor(in.settings);
    r.fw = r.fwBase * r.factor;
    r.betaF = check::betaF(in.settings.dynamic);

    // The welds take the force's magnitude, whatever its sign.
    const double n = std::fabs(in.normal);
    const double endCapacity = in.angles * check::throat(in.hf3) * in.b * r.betaF * r.fw / 1000;
    switch (in.layout) {
    case AngleLayout::Side:
        r.n1 = r.k1 * n;
        r.n2 = r.k2 * n;
        break;
    case AngleLayout::Three:
        // The end weld is counted at its full capacity, and each side weld gives up half of it.
        // With n = 500, k1 = 0.7 and n3 = 100, n1 = 300 and n2 = 100.
        r.n3 = endCapacity;
        r.n1 = r.k1 * n - r.n3 / 2;
        r.n2 = r.k2 * n - r.n3 / 2;
        break;
    case AngleLayout::L:
        // Without a toe weld, the end weld takes the toe's share of the moment as 2·k2·n. With k2
        // = 0.3 and n = 500, n3 = 300 and n1 = 200. That force may exceed endCapacity, which the
        // WeldForce rule checks.
        r.n3 = 2 * r.k2 * n;
        r.n1 = n - r.n3;
        break;
    }

    const double thinner = std::min(in.t1, in.t2);
    const double thicker = std::max(in.t1, in.t2);
    // The minimum leg is read at the thinner plate with low-hydrogen electrodes and at the thicker
    // plate otherwise, and never exceeds the thinner plate.
    const double minSize
        = std::min(check::minLeg(in.settings.lowHydrogen ? thinner : thicker), thinner);
    for (const Plan &plan : plans(in, r.n1, r.n2, r.n3)) {
        const int index = int(r.welds.size());
        AngleWeld w;
        w.name = plan.name;
        w.hf = plan.hf;
        w.he = check::throat(plan.hf);
        w.freeEnds = plan.freeEnds;
        w.force = plan.force;
        const bool end = plan.name == AngleWeldName::End;
        const double carried = in.angles * w.he * r.fw; // N per mm of lw·αf
        if (end) {
            w.length = w.lw = in.b;
            w.capacity = endCapacity;
        } else {
            if (auto lw = lwForForce(plan.force, plan.hf, carried)) {
                w.requiredLw = std::max(*lw, check::minLength(plan.hf));
                const double laid = *w.requiredLw + plan.freeEnds * plan.hf;
                // For example, requiredLw = 276.4 with two free ends of hf 6 gives 288.4, which
                // becomes 289. The tolerance keeps 300.0000000001 at 300.
                w.requiredLength = int(std::ceil(laid - WholeTolerance));
                // Integer rounding up to 10 mm: (289 + 9) / 10 × 10 = 290.
                w.lengthRounded = (*w.requiredLength + 9) / 10 * 10;
            }
            if (plan.given)
                w.length = *plan.given;
            else if (w.lengthRounded)
                w.length = *w.lengthRounded;
            else // no length carries the force: the one that carries most
                w.length = 90 * plan.hf + plan.freeEnds * plan.hf;
            w.lw = w.length - plan.freeEnds * plan.hf;
            // A given length no longer than its free ends leaves lw ≤ 0, and the check stops with
            // the field of that length. The negated test also catches NaN.
            if (!(w.lw > 0)) {
                const char *field = plan.name == AngleWeldName::Back ? "l1" : "l2";
                return failure<AngleResult>(field,
                                            std::string(field) + " = " + number(w.length)
                                                + " mm leaves no calculated length");
            }
            w.alphaF = check::lapAlpha(w.lw, plan.hf);
            w.capacity = carried * w.lw * w.alphaF / 1000;
        }

        // The rules carry the weld's index in r.welds. A weld's rules follow those of the weld
        // before it.
        r.rules.push_back(makeRule(RuleId::MinLength, index, check::minLength(w.hf), w.lw));
        r.rules.push_back(makeRule(RuleId::MinSize, index, minSize, w.hf));
        if (in.settings.dynamic)
            r.rules.push_back(makeRule(RuleId::DynamicSize, index, check::DynamicMinLeg, w.hf));
        if (plan.name == AngleWeldName::Toe)
            r.rules.push_back(
                makeRule(RuleId::LapEdgeSize, index, check::lapEdgeLimit(in.t1), w.hf));
        // The three-sided end weld carries its capacity by definition.
        if (!end || in.layout == AngleLayout::L)
            r.rules.push_back(makeRule(RuleId::WeldForce, index, w.force, w.capacity));
        r.welds.push_back(w);
    }
    r.ok = std::all_of(r.rules.begin(), r.rules.end(), [](const Rule &rule) { return rule.ok; });
    return success(std::move(r));
}

} // namespace group
