#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

// The formats the programs write, one enum with one table of file-name extensions for all:
// a sheet's, a table's, the report's and a check's. Each writer takes the ones it writes and
// refuses the others.
namespace savefile {

enum class Format : quint8 {
    Text, // UTF-8 text
    Html,
    Pdf, // A4, fonts embedded
    Odf, // ODF text
    Csv, // RFC 4180, CRLF line ends
    JsonLines, // one JSON object a line
    Json, // one JSON object
};

struct FormatExtensions
{
    Format value;
    std::string_view extension; // the one a file of the format gets
    std::string_view alternative; // another that names it too; empty for none
};

inline constexpr std::array<FormatExtensions, 7> Extensions = {{
    {Format::Text, "txt", ""},
    {Format::Html, "html", "htm"},
    {Format::Pdf, "pdf", ""},
    {Format::Odf, "odt", ""},
    {Format::Csv, "csv", ""},
    {Format::JsonLines, "jsonl", "json"},
    {Format::Json, "", ""},
}};

// The one of `among` a file name's extension names, in any letter case; nothing for any other
// name.
std::optional<Format> formatOf(const QString &fileName, std::initializer_list<Format> among);
// The extension a file of `format` gets, without the dot; empty for a format of no file.
QString extension(Format format);

} // namespace savefile
