#pragma once

#include "check/Check.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>

class QTextDocument;

// The check sheet: one code check of a weld on one A4 page, with the inputs as the check dialog
// labels them, the strengths and their table, each step of the check report with its clause,
// the rules with what they require and what the weld provides, the utilisation, the verdict and
// the diagram of the form. It is written and printed by the same writers as the nominal sheet
// (sheet::save, sheet::print).
namespace sheet {

// The inputs of a check, in the order the dialog and the sheet show them.
enum class CheckField : quint8 {
    Form,
    Steel,
    Electrode,
    Grade,
    T1,
    T2,
    Hf,
    Lf,
    Normal,
    Shear,
    Dynamic,
    LowHydrogen,
    Site,
    OneSided,
    Runoff,
};
inline constexpr int CheckFieldCount = int(CheckField::Runoff) + 1;

// The field's label, without a colon: "焊脚尺寸 hf (mm)".
QString label(CheckField field);
// Whether the check of `form` reads the field: the grade, one-sided and run-off plates for butt
// welds only, hf for the fillet forms only.
bool usedBy(CheckField field, weld::Form form);
// The field's value in `input` as the sheet writes it.
QString valueText(CheckField field, const check::CheckInput &input);

// The text a check's choice shows: "Q345", "E50型".
template<typename E> QString displayText(E value)
{
    const std::u16string_view text = check::text(value);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// A rule as the dialog's rows and the sheet's table show it.
struct RuleCells
{
    QString name; // "最小计算长度"
    QString clause; // "11.3.5-1"
    QString required; // "≥ 64"; the utilisation's limit with three decimals
    QString provided; // "184"; "—" for a strength rule without area
};
// The cells of a rule, its values written by check::ruleValues in the cells' style.
RuleCells ruleCells(const check::Rule &rule);
// The utilisation as the strength rule's provided value in a cell (check::ruleValues): three
// decimals, more where three would show a utilisation other than 1 as 1.000; "—" for none.
QString utilisationText(double utilisation);
// A number of the inputs as the dialog's fields write it; the sheet writes them as given
// (check::inputText).
QString numberText(double value);

// One code check as its sheet shows it.
struct CheckCalculation
{
    check::CheckInput input;
    check::CheckResult result; // check::check(input) of a valid input
    QDateTime time; // when it was checked
};

// The check of `input`, which check::validate() accepts, made at `time`.
CheckCalculation checkCalculation(const check::CheckInput &input,
                                  const QDateTime &time = QDateTime::currentDateTime());

// The diagram of `form`, as the window shows it; a null image when its picture is missing.
QImage diagram(weld::Form form);

// The sheet of `calculation`. Like makeDocument() it needs a QCoreApplication for text, HTML
// and ODF, and a QGuiApplication for PDF and printing.
std::unique_ptr<QTextDocument> makeCheckDocument(const CheckCalculation &calculation);

} // namespace sheet
