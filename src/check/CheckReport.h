#pragma once

#include "check/Check.h"

#include <QString>
#include <QVector>

class QTextBlock;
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

// The styles of the report's style table that its lines are written in: shared with every
// report written in the check's style (a weld group's).
inline constexpr quint8 HeadingStyle = 1;
inline constexpr quint8 GreenStyle = 2;
inline constexpr quint8 StepStyle = 3;
inline constexpr quint8 RedStyle = 5;
inline constexpr quint8 FailVerdictStyle = 7;

// The lines of a check() result: one without requiredLf (as evaluate() gives) is reported as
// having no length that passes.
QVector<ReportLine> reportLines(const CheckInput &input, const CheckResult &result);

// Clears `view` and writes the lines in their styles, as one edit.
void writeReport(TReportView *view, const CheckInput &input, const CheckResult &result);

// Clears `view` and writes `lines` in their styles, as one edit.
void writeLines(TReportView *view, const QVector<ReportLine> &lines);

// The report as plain text, one line a line, as written into a view (plainLine).
QString plainText(const CheckInput &input, const CheckResult &result);
QString plainText(const QVector<ReportLine> &lines);

// A paragraph of a report as plain text, its raised and lowered characters written so that
// none of them can be read as a digit of the number beside it: a raised digit as its raised
// character (mm², (σf/βf)²), a lowered digit after a letter as it is (t1, the name the labels
// write), any other lowered digit as its lowered character (₁); letters as they are (ffw, lw).
// Every writer of text takes the report's lines through this.
QString plainLine(const QTextBlock &block);

// The check's numbers as every output writes them: in plain decimal notation, never with an
// exponent, so that the numbers of a line or a column read alike at any magnitude, and with
// the system's decimal separator.

// A computed value as the report writes it: rounded to three decimals, trailing zeros dropped,
// 15 significant digits at most (digits past them written as zeros); ∞ past the double range.
QString valueText(double value);
// An input as it was given: the shortest text that reads back to the same double.
QString inputText(double value);

// Where a rule's values are written: in the report's lines, both as valueText; in a table's
// cells (the dialog's rules and the sheet's), a length with six significant digits and the
// utilisation with three decimals.
enum class RuleStyle : quint8 { Report, Cell };

struct RuleValues
{
    QString required;
    QString provided; // "—" in a cell for a strength rule without area; empty in the report
};

// The texts of a rule's required and provided values in `style`. Where the style writes two
// different values alike, both are written with as many decimals as it takes to tell them
// apart, so that a text never shows the weld providing exactly its limit when it does not (a
// failing rule as "=" its limit, or a strict one that holds); equal values always read alike.
// The report, the sheet, the dialog and the utilisation's label all write rules through this.
RuleValues ruleValues(const Rule &rule, RuleStyle style);

// A text of the check's and the groups' tables as a QString: their Chinese texts are UTF-16,
// their names and clauses Latin-1.
inline QString tableText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}
inline QString tableText(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The sign of a rule's relation, "≥", "≤" or ">", as every report, sheet and dialog writes it.
QString relationSign(Relation relation);

} // namespace check
