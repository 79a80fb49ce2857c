#pragma once

#include "platform/savefile/Format.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The writing every table shares: its two formats, the sink that takes its text, and the
// buffer that hands the rows on in large pieces.
namespace batch {

// A table is written as Csv (RFC 4180: a header line, then a line a row; CRLF line ends) or
// JsonLines (one JSON object a line with the same fields).
using Format = savefile::Format;

// Takes the table's text in order, in pieces; false when a piece could not be taken.
using Sink = std::function<bool(std::string_view)>;

struct WriteResult
{
    std::uint64_t rows = 0; // data rows the sink took
    std::string error; // why the writing stopped; empty once the whole table is written
    bool ok() const { return error.empty(); }
};

// Collects the table's text and hands it to the sink in large pieces; a row is counted once
// the sink has taken it. A row's text is put between startRow() and endRow() and is at most
// the room given.
class Output
{
public:
    Output(const Sink &sink, size_t rowRoom)
        : m_sink(sink)
        , m_rowRoom(rowRoom)
        , m_data(std::max<size_t>(Capacity, 2 * rowRoom))
    { }

    // Makes room for one row; false once the sink has refused a piece.
    bool startRow()
    {
        if (m_data.size() - m_used >= m_rowRoom)
            return true;
        return flush();
    }
    void endRow() { ++m_pending; }

    void put(std::string_view text)
    {
        std::memcpy(m_data.data() + m_used, text.data(), text.size());
        m_used += text.size();
    }
    void put(char c) { m_data[m_used++] = c; }
    // The shortest text that reads back to the same double.
    void put(double value)
    {
        const auto [end, ec]
            = std::to_chars(m_data.data() + m_used, m_data.data() + m_data.size(), value);
        m_used = size_t(end - m_data.data());
    }

    bool flush();
    WriteResult result() const;

private:
    static constexpr size_t Capacity = size_t(64) * 1024;

    const Sink &m_sink;
    size_t m_rowRoom;
    std::vector<char> m_data;
    size_t m_used = 0;
    std::uint64_t m_pending = 0;
    std::uint64_t m_rows = 0;
    bool m_failed = false;
};

// Why a table is not written in a format other than CSV and JSON Lines.
inline constexpr const char *NotATableFormat = "a table is CSV or JSON Lines";

constexpr bool isTableFormat(Format format)
{
    return format == Format::Csv || format == Format::JsonLines;
}

// A table in `format` through `sink`, in pieces with room for rows of `rowRoom` characters:
// `rows(format, out)` writes the header and the rows, the format a compile-time constant.
template<typename Rows>
WriteResult writeTable(Format format, const Sink &sink, size_t rowRoom, const Rows &rows)
{
    if (!isTableFormat(format))
        return {0, NotATableFormat};
    Output out(sink, rowRoom);
    if (format == Format::Csv)
        rows(std::integral_constant<Format, Format::Csv>(), out);
    else
        rows(std::integral_constant<Format, Format::JsonLines>(), out);
    out.flush();
    return out.result();
}

// What `writeAll` writes to its sink, into a C stream flushed at the end; a failed write names
// the system's reason.
WriteResult writeToStream(std::FILE *out, const std::function<WriteResult(const Sink &)> &writeAll);

} // namespace batch
