#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;
class QTextTable;
class QTextTableFormat;

// The text of the sheets: their faces, sizes and paragraphs, shared by the nominal sheet and
// the check sheet so both read alike in every format.
namespace sheet {

// The report's face for Latin text, the window's Song face for the Chinese.
const QStringList &sheetFaces();

// Every face a PDF draws with is embedded, and each costs the writer more than all the glyphs
// of a sheet: the sheets keep to the two the report needs anyway, without a bold one.
QTextCharFormat textFormat(double points);
QTextBlockFormat spacedBlock(double before);
// A table's cell written in `format`, the cell's block too, so that an empty cell keeps the
// table's size instead of the document's.
void setCell(QTextTable *table, int row, int column, const QString &text,
             const QTextCharFormat &format);
// The report's lines name the report's face only; a sheet names both of its faces everywhere,
// so that every format shows Chinese text in the same face as the PDF does, and one weight,
// the normal one: a line the report sets in bold (a failing verdict) would otherwise have its
// Latin text bold and its Chinese plain.
void useSheetFaces(QTextDocument &document);

// The document as UTF-8 text would have it: a paragraph a line, a table row a line with its
// cells apart by tabs, pictures left out.
QString plainText(const QTextDocument &document);

// Appends paragraphs to a document, each in a block and character format of its own.
class Paragraphs
{
public:
    explicit Paragraphs(QTextDocument *document);

    void add(const QString &text, const QTextCharFormat &format,
             const QTextBlockFormat &block = spacedBlock(0));
    void heading(const QString &text);
    // The report's lines with their own block and character formats.
    void report(QTextDocument &report);
    // A table after the last paragraph; the next paragraph follows it.
    QTextTable *table(int rows, int columns, const QTextTableFormat &format);

private:
    void startBlock(const QTextBlockFormat &block, const QTextCharFormat &format);

    QTextCursor m_cursor;
    bool m_empty = true;
};

} // namespace sheet
