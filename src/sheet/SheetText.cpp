/*
 * Supplies the faces and formats both sheets share, a builder that appends paragraphs, a report
 * and tables through one cursor, and a flattening of a document into plain lines. Paragraphs keeps
 * its cursor at the end of the document, and m_empty marks that the block under the cursor holds
 * nothing yet, so the first paragraph, and the first after a table, fills that block instead of
 * opening a new one. plainText walks the root frame in document order: tables give one line per
 * row, nested frames are entered, and blocks become lines once lineText has cleaned them.
 */
#include "sheet/SheetText.h"

#include "check/CheckReport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

namespace sheet {

const QStringList &sheetFaces()
{
    // Built once and the same list on every call; the order counts, since the ODF writer takes [0]
    // as the Latin face and [1] as the Chinese one.
    static const QStringList faces = {QStringLiteral("Times New Roman"), QStringLiteral("宋体")};
    return faces;
}

QTextCharFormat textFormat(double points)
{
    QTextCharFormat format;
    format.setFontFamilies(sheetFaces());
    format.setFontPointSize(points);
    format.setFontWeight(QFont::Normal);
    format.setForeground(Qt::black);
    return format;
}

QTextBlockFormat spacedBlock(double before)
{
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    block.setTopMargin(before);
    return block;
}

void setCell(QTextTable *table, int row, int column, const QString &text,
             const QTextCharFormat &format)
{
    // The block format goes on before the text, so an empty string still leaves the cell's block
    // in `format`.
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    cell.setBlockCharFormat(format);
    cell.insertText(text, format);
}

namespace {

QString lineText(const QTextBlock &block)
{
    // Pictures are dropped, no-break spaces become plain ones, and each line separator becomes a
    // newline, so one block can give several output lines.
    QString text = check::plainLine(block);
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void appendFrame(const QTextFrame *frame, QStringList &lines);

// A cell's text on one line: its paragraphs apart by blanks.
QString cellText(const QTextTableCell &cell)
{
    QStringList parts;
    // Only the cell's blocks count; a frame inside a cell has no valid current block and adds
    // nothing. Paragraphs "a" and "b" give "a b".
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid())
            parts << lineText(it.currentBlock());
    }
    return parts.join(QLatin1Char(' ')).trimmed();
}

void appendTable(const QTextTable *table, QStringList &lines)
{
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columns(); ++column) {
            // cellAt returns the spanning cell for every position it covers; comparing its origin
            // keeps one entry, so a cell spanning columns 0–1 is written at column 0 only.
            const QTextTableCell cell = table->cellAt(row, column);
            // A merged cell is written once, where it starts.
            if (cell.row() == row && cell.column() == column)
                cells << cellText(cell);
        }
        // Trailing empty cells are dropped, so a row never ends in tabs, and a row of empty cells
        // gives no line; empty cells inside a row stay, so "a", "", "b" gives "a\t\tb".
        while (!cells.isEmpty() && cells.constLast().isEmpty())
            cells.removeLast();
        if (!cells.isEmpty())
            lines << cells.join(QLatin1Char('\t'));
    }
}

void appendFrame(const QTextFrame *frame, QStringList &lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                appendTable(table, lines);
            else
                appendFrame(child, lines);
        } else {
            // Only a block whose whole text is one picture is skipped; a block with text and a
            // picture keeps its text, and lineText removes the picture.
            const QTextBlock block = it.currentBlock();
            // The paragraph that only held a picture is no line of text.
            if (block.isValid() && !(block.text() == QChar::ObjectReplacementCharacter))
                lines << lineText(block);
        }
    }
}

} // namespace

QString plainText(const QTextDocument &document)
{
    QStringList lines;
    appendFrame(document.rootFrame(), lines);
    // No trailing newline; the text format adds one when it writes.
    return lines.join(QLatin1Char('\n'));
}

void useSheetFaces(QTextDocument &document)
{
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat faces;
    faces.setFontFamilies(sheetFaces());
    // The Chinese face has no bold, so a bold line would set its Latin text alone in bold.
    faces.setFontWeight(QFont::Normal);
    // Merging sets only the families and the weight, so every size and colour already in the
    // document stays.
    all.mergeCharFormat(faces);
}

// The document is expected to be empty: the cursor starts at position 0, and the first paragraph
// takes the block already there.
Paragraphs::Paragraphs(QTextDocument *document)
    : m_cursor(document)
{ }

void Paragraphs::add(const QString &text, const QTextCharFormat &format,
                     const QTextBlockFormat &block)
{
    startBlock(block, format);
    m_cursor.insertText(text, format);
}

void Paragraphs::heading(const QString &text)
{
    add(text, textFormat(14), spacedBlock(12));
}

void Paragraphs::report(QTextDocument &report)
{
    // Everything up to the break after its last line: the empty block the writer leaves at the
    // end would be an empty paragraph here.
    const QTextBlock last = report.lastBlock();
    // A block's length counts its separator, so 1 means empty. With four report lines and the
    // empty block after them, lastLine is the fourth; a report that holds only an empty block
    // appends nothing.
    const QTextBlock lastLine = last.length() <= 1 ? last.previous() : last;
    if (!lastLine.isValid())
        return;
    QTextCursor lines(&report);
    // The anchor stays at 0, so the selection runs from the report's start to the end of the last
    // line's text, without its separator.
    lines.setPosition(lastLine.position() + lastLine.length() - 1, QTextCursor::KeepAnchor);
    startBlock(lastLine.blockFormat(), lastLine.charFormat());
    m_cursor.insertFragment(lines.selection());
}

QTextTable *Paragraphs::table(int rows, int columns, const QTextTableFormat &format)
{
    QTextTable *table = m_cursor.insertTable(rows, columns, format);
    m_cursor = table->lastCursorPosition();
    // The cursor moves past the last cell into the block after the table.
    m_cursor.movePosition(QTextCursor::NextBlock);
    // The block Qt keeps after a table takes the next paragraph.
    m_empty = true;
    return table;
}

void Paragraphs::startBlock(const QTextBlockFormat &block, const QTextCharFormat &format)
{
    // Filling the unused block avoids an empty paragraph at the top of the document or right after
    // a table.
    if (m_empty) {
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(format);
        m_empty = false;
    } else {
        m_cursor.insertBlock(block, format);
    }
}

} // namespace sheet
