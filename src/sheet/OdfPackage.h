#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <optional>

// Qt's ODF writer leaves out what a word processor needs to show a sheet as it prints: it
// writes no page layout, so the page is the reader's default, and it names one face a span,
// so Chinese text takes the reader's default CJK face and size. This completes its package.
namespace sheet::odf {

struct PageStyle
{
    QSizeF pageSize; // mm
    double margin = 0; // mm, every side
    QString latinFace;
    QString cjkFace;
};

// `package`, an ODF text as QTextDocumentWriter writes it, with a styles.xml whose master page
// has `style`'s page size and margins, and with every span's face and size given to Latin and
// Chinese text alike. Nothing when the package cannot be read.
std::optional<QByteArray> withPageStyle(const QByteArray &package, const PageStyle &style);

} // namespace sheet::odf
