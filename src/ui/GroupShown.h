#pragma once

#include "drawing/GroupDrawing.h"
#include "group/Angle.h"
#include "group/Butt.h"
#include "group/GroupReport.h"
#include "group/Templates.h"
#include "sheet/GroupSheet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// A weld group's check as the group dialog shows it, whatever its family: the texts beside the
// drawing, the rows of its tables, the verdict, what its button can put into the fields, the
// report, how to draw it and what its sheet takes.
namespace weldgroup {

// A rule as a row of the rules' table.
struct RuleRow
{
    QString name;
    QString where;
    QString clause;
    QString required;
    QString provided;
    bool ok = false;
};

// A group's check as the dialog shows it, whatever its family.
struct Shown
{
    QString section;
    QString actions;
    QString governing;
    QStringList weldHeader;
    QList<QStringList> weldRows;
    QList<RuleRow> rules;
    double utilisation = 0;
    bool ok = false;
    QString required; // the smallest passing leg, or the angle's lengths
    QList<QPair<QString, QString>> fill; // what the button puts into which field
    group::ReportLines report;
    std::function<drawing::GroupScene(const QRectF &)> scene; // laid out for a frame
    sheet::GroupCalculation calculation; // for the group sheet
};

Shown shownOf(const group::FilletRequest &request, const group::FilletResult &result,
              const QString &weldsFile);
Shown shownOf(const group::AngleInput &input, const group::AngleResult &result);
Shown shownOf(const group::ButtRequest &request, const group::ButtResult &result);
Shown shownOf(const group::ButtRequest &request, const group::ObliqueResult &result);

} // namespace weldgroup
