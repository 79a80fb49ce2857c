// jointrix-calc's reading of the code check's options on any set of options.
//
// Input: records split at "\n". A record's first byte picks an option (its value modulo 20):
// 0 to 18 the options of Names below, a valued one taking the rest of the record as its value
// ("--t1=<rest>"), a switch ignoring it; 19 passes the rest as an argument of its own. The
// program's name and --check come first.
//
// Invariants:
// - the reading ends in a run, the help, the version or a usage error; a usage error is one
//   line with text;
// - a run holds one check or one check table, never both, never the calculator's own input;
// - a single check's input passes check::validate, was given --t1, --t2 and --lf, and its
//   result writes a JSON object of the 30 members whose "ok" is the result's, and a report;
// - a table has at most batch::MaxRows rows, and the first rows it writes have 14 fields with
//   the status ok or fail.

#include "FuzzCheck.h"
#include "FuzzQt.h"

#include "CalcOptions.h"
#include "CheckOutput.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct Option
{
    const char *name;
    bool valued;
};

constexpr Option Names[] = {
    {"form", true},   {"steel", true},      {"electrode", true},  {"grade", true},
    {"t1", true},     {"t2", true},         {"hf", true},         {"lf", true},
    {"normal", true}, {"shear", true},      {"dynamic", false},   {"low-hydrogen", false},
    {"site", false},  {"one-sided", false}, {"runoff", false},    {"format", true},
    {"output", true}, {"table", false},     {"unchecked", false},
};
constexpr int Raw = int(std::size(Names));

std::string shownArguments(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' ')).toStdString();
}

void checkTable(const batch::CheckTable &table, const std::string &what)
{
    FUZZ_CHECK_WITH(table.rows() <= batch::MaxRows, what);
    // The first piece only: a table may run to millions of rows.
    std::string text;
    const batch::WriteResult written
        = batch::write(table, batch::Format::Csv, [&text](std::string_view piece) {
              text.append(piece);
              return false;
          });
    FUZZ_CHECK_WITH(!written.ok() || written.rows == table.rows(), what);
    std::string_view rest = text;
    bool header = true;
    for (size_t end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        if (header) {
            header = false;
            continue;
        }
        FUZZ_CHECK_WITH(std::count(line.begin(), line.end(), ',') == 13,
                        what + ": " + std::string(line));
        FUZZ_CHECK_WITH(line.ends_with(",ok") || line.ends_with(",fail"),
                        what + ": " + std::string(line));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    offscreenApplication<QCoreApplication>("fuzz-check-options");
    QStringList arguments = {QStringLiteral("jointrix-calc"), QStringLiteral("--check")};
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view record = input.substr(start, end - start);
        start = end + 1;
        if (record.empty())
            continue;
        const int pick = static_cast<unsigned char>(record.front()) % (Raw + 1);
        const QString rest = QString::fromUtf8(record.data() + 1, qsizetype(record.size() - 1));
        if (pick == Raw)
            arguments << rest;
        else if (Names[pick].valued)
            arguments << QStringLiteral("--%1=%2").arg(QLatin1String(Names[pick].name), rest);
        else
            arguments << QStringLiteral("--%1").arg(QLatin1String(Names[pick].name));
    }
    const std::string what = shownArguments(arguments);

    const calccli::Parsed parsed = calccli::parseOptions(arguments);
    switch (parsed.action) {
    case cmdline::Action::Help:
    case cmdline::Action::Version:
        FUZZ_CHECK_WITH(!parsed.text.isEmpty(), what);
        return 0;
    case cmdline::Action::UsageError:
        FUZZ_CHECK_WITH(!parsed.text.isEmpty() && !parsed.text.contains(QLatin1Char('\n')),
                        what + " gives " + parsed.text.toStdString());
        return 0;
    case cmdline::Action::Run:
        break;
    }
    const calccli::Options &options = parsed.options;
    FUZZ_CHECK_WITH(!options.table && !options.sheetFormat, what);
    FUZZ_CHECK_WITH(options.check.has_value() != options.checkTable.has_value(), what);
    if (options.checkTable) {
        checkTable(*options.checkTable, what);
        return 0;
    }
    const check::CheckInput &checked = *options.check;
    FUZZ_CHECK_WITH(!check::validate(checked), what);
    for (const char *required : {"--t1", "--t2", "--lf"}) {
        const bool given
            = std::any_of(arguments.begin(), arguments.end(), [required](const QString &a) {
                  return a.startsWith(QLatin1String(required));
              });
        FUZZ_CHECK_WITH(given, what + ": no " + required);
    }
    const check::CheckResult result = check::check(checked);
    QJsonParseError error;
    const QJsonObject json
        = QJsonDocument::fromJson(QByteArray::fromStdString(calccli::checkJson(checked, result)),
                                  &error)
              .object();
    FUZZ_CHECK_WITH(error.error == QJsonParseError::NoError && json.size() == 30, what);
    FUZZ_CHECK_WITH(json.value(QLatin1String("ok")).toBool() == result.ok, what);
    FUZZ_CHECK_WITH(!calccli::checkText(checked, result).isEmpty(), what);
    return 0;
}
