#pragma once

// The code check's side of jointrix-calc's command line: its options, the reading of one check
// (--check) and of a table of checks (--table --check). CalcOptions calls these.

#include "CalcOptions.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

namespace calccli {

// The options only the check takes, for the parser and its help.
QList<QCommandLineOption> checkOptions();
// What the help of --electrode adds for the check: its electrodes and their defaults.
QString checkElectrodeHelp();

// A usage error for an option that does not go with what else was asked for: a check option
// without --check, or --unchecked with it; empty when there is none.
QString misplacedCheckOption(const QCommandLineParser &parser);

// --check without --table: the input read and held to check::validate, and the format.
Parsed readCheck(const QCommandLineParser &parser);

// --table --check: the table, checked before a row is written, or one line saying why not.
batch::Parsed<batch::CheckTable> readCheckTable(const QCommandLineParser &parser);

} // namespace calccli
