/*
 * Reads a custom weld group from CSV text. readWelds loads a file's bytes in binary mode and
 * passes them to parseWelds. parseWelds drops a leading byte order mark, splits the text on '\n'
 * and trims each line, then requires the header before any weld. Every later non-blank line
 * becomes five numbers through readCells and is then checked for zero length and for its leg's
 * range. The first fault ends the parse and names its line.
 */
#include "group/WeldsCsv.h"

#include "group/Inputs.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace group {

namespace {

std::string_view trimmed(std::string_view text)
{
    // Trimming '\r' makes a "\r\n" line equal the header. A line of only blanks gives an empty
    // view.
    const std::size_t from = text.find_first_not_of(" \t\r");
    if (from == std::string_view::npos)
        return {};
    const std::size_t to = text.find_last_not_of(" \t\r");
    return text.substr(from, to - from + 1);
}

Outcome<std::vector<WeldLine>> lineFault(std::size_t line, const std::string &what)
{
    return failure<std::vector<WeldLine>>("welds", "line " + std::to_string(line) + ": " + what);
}

// The five cells of a line, or the text of its fault.
std::optional<std::string> readCells(std::string_view line, std::array<double, 5> &cells)
{
    static constexpr std::array<std::string_view, 5> Names = {"x1", "y1", "x2", "y2", "hf"};
    std::size_t count = 0;
    while (true) {
        const std::size_t comma = line.find(',');
        const std::string_view cell = trimmed(line.substr(0, comma));
        // A sixth cell is caught on the next pass, even an empty one: "1,2,3,4,5," fails with "has
        // more than 5 cells".
        if (count == cells.size())
            return "has more than 5 cells";
        const std::string_view name = Names[count];
        double value = 0;
        const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        // The end check rejects trailing text, so "3mm" is not a number even though from_chars
        // reads the 3.
        if (cell.empty() || ec == std::errc::invalid_argument || end != cell.data() + cell.size())
            return std::string(name) + " '" + std::string(cell) + "' is not a number";
        // This catches "1e999" as out of range, and "inf" or "nan", which from_chars accepts.
        if (ec == std::errc::result_out_of_range || !std::isfinite(value))
            return std::string(name) + " '" + std::string(cell) + "' is not a finite number";
        cells[count++] = value;
        if (comma == std::string_view::npos)
            break;
        line.remove_prefix(comma + 1);
    }
    // For example, "1,2,3" gives "has 3 cells, not 5".
    if (count < cells.size())
        return "has " + std::to_string(count) + " cells, not 5";
    return std::nullopt;
}

} // namespace

Outcome<std::vector<WeldLine>> parseWelds(std::string_view text)
{
    // A byte order mark some spreadsheet programs write is no part of the header.
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (text.substr(0, Bom.size()) == Bom)
        text.remove_prefix(Bom.size());
    std::vector<WeldLine> welds;
    bool header = false;
    std::size_t number = 0;
    while (!text.empty()) {
        // The count includes blank lines, so messages match the line numbers an editor shows.
        ++number;
        const std::size_t newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        // A last line without '\n' is taken whole, and the empty rest ends the loop.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.empty())
            continue;
        if (!header) {
            if (line != WeldsHeader)
                return lineFault(number, "the header is not " + std::string(WeldsHeader));
            header = true;
            continue;
        }
        // This is checked before the line is read, so a 1001st weld line fails on the count even
        // if it is malformed.
        if (welds.size() == MaxWelds)
            return lineFault(number, "more than " + std::to_string(MaxWelds) + " welds");
        std::array<double, 5> cells {};
        if (auto fault = readCells(line, cells))
            return lineFault(number, *fault);
        const WeldLine weld {cells[0], cells[1], cells[2], cells[3], cells[4]};
        // Only exact equality counts as zero length.
        if (weld.x1 == weld.x2 && weld.y1 == weld.y2)
            return lineFault(number, "the weld has zero length");
        if (auto error = checkLength("hf", weld.hf, check::MaxHf))
            return lineFault(number, error->message);
        welds.push_back(weld);
    }
    // An empty or all-blank text fails here, not on "no weld".
    if (!header)
        return failure<std::vector<WeldLine>>("welds", "no header " + std::string(WeldsHeader));
    if (welds.empty())
        return failure<std::vector<WeldLine>>("welds", "no weld after the header");
    return success(std::move(welds));
}

Outcome<std::vector<WeldLine>> readWelds(const std::string &path)
{
    std::error_code code;
    // The error_code overloads report a failure instead of throwing, so a failed lookup reads as a
    // missing file.
    if (!std::filesystem::exists(path, code))
        return failure<std::vector<WeldLine>>("welds", path + ": no such file");
    std::ifstream file(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, code) || !file)
        return failure<std::vector<WeldLine>>("welds", path + ": cannot be read");
    std::string text;
    std::array<char, 4096> chunk {};
    // The final partial chunk fails the read, but its gcount is still above 0, so it is appended.
    // The next read gives 0 and ends the loop.
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0)
        text.append(chunk.data(), std::size_t(file.gcount()));
    // Every read ends in eof and fail; only bad() means an input error.
    if (file.bad())
        return failure<std::vector<WeldLine>>("welds", path + ": cannot be read");
    Outcome<std::vector<WeldLine>> welds = parseWelds(text);
    // The path goes in front of the parse's message, and the field stays "welds".
    if (!welds)
        welds.error.message = path + ": " + welds.error.message;
    return welds;
}

} // namespace group
