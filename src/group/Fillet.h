#pragma once

#include "group/Group.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// A fillet weld group by the elastic line method: each weld a straight line of its throat's
// width between the end points of its calculated length, the loads reduced to the group's
// centroid, the stresses σf and τf at both ends of every weld (11.2.2), the governing point,
// and the size rules of every weld.
namespace group {

struct FilletWeld
{
    double x1 = 0; // the end points of the calculated length, mm
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double hf = 0; // leg, mm
    double t = 0; // the member's plate at this weld, mm
    bool lapEdge = false; // runs along an edge of a lapped plate (11.3.6-4)
    std::u16string_view name; // the template's name for it (上翼缘外侧焊缝, ...); empty if none

    double lw() const;
    double he() const; // check::throat(hf)
};

// A weld's direction from its first end to its second: (cos φ, sin φ).
struct Direction
{
    double c = 1;
    double s = 0;
};
Direction directionOf(const FilletWeld &weld);
// Whether a weld runs along x or along y, but for rounding: such welds take the shear along
// their axis where it goes to the parallel welds.
bool alongX(Direction d);
bool alongY(Direction d);

// Which welds take the forces in the plane: all of them, in proportion to their throat area,
// or only those parallel to each force (a T-joint's web welds take its vertical shear).
enum class ShearTo : std::uint8_t { All, Parallel };

inline constexpr std::array<weld::Named<ShearTo>, 2> ShearTos = {{
    {ShearTo::All, "all", u"全部焊缝"},
    {ShearTo::Parallel, "parallel", u"平行于剪力的焊缝"},
}};

struct FilletGroup
{
    std::vector<FilletWeld> welds;
    double t2 = 10; // the part the member is welded to, mm
    ShearTo shearTo = ShearTo::All;
    bool lap = false; // a lap joint: αf of 11.2.6 per weld
};

// Section properties about the centroid, each weld a line of width he: mm², mm and mm⁴.
struct Section
{
    double area = 0;
    double x0 = 0;
    double y0 = 0;
    double ix = 0;
    double iy = 0;
    double ixy = 0;
    double ip = 0;
};

// The actions at the centroid, the eccentric force's torsion included: kN and kN·m.
struct Actions
{
    double fx = 0;
    double fy = 0;
    double fz = 0;
    double mx = 0;
    double my = 0;
    double mz = 0;
};

// One end of one weld: end 0 is (x1, y1), end 1 (x2, y2); stresses in N/mm². tauX, tauY and
// sigmaZ are the stresses along the axes that σf and τf are resolved from, which a report
// writes out.
struct Point
{
    int weld = 0;
    int end = 0;
    double x = 0;
    double y = 0;
    double tauX = 0;
    double tauY = 0;
    double sigmaZ = 0;
    double sigmaF = 0;
    double tauF = 0;
    double utilisation = 0;
};

// A weld as built, with what the check derived for it.
struct CheckedWeld
{
    FilletWeld weld;
    double lw = 0;
    double he = 0;
    double alphaF = 1;
    Direction direction; // worked out once from lw, for the section and every point
};

struct FilletResult
{
    std::vector<CheckedWeld> welds;
    double fwBase = 0; // Table 4.4.5's ffw of the steel and electrode, N/mm²
    double factor = 1; // 4.4.5-4's reduction factors applied (0.9 on site)
    double fw = 0; // fwBase × factor
    double betaF = 1.22;
    ShearTo shearTo = ShearTo::All; // the group's, as evaluated
    bool lap = false;
    Section section;
    Actions actions;
    // The throat areas Fx and Fy divide over, mm²: the group's, or with the shear going to the
    // parallel welds those of the welds along x and along y.
    double shearAreaX = 0;
    double shearAreaY = 0;
    std::vector<Point> points; // both ends of every weld, in weld order
    std::size_t governing = 0; // the point with the largest utilisation
    double utilisation = 0;
    std::vector<Rule> rules; // each weld's size rules in weld order, then strength
    bool ok = false;
    std::optional<int> requiredHf; // set by the templates' check, which can rebuild the welds
};

Section sectionOf(const FilletGroup &group);
// Whether the welds lie on one line (Ix·Iy − Ixy² = 0 but for rounding): such a group bends
// only about the line's normal.
bool onOneLine(const Section &section);

// The group's stresses and rules. A group whose welds lie on one line has no bending
// stiffness about that line: a bending moment about it is an Error naming the line (a zero
// one is no error). Loads that are no finite numbers, a weld of no length, and parallel shear
// without a weld parallel to it are Errors too.
Outcome<FilletResult> evaluate(const FilletGroup &group, const Settings &settings,
                               const Loads &loads);
// The same check into `result`, whose vectors keep their room from one call to the next: a
// caller that checks many groups in turn (a table, a scan over legs) allocates once. Nothing
// of an earlier check stays in it; after an Error it holds nothing of use.
std::optional<Error> evaluateInto(const FilletGroup &group, const Settings &settings,
                                  const Loads &loads, FilletResult &result);

} // namespace group
