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
