#pragma once

#include "group/Angle.h"
#include "group/Butt.h"
#include "group/Templates.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>
#include <variant>

class QTextDocument;

// The group sheet: one weld group's check on A4, as the check sheet is for one weld: the title
// block, the inputs, the drawing, the steps of the group's report (strengths, section
// properties, actions, the stresses at the governing point with their clauses), the table of
// the welds, the rules with what they require and what the welds provide, the utilisation and
// the verdict. It is written and printed by the same writers as the other sheets
// (sheet::save, sheet::print); its text lists the same numbers without the drawing.
namespace sheet {

// A weld group checked: the request of its kind's family, the file a custom group's welds were
// read from, and its result (an ObliqueResult for group::Kind::Oblique, whose request is a
// ButtRequest too).
struct GroupCalculation
{
    group::Kind kind = group::Kind::Plate;
    std::variant<group::FilletRequest, group::AngleInput, group::ButtRequest> request;
    QString weldsFile;
    std::variant<group::FilletResult, group::AngleResult, group::ButtResult, group::ObliqueResult>
        result;
    QDateTime time; // when it was checked
};

// Whether the group holds every rule.
bool groupOk(const GroupCalculation &calculation);

// The group's drawing on white, `size` pixels. Needs a QGuiApplication.
QImage groupPicture(const GroupCalculation &calculation, const QSize &size);

// The sheet of `calculation`. Needs a QGuiApplication: the drawing is painted with text.
std::unique_ptr<QTextDocument> makeGroupDocument(const GroupCalculation &calculation);

} // namespace sheet
