#pragma once

#include "check/Check.h"

#include <QString>
#include <QVector>

class TReportView;

// The check report: a heading naming the form and the code, one line per step with its
// formula written out with its numbers and its clause, one line per rule with what it requires,
// what the weld provides and 满足/不满足, and the verdict. The command line prints it, the dialog
// shows it and the sheet sets it, all from these lines.
namespace check {

// One line of the report: its text, with the report's "$" subscript markup, and the style of
// the report's style table it is written in.
struct ReportLine
{
    QString text;
    quint8 style = 0;
};

// The lines of a check() result: one without requiredLf (as evaluate() gives) is reported as
// having no length that passes.
QVector<ReportLine> reportLines(const CheckInput &input, const CheckResult &result);

// Clears `view` and writes the lines in their styles, as one edit.
void writeReport(TReportView *view, const CheckInput &input, const CheckResult &result);

// The report as plain text, one line a line, as written into a view: subscripts as plain
// letters, a superscript 2 or 3 as ² or ³ (mm², (σf/βf)²), other superscripts as plain letters.
QString plainText(const CheckInput &input, const CheckResult &result);

} // namespace check
