/*
 * Sends every file and print request through one replaceable handler per kind, or through Qt's
 * modal dialogs when none is installed. Each handler is a function-local static, empty on first
 * use. The set functions swap it with std::exchange and return the old one, which the scoped
 * classes keep and restore when they are destroyed.
 */
#include "platform/dialogs/Dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <utility>

namespace dialogs {

namespace {

SaveHandler &installedSaveHandler()
{
    static SaveHandler handler;
    return handler;
}

PrintHandler &installedPrintHandler()
{
    static PrintHandler handler;
    return handler;
}

} // namespace

std::optional<SaveAnswer> runSaveDialog(const SaveRequest &request)
{
    QFileDialog dialog(request.owner.data(), request.title);
    const bool open = request.mode == FileMode::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    if (!request.selectedFilter.isEmpty())
        dialog.selectNameFilter(request.selectedFilter);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A name typed without an extension gets the one of the chosen filter before the dialog
    // asks whether to overwrite, so the question is about the file that will be written.
    const auto suffixFor = [](const QString &filter) {
        // Captures the first "*.ext" of a filter: "PDF (*.pdf)" gives "pdf", "Images (*.png
        // *.jpg)" gives "png", and a filter with none gives an empty suffix, so no extension is
        // added.
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        return pattern.match(filter).captured(1);
    };
    dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
    // Keeps the default suffix in step when the user picks another filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixFor](const QString &filter) {
                         dialog.setDefaultSuffix(suffixFor(filter));
                     });
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveAnswer {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

std::optional<SaveAnswer> askSaveFileName(const SaveRequest &request)
{
    // A copy, so a handler that replaces itself while it runs stays alive until it returns.
    const SaveHandler handler = installedSaveHandler();
    return handler ? handler(request) : runSaveDialog(request);
}

std::optional<SaveAnswer> askOpenFileName(SaveRequest request)
{
    request.mode = FileMode::Open;
    return askSaveFileName(request);
}

SaveHandler setSaveHandler(SaveHandler handler)
{
    return std::exchange(installedSaveHandler(), std::move(handler));
}

bool runPrintDialog(const PrintRequest &request)
{
    // Without a printer or a paint function, the default path shows no dialog and reports false.
    if (!request.printer || !request.paint)
        return false;
    if (request.kind == PrintKind::Preview) {
        QPrintPreviewDialog dialog(request.printer, request.owner.data());
        // The preview may draw the pages many times; the reference to the request stays valid
        // because exec() returns first.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&request](QPrinter *printer) { request.paint(printer); });
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(request.printer, request.owner.data());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Pages are drawn only after the print dialog is accepted, on the printer it configured.
    request.paint(request.printer);
    return true;
}

bool print(const PrintRequest &request)
{
    const PrintHandler handler = installedPrintHandler();
    return handler ? handler(request) : runPrintDialog(request);
}

PrintHandler setPrintHandler(PrintHandler handler)
{
    return std::exchange(installedPrintHandler(), std::move(handler));
}

// A scope restores the right handler when scopes end in the reverse order they began, as automatic
// variables do.
ScopedSaveHandler::ScopedSaveHandler(SaveHandler handler)
    : m_previous(setSaveHandler(std::move(handler)))
{ }

ScopedSaveHandler::~ScopedSaveHandler()
{
    setSaveHandler(std::move(m_previous));
}

ScopedPrintHandler::ScopedPrintHandler(PrintHandler handler)
    : m_previous(setPrintHandler(std::move(handler)))
{ }

ScopedPrintHandler::~ScopedPrintHandler()
{
    setPrintHandler(std::move(m_previous));
}

} // namespace dialogs
