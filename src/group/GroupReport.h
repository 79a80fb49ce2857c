#pragma once

#include "check/CheckReport.h"
#include "group/Angle.h"
#include "group/Butt.h"
#include "group/Templates.h"

#include <QString>
#include <QVector>

// The report of a weld group, in the single check's style and with its number writers
// (check::valueText, check::inputText, check::ruleValues): a heading naming the template and
// the code, the inputs as given, the welds, the section, the actions, the stresses at the
// governing point written out with their numbers and clauses, each rule with what it requires,
// what the welds provide and 满足/不满足, the smallest passing leg or the angle's lengths, and the
// verdict. check::plainText gives the lines as plain text.
namespace group {

using ReportLines = QVector<check::ReportLine>;

// A fillet group's report; `weldsFile` is the file a custom group's welds were read from.
ReportLines reportLines(const FilletRequest &request, const FilletResult &result,
                        const QString &weldsFile = QString());
ReportLines reportLines(const AngleInput &input, const AngleResult &result);
ReportLines reportLines(const ButtRequest &request, const ButtResult &result);
ReportLines reportLines(const ButtRequest &request, const ObliqueResult &result);

// A weld's name in a report: "焊缝2（上翼缘内侧右焊缝）", or "焊缝2" for a weld without one.
QString weldName(const FilletResult &result, int weld);

} // namespace group
