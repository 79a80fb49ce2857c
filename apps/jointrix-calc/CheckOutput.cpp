/*
 * Writes one check's result to standard output in one of two forms. checkText hands the input and
 * result to check::plainText. checkJson builds a single JSON object in one pass through
 * JsonWriter, in a fixed order: the input, the code, the geometry, strengths, stresses,
 * capacities, the rules, required_lf and ok. Whether the weld is a butt weld decides which members
 * some of these keys hold, so a reader of the JSON has to look at "form" first.
 */
#include "CheckOutput.h"

#include "JsonWriter.h"
#include "check/CheckReport.h"

#include <optional>

namespace calccli {

QString checkText(const check::CheckInput &input, const check::CheckResult &result)
{
    return check::plainText(input, result);
}

std::string checkJson(const check::CheckInput &input, const check::CheckResult &result)
{
    // Four members change with the form: grade is text only for a butt weld and null for a fillet,
    // hf is null for a butt weld, strengths hold ft, fc and fv or fw alone, and capacity holds
    // tension, compression and shear or normal and shear.
    const bool butt = input.form == weld::Form::Butt;
    JsonWriter json;
    json.open('{');
    json.textMember("form", weld::name(input.form));
    json.textMember("steel", check::name(input.steel));
    json.textMember("electrode", check::name(input.electrode));
    // The key is written first, then text or null, because grade has a value only for a butt weld.
    json.key("grade");
    if (butt)
        json.text(weld::name(input.grade));
    else
        json.null();
    json.member("t1", input.t1);
    json.member("t2", input.t2);
    json.member("hf", butt ? std::nullopt : std::optional(input.hf));
    json.member("lf", input.lf);
    json.member("normal", input.normal);
    json.member("shear", input.shear);
    json.member("dynamic", input.dynamic);
    json.member("low_hydrogen", input.lowHydrogen);
    json.member("site", input.site);
    json.member("one_sided", input.oneSided);
    json.member("runoff", input.runoff);
    json.textMember("code", check::Code);
    // The weld count is cast to double, as required_lf is below, so it goes out like every other
    // number.
    json.member("welds", double(result.welds));
    json.member("he", result.he);
    json.member("lw", result.lw);
    json.member("area", result.area);
    if (butt) {
        json.object("strengths",
                    {{"ft", result.strengths.ft},
                     {"fc", result.strengths.fc},
                     {"fv", result.strengths.fv}});
    } else {
        json.object("strengths", {{"fw", result.strengths.fw}});
    }
    json.member("beta_f", result.betaF);
    json.member("alpha_f", result.alphaF);
    json.member("sigma", result.sigma);
    json.member("tau", result.tau);
    json.member("utilisation", result.utilisation);
    if (butt) {
        json.object("capacity",
                    {{"tension", result.capacity.tension},
                     {"compression", result.capacity.compression},
                     {"shear", result.capacity.shear}});
    } else {
        json.object("capacity",
                    {{"normal", result.capacity.normal}, {"shear", result.capacity.shear}});
    }
    json.key("rules");
    json.open('[');
    // Each rule becomes one object. Its id is the name that check::info gives for rule.id, and its
    // clause is taken from the rule itself, which is why a butt weld can report a different
    // clause.
    for (const check::Rule &rule : result.rules) {
        const check::RuleInfo &info = check::info(rule.id);
        json.open('{');
        json.textMember("id", info.name);
        // The clause applied: a butt weld's strength rule is 11.2.1, not the fillet welds'.
        json.textMember("clause", rule.clause);
        json.member("required", rule.required);
        json.member("provided", rule.provided);
        json.member("ok", rule.ok);
        json.close('}', true);
    }
    json.close(']');
    // required_lf is null when the result holds no value; otherwise its integer goes out as a
    // double.
    json.member("required_lf",
                result.requiredLf ? std::optional(double(*result.requiredLf)) : std::nullopt);
    json.member("ok", result.ok);
    json.close('}');
    return json.take();
}

} // namespace calccli
