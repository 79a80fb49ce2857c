/*
 * Turns a checked GroupRun into a text report, one JSON object or a picture. Each public function
 * visits the result alternative and uses std::get to take the request of the matching family. An
 * ObliqueResult is paired with a ButtRequest, as readButt stores them. groupJson writes "group"
 * and "code" first, then the family's members through fillet, angle, butt or oblique, and finally
 * "ok". The helpers share one JsonWriter and rely on the caller to have opened and to close the
 * enclosing object.
 */
#include "GroupOutput.h"

#include "JsonWriter.h"
#include "group/GroupReport.h"

#include <QPainter>

namespace calccli {

namespace {

// Widens an optional integer to an optional double, so that "no value" is written as null.
std::optional<double> maybe(std::optional<int> value)
{
    return value ? std::optional(double(*value)) : std::nullopt;
}

// The rules: `weld` for fillet groups and angles, `point` for a butt section's.
void rules(JsonWriter &json, const std::vector<group::Rule> &list, bool points)
{
    json.key("rules");
    json.open('[');
    for (const group::Rule &rule : list) {
        json.open('{');
        json.textMember("id", group::info(rule.id).name);
        json.textMember("clause", rule.clause);
        json.member(points ? "point" : "weld", double(points ? rule.point : rule.weld));
        json.member("required", rule.required);
        json.member("provided", rule.provided);
        json.member("ok", rule.ok);
        json.close('}', true);
    }
    json.close(']');
}

// Opens the point's object and leaves it open. The points loop closes it with close('}', true) and
// the governing point with close('}'), so every call needs its own close.
void point(JsonWriter &json, const group::Point &p)
{
    json.open('{');
    json.member("weld", double(p.weld));
    json.member("x", p.x);
    json.member("y", p.y);
    json.member("sigma_f", p.sigmaF);
    json.member("tau_f", p.tauF);
    json.member("utilisation", p.utilisation);
}

// Writes each weld's ends, leg, throat, length and alpha_f, then the section properties, the
// actions, every stress point and the governing point. governing indexes into points, so it has to
// lie inside that list.
void fillet(JsonWriter &json, const group::FilletRequest &in, const group::FilletResult &r)
{
    json.textMember("steel", check::name(in.settings.steel));
    json.textMember("electrode", check::name(in.settings.electrode));
    json.object("strengths", {{"fw", r.fw}});
    json.member("beta_f", r.betaF);
    json.key("welds");
    json.open('[');
    for (const group::CheckedWeld &w : r.welds) {
        json.open('{');
        for (const auto &[name, value] : {std::pair {"x1", w.weld.x1},
                                          {"y1", w.weld.y1},
                                          {"x2", w.weld.x2},
                                          {"y2", w.weld.y2},
                                          {"hf", w.weld.hf},
                                          {"he", w.he},
                                          {"lw", w.lw},
                                          {"alpha_f", w.alphaF}})
            json.member(name, value);
        json.close('}', true);
    }
    json.close(']');
    const group::Section &s = r.section;
    json.object("section",
                {{"area", s.area},
                 {"x0", s.x0},
                 {"y0", s.y0},
                 {"ix", s.ix},
                 {"iy", s.iy},
                 {"ixy", s.ixy},
                 {"ip", s.ip}});
    const group::Actions &a = r.actions;
    json.object(
        "actions",
        {{"fx", a.fx}, {"fy", a.fy}, {"fz", a.fz}, {"mx", a.mx}, {"my", a.my}, {"mz", a.mz}});
    json.key("points");
    json.open('[');
    for (const group::Point &p : r.points) {
        point(json, p);
        json.close('}', true);
    }
    json.close(']');
    json.key("governing");
    point(json, r.points[r.governing]);
    json.close('}');
    json.member("utilisation", r.utilisation);
    rules(json, r.rules, false);
    json.member("required_hf", maybe(r.requiredHf));
}

// The shares k1 and k2 and the n values are written as the check returned them. Each weld's name
// comes from AngleWeldNames, indexed by its enum.
void angle(JsonWriter &json, const group::AngleInput &in, const group::AngleResult &r)
{
    json.textMember("steel", check::name(in.settings.steel));
    json.textMember("electrode", check::name(in.settings.electrode));
    for (const auto &[name, value] :
         {std::pair {"k1", r.k1}, {"k2", r.k2}, {"n1", r.n1}, {"n2", r.n2}, {"n3", r.n3}})
        json.member(name, value);
    json.key("welds");
    json.open('[');
    for (const group::AngleWeld &w : r.welds) {
        json.open('{');
        json.textMember("name", group::AngleWeldNames[std::size_t(w.name)].name);
        json.member("hf", w.hf);
        json.member("lw", w.lw);
        json.member("length", w.length);
        json.member("required_lw", w.requiredLw);
        json.member("required_length", maybe(w.requiredLength));
        json.member("length_rounded", maybe(w.lengthRounded));
        json.member("alpha_f", w.alphaF);
        json.member("force", w.force);
        json.member("capacity", w.capacity);
        json.close('}', true);
    }
    json.close(']');
    rules(json, r.rules, false);
}

// Writes one named object with the tension, compression and shear strengths.
void strengths(JsonWriter &json, std::string_view name, const check::CheckStrengths &f)
{
    json.object(name, {{"ft", f.ft}, {"fc", f.fc}, {"fv", f.fv}});
}

// strengths holds one object per plate, keyed by the plate's name from ButtPlateNames. Each point
// has a y, its stresses, the reduced stress with its limit, and its utilisation.
void butt(JsonWriter &json, const group::ButtRequest &in, const group::ButtResult &r)
{
    json.textMember("steel", check::name(in.settings.steel));
    const group::ButtSection &s = r.section;
    json.object("section",
                {{"area", s.area},
                 {"i", s.i},
                 {"s0", s.s0},
                 {"s1", s.s1},
                 {"y_top", s.yTop},
                 {"y_bottom", s.yBottom}});
    json.key("strengths");
    json.open('{');
    for (const group::ButtPlate &plate : r.plates)
        strengths(json, group::ButtPlateNames[std::size_t(plate.name)].name, plate.strengths);
    json.close('}');
    json.key("points");
    json.open('[');
    for (const group::ButtPoint &p : r.points) {
        json.open('{');
        json.textMember("name", group::ButtPointNames[std::size_t(p.name)].name);
        json.member("y", p.y);
        json.member("sigma", p.sigma);
        json.member("tau", p.tau);
        json.member("reduced", p.reduced);
        json.member("limit", p.limit);
        json.member("utilisation", p.utilisation);
        json.close('}', true);
    }
    json.close(']');
    json.member("utilisation", r.utilisation);
    rules(json, r.rules, true);
}

// An oblique weld has a single length and stress pair, so it writes no section and no points.
void oblique(JsonWriter &json, const group::ButtRequest &in, const group::ObliqueResult &r)
{
    json.textMember("steel", check::name(in.settings.steel));
    json.member("lw", r.lw);
    json.member("sigma", r.sigma);
    json.member("tau", r.tau);
    strengths(json, "strengths", r.strengths);
    json.member("utilisation", r.utilisation);
    rules(json, r.rules, false);
}

} // namespace

// The else branch serves both ButtResult and ObliqueResult, and both read a ButtRequest.
QString groupText(const GroupRun &run)
{
    return std::visit(
        [&run](const auto &result) -> QString {
            using Result = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Result, group::FilletResult>)
                return check::plainText(group::reportLines(
                    std::get<group::FilletRequest>(run.request), result, run.weldsFile));
            else if constexpr (std::is_same_v<Result, group::AngleResult>)
                return check::plainText(
                    group::reportLines(std::get<group::AngleInput>(run.request), result));
            else
                return check::plainText(
                    group::reportLines(std::get<group::ButtRequest>(run.request), result));
        },
        run.result);
}

// "ok" comes from GroupRun::ok(), so it matches the result the family writer used.
std::string groupJson(const GroupRun &run)
{
    JsonWriter json;
    json.open('{');
    json.textMember("group", group::name(run.kind));
    json.textMember("code", check::Code);
    std::visit(
        [&](const auto &result) {
            using Result = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Result, group::FilletResult>)
                fillet(json, std::get<group::FilletRequest>(run.request), result);
            else if constexpr (std::is_same_v<Result, group::AngleResult>)
                angle(json, std::get<group::AngleInput>(run.request), result);
            else if constexpr (std::is_same_v<Result, group::ButtResult>)
                butt(json, std::get<group::ButtRequest>(run.request), result);
            else
                oblique(json, std::get<group::ButtRequest>(run.request), result);
        },
        run.result);
    json.member("ok", run.ok());
    json.close('}');
    return json.take();
}

// As in groupText, the final branch draws both butt results from the ButtRequest, and sceneOf
// picks the overload by the result's type.
drawing::GroupScene groupScene(const GroupRun &run, const QRectF &frame)
{
    return std::visit(
        [&run, &frame](const auto &result) {
            using Result = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Result, group::FilletResult>)
                return drawing::sceneOf(std::get<group::FilletRequest>(run.request), result, frame);
            else if constexpr (std::is_same_v<Result, group::AngleResult>)
                return drawing::sceneOf(std::get<group::AngleInput>(run.request), result, frame);
            else
                return drawing::sceneOf(std::get<group::ButtRequest>(run.request), result, frame);
        },
        run.result);
}

// The scene is laid out in frame coordinates and painted into a rectangle twice the frame's size.
// A 400 by 300 frame, for example, would give an 800 by 600 image on white.
QImage groupPicture(const GroupRun &run)
{
    const QRectF frame = drawing::DefaultFrame;
    QImage picture((frame.size() * 2).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    drawing::paint(painter, QRectF(QPointF(0, 0), frame.size() * 2), groupScene(run, frame));
    return picture;
}

} // namespace calccli
