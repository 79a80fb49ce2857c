/*
 * Joins the report control to a TReportView and to the sheet of the calculation its report comes
 * from. EditorView copies the control's cursor when the view announces a change, then sets it back
 * on the control and scrolls to it. The calculation is set by setCalculation() and dropped
 * whenever the document becomes empty. hasSheet() enables the menu's sheet entries and guards the
 * save and print paths, which build the sheet document from the calculation through
 * sheet::makeDocument and sheetfile.
 */
#include "ui/RichEdit.h"

#include "platform/crashlog/CrashLog.h"
#include "platform/msgbox/MsgBox.h"
#include "ui/SheetFile.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <exception>

namespace {

class EditorView final : public TReportView
{
public:
    explicit EditorView(QTextEdit *edit)
        : TReportView(edit->document())
        , m_edit(edit)
    { }

protected:
    void cursorWillChange() override { m_cursor = m_edit->textCursor(); }
    void cursorChanged() override
    {
        m_edit->setTextCursor(m_cursor);
        m_edit->ensureCursorVisible();
    }

private:
    QTextEdit *m_edit;
};

using crashlog::guarded;

} // namespace

TRxRichEdit::TRxRichEdit(QWidget *parent)
    : QTextEdit(parent)
    , m_view(std::make_unique<EditorView>(this))
{
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Only the calculation writes the report: the user reads, selects and copies it.
    setReadOnly(true);
    // Emptying the document forgets the calculation, so a report written afterwards never offers
    // the previous report's sheet.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (document()->isEmpty())
            m_calculation.reset();
    });
}

TRxRichEdit::~TRxRichEdit() = default;

void TRxRichEdit::setCalculation(const std::optional<sheet::Calculation> &calculation)
{
    m_calculation = calculation;
}

bool TRxRichEdit::hasSheet() const
{
    return m_calculation && !document()->isEmpty();
}

QMenu *TRxRichEdit::createContextMenu(const QPoint &position)
{
    QMenu *menu = createStandardContextMenu(position);
    menu->addSeparator();
    const bool enabled = hasSheet();
    // Each sheet entry is enabled by hasSheet() at the moment the menu is made, and it runs its
    // slot inside crashlog::guarded.
    const auto add = [&](const QString &text, const char *name, void (TRxRichEdit::*slot)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this,
                [this, slot] { guarded([&] { (this->*slot)(); }); });
    };
    add(QStringLiteral("另存为…"), "sheet-save-as", &TRxRichEdit::saveSheetAs);
    add(QStringLiteral("打印…"), "sheet-print", &TRxRichEdit::printSheet);
    add(QStringLiteral("打印预览…"), "sheet-print-preview", &TRxRichEdit::previewSheet);
    // The code check needs no report: it starts from the window's inputs.
    QAction *codeCheck = menu->addAction(QStringLiteral("规范验算…"));
    codeCheck->setObjectName(QStringLiteral("code-check"));
    connect(codeCheck, &QAction::triggered, this, &TRxRichEdit::codeCheckRequested);
    QAction *weldGroup = menu->addAction(QStringLiteral("焊缝群验算…"));
    weldGroup->setObjectName(QStringLiteral("weld-group"));
    connect(weldGroup, &QAction::triggered, this, &TRxRichEdit::weldGroupRequested);
    return menu;
}

void TRxRichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // As Qt's own editors do: the menu shows without blocking and goes when it closes.
    QMenu *menu = createContextMenu(event->pos());
    // createContextMenu() hands ownership to its caller; WA_DeleteOnClose frees the menu once it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TRxRichEdit::saveSheetAs()
{
    // The slots are public, so each checks hasSheet() itself rather than relying on the disabled
    // menu entries.
    if (!hasSheet())
        return;
    // The sheet document is made only after a target is chosen, so cancelling the dialog builds
    // nothing. An empty return means saved or cancelled.
    const QString failed = sheetfile::saveAs(
        window(), m_lastSave, QStringLiteral("Jointrix.pdf"), QStringLiteral("计算书"),
        [this] { return sheet::makeDocument(*m_calculation); });
    if (!failed.isEmpty())
        msgbox::showPrompt(window(), failed);
}

void TRxRichEdit::printSheet()
{
    printOrPreview(false);
}

void TRxRichEdit::previewSheet()
{
    printOrPreview(true);
}

void TRxRichEdit::printOrPreview(bool preview)
{
    if (!hasSheet())
        return;
    const auto document = sheet::makeDocument(*m_calculation);
    // sheetfile::print returns false only for a print that failed on the printer.
    if (!sheetfile::print(*document, preview, window()))
        msgbox::showPrompt(window(), QStringLiteral("计算书未能打印。"));
}
