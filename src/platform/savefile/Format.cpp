/*
 * Maps file names to formats, and formats to extensions, through the shared Extensions table.
 */
#include "platform/savefile/Format.h"

#include <QFileInfo>

#include <algorithm>

namespace savefile {

std::optional<Format> formatOf(const QString &fileName, std::initializer_list<Format> among)
{
    // Only the part after the last dot counts, lowercased: "Report.tar.PDF" gives "pdf".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty())
        return std::nullopt;
    const auto named = [&suffix](std::string_view extension) {
        // An empty entry never matches, so Json is never chosen by name.
        return !extension.empty()
            && suffix == QLatin1String(extension.data(), qsizetype(extension.size()));
    };
    for (const FormatExtensions &entry : Extensions) {
        if (std::find(among.begin(), among.end(), entry.value) != among.end()
            && (named(entry.extension) || named(entry.alternative)))
            return entry.value;
    }
    return std::nullopt;
}

QString extension(Format format)
{
    // Indexes the table by the enum's value, which needs the table's rows in enum order.
    const std::string_view text = Extensions[size_t(format)].extension;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace savefile
