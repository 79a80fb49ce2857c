#pragma once

#include "group/Fillet.h"
#include "group/WeldsCsv.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// The connections an engineer designs, each built from its dimensions: a table row per kind
// with its names and the options it reads, and for the fillet kinds a function that lays out
// the welds (calculated lengths, legs, the member's plate at each weld) as the weld-groups
// note's table of templates fixes them.
namespace group {

enum class Kind : std::uint8_t {
    Plate,
    ISection,
    TSection,
    ThreeSided,
    FourSided,
    Custom,
    Angle,
    ButtI,
    ButtT,
    Oblique,
};

// How a kind is checked: a fillet group (evaluate), the angle method (Angle.h), a butt-welded
// section or an oblique butt weld (Butt.h).
enum class Family : std::uint8_t { Fillet, Angle, Butt, Oblique };

inline constexpr std::array<weld::Named<Kind>, 10> Kinds = {{
    {Kind::Plate, "plate", u"板件两侧角焊缝"},
    {Kind::ISection, "i-section", u"工字形截面与柱翼缘角焊缝"},
    {Kind::TSection, "t-section", u"T形截面与柱翼缘角焊缝"},
    {Kind::ThreeSided, "three-sided", u"三面围焊"},
    {Kind::FourSided, "four-sided", u"四面围焊"},
    {Kind::Custom, "custom", u"自定义角焊缝群"},
    {Kind::Angle, "angle", u"角钢与节点板"},
    {Kind::ButtI, "butt-i", u"工字形截面对接焊缝"},
    {Kind::ButtT, "butt-t", u"T形截面对接焊缝"},
    {Kind::Oblique, "oblique", u"斜对接焊缝"},
}};

struct KindInfo
{
    Kind kind;
    Family family;
    std::string_view geometry; // the geometry options it reads, space-separated
    std::string_view loads; // the load options it reads
};
const KindInfo &info(Kind kind);
// The options every kind of the family reads besides its own.
std::string_view commonOptions(Family family);

constexpr std::optional<Kind> kindFromName(std::string_view name)
{
    return weld::findName(Kinds, name);
}

constexpr std::string_view name(Kind kind)
{
    return Kinds[std::size_t(kind)].name;
}

constexpr std::u16string_view text(Kind kind)
{
    return Kinds[std::size_t(kind)].text;
}

// A connection's dimensions in mm, named as the command line names them; each kind reads its
// own (KindInfo::geometry). theta is in degrees.
struct Dimensions
{
    double l = 0;
    double b = 0;
    double h = 0;
    double tf = 0;
    double hw = 0;
    double tw = 0;
    double t1 = 10; // the member's plate
    double t2 = 10; // the part welded to
    double hf = 6;
    double theta = 90;
};

// A fillet group to check: a template's kind and dimensions, or, for Kind::Custom, the welds
// read from a file with t1 and t2 for every weld, where the shear goes and whether it is a
// lap joint.
struct FilletRequest
{
    Kind kind = Kind::Plate;
    Dimensions dims;
    std::vector<WeldLine> welds; // Kind::Custom only
    ShearTo shearTo = ShearTo::All; // Kind::Custom only; templates have their own
    bool lap = false; // Kind::Custom only
    Settings settings;
    Loads loads;
};

// The ranges the command line holds lengths to, in mm: each above 0 and at most this.
inline constexpr double MaxLength = check::MaxLf;
inline constexpr double MaxThickness = check::MaxThickness;
inline constexpr double MaxHf = check::MaxHf;
// requiredHf's legs, whole millimetres.
inline constexpr int MinRequiredHf = 3;
inline constexpr int MaxRequiredHf = 30;

// The first fault of the dimensions named in `names` (space-separated, as KindInfo::geometry;
// names that are no dimension are passed over): a length outside (0, 10000], a thickness
// outside (0, 100] or too thin for Q345GJ, a leg outside (0, 100], theta outside (0, 90].
std::optional<Error> checkDimensions(std::string_view names, const Dimensions &dims,
                                     check::Steel steel);

// The request's first fault (the steel without the electrode in Table 4.4.5, a dimension or
// leg outside its range or no finite number, a flange not wider than the web, a load that is
// no finite number), or nothing. Dimensions that leave a weld with lw ≤ 0 are build()'s fault.
std::optional<Error> validate(const FilletRequest &request);

// The welds of a valid request: a template's from its dimensions, the custom ones as given
// with t1 for every weld. An Error when a weld's calculated length is not above 0.
Outcome<FilletGroup> build(const FilletRequest &request);

// The smallest whole-millimetre leg from 3 to 30 for which every rule holds with the welds
// rebuilt for that leg (a template's free ends move with hf; a custom group's welds all take
// it), or nothing.
std::optional<int> requiredHf(const FilletRequest &request);

// validate(), build(), evaluate() and requiredHf(): the whole check of a fillet kind.
Outcome<FilletResult> checkFillet(const FilletRequest &request);

} // namespace group
