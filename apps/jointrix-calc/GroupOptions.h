#pragma once

// The weld groups' side of jointrix-calc's command line: --group KIND with the options each
// kind reads (group::info and group::commonOptions say which), read into the request of the
// kind's family. An option the kind does not read is a usage error naming the kind.

#include "group/Angle.h"
#include "group/Butt.h"
#include "group/Templates.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

class QCommandLineParser;

namespace calccli {

// A weld group checked: the request of its kind's family (a fillet group, angles, a butt
// section or an oblique butt weld), the file a custom group's welds came from, and the result
// (an ObliqueResult for Kind::Oblique, whose request is a ButtRequest too).
struct GroupRun
{
    group::Kind kind = group::Kind::Plate;
    std::variant<group::FilletRequest, group::AngleInput, group::ButtRequest> request;
    QString weldsFile;
    std::variant<group::FilletResult, group::AngleResult, group::ButtResult, group::ObliqueResult>
        result;
    bool ok() const;
};

// The options only --group takes, for the parser and its help.
QList<QCommandLineOption> groupOptions();

// The arguments as the parser reads them: --h, the group's, apart from -h, the help.
QStringList groupArguments(const QStringList &arguments);
// The help, or a usage error's line, as the user types the group's options: --h, --l, --b, --e.
QString groupHelp(const QString &help);

// A usage error for an option only --group takes, given without it; empty when there is none.
QString misplacedGroupOption(const QCommandLineParser &parser);

// The group's own options held to the kind's list, read and checked (a custom group's welds
// read from their file): the run, or the usage error's line for an input the check refuses.
struct GroupRead
{
    std::optional<GroupRun> run;
    QString error;
};
GroupRead readGroup(const QCommandLineParser &parser);

} // namespace calccli
