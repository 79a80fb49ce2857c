/*
 * Reads the program's arguments into Options in one pass, or into the help, version or usage-error
 * outcome that cmdline::parse reports. One QCommandLineParser holds this file's options and the
 * check and group options together, so parseOptions decides by branch which of them apply. --group
 * is handled first and returns early, then misplaced group and check options are rejected, and
 * then exactly one of the table, check or single-calculation branches fills Options and returns.
 * readSheetOutput and readGroupOutput turn --output's extension into the sheet's format or the
 * group's picture flag.
 */
#include "CalcOptions.h"

#include "CheckOptions.h"

#include "platform/cmdline/CmdLine.h"
#include "platform/numtext/NumText.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <string_view>
#include <tuple>
#include <type_traits>

namespace calccli {

namespace {

using cmdline::invalidValue;
using cmdline::shown;

// "a, b or c" from the command-line names of a choice's table.
template<typename E> QString choices()
{
    const auto &entries = weld::table<E>();
    QString text;
    // Joins the names with ", " and puts " or " before the last. For three entries a, b, c: i=1
    // adds ", " because 2 differs from 3, and i=2 adds " or ", giving "a, b or c". Two entries
    // give "a or b", one gives just its name, and an empty table gives an empty string.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            text += i + 1 == entries.size() ? QLatin1String(" or ") : QLatin1String(", ");
        text += QLatin1String(entries[i].name.data(), qsizetype(entries[i].name.size()));
    }
    return text;
}

template<typename E> QString nameOf(E value)
{
    // The view is passed with its size, so the name need not be null-terminated.
    const std::string_view name = weld::name(value);
    return QLatin1String(name.data(), qsizetype(name.size()));
}

QString number(double value)
{
    // Up to 15 significant digits with trailing zeros dropped, so 16.5 prints as "16.5" and 3 as
    // "3". The exponent form appears only for very large or very small values.
    return QString::number(value, 'g', 15);
}

// The help line of --hf or --lf, built from the same Length that readLength checks, so the range
// in the help and the range enforced stay the same.
QString lengthDescription(const Length &length)
{
    return QStringLiteral("%1 in mm, from %2 to %3, written with a full stop; default %4")
        .arg(QLatin1String(length.what), number(length.min), number(length.max),
             number(length.initial));
}

// The table format a file name's extension names, in any letter case: .csv, or .json and
// .jsonl for JSON Lines; nothing for any other name.
std::optional<Format> tableFormatOf(const QString &fileName)
{
    return savefile::formatOf(fileName, {Format::Csv, Format::JsonLines});
}

// Passed to cmdline::parse together with the help text.
const char ExitStatuses[]
    = "\n"
      "Exit status:\n"
      "  0  a complete report, sheet or table (a table's failed rows say so in their status)\n"
      "  1  the calculation failed; the report then ends with the error line\n"
      "  2  bad usage\n"
      "  3  the output cannot be written\n"
      "  4  with --check or --group: the weld or the group does not satisfy a rule of the "
      "check\n";

// The sheet's format from the --output file's extension, for a single calculation or check;
// the usage error's text, or empty.
QString readSheetOutput(Options &options, bool formatGiven)
{
    // sheetFormat is set before any error is returned, so a caller can still test it when an error
    // comes back. readGroupOutput relies on this.
    options.sheetFormat = sheet::formatOf(options.output);
    if (!options.sheetFormat) {
        return invalidValue(options.output, QStringLiteral("output"))
            + QLatin1String(" (a file name ending in .pdf, .odt, .html or .txt)");
    }
    // The conflict with --format is reported only once the extension is a sheet's. A bad file name
    // wins over the conflict.
    if (formatGiven) {
        return QStringLiteral("option '--format' does not go with '--output': the sheet's format "
                              "follows the file name");
    }
    return {};
}

// A group's --output: its drawing as a PNG picture, or its sheet in the format of the
// extension; the usage error's text, or empty.
QString readGroupOutput(Options &options, const QString &file, bool formatGiven)
{
    // The file is stored before it is checked, so options.output holds it even when an error is
    // returned.
    options.output = file;
    if (file.isEmpty())
        return QStringLiteral("option '--output' needs a file name");
    // .png is matched in any letter case. The picture leaves sheetFormat unset.
    if (file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        options.groupPicture = true;
        if (formatGiven) {
            return QStringLiteral("option '--format' does not go with '--output': the "
                                  "picture's format follows the file name");
        }
        return {};
    }
    // The sheet error lists the extensions without .png. When the extension is no sheet's, that
    // message is replaced by one that adds .png. Otherwise the error (only the --format conflict)
    // or the empty text passes through.
    QString error = readSheetOutput(options, formatGiven);
    if (!options.sheetFormat) {
        return invalidValue(file, QStringLiteral("output"))
            + QLatin1String(" (a file name ending in .pdf, .odt, .html, .txt or .png)");
    }
    return error;
}

} // namespace

LengthValue readLength(const Length &length, const QString &text, bool unchecked)
{
    const QString option = QLatin1String(length.option);
    // Every kind of blank alike, tabs and line breaks included: values cut from tables and
    // command output come with them.
    const std::optional<double> value = numtext::parseReal(text.trimmed(), QLatin1Char('.'));
    // The parse failed, or the number is not finite, as the message says.
    if (!value) {
        return {std::nullopt,
                invalidValue(text, option)
                    + QLatin1String(" (a finite number written with a full stop, "
                                    "such as 16.5)")};
    }
    // Both bounds are inclusive. For a range of 1 to 100, 100 passes and 100.01 fails. With
    // unchecked, the range is never looked at, which lets readCheck pass a zero range.
    if (!unchecked && !(*value >= length.min && *value <= length.max)) {
        return {std::nullopt,
                invalidValue(text, option)
                    + QStringLiteral(" (the %1 is from %2 to %3 mm; --unchecked takes any finite "
                                     "number)")
                          .arg(QLatin1String(length.what), number(length.min), number(length.max))};
    }
    // Success carries an empty error text.
    return {value, QString()};
}

Parsed parseOptions(const QStringList &arguments)
{
    // Used only for the defaults named in the help texts. The values parsed later start from
    // Options' own initial fields.
    const Options defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the design tensile, compressive and shear loads of a weld connection;\n"
        "with --check, checks a weld against its design loads by GB 50017-2017;\n"
        "with --group, checks a weld group (several welds under combined loads) by it."));
    const QCommandLineOption help = cmdline::helpOption();
    const QCommandLineOption version = cmdline::versionOption();
    const QCommandLineOption form(
        QStringLiteral("form"),
        QStringLiteral("connection form: %1 (single- or double-sided fillet weld, butt weld, lap "
                       "weld); default %2")
            .arg(choices<weld::Form>(), nameOf(defaults.input.form)),
        QStringLiteral("form"));
    const QCommandLineOption grade(
        QStringLiteral("grade"),
        QStringLiteral(
            "weld quality grade, %1 (first to third; butt and lap welds only, with --check "
            "butt welds only, with --group butt-i, butt-t and oblique); default %2")
            .arg(choices<weld::Grade>(), nameOf(defaults.input.grade)),
        QStringLiteral("grade"));
    const QCommandLineOption electrode(QStringLiteral("electrode"),
                                       QStringLiteral("electrode type, %1; default %2%3")
                                           .arg(choices<weld::Electrode>(),
                                                nameOf(defaults.input.electrode),
                                                checkElectrodeHelp()),
                                       QStringLiteral("type"));
    // The option's name comes from Hf.option, so the name in the help and the name readLength puts
    // in its errors are the same.
    const QCommandLineOption hf(
        QLatin1String(Hf.option),
        lengthDescription(Hf)
            + QLatin1String(". With --check: a fillet weld's leg size, above 0 and at most 100, "
                            "required; none for a butt weld. With --group: every weld's leg of "
                            "plate, i-section, t-section, three-sided and four-sided, required"),
        QStringLiteral("mm"));
    const QCommandLineOption lf(
        QLatin1String(Lf.option),
        lengthDescription(Lf)
            + QLatin1String(". With --check: each weld's length, above 0 and at most 10000, "
                            "required"),
        QStringLiteral("mm"));
    const QCommandLineOption unchecked(
        QStringLiteral("unchecked"),
        QStringLiteral("passes any finite hf and lf to the calculation as they are, out of range "
                       "too (the report prints a negative value's magnitude, a table its sign)"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral(
            "text (the report lines in UTF-8) or html (the document with its styles); "
            "default text. With --table: csv or json (JSON Lines); default the "
            "format of the --output file's extension (.csv; .json or .jsonl), else "
            "csv; a format the extension contradicts is an error. With --check or --group: "
            "text or json (one JSON object); default text"),
        QStringLiteral("format"));
    const QCommandLineOption output(
        QStringLiteral("output"),
        QStringLiteral("writes the calculation sheet to FILE instead of printing the report, in "
                       "the format of its extension: .pdf, .odt, .html or .txt. With --table: "
                       "writes the table to FILE, as CSV for .csv and JSON Lines for .json or "
                       ".jsonl. With --check: writes the check sheet to FILE, in the format of "
                       "its extension. With --group: the group's sheet likewise, or its "
                       "drawing for .png"),
        QStringLiteral("FILE"));
    const QCommandLineOption table(
        QStringLiteral("table"),
        QStringLiteral("writes a table of every combination instead of one report: --form, "
                       "--grade and --electrode take comma-separated lists or all, --hf and --lf "
                       "lists (4,6,8) or ranges start:stop:step (4:20:2); columns "
                       "form,grade,electrode,hf,lf,F,N,V,status, loads in kN. With --check: "
                       "a table of checks, --steel too a list, the numbers lists or ranges; "
                       "columns form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,"
                       "utilisation,status (ok or fail); fillet rows once whatever the grades, "
                       "butt rows once whatever the hf values; steel and electrode pairs the "
                       "standard lacks are skipped"));
    // The check and group options share this parser. That is why options given outside --check or
    // --group must be rejected by hand further down.
    parser.addOptions(
        {help, version, form, grade, electrode, hf, lf, unchecked, format, output, table});
    parser.addOptions(checkOptions());
    parser.addOptions(groupOptions());

    // The arguments go through groupArguments before parsing, and ExitStatuses follows the help.
    const cmdline::Outcome outcome
        = cmdline::parse(parser, groupArguments(arguments), QLatin1String(ExitStatuses));
    // Help and usage-error texts go through groupHelp. Any other action that is not Run returns
    // its text unchanged.
    if (outcome.action == cmdline::Action::Help || outcome.action == cmdline::Action::UsageError)
        return {outcome.action, {}, groupHelp(outcome.text)};
    if (outcome.action != cmdline::Action::Run)
        return {outcome.action, {}, outcome.text};
    // A pointer to the static Parsed::usageError. Each call builds the usage-error result that is
    // returned at once.
    const auto usageError = &Parsed::usageError;
    Parsed parsed;
    // Only the first stray positional argument is named.
    if (const QStringList positional = parser.positionalArguments(); !positional.isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'").arg(shown(positional[0])));
    // A group reads its own list of options, the check's shared ones among them.
    if (parser.isSet(QStringLiteral("group"))) {
        // A group's run replaces the whole reading. None of the table, check or single-calculation
        // branches below runs for --group.
        GroupRead read = readGroup(parser);
        if (!read.run)
            return usageError(read.error);
        parsed.options.group = std::move(read.run);
        // Only the value json changes the format here. Otherwise the format stays at Options'
        // initial Text.
        if (parser.value(format) == QLatin1String("json"))
            parsed.options.format = Format::Json;
        if (parser.isSet(output)) {
            if (const QString error
                = readGroupOutput(parsed.options, parser.value(output), parser.isSet(format));
                !error.isEmpty())
                return usageError(error);
        }
        return parsed;
    }
    // Reached only without --group, so any group option here is misplaced. Group options are
    // checked before check options, so a command line with both reports the group one.
    if (const QString misplaced = misplacedGroupOption(parser); !misplaced.isEmpty())
        return usageError(misplaced);
    if (const QString misplaced = misplacedCheckOption(parser); !misplaced.isEmpty())
        return usageError(misplaced);
    const bool checking = parser.isSet(QStringLiteral("check"));

    Options &options = parsed.options;
    // E is the type of the field passed in. An option not given leaves the field at its starting
    // value. The text is looked up as UTF-8 by weld::fromName, and a failure lists choices<E>().
    const auto readChoice = [&parser](const QCommandLineOption &option, auto &target) {
        using E = std::decay_t<decltype(target)>;
        if (!parser.isSet(option))
            return QString();
        const QByteArray value = parser.value(option).toUtf8();
        const std::optional<E> chosen
            = weld::fromName<E>(std::string_view(value.constData(), size_t(value.size())));
        if (!chosen) {
            return QString(invalidValue(parser.value(option), option.names().constFirst())
                           + QStringLiteral(" (%1)").arg(choices<E>()));
        }
        target = *chosen;
        return QString();
    };
    // Read once for the table, check and single-calculation branches. --output given with an empty
    // value is rejected in all three.
    options.unchecked = parser.isSet(unchecked);
    options.output = parser.value(output);
    if (parser.isSet(output) && options.output.isEmpty())
        return usageError(QStringLiteral("option '--output' needs a file name"));

    if (parser.isSet(table)) {
        // The options' texts as they are: lists and ranges, read and checked all at once; an
        // option not given keeps the table's starting value.
        batch::TableOptions wanted;
        // given holds each option's text in a std::string that lives until the branch ends, and
        // the matching field of wanted is assigned from it. The index passed to take picks the
        // slot.
        std::string given[5];
        const auto take = [&parser, &given](int i, const QCommandLineOption &option, auto &text) {
            if (parser.isSet(option))
                text = given[i] = parser.value(option).toStdString();
        };
        take(0, form, wanted.form);
        take(1, grade, wanted.grade);
        take(2, electrode, wanted.electrode);
        take(3, hf, wanted.hf);
        take(4, lf, wanted.lf);
        wanted.unchecked = options.unchecked;
        // With --check, readCheckTable reads the options itself, so wanted is left unused.
        if (checking) {
            batch::Parsed<batch::CheckTable> made = readCheckTable(parser);
            if (!made)
                return usageError(QString::fromStdString(made.error));
            options.checkTable = std::move(made.value);
        } else {
            batch::Parsed<batch::Table> made = batch::makeTable(wanted);
            if (!made)
                return usageError(QString::fromStdString(made.error));
            options.table = std::move(made.value);
        }
        // Only a text sheet's extension passes, so out.txt is accepted and out.pdf is rejected.
        // For out.txt, tableFormatOf finds nothing and the table is written as CSV.
        if (const auto sheetFormat = sheet::formatOf(options.output);
            sheetFormat && *sheetFormat != sheet::Format::Text) {
            return usageError(invalidValue(options.output, QStringLiteral("output"))
                              + QLatin1String(" (a table is CSV or JSON Lines text, not a sheet's "
                                              "PDF, ODF or HTML)"));
        }
        // The extension decides, as a sheet's does; --format picks the format of an output
        // without one, and must agree with one that has it.
        const std::optional<Format> named = tableFormatOf(options.output);
        // Without a table extension and without --format, the table is CSV.
        options.format = named.value_or(Format::Csv);
        if (parser.isSet(format)) {
            const QString value = parser.value(format);
            if (value == QLatin1String("csv"))
                options.format = Format::Csv;
            else if (value == QLatin1String("json"))
                options.format = Format::JsonLines;
            else
                return usageError(invalidValue(value, QStringLiteral("format"))
                                  + QLatin1String(" (csv or json with --table)"));
            // For example, out.jsonl with --format csv is an error, and out.jsonl alone gives
            // JsonLines. Without --output, --format json gives JsonLines with nothing to
            // contradict it.
            if (named && *named != options.format) {
                return usageError(
                    QStringLiteral("option '--format' is '%1' but the output '%2' names the "
                                   "other format: a table's format follows the output's "
                                   "extension (.csv; .json or .jsonl)")
                        .arg(shown(value), shown(options.output)));
            }
        }
        return parsed;
    }

    if (checking) {
        // readCheck builds a fresh Parsed, so of this branch's Options only the output is copied
        // into it. --unchecked was already refused with --check.
        Parsed checked = readCheck(parser);
        if (checked.action == cmdline::Action::Run && !options.output.isEmpty()) {
            checked.options.output = options.output;
            // readCheck has already set the format. Here --format given together with --output is
            // refused, because the sheet's format follows the file name.
            const QString error = readSheetOutput(checked.options, parser.isSet(format));
            if (!error.isEmpty())
                return usageError(error);
        }
        return checked;
    }

    // All three choices are read before any error is tested. The first failing one in the order
    // form, grade, electrode is reported.
    for (const QString &error :
         {readChoice(form, options.input.form), readChoice(grade, options.input.grade),
          readChoice(electrode, options.input.electrode)}) {
        if (!error.isEmpty())
            return usageError(error);
    }

    // Each tuple pairs the option, its Length and the field it fills. An option not given leaves
    // the starting value from weld::StartingInput.
    for (const auto &[option, length, target] :
         {std::tuple {&hf, &Hf, &options.input.hf}, std::tuple {&lf, &Lf, &options.input.lf}}) {
        if (!parser.isSet(*option))
            continue;
        const LengthValue read = readLength(*length, parser.value(*option), options.unchecked);
        if (!read.value)
            return usageError(read.error);
        *target = *read.value;
    }

    // Checked before --format, so --format with --output is reported as a conflict even when its
    // value would be invalid.
    if (!options.output.isEmpty()) {
        if (const QString error = readSheetOutput(options, parser.isSet(format)); !error.isEmpty())
            return usageError(error);
    }

    if (parser.isSet(format)) {
        const QString value = parser.value(format);
        // Only text and html are accepted without --table. This is the format of the report on the
        // standard output.
        if (value == QLatin1String("text"))
            options.format = Format::Text;
        else if (value == QLatin1String("html"))
            options.format = Format::Html;
        else
            return usageError(invalidValue(value, QStringLiteral("format"))
                              + QLatin1String(" (text or html; csv and json go with --table)"));
    }
    return parsed;
}

} // namespace calccli
