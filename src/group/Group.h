#pragma once

#include "check/Check.h"
#include "platform/result/ValueOr.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What every kind of weld group shares: how a bad input is told, the material and workmanship
// settings, the loads, and the rules with their clauses. The strengths, factors and size
// limits themselves are the single-weld check's (check/Check.h); a group only applies them
// weld by weld and point by point. No Qt object is needed.
namespace group {

// Why an input gives no result: the input at fault by its command-line name ("b", "hf",
// "welds", "moment-y", ...) and what is wrong with it, in English.
struct Error
{
    std::string field;
    std::string message;
};

template<typename T> using Outcome = result::ValueOr<T, Error>;

template<typename T> Outcome<T> failure(std::string field, std::string message)
{
    return Outcome<T> {std::nullopt, Error {std::move(field), std::move(message)}};
}

template<typename T> Outcome<T> success(T value)
{
    return Outcome<T> {std::move(value), Error {}};
}

// Material and workmanship: a fillet group reads steel, electrode, dynamic, lowHydrogen and
// site; a butt section steel, grade, site, oneSided and runoff.
struct Settings
{
    check::Steel steel = check::Steel::Q235;
    check::Electrode electrode = check::Electrode::E43;
    weld::Grade grade = weld::Grade::First;
    bool dynamic = false; // directly dynamic loads: βf 1.0 and hf ≥ 5
    bool lowHydrogen = false; // the thinner part sets Table 11.3.5's leg
    bool site = false; // a site weld made at height: 0.9
    bool oneSided = false; // a butt weld welded from one side without a backing strip: 0.85
    bool runoff = false; // butt welds with run-off plates count their whole length
};

// The design loads, named as the command line names them: forces in kN, moments in kN·m.
// normal is Fz (out of the plane, tension positive) or the axial force of an angle or a
// section; shear is Fy, shearX Fx; moment is Mx (pulls the welds at positive y), momentY My
// (pulls those at positive x), torsion Mz (counter-clockwise). e, when given, is the x of the
// line of action of Fy, whose eccentricity adds torsion; without it Fy acts at the centroid.
struct Loads
{
    double normal = 0;
    double shear = 0;
    double shearX = 0;
    double moment = 0;
    double momentY = 0;
    double torsion = 0;
    std::optional<double> e;
};

enum class RuleId : std::uint8_t {
    MinLength, // 11.3.5-1: lw ≥ max(8 hf, 40)
    MinSize, // 11.3.5-3: hf ≥ Table 11.3.5's leg, at most the thinner part
    DynamicSize, // 11.3.4-2: hf ≥ 5 under dynamic loads
    LapEdgeSize, // 11.3.6-4: hf ≤ t, or t − 1, along a lapped plate's edge
    Strength, // 11.2.2 at a fillet group's governing point; 11.2.1 across a butt weld
    ShearStrength, // a butt weld's shear stress ≤ fv
    CombinedStrength, // 11.2.1-2: √(σ² + 3τ²) ≤ 1.1 ft (1.1 fc in compression)
    WeldForce, // an angle's weld carries its share of the force
};

struct RuleInfo
{
    RuleId id;
    std::string_view name; // "min_length", ...: the rule's id in the JSON
    std::string_view clause; // the clause a rule applies unless it names its own
    check::Relation relation; // how provided is held against required
    std::u16string_view text; // the rule's name in the report
};
const RuleInfo &info(RuleId id);

// One rule applied: to weld `weld` (numbered from 0 in the order the welds are built; -1 for
// the group as a whole) or, for a butt section, at point `point` (-1 otherwise). Strength
// rules require 1 and provide the utilisation; a weld's force rule requires the force in kN
// and provides the capacity.
struct Rule
{
    RuleId id = RuleId::Strength;
    std::string_view clause;
    int weld = -1;
    int point = -1;
    double required = 0;
    double provided = 0;
    bool ok = false;
};

// Whether provided stands to required as the relation says. NaN compares false, so a rule
// without a number fails.
constexpr bool holds(check::Relation relation, double provided, double required)
{
    switch (relation) {
    case check::Relation::AtLeast:
        return provided >= required;
    case check::Relation::AtMost:
        return provided <= required;
    case check::Relation::Above:
        return provided > required;
    }
    return false;
}

// The rule with its relation applied, and the clause of its table unless given.
Rule makeRule(RuleId id, int weld, double required, double provided, std::string_view clause = {});

} // namespace group
