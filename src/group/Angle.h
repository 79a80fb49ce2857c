#pragma once

#include "group/Group.h"

#include <array>
#include <optional>
#include <vector>

// One or two angles lapped on a gusset plate under an axial force: the force divides between
// the weld at the angle's back and at its toe by k1 and k2, an end weld across the leg takes
// its share, and each weld gets the length that carries its force (design) or is checked at
// the length given (check).
namespace group {

enum class AngleLayout : std::uint8_t { Side, Three, L };
enum class AngleLegs : std::uint8_t { Equal, Short, Long };
enum class AngleWeldName : std::uint8_t { Back, Toe, End };

inline constexpr std::array<weld::Named<AngleLayout>, 3> AngleLayouts = {{
    {AngleLayout::Side, "side", u"两面侧焊"},
    {AngleLayout::Three, "three", u"三面围焊"},
    {AngleLayout::L, "l", u"L形围焊"},
}};
inline constexpr std::array<weld::Named<AngleLegs>, 3> AngleLegsNames = {{
    {AngleLegs::Equal, "equal", u"等边角钢"},
    {AngleLegs::Short, "short", u"不等边角钢短肢相连"},
    {AngleLegs::Long, "long", u"不等边角钢长肢相连"},
}};
inline constexpr std::array<weld::Named<AngleWeldName>, 3> AngleWeldNames = {{
    {AngleWeldName::Back, "back", u"肢背焊缝"},
    {AngleWeldName::Toe, "toe", u"肢尖焊缝"},
    {AngleWeldName::End, "end", u"端焊缝"},
}};

// The shares of the force at the back (k1) and the toe (k2) of an angle by its legs.
struct AngleShares
{
    double k1 = 0;
    double k2 = 0;
};
AngleShares shares(AngleLegs legs);

struct AngleInput
{
    AngleLayout layout = AngleLayout::Side;
    AngleLegs legs = AngleLegs::Equal;
    std::optional<double> k1; // overrides the legs' shares: k2 = 1 − k1
    int angles = 2; // 1, or 2 back to back, each with its own welds
    double b = 0; // the connected leg, across which the end weld runs, mm
    double t1 = 10; // the angle, mm
    double t2 = 10; // the gusset plate, mm
    double hf1 = 6; // legs of the back, toe and end welds, mm
    double hf2 = 6;
    double hf3 = 6;
    // Each weld's length as laid, mm: both given (the L form: l1 only) check them; none
    // designs them.
    std::optional<double> l1;
    std::optional<double> l2;
    bool wrap = false; // side welds wrap round the angle's end: one free end each, not two
    double normal = 0; // N, kN
    Settings settings; // steel, electrode, dynamic, lowHydrogen, site
};

enum class AngleMode : std::uint8_t { Design, Check };

struct AngleWeld
{
    AngleWeldName name = AngleWeldName::Back;
    double hf = 0;
    double he = 0;
    int freeEnds = 0; // each costs hf of the length laid
    double force = 0; // the force it carries, kN (never below 0)
    // The least calculated length that carries the force and holds 11.3.5-1, mm; the
    // smallest whole-millimetre length laid that holds it with the free ends; that length
    // rounded up to 10 mm. Nothing for the end weld, whose length is the leg's, and for a
    // force beyond what any length of this leg carries (αf × lw peaks at lw = 90 hf).
    std::optional<double> requiredLw;
    std::optional<int> requiredLength;
    std::optional<int> lengthRounded;
    // The weld as checked: the length given (check), lengthRounded (design), b (end weld).
    double length = 0;
    double lw = 0;
    double alphaF = 1; // 11.2.6 for side welds; the end weld works as a front weld
    double capacity = 0; // kN at lw; the end weld's with βf
};

struct AngleResult
{
    AngleMode mode = AngleMode::Design;
    double k1 = 0;
    double k2 = 0;
    int angles = 2;
    double n1 = 0; // the forces of the back, toe and end welds, kN, as the shares give them
    double n2 = 0;
    double n3 = 0;
    double fwBase = 0;
    double factor = 1;
    double fw = 0;
    double betaF = 1.22;
    std::vector<AngleWeld> welds; // back, toe, end as the layout has them
    std::vector<Rule> rules; // each weld's, in weld order
    bool ok = false;
};

// The input's first fault (field names "k1", "angles", "b", "t1", "t2", "hf1", "hf2", "hf3",
// "l1", "l2", "normal", "electrode"), or nothing.
std::optional<Error> validate(const AngleInput &input);
// validate(), then the method: an Error too when a given length leaves no calculated length.
Outcome<AngleResult> checkAngle(const AngleInput &input);

} // namespace group
