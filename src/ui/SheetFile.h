#pragma once

#include "sheet/Sheet.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;
class QWidget;

// What the views that save and print a sheet share: the save dialog with its formats, and the
// print and preview dialogs. Dialogs go through the dialogs seam.
namespace sheetfile {

// The file name and the filter of a view's last save, proposed by its next one.
struct LastSave
{
    QString fileName;
    QString filter;
};

struct Target
{
    QString fileName;
    sheet::Format format = sheet::Format::Pdf;
};

// Asks for a file name and a format, proposing the last save's or `defaultName`; nothing when
// the dialog is cancelled. The extension typed decides the format; without a known one the
// chosen filter does and adds its extension.
std::optional<Target> ask(QWidget *owner, LastSave &last, const QString &defaultName);

// Asks for a file as ask() does and saves the document `make` gives there. The message of a
// failed save, "<sheet>未能保存到 FILE：reason"; empty when it was saved or the dialog cancelled.
QString saveAs(QWidget *owner, LastSave &last, const QString &defaultName, const QString &sheet,
               const std::function<std::unique_ptr<QTextDocument>()> &make);

// The print dialog (or the preview) of `document` on an A4 printer; false when printing was
// chosen and failed.
bool print(const QTextDocument &document, bool preview, QWidget *owner);

} // namespace sheetfile
