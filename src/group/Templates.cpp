/*
 * Holds one Template row per Kind (its family, geometry and load words, builder, shear direction
 * and lap flag) and uses them to turn a FilletRequest into a FilletGroup. validate checks the
 * steel and electrode pair, each dimension named in the row's geometry plus t2, the shape and the
 * loads. build then has the row's builder lay out the welds through Layout, or copies a custom
 * group's weld lines directly. checkFillet runs validate, build and evaluate in that order and
 * then scans leg sizes upward for the smallest one that passes.
 */
#include "group/Templates.h"

#include "group/Inputs.h"

#include <algorithm>
#include <cmath>

namespace group {

namespace {

// Lays out a template's welds: each from a start point, along +x or +y, with its calculated
// length; a length not above 0 is the first fault, told with the formula that gave it.
class Layout
{
public:
    // lapEdges is copied onto every weld that this layout makes.
    explicit Layout(bool lapEdges)
        : m_lapEdges(lapEdges)
    { }

    void alongX(std::u16string_view name, std::string_view formula, double x, double y, double lw,
                double t)
    {
        // The leg is left at 0 here; build later gives every template weld the request's hf.
        add(formula, FilletWeld {x, y, x + lw, y, 0, t, m_lapEdges, name}, lw);
    }
    void alongY(std::u16string_view name, std::string_view formula, double x, double y, double lw,
                double t)
    {
        add(formula, FilletWeld {x, y, x, y + lw, 0, t, m_lapEdges, name}, lw);
    }

    std::vector<FilletWeld> welds;
    // Holds only the first fault; later faults are not recorded.
    std::optional<Error> error;

private:
    // The formula's first dimension is the field at fault: "b" of "(b - tw)/2 - hf".
    void add(std::string_view formula, FilletWeld weld, double lw)
    {
        // !(lw > 0) also catches a NaN length. For "(b - tw)/2 - hf", from = 1 and to = 2, so the
        // field is "b"; for "hw", to is npos and the whole word is taken.
        if (!(lw > 0) && !error) {
            const std::size_t from = formula.find_first_not_of('(');
            const std::size_t to = formula.find_first_of(" )", from);
            error = Error {std::string(formula.substr(from, to - from)),
                           "the dimensions leave weld " + std::to_string(welds.size())
                               + " no calculated length: lw = " + std::string(formula) + " = "
                               + number(lw) + " mm"};
        }
        // A faulty weld is still pushed so that later welds keep their numbers, which are their
        // indices.
        welds.push_back(weld);
    }

    bool m_lapEdges;
};

using Builder = void (*)(const Dimensions &, Layout &);

void plate(const Dimensions &d, Layout &out)
{
    // With l = 200 and hf = 8, lw = 184, and each weld runs from y = -92 to 92 at x = ±t1/2.
    const double lw = d.l - 2 * d.hf;
    out.alongY(u"左侧焊缝", "l - 2hf", -d.t1 / 2, -lw / 2, lw, d.t1);
    out.alongY(u"右侧焊缝", "l - 2hf", d.t1 / 2, -lw / 2, lw, d.t1);
}

// A flange's welds at its outer face yOuter and its inner face yInner: the outer one along the
// whole width less its two free ends, the inner ones from the web's faces to the free tips.
void flange(const Dimensions &d, Layout &out, double yOuter, double yInner,
            std::array<std::u16string_view, 3> names)
{
    // With b = 200, tw = 10 and hf = 8, the outer weld runs from -92 to 92 and each inner weld is
    // 87 long: from -92 to -5 and from 5 to 92.
    const double outer = d.b - 2 * d.hf;
    const double inner = (d.b - d.tw) / 2 - d.hf;
    out.alongX(names[0], "b - 2hf", -outer / 2, yOuter, outer, d.tf);
    out.alongX(names[1], "(b - tw)/2 - hf", -d.tw / 2 - inner, yInner, inner, d.tf);
    out.alongX(names[2], "(b - tw)/2 - hf", d.tw / 2, yInner, inner, d.tf);
}

void iSection(const Dimensions &d, Layout &out)
{
    // The origin is at mid-height of the web. The welds are numbered in the order they are added:
    // top flange 0 to 2, web 3 and 4, bottom flange 5 to 7.
    const double inner = d.hw / 2;
    const double outer = inner + d.tf;
    flange(d, out, outer, inner, {u"上翼缘外侧焊缝", u"上翼缘内侧左焊缝", u"上翼缘内侧右焊缝"});
    out.alongY(u"腹板左侧焊缝", "hw", -d.tw / 2, -inner, d.hw, d.tw);
    out.alongY(u"腹板右侧焊缝", "hw", d.tw / 2, -inner, d.hw, d.tw);
    flange(d, out, -outer, -inner, {u"下翼缘外侧焊缝", u"下翼缘内侧左焊缝", u"下翼缘内侧右焊缝"});
}

// The flange on top, y = 0 at the web's foot, whose end is free.
void tSection(const Dimensions &d, Layout &out)
{
    flange(d, out, d.hw + d.tf, d.hw, {u"翼缘外侧焊缝", u"翼缘内侧左焊缝", u"翼缘内侧右焊缝"});
    // The web welds start at y = hf and are shortened by hf at their foot only.
    out.alongY(u"腹板左侧焊缝", "hw - hf", -d.tw / 2, d.hf, d.hw - d.hf, d.tw);
    out.alongY(u"腹板右侧焊缝", "hw - hf", d.tw / 2, d.hf, d.hw - d.hf, d.tw);
}

// The lapped plate's end at x = 0, its sides at y = ±h/2, lapped over b.
void threeSided(const Dimensions &d, Layout &out)
{
    out.alongY(u"端部焊缝", "h", 0, -d.h / 2, d.h, d.t1);
    // The two side welds lose one leg length, at their free end; the end weld keeps the full h.
    out.alongX(u"上侧焊缝", "b - hf", 0, d.h / 2, d.b - d.hf, d.t1);
    out.alongX(u"下侧焊缝", "b - hf", 0, -d.h / 2, d.b - d.hf, d.t1);
}

void fourSided(const Dimensions &d, Layout &out)
{
    // All four sides keep their full lengths, with the corners at x = 0 and x = b, y = ±h/2.
    out.alongY(u"左侧焊缝", "h", 0, -d.h / 2, d.h, d.t1);
    out.alongY(u"右侧焊缝", "h", d.b, -d.h / 2, d.h, d.t1);
    out.alongX(u"上侧焊缝", "b", 0, d.h / 2, d.b, d.t1);
    out.alongX(u"下侧焊缝", "b", 0, -d.h / 2, d.b, d.t1);
}

struct Template
{
    KindInfo info;
    // Null for Custom and for the angle and butt kinds; build refuses a fillet row that has none.
    Builder build = nullptr; // fillet templates only
    ShearTo shearTo = ShearTo::All;
    bool lap = false;
};

// Indexed by Kind.
const std::array<Template, 10> Templates = {{
    {{Kind::Plate, Family::Fillet, "l t1 hf", "normal shear moment"}, plate},
    {{Kind::ISection, Family::Fillet, "b tf hw tw hf", "normal shear moment"},
     iSection,
     ShearTo::Parallel},
    {{Kind::TSection, Family::Fillet, "b tf hw tw hf", "normal shear moment"},
     tSection,
     ShearTo::Parallel},
    {{Kind::ThreeSided, Family::Fillet, "h b t1 hf", "shear e shear-x torsion"},
     threeSided,
     ShearTo::All,
     true},
    {{Kind::FourSided, Family::Fillet, "h b t1 hf", "shear e shear-x torsion"},
     fourSided,
     ShearTo::All,
     true},
    {{Kind::Custom, Family::Fillet, "welds t1 shear-to lap",
      "normal shear shear-x moment moment-y torsion e"}},
    {{Kind::Angle, Family::Angle, "layout legs k1 angles b t1 hf1 hf2 hf3 l1 l2 wrap", "normal"}},
    {{Kind::ButtI, Family::Butt, "b tf hw tw grade runoff", "normal shear moment"}},
    {{Kind::ButtT, Family::Butt, "b tf hw tw grade runoff", "normal shear moment"}},
    {{Kind::Oblique, Family::Oblique, "b t1 t2 theta grade runoff", "normal"}},
}};

// Selects which range checkDimension applies to a field.
enum class Range : std::uint8_t { Length, Thickness, Leg, Angle };

struct DimensionField
{
    std::string_view name;
    double Dimensions::*value;
    Range range;
};

// The names match the words of a template's geometry string; any word not listed here, such as
// "grade", is skipped by checkDimensions.
constexpr std::array<DimensionField, 10> DimensionFields = {{
    {"l", &Dimensions::l, Range::Length},
    {"b", &Dimensions::b, Range::Length},
    {"h", &Dimensions::h, Range::Length},
    {"tf", &Dimensions::tf, Range::Thickness},
    {"hw", &Dimensions::hw, Range::Length},
    {"tw", &Dimensions::tw, Range::Thickness},
    {"t1", &Dimensions::t1, Range::Thickness},
    {"t2", &Dimensions::t2, Range::Thickness},
    {"hf", &Dimensions::hf, Range::Leg},
    {"theta", &Dimensions::theta, Range::Angle},
}};

std::optional<Error> checkDimension(const DimensionField &field, const Dimensions &d,
                                    check::Steel steel)
{
    const double value = d.*field.value;
    switch (field.range) {
    case Range::Length:
        return checkLength(field.name, value, MaxLength);
    case Range::Thickness:
        return checkThickness(field.name, value, steel);
    case Range::Leg:
        return checkLength(field.name, value, MaxHf);
    case Range::Angle:
        if (auto error = checkFinite(field.name, value))
            return error;
        // theta must lie in (0, 90] degrees; 90 itself passes.
        if (value > 0 && value <= 90)
            return std::nullopt;
        return Error {"theta", "theta = " + number(value) + " degrees is outside (0, 90]"};
    }
    return std::nullopt;
}

// Splits on single spaces; two spaces in a row yield an empty word, which matches no field.
template<typename Visit> void forEachWord(std::string_view words, Visit visit)
{
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        visit(words.substr(0, space));
        words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    }
}

// Sets both dims.hf and every weld line's hf, so a leg size reaches template groups and custom
// groups alike.
FilletRequest withLeg(FilletRequest request, int hf)
{
    request.dims.hf = hf;
    for (WeldLine &weld : request.welds)
        weld.hf = hf;
    return request;
}

} // namespace

const KindInfo &info(Kind kind)
{
    // Relies on Templates listing its rows in the order of Kind.
    return Templates[std::size_t(kind)].info;
}

std::string_view commonOptions(Family family)
{
    if (family == Family::Fillet || family == Family::Angle)
        return "t2 steel electrode dynamic low-hydrogen site";
    return "steel site one-sided";
}

std::optional<Error> checkDimensions(std::string_view names, const Dimensions &dims,
                                     check::Steel steel)
{
    std::optional<Error> error;
    forEachWord(names, [&](std::string_view name) {
        const auto field = std::find_if(DimensionFields.begin(), DimensionFields.end(),
                                        [&](const DimensionField &f) { return f.name == name; });
        // Fields are checked in the order of `names`, and only the first fault is kept.
        if (!error && field != DimensionFields.end())
            error = checkDimension(*field, dims, steel);
    });
    if (error)
        return error;
    return std::nullopt;
}

std::optional<Error> validate(const FilletRequest &request)
{
    const Template &row = Templates[std::size_t(request.kind)];
    // Runs before anything else, so a non-fillet kind is never checked against fillet dimensions.
    if (row.info.family != Family::Fillet)
        return Error {"group", std::string(name(request.kind)) + " is not a fillet group"};
    if (auto error = checkPair(request.settings))
        return error;
    if (auto error = checkDimensions(row.info.geometry, request.dims, request.settings.steel))
        return error;
    // t2 is checked for every fillet kind, including the Q345GJ thickness rule, even though no
    // geometry string lists it.
    if (auto error = checkDimensions("t2", request.dims, request.settings.steel))
        return error;
    const bool webbed = request.kind == Kind::ISection || request.kind == Kind::TSection;
    // b must exceed tw, since with b <= tw the inner flange welds would have a negative length.
    if (webbed && request.dims.b <= request.dims.tw) {
        return Error {"b",
                      "b = " + number(request.dims.b)
                          + " mm is not wider than tw = " + number(request.dims.tw) + " mm"};
    }
    if (request.kind == Kind::Custom) {
        if (request.welds.empty())
            return Error {"welds", "the group has no weld"};
        for (std::size_t i = 0; i < request.welds.size(); ++i) {
            const WeldLine &w = request.welds[i];
            // A custom weld's message gets the prefix "weld i: ", where i is the weld's index in
            // the list.
            if (auto error = checkLength("hf", w.hf, MaxHf)) {
                error->message = "weld " + std::to_string(i) + ": " + error->message;
                return error;
            }
        }
    }
    return checkLoads(request.loads);
}

Outcome<FilletGroup> build(const FilletRequest &request)
{
    const Template &row = Templates[std::size_t(request.kind)];
    FilletGroup group;
    group.t2 = request.dims.t2;
    if (request.kind == Kind::Custom) {
        group.shearTo = request.shearTo;
        group.lap = request.lap;
        // Custom welds keep their own hf, and all of them share t1 and the request's lap flag.
        for (const WeldLine &w : request.welds) {
            group.welds.push_back(
                FilletWeld {w.x1, w.y1, w.x2, w.y2, w.hf, request.dims.t1, request.lap, {}});
            // Stops at the first zero-length line; a line whose two ends are the same point fails
            // here.
            if (!(group.welds.back().lw() > 0)) {
                return failure<FilletGroup>(
                    "welds", "weld " + std::to_string(group.welds.size() - 1) + " has zero length");
            }
        }
        return success(std::move(group));
    }
    if (row.build == nullptr)
        return failure<FilletGroup>("group",
                                    std::string(name(request.kind)) + " is not a fillet group");
    Layout layout(row.lap);
    row.build(request.dims, layout);
    // Layout's first fault is returned as build's failure, so a dimension leaving a weld no length
    // is reported with its formula.
    if (layout.error)
        return failure<FilletGroup>(layout.error->field, layout.error->message);
    group.welds = std::move(layout.welds);
    for (FilletWeld &weld : group.welds)
        weld.hf = request.dims.hf;
    // shearTo and lap come from the template row, so a template request's own values for them are
    // ignored.
    group.shearTo = row.shearTo;
    group.lap = row.lap;
    return success(std::move(group));
}

std::optional<int> requiredHf(const FilletRequest &request)
{
    // One result for every leg tried: the scan allocates its points and rules once.
    FilletResult result;
    // A trial whose leg leaves some weld no length fails build and is skipped; the scan returns
    // the first leg from MinRequiredHf upward that passes.
    for (int hf = MinRequiredHf; hf <= MaxRequiredHf; ++hf) {
        const FilletRequest trial = withLeg(request, hf);
        const Outcome<FilletGroup> group = build(trial);
        if (!group)
            continue;
        // A leg counts only when evaluateInto reports no failure and the result is ok.
        if (!evaluateInto(*group, trial.settings, trial.loads, result) && result.ok)
            return hf;
    }
    return std::nullopt;
}

Outcome<FilletResult> checkFillet(const FilletRequest &request)
{
    if (auto error = validate(request))
        return failure<FilletResult>(error->field, error->message);
    const Outcome<FilletGroup> group = build(request);
    if (!group)
        return failure<FilletResult>(group.error.field, group.error.message);
    Outcome<FilletResult> result = evaluate(*group, request.settings, request.loads);
    // The leg scan runs only after the request's own evaluation succeeds, and its result is stored
    // even when the given leg already passes.
    if (result)
        result.value->requiredHf = requiredHf(request);
    return result;
}

} // namespace group
