/*
 * Builds the table of rule descriptions that reports and JSON read, and turns a checked value into
 * a Rule. The size rules and fillet strength are copied from the single-weld check's table under
 * the group's own ids. The butt-weld and angle rules are defined here. makeRule takes the relation
 * and the default clause from that table and decides ok through holds.
 */
#include "group/Group.h"

#include <array>

namespace group {

namespace {

namespace clause = check::gb50017::clause;

// Copies name, clause, relation and report text. Only the id changes to the group's.
RuleInfo fromCheck(RuleId id, check::RuleId checkId)
{
    const check::RuleInfo &rule = check::info(checkId);
    return RuleInfo {id, rule.name, rule.clause, rule.relation, rule.text};
}

} // namespace

const RuleInfo &info(RuleId id)
{
    // The size rules and the fillet strength rule are the single-weld check's own.
    static const std::array<RuleInfo, 8> Infos = {{
        fromCheck(RuleId::MinLength, check::RuleId::MinLength),
        fromCheck(RuleId::MinSize, check::RuleId::MinSize),
        fromCheck(RuleId::DynamicSize, check::RuleId::DynamicSize),
        fromCheck(RuleId::LapEdgeSize, check::RuleId::LapEdgeSize),
        fromCheck(RuleId::Strength, check::RuleId::Strength),
        {RuleId::ShearStrength, "shear_strength", clause::Butt, check::Relation::AtMost,
         u"抗剪强度"},
        {RuleId::CombinedStrength, "combined_strength", clause::ButtCombined,
         check::Relation::AtMost, u"折算应力"},
        {RuleId::WeldForce, "weld_force", clause::Fillet, check::Relation::AtLeast, u"承载力"},
    }};
    // The array is indexed by the enum's value, so its eight entries must stay in RuleId's order,
    // MinLength through WeldForce.
    return Infos[std::size_t(id)];
}

Rule makeRule(RuleId id, int weld, double required, double provided, std::string_view clause)
{
    const RuleInfo &rule = info(id);
    Rule made;
    made.id = id;
    // The default empty clause takes the table's clause. A rule that cites its own clause passes
    // it here.
    made.clause = clause.empty() ? rule.clause : clause;
    made.weld = weld;
    made.required = required;
    made.provided = provided;
    // A NaN in either value makes every relation false, so the rule fails.
    made.ok = holds(rule.relation, provided, required);
    return made;
}

} // namespace group
