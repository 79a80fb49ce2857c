#pragma once

// The command line of jointrix-calc, read in one step into Options; main.cpp runs them. A new
// option is a field of Options, an entry in parseOptions() and its line in the help.

#include "GroupOptions.h"
#include "batch/Batch.h"
#include "calc/Weld.h"
#include "check/Check.h"
#include "platform/cmdline/CmdLine.h"
#include "platform/result/ValueOr.h"
#include "platform/savefile/Format.h"
#include "sheet/Sheet.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace calccli {

// A length the calculator reads, with the range the window's field accepts and the window's
// starting value. Unlike the window's whole-number fields, decimals are allowed.
struct Length
{
    const char *option; // without the dashes
    const char *what;
    double min;
    double max;
    double initial;
};

inline constexpr Length Hf
    = {"hf", "weld thickness", weld::HfRange.min, weld::HfRange.max, weld::StartingInput.hf};
inline constexpr Length Lf
    = {"lf", "weld length", weld::LfRange.min, weld::LfRange.max, weld::StartingInput.lf};

// A length read from its text: the value, or the message naming the option, the text and what
// is wrong with it.
using LengthValue = result::ValueOr<double>;

// Reads `text` for `length`: a finite number written with a full stop, blanks around it
// allowed; within the length's range unless `unchecked`, which lets any finite number reach the
// calculation object.
LengthValue readLength(const Length &length, const QString &text, bool unchecked);

// What goes to the standard output: the report as Text or Html, a table as Csv or JsonLines,
// a check or a weld group as Text or Json.
using Format = savefile::Format;

struct Options
{
    weld::Input input = weld::StartingInput;
    bool unchecked = false;
    Format format = Format::Text;
    // --output: the file the calculation sheet, or the table, is written to instead of the
    // standard output; empty for the standard output.
    QString output;
    // The sheet's format, from the output's extension (a single calculation with --output).
    std::optional<sheet::Format> sheetFormat;
    // --group with an --output ending in .png: the group's drawing instead of its sheet.
    bool groupPicture = false;
    // --table: every combination of the lists and ranges given, checked and ready to write.
    std::optional<batch::Table> table;
    // --check: the weld to check against its design loads, valid for check::check.
    std::optional<check::CheckInput> check;
    // --table --check: every combination, checked and ready to write.
    std::optional<batch::CheckTable> checkTable;
    // --group: the weld group, checked.
    std::optional<GroupRun> group;
};

using Parsed = cmdline::Parsed<Options>;

// `arguments` as QCoreApplication::arguments() gives them, the program first. Needs a
// QCoreApplication for the help text.
Parsed parseOptions(const QStringList &arguments);

} // namespace calccli
