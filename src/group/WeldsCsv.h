#pragma once

#include "group/Group.h"

#include <string>
#include <string_view>
#include <vector>

// A custom group's welds from a CSV file: a header line `x1,y1,x2,y2,hf`, then one weld a line,
// the end points of its calculated length and its leg, in mm. Blank lines are skipped.
namespace group {

struct WeldLine
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double hf = 0;
};

inline constexpr std::string_view WeldsHeader = "x1,y1,x2,y2,hf";
inline constexpr std::size_t MaxWelds = 1000;

// The welds of a file's text, or an Error (field "welds") naming the line at fault: a text
// without the header, a line without five cells, a cell that is no number or no finite one, a
// weld of zero length, a leg outside (0, 100], more than 1000 welds, no weld at all.
Outcome<std::vector<WeldLine>> parseWelds(std::string_view text);
// The same from a file: also an Error for a file that is missing or cannot be read.
Outcome<std::vector<WeldLine>> readWelds(const std::string &path);

} // namespace group
