#pragma once

#include <string_view>

// GB 50017-2017 as the check applies it, in one place: the code's name, the clauses it cites
// and the constants of its formulas and limits. The core computes with these, and the report,
// the sheet and the weld groups write them from here; only the wording around them is theirs.
namespace check::gb50017 {

inline constexpr std::string_view Code = "GB 50017-2017";

// The clauses cited, and the two tables by their numbers.
namespace clause {
inline constexpr std::string_view Butt = "11.2.1"; // a butt weld: its throat, length, strength
inline constexpr std::string_view ButtNormal = "11.2.1-1";
inline constexpr std::string_view ButtCombined = "11.2.1-2";
inline constexpr std::string_view Fillet = "11.2.2"; // a fillet weld: he, lw, βf, its strength
inline constexpr std::string_view FilletNormal = "11.2.2-1";
inline constexpr std::string_view FilletShear = "11.2.2-2";
inline constexpr std::string_view FilletCombined = "11.2.2-3";
inline constexpr std::string_view LapLong = "11.2.6";
inline constexpr std::string_view DynamicLeg = "11.3.4-2";
inline constexpr std::string_view MinLength = "11.3.5-1";
inline constexpr std::string_view MinLeg = "11.3.5-3";
inline constexpr std::string_view LapOverlap = "11.3.6-1";
inline constexpr std::string_view LapEdge = "11.3.6-4";
inline constexpr std::string_view Reduction = "4.4.5-4";
inline constexpr std::string_view StrengthTable = "4.4.5"; // Table 4.4.5
inline constexpr std::string_view LegTable = "11.3.5"; // Table 11.3.5
} // namespace clause

// 11.2.2: the throat he = 0.7 hf of a fillet weld whose parts are at most MaxGap mm apart. It
// is computed as 7 hf / 10: a leg written with few decimals then gives the double nearest its
// decimal throat and area (4.2 for hf 6, not 4.199999999999999), as an engineer checking the
// numbers by hand expects.
inline constexpr double ThroatFactor = 0.7;
inline constexpr double ThroatTenths = 7;
static_assert(ThroatTenths / 10 == ThroatFactor);
inline constexpr double MaxGap = 1.5;
// 11.2.2: βf of a front fillet weld, under static and under direct dynamic loads.
inline constexpr double BetaStatic = 1.22;
inline constexpr double BetaDynamic = 1.0;
// 11.2.6: a lap weld longer than 60 hf takes αf = max(0.5, 1.5 − lw / (120 hf)).
inline constexpr double LapLongLegs = 60;
inline constexpr double LapAlphaStart = 1.5;
inline constexpr double LapAlphaLegs = 120;
inline constexpr double LapAlphaMin = 0.5;
// 11.3.5-1: lw ≥ max(8 hf, 40).
inline constexpr double MinLengthLegs = 8;
inline constexpr double MinLengthFloor = 40;
// 11.3.4-2: hf ≥ 5 under dynamic loads.
inline constexpr double DynamicMinLeg = 5;
// 11.3.6-1: lf ≥ max(5 t, 25).
inline constexpr double LapOverlapThicknesses = 5;
inline constexpr double LapOverlapFloor = 25;
// 11.3.6-4: along a lapped plate's edge hf ≤ t up to 6 mm, t − 1 above.
inline constexpr double LapEdgeThin = 6;
inline constexpr double LapEdgeMargin = 1;
// 11.2.1-2: √(σ² + 3τ²) ≤ 1.1 ft.
inline constexpr double CombinedShearFactor = 3;
inline constexpr double CombinedAllowance = 1.1;
// 4.4.5-4: strengths × 0.9 for a site weld made at height, × 0.85 for a butt weld welded from
// one side without a backing strip.
inline constexpr double SiteFactor = 0.9;
inline constexpr double OneSidedFactor = 0.85;

} // namespace check::gb50017
