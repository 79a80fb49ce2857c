#pragma once

#include "platform/dialogs/Dialogs.h"

#include <QList>
#include <QPrinter>
#include <QString>

// The print and preview dialogs answered, for the scope's lifetime, as by a user who picks a
// PDF file as the printer: the pages are drawn into `pdf`, and the kinds asked for are kept.
struct PdfPrinter
{
    explicit PdfPrinter(const QString &pdf)
        : handler([this, pdf](const dialogs::PrintRequest &request) {
            kinds << request.kind;
            request.printer->setOutputFormat(QPrinter::PdfFormat);
            request.printer->setOutputFileName(pdf);
            request.paint(request.printer);
            return true;
        })
    { }

    QList<dialogs::PrintKind> kinds;
    dialogs::ScopedPrintHandler handler;
};
