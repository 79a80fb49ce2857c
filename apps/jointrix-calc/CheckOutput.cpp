#include "CheckOutput.h"

#include "check/CheckReport.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace calccli {

namespace {

// Writes one JSON object, members in the order given. Every text it writes is a name from a
// table of names, which needs no escapes.
class JsonWriter
{
public:
    void key(std::string_view name)
    {
        if (!m_first)
            m_text += ',';
        m_first = false;
        m_text.append("\"").append(name).append("\":");
    }
    void value(double number)
    {
        if (!std::isfinite(number)) {
            m_text += "null";
            return;
        }
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
        m_text.append(buffer, end);
    }
    void value(std::optional<double> number)
    {
        if (number)
            value(*number);
        else
            m_text += "null";
    }
    void value(bool on) { m_text += on ? "true" : "false"; }
    void text(std::string_view name) { m_text.append("\"").append(name).append("\""); }
    void null() { m_text += "null"; }

    template<typename T> void member(std::string_view name, const T &v)
    {
        key(name);
        value(v);
    }
    void textMember(std::string_view name, std::string_view v)
    {
        key(name);
        text(v);
    }

    // An object or array opens after its key, or as an element of an array.
    void open(char bracket)
    {
        if (m_inArray && !m_first)
            m_text += ',';
        m_text += bracket;
        m_first = true;
        m_inArray = bracket == '[';
    }
    void close(char bracket, bool inArray = false)
    {
        m_text += bracket;
        m_first = false;
        m_inArray = inArray;
    }

    // A member that is an object of numbers.
    void object(std::string_view name,
                std::initializer_list<std::pair<std::string_view, double>> members)
    {
        key(name);
        open('{');
        for (const auto &[field, number] : members)
            member(field, number);
        close('}');
    }

    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
    bool m_first = true;
    bool m_inArray = false;
};

} // namespace

QString checkText(const check::CheckInput &input, const check::CheckResult &result)
{
    return check::plainText(input, result);
}

std::string checkJson(const check::CheckInput &input, const check::CheckResult &result)
{
    const bool butt = input.form == weld::Form::Butt;
    JsonWriter json;
    json.open('{');
    json.textMember("form", weld::name(input.form));
    json.textMember("steel", check::name(input.steel));
    json.textMember("electrode", check::name(input.electrode));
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
    json.member("required_lf",
                result.requiredLf ? std::optional(double(*result.requiredLf)) : std::nullopt);
    json.member("ok", result.ok);
    json.close('}');
    return json.take();
}

} // namespace calccli
