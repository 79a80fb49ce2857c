#include "ui/ReportText.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace reporttext {

namespace {

constexpr QChar WordJoiner(0x2060);

} // namespace

void keepNumbersWhole(QTextDocument *document)
{
    static const QRegularExpression number(QStringLiteral("\\d[\\d.\\-]*\\d"));
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QList<int> joints;
        for (auto it = number.globalMatch(block.text()); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            for (qsizetype i = match.capturedStart() + 1; i < match.capturedEnd(); ++i)
                joints.prepend(block.position() + int(i));
        }
        // From the end, so that each position still points where it did.
        for (const int at : joints) {
            cursor.setPosition(at);
            cursor.insertText(QString(WordJoiner));
        }
    }
    cursor.endEditBlock();
}

View::View(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    // Tab leaves the report, as it leaves every other control of the dialog.
    setTabChangesFocus(true);
    setFont(QFont(QStringLiteral("宋体"), 12));
}

void View::showFromTop()
{
    keepNumbersWhole(document());
    // The view's own cursor at the start: the view scrolls to it when first shown.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

QMimeData *View::createMimeDataFromSelection() const
{
    QMimeData *mime = QTextEdit::createMimeDataFromSelection();
    if (!mime)
        return mime;
    if (mime->hasHtml())
        mime->setHtml(mime->html().remove(WordJoiner));
    if (mime->hasText())
        mime->setText(mime->text().remove(WordJoiner));
    return mime;
}

} // namespace reporttext
