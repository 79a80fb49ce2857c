#pragma once

#include "group/Templates.h"

#include <array>
#include <vector>

// Full-penetration butt welds across a section (an I or a T, flange on top) and across a plate
// on a slant: the welds are the plates themselves, checked to 11.2.1 at the extreme fibres,
// the neutral axis and the flange-to-web junctions, each with the strengths of its plate.
namespace group {

enum class ButtPointName : std::uint8_t { Top, Bottom, Neutral, TopJunction, BottomJunction };
enum class ButtPlateName : std::uint8_t { TopFlange, Web, BottomFlange };

inline constexpr std::array<weld::Named<ButtPointName>, 5> ButtPointNames = {{
    {ButtPointName::Top, "top", u"上边缘"},
    {ButtPointName::Bottom, "bottom", u"下边缘"},
    {ButtPointName::Neutral, "neutral", u"中和轴"},
    {ButtPointName::TopJunction, "top_junction", u"上翼缘与腹板交接处"},
    {ButtPointName::BottomJunction, "bottom_junction", u"下翼缘与腹板交接处"},
}};
inline constexpr std::array<weld::Named<ButtPlateName>, 3> ButtPlateNames = {{
    {ButtPlateName::TopFlange, "top_flange", u"上翼缘焊缝"},
    {ButtPlateName::Web, "web", u"腹板焊缝"},
    {ButtPlateName::BottomFlange, "bottom_flange", u"下翼缘焊缝"},
}};

// Kind::ButtI, Kind::ButtT (b, tf, hw, tw) or Kind::Oblique (b, t1, t2, theta); settings'
// steel, grade, site, oneSided, runoff; loads' normal (N), and for a section shear (V) and
// moment (M, positive pulling the top).
struct ButtRequest
{
    Kind kind = Kind::ButtI;
    Dimensions dims;
    Settings settings;
    Loads loads;
};

// One plate's weld: counted length lw (its width, less 2t without run-off plates) and
// thickness t, between y = bottom and y = top about the neutral axis; Table 4.4.5's strengths
// of its thickness with the factors.
struct ButtPlate
{
    ButtPlateName name = ButtPlateName::Web;
    double lw = 0;
    double t = 0;
    double bottom = 0;
    double top = 0;
    check::CheckStrengths strengths;
};

// mm², mm⁴, mm³ and mm: s0 the first moment of the welds above the neutral axis, s1 that of
// the top flange's weld, s2 that of an I's bottom flange's weld (its size: the moment of the
// welds below the axis is negative); yTop and yBottom the extreme fibres about the axis
// (yBottom < 0).
struct ButtSection
{
    double area = 0;
    double i = 0;
    double s0 = 0;
    double s1 = 0;
    double s2 = 0;
    double yTop = 0;
    double yBottom = 0;
};

// A point checked: y about the neutral axis, σ (tension positive) and τ in N/mm², the reduced
// stress √(σ² + 3τ²) at junctions, the limit it is held to (ft or fc at a fibre, fv at the
// axis, 1.1 ft or 1.1 fc at a junction) and stress / limit.
struct ButtPoint
{
    ButtPointName name = ButtPointName::Top;
    int plate = 0; // index into ButtResult::plates: whose strengths apply
    double y = 0;
    double sigma = 0;
    double tau = 0;
    std::optional<double> reduced;
    double limit = 0;
    double utilisation = 0;
};

struct ButtResult
{
    std::vector<ButtPlate> plates; // top flange, web, and an I's bottom flange
    double factor = 1; // 4.4.5-4's factors applied to every strength
    ButtSection section;
    std::vector<ButtPoint> points; // top, bottom, neutral, the junctions
    double utilisation = 0;
    std::vector<Rule> rules; // one per point, `point` its index
    bool ok = false;
};

struct ObliqueResult
{
    double t = 0; // the thinner plate, mm
    double lw = 0; // b / sin θ, less 2t without run-off plates
    double sigma = 0; // N sin θ / (lw t), tension positive, N/mm²
    double tau = 0; // N cos θ / (lw t)
    double factor = 1;
    check::CheckStrengths strengths; // ft, fc, fv of t with the factors
    double utilisation = 0; // the larger of σ / (ft or fc) and τ / fv
    std::vector<Rule> rules; // strength, shear_strength
    bool ok = false;
};

// The request's first fault: a dimension outside its range (Q345GJ plates of 16 mm or less
// included), b not wider than tw, a counted length not above 0, a load no finite number.
std::optional<Error> validate(const ButtRequest &request);
Outcome<ButtResult> checkButtSection(const ButtRequest &request);
Outcome<ObliqueResult> checkOblique(const ButtRequest &request);

} // namespace group
