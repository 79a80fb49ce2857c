/*
 * Turns report text into formatted rich text. TReportView runs editing operations on a
 * QTextDocument through its own QTextCursor and calls cursorWillChange() before and
 * cursorChanged() after each one, so a subclass bound to an editor can keep the editor's cursor in
 * step. TLxobj::WriteLine merges a row of the style table into the insertion point, then
 * AppendLine adds the line stripped of its "$" and "#" markers. It then selects each marked range
 * in turn to give it its script effect and the report font. Every position the writer computes
 * counts one per character, so appendLine and ScanMarkup must count the same way for the ranges to
 * land on the right characters.
 */
#include "report/uBaseClass.h"

#include "platform/codepage/CodePage.h"
#include "platform/numtext/NumText.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Text between a pair of "$" becomes subscript and text between a pair of "#" becomes superscript;
// neither marker is kept in the inserted text.
constexpr QChar SubscriptMarker = QLatin1Char('$');
constexpr QChar SuperscriptMarker = QLatin1Char('#');
// Stored in CharSetProperty on every row of the style table.
constexpr int Gb2312Charset = 134;

// The family for every style row except the one ApplyStyle overrides, and for every range
// ScanMarkup records.
QString reportFontName()
{
    return QStringLiteral("Times New Roman");
}

} // namespace

// --- TReportView ---------------------------------------------------------------------------

TReportView::TReportView(QTextDocument *document)
    : m_document(document)
    , m_cursor(document)
{ }

TReportView::~TReportView() = default;

void TReportView::cursorWillChange() { }

void TReportView::cursorChanged() { }

const QTextCursor &TReportView::cursor() const
{
    // Even read-only accessors (selStart, selLength, the check in setSelScript) pull in an
    // editor's cursor first; cursorChanged() is not called because nothing has moved.
    const_cast<TReportView *>(this)->cursorWillChange();
    return m_cursor;
}

void TReportView::clear()
{
    // QTextDocument::clear() keeps every cursor on the document, collapsed at 0, so the
    // editor's own cursor survives too.
    cursorWillChange();
    m_document->clear();
    m_cursor.setPosition(0);
    cursorChanged();
}

void TReportView::setParagraphAlignment(Qt::Alignment alignment)
{
    cursorWillChange();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    m_cursor.mergeBlockFormat(format);
    cursorChanged();
}

int TReportView::lineCount() const
{
    const int blocks = m_document->blockCount();
    // The document always holds at least one block, and a block's length counts its separator, so
    // a length of 1 or less means an empty last block. Empty view: 1 block of length 1 gives 0.
    // After appendLine("ab"): blocks "ab" and "", the last of length 1, gives 1.
    return m_document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

int TReportView::lineStart(int line) const
{
    if (line >= 0 && line < m_document->blockCount())
        return m_document->findBlockByNumber(line).position();
    // After appended lines, line lineCount() is the empty last block, whose position already
    // equals textLength(); any line out of range maps there too.
    return textLength();
}

void TReportView::appendLine(const QString &text)
{
    cursorWillChange();
    QTextCursor &c = m_cursor;
    // Read before any move, so the inserted text and the new block take the format that WriteLine
    // just merged into the insertion point.
    const QTextCharFormat format = c.charFormat();
    // One edit block: one undo step, and no layout of the block for the caret's x position
    // after each of the two insertions.
    c.beginEditBlock();
    c.clearSelection();
    if (c.position() != textLength())
        c.movePosition(QTextCursor::End);
    // QTextCursor::insertText makes one paragraph break of a CR LF pair, which would shift
    // every position after it by one against the writer's count of one per character; inserting
    // the pair in two pieces gives each of the two its own break.
    qsizetype from = 0;
    for (qsizetype pair = text.indexOf(QLatin1String("\r\n")); pair >= 0;
         pair = text.indexOf(QLatin1String("\r\n"), pair + 1)) {
        c.insertText(text.mid(from, pair + 1 - from), format);
        from = pair + 1;
    }
    c.insertText(text.mid(from), format);
    // The new empty block carries the same character format, so the next line starts in this
    // line's attributes.
    c.insertBlock(c.blockFormat(), format);
    c.endEditBlock();
    cursorChanged();
}

QString TReportView::text() const
{
    return m_document->toPlainText();
}

int TReportView::textLength() const
{
    // characterCount() includes the document's final paragraph separator, so an empty document
    // gives 0.
    return m_document->characterCount() - 1;
}

int TReportView::selStart() const
{
    return cursor().selectionStart();
}

int TReportView::selLength() const
{
    const QTextCursor &c = cursor();
    return c.selectionEnd() - c.selectionStart();
}

void TReportView::setSelStart(int position)
{
    cursorWillChange();
    // A negative position becomes 0; AppendLine relies on textLength()+1 being clamped to the end.
    m_cursor.setPosition(std::clamp(position, 0, textLength()));
    cursorChanged();
}

void TReportView::setSelLength(int length)
{
    cursorWillChange();
    const int start = m_cursor.selectionStart();
    // A negative length counts as 0. With a text length of 10, start 8 and length 5 give an end of
    // 10.
    const int end = std::clamp(start + std::max(length, 0), start, textLength());
    // Re-anchoring at the start makes the selection run forward from selectionStart() whichever
    // way it ran before.
    m_cursor.setPosition(start);
    m_cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursorChanged();
}

TTextAttributes TReportView::selAttributes()
{
    return TTextAttributes(this);
}

void TReportView::setSelScript(TScriptEffect effect)
{
    QTextCharFormat format;
    switch (effect) {
    case TScriptEffect::Subscript:
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    case TScriptEffect::Superscript:
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case TScriptEffect::None:
        // Nothing to clear at an insertion point that carries no effect: skipping the merge
        // keeps the common unmarked line at one format change.
        if (!cursor().hasSelection()
            && cursor().charFormat().verticalAlignment() == QTextCharFormat::AlignNormal)
            return;
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
        break;
    }
    mergeSelectionFormat(format);
}

void TReportView::beginEditBlock()
{
    // Opens the hook pair that endEditBlock() closes; the operations in between still call the
    // hooks themselves.
    cursorWillChange();
    m_cursor.beginEditBlock();
}

void TReportView::endEditBlock()
{
    m_cursor.endEditBlock();
    cursorChanged();
}

void TReportView::mergeSelectionFormat(const QTextCharFormat &format)
{
    cursorWillChange();
    m_cursor.mergeCharFormat(format);
    cursorChanged();
}

// --- TTextAttributes -----------------------------------------------------------------------

void TTextAttributes::setName(const QString &name)
{
    QTextCharFormat format;
    // The family list holds only `name`; the merge replaces whatever families the selection had.
    format.setFontFamilies({name});
    m_view->mergeSelectionFormat(format);
}

void TTextAttributes::merge(const QTextCharFormat &format)
{
    m_view->mergeSelectionFormat(format);
}

// --- TLxobj --------------------------------------------------------------------------------

TLxobj::TLxobj(QObject *parent)
    : QObject(parent)
{ }

TLxobj::~TLxobj() = default;

void TLxobj::Calculate(TReportView *view)
{
    if (!view)
        return;
    // Clearing first means the alignment is merged into the single empty block that remains.
    view->clear();
    view->setParagraphAlignment(Qt::AlignLeft);
}

void TLxobj::WriteLine(TReportView *view, const QString &line, quint8 style)
{
    // The style must reach the insertion point before AppendLine, whose appendLine reads that
    // point's format for the whole line.
    ApplyStyle(view->selAttributes(), style);
    AppendLine(view, line);
}

void TLxobj::ApplyStyle(TTextAttributes attributes, quint8 style)
{
    // The table's attributes for each style, built once. Merging a style as one format sets
    // exactly the attributes that setting them one by one would, in a single view operation:
    // a report line costs a handful of format merges instead of dozens.
    static const std::array<QTextCharFormat, 9> formats = [] {
        struct Row
        {
            int size;
            QColor color;
            bool bold;
        };
        const Row rows[8] = {
            {22, QColor(0, 0, 0), true},    {16, QColor(0, 0, 0), true},
            {12, QColor(0, 128, 0), false}, {12, QColor(0, 0, 0), false},
            {14, QColor(0, 0, 0), true},    {12, QColor(255, 0, 0), false},
            {14, QColor(0, 0, 0), false},   {14, QColor(255, 0, 0), true},
        };
        // Nine entries for eight rows: entry 8 keeps only the shared attributes, and the clamp
        // below sends every style from 8 to 255 there.
        std::array<QTextCharFormat, 9> table;
        for (QTextCharFormat &format : table) {
            format.setFontFamilies({reportFontName()});
            format.setProperty(CharSetProperty, Gb2312Charset);
            // Set explicitly so merging a style clears bold, italic, underline or strike-out left
            // over from the previous line; bold rows switch weight back to Bold below.
            format.setFontWeight(QFont::Normal);
            format.setFontItalic(false);
            format.setFontUnderline(false);
            format.setFontStrikeOut(false);
        }
        // The one style in a font of its own; its marked ranges still take the report font.
        constexpr size_t SongtiStyle = 6;
        for (size_t i = 0; i < std::size(rows); ++i) {
            QTextCharFormat &format = table[i];
            if (i == SongtiStyle)
                format.setFontFamilies({QStringLiteral("宋体")});
            format.setForeground(rows[i].color);
            format.setFontPointSize(rows[i].size);
            if (rows[i].bold)
                format.setFontWeight(QFont::Bold);
        }
        return table;
    }();
    // For example, style 200 gives min(200, 8) = 8.
    attributes.merge(formats[std::min<size_t>(style, formats.size() - 1)]);
}

void TLxobj::ScanMarkup(const QString &line, QChar marker, QChar other, int base,
                        TextStyles &styles)
{
    // Every record from one call gets the same effect, chosen by which marker is scanned.
    const auto script = static_cast<quint8>(marker == SubscriptMarker ? TScriptEffect::Subscript
                                                                      : TScriptEffect::Superscript);
    bool inside = false;
    int start = 0;
    int count = 0;
    int copied = 0;
    for (const QChar c : line) {
        // The other marker is skipped without advancing `copied`, so positions count the text with
        // both markers removed.
        if (c == other)
            continue;
        if (c == marker) {
            inside = !inside;
            if (inside) {
                start = base + copied;
            } else {
                // Only a closed pair is recorded; an unmatched final marker adds nothing, and "$$"
                // records a zero-length range. Trace "H$2$O#+#" at base b: the "$" scan records
                // {b+1, 1}, the "#" scan records {b+3, 1}, which are the "2" and the "+" of
                // "H2O+".
                styles.append(TextStyle {start, count, script, reportFontName()});
                start = 0;
                count = 0;
            }
            continue;
        }
        if (inside)
            ++count;
        ++copied;
    }
}

void TLxobj::AppendLine(TReportView *view, const QString &line)
{
    view->beginEditBlock();
    // Scanning and stripping both run on the converted text, so the ranges count the characters
    // that are actually inserted.
    const QString converted = codepage::roundTrip936(line);

    TextStyles styles;
    // Whether or not the last line is empty, this is textLength(), which is where appendLine
    // starts inserting.
    const int base = view->lineStart(view->lineCount());
    ScanMarkup(converted, SubscriptMarker, SuperscriptMarker, base, styles);
    ScanMarkup(converted, SuperscriptMarker, SubscriptMarker, base, styles);

    QString plain = converted;
    plain.remove(SubscriptMarker);
    plain.remove(SuperscriptMarker);
    view->appendLine(plain);

    for (const TextStyle &style : std::as_const(styles)) {
        view->setSelStart(style.Start);
        view->setSelLength(style.Length);
        view->setSelScript(static_cast<TScriptEffect>(style.Script));
        // ScanMarkup always fills FontName, so every marked range takes the report font, including
        // those in the style that uses its own family.
        if (!style.FontName.isEmpty())
            view->selAttributes().setName(style.FontName);
    }

    // Collapses the last selection, moves the caret to the end (the +1 is clamped) and clears any
    // script effect there, so the next line does not start subscripted or superscripted.
    view->setSelLength(0);
    view->setSelStart(view->textLength() + 1);
    view->setSelScript(TScriptEffect::None);
    view->endEditBlock();
}

QString TLxobj::FormatNumber(double value, qint8 decimals)
{
    const double rounded = numtext::roundToDecimals(value, decimals);
    // The sign is dropped after rounding, so -3 and 3 give the same text.
    return numtext::generalText(std::fabs(rounded), 15);
}
