/*
 * Saves and prints a sheet document through the dialogs seam. ask() shows the save dialog seeded
 * from LastSave and turns the answer into a file name and a format. saveAs() then writes the
 * document it makes, and print() prepares an A4 printer and hands the painting to sheet::print.
 */
#include "ui/SheetFile.h"

#include "platform/dialogs/Dialogs.h"

#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>
#include <QWidget>

namespace sheetfile {

namespace {

struct Filter
{
    sheet::Format format;
    const char16_t *filter;
};

// The save dialog's filters, in the order it lists them.
const Filter Filters[] = {
    {sheet::Format::Pdf, u"PDF 文档 (*.pdf)"},
    {sheet::Format::Odf, u"ODF 文本文档 (*.odt)"},
    {sheet::Format::Html, u"HTML 网页 (*.html *.htm)"},
    {sheet::Format::Text, u"纯文本 (*.txt)"},
};

} // namespace

std::optional<Target> ask(QWidget *owner, LastSave &last, const QString &defaultName)
{
    dialogs::SaveRequest request;
    request.title = QStringLiteral("另存为");
    for (const Filter &entry : Filters)
        request.filters << QString::fromUtf16(entry.filter);
    // On first use, the dialog offers the first filter (PDF) and the default name; after that, it
    // offers the last name and filter saved.
    request.selectedFilter = last.filter.isEmpty() ? request.filters.constFirst() : last.filter;
    request.fileName = last.fileName.isEmpty() ? defaultName : last.fileName;
    request.owner = owner;
    const std::optional<dialogs::SaveAnswer> answer = dialogs::askSaveFileName(request);
    // A cancelled dialog or an empty name gives no target.
    if (!answer || answer->fileName.isEmpty())
        return std::nullopt;

    Target target {answer->fileName, sheet::Format::Pdf};
    // An extension typed in the name decides the format. Otherwise the chosen filter decides it,
    // or PDF if no filter text matches, and that format's extension is appended. For example,
    // "calc" saved with the ODF filter gets ODF's extension.
    if (const std::optional<sheet::Format> typed = sheet::formatOf(target.fileName)) {
        target.format = *typed;
    } else {
        for (const Filter &entry : Filters) {
            if (answer->filter == QString::fromUtf16(entry.filter))
                target.format = entry.format;
        }
        target.fileName += QLatin1Char('.') + sheet::extension(target.format);
    }
    // The completed name, with its extension, is remembered with the filter for the next save.
    last = {target.fileName, answer->filter};
    return target;
}

QString saveAs(QWidget *owner, LastSave &last, const QString &defaultName, const QString &sheet,
               const std::function<std::unique_ptr<QTextDocument>()> &make)
{
    const std::optional<Target> target = ask(owner, last, defaultName);
    if (!target)
        return {};
    const sheet::WriteResult result = sheet::save(*make(), target->fileName, target->format);
    if (result.ok())
        return {};
    // The message names the sheet and the path in the platform's separators, then gives the
    // writer's error.
    return QStringLiteral("%1未能保存到 %2：%3")
        .arg(sheet, QDir::toNativeSeparators(target->fileName), result.error);
}

bool print(const QTextDocument &document, bool preview, QWidget *owner)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("Jointrix"));

    dialogs::PrintRequest request;
    request.kind = preview ? dialogs::PrintKind::Preview : dialogs::PrintKind::Print;
    request.printer = &printer;
    request.paint = [&document](QPrinter *target) { sheet::print(document, target); };
    request.owner = owner;
    // False only when a real print was accepted and the printer ended in its Error state. A
    // cancelled dialog and any preview count as success.
    return !(dialogs::print(request) && !preview && printer.printerState() == QPrinter::Error);
}

} // namespace sheetfile
