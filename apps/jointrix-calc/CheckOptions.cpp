/*
 * Declares the options of --check and reads them into a check::CheckInput, or hands their texts to
 * batch::makeCheckTable for --table --check. The Numbers and Switches tables pair option names
 * with member pointers into CheckInput, so readCheck and misplacedCheckOption walk them rather
 * than naming each field. The options are looked up by the same name strings that checkOptions
 * registers, and --form, --grade, --electrode, --hf and --lf come from the options parseOptions
 * declares. readCheck reads the choices, fills whichever of steel and electrode is missing, reads
 * the numbers and switches, and lets check::validate have the last word.
 */
#include "CheckOptions.h"

#include "check/Check.h"
#include "check/CheckReport.h"
#include "platform/cmdline/CmdLine.h"

#include <QCommandLineParser>

#include <array>
#include <string>
#include <string_view>

namespace calccli {

namespace {

using cmdline::invalidValue;

// The numbers of the check, by option: what each is, whether --check needs it.
struct CheckNumber
{
    const char *option;
    const char *what;
    // readCheck stores the parsed number through this pointer as input.*field.
    double check::CheckInput::*field;
    // A missing required option is a usage error, except --hf for a butt weld, where it must be
    // absent.
    bool required;
};

// The order of the array sets the order of the errors. With nothing given, --t1 is reported
// missing first.
constexpr std::array<CheckNumber, 6> Numbers = {{
    {"t1", "the thickness of the first part in mm", &check::CheckInput::t1, true},
    {"t2", "the thickness of the second part in mm", &check::CheckInput::t2, true},
    {"hf", "the leg size of a fillet weld in mm", &check::CheckInput::hf, true},
    {"lf", "each weld's length in mm", &check::CheckInput::lf, true},
    {"normal", "the design force across the weld in kN", &check::CheckInput::normal, false},
    {"shear", "the design force along the weld in kN", &check::CheckInput::shear, false},
}};

// A flag option and the bool member it sets. buttOnly switches are rejected unless --form is butt.
struct CheckSwitch
{
    const char *option;
    bool check::CheckInput::*field;
    bool buttOnly;
};

constexpr std::array<CheckSwitch, 5> Switches = {{
    {"dynamic", &check::CheckInput::dynamic, false},
    {"low-hydrogen", &check::CheckInput::lowHydrogen, false},
    {"site", &check::CheckInput::site, false},
    {"one-sided", &check::CheckInput::oneSided, true},
    {"runoff", &check::CheckInput::runoff, true},
}};

template<typename E> QString namesOf()
{
    // The choice's names as batch::choiceNames writes them, the same names batch::choiceOf
    // accepts.
    return QString::fromStdString(batch::choiceNames<E>());
}

// "E43 Q235, E50 Q345, ...": the default each value of one choice gives the other.
template<typename From, typename To> QString defaultsOf(To (*defaultOf)(From))
{
    QString text;
    // Each entry of From's table adds its name, a space and the name of the default it gives,
    // joined by ", ".
    for (const auto &entry : check::table<From>()) {
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += check::tableText(entry.name) + QLatin1Char(' ')
            + check::tableText(check::name(defaultOf(entry.value)));
    }
    return text;
}

QString required(const char *option, const char *what)
{
    // For example, required("t1", …) reads "option '--t1' is required with '--check' (the
    // thickness of the first part in mm)".
    return QStringLiteral("option '--%1' is required with '--check' (%2)")
        .arg(QLatin1String(option), QLatin1String(what));
}

// The value of a choice's option, or the usage error naming its values.
template<typename E>
QString readChoice(const QCommandLineParser &parser, const QString &option, E &target)
{
    // An option not given leaves target untouched, so it keeps CheckInput's initial value or one
    // set earlier.
    if (!parser.isSet(option))
        return QString();
    const QString text = parser.value(option);
    const std::optional<E> chosen = batch::choiceOf<E>(text.toStdString());
    if (!chosen)
        return invalidValue(text, option) + QStringLiteral(" (%1)").arg(namesOf<E>());
    target = *chosen;
    return QString();
}

} // namespace

QList<QCommandLineOption> checkOptions()
{
    // Builds an option that takes a value, from plain C strings.
    const auto valued = [](const char *name, const QString &description, const char *valueName) {
        return QCommandLineOption(QLatin1String(name), description, QLatin1String(valueName));
    };
    // The shared help text of --t1 and --t2: the --check part is the same for both, and the
    // --group part is what differs.
    const auto thickness = [](const char *which, const char *inGroup) {
        return QStringLiteral("with --check: the thickness of the %1 part in mm, above 0 and at "
                              "most 100, written with a full stop; required. With --group: %2")
            .arg(QLatin1String(which), QLatin1String(inGroup));
    };
    // These names must match the strings that readCheck, misplacedCheckOption and readCheckTable
    // look up by name. An option missing here would fail those lookups.
    return {
        QCommandLineOption(
            QStringLiteral("check"),
            QStringLiteral("checks the weld against its design loads to GB 50017-2017 instead of "
                           "printing the nominal report: a report of each step and rule with its "
                           "clause and the verdict (exit status 4 when a rule fails); --t1, --t2, "
                           "--lf and, for fillet welds, --hf are required")),
        valued("steel",
               QStringLiteral("with --check or --group: steel, %1; default the electrode's (%2)")
                   .arg(namesOf<check::Steel>(), defaultsOf(&check::defaultSteel)),
               "steel"),
        valued("t1",
               thickness("first",
                         "the member's plate (plate, three-sided, four-sided, custom, the "
                         "angle's leg), or the first plate (oblique); required"),
               "mm"),
        valued("t2",
               thickness("second",
                         "the part welded to (the fillet kinds, angle's gusset), or the "
                         "second plate (oblique); required"),
               "mm"),
        valued("normal",
               QStringLiteral("with --check: the design force across the weld in kN (butt welds: "
                              "tension positive, compression negative); default 0. With --group: "
                              "Fz out of the welds' plane, or the axial force of an angle or a "
                              "section, tension positive"),
               "kN"),
        valued("shear",
               QStringLiteral("with --check: the design force along the weld in kN; default 0. "
                              "With --group: Fy, along the welds' y axis (a section's vertical "
                              "shear)"),
               "kN"),
        QCommandLineOption(
            QStringLiteral("dynamic"),
            QStringLiteral("with --check or --group: directly dynamic loads (beta_f 1.0, "
                           "fillet legs of at least 5 mm)")),
        QCommandLineOption(
            QStringLiteral("low-hydrogen"),
            QStringLiteral("with --check or --group: low-hydrogen or preheated welding (the "
                           "minimum leg follows the thinner part)")),
        QCommandLineOption(
            QStringLiteral("site"),
            QStringLiteral("with --check or --group: a site weld made at height (strengths × "
                           "0.9)")),
        QCommandLineOption(
            QStringLiteral("one-sided"),
            QStringLiteral(
                "with --check, butt welds only (with --group, butt kinds): welded from one side "
                "without a backing strip (strengths × 0.85)")),
        QCommandLineOption(
            QStringLiteral("runoff"),
            QStringLiteral(
                "with --check, butt welds only (with --group, butt kinds): welded with run-off "
                "plates (the whole length counts)")),
    };
}

QString checkElectrodeHelp()
{
    // Appended to the --electrode help in parseOptions, after its default.
    return QStringLiteral("; with --check or --group %1, default the steel's (%2)")
        .arg(namesOf<check::Electrode>(), defaultsOf(&check::defaultElectrode));
}

QString misplacedCheckOption(const QCommandLineParser &parser)
{
    const bool checking = parser.isSet(QStringLiteral("check"));
    // With --check, --unchecked is the only conflict this function reports.
    if (checking && parser.isSet(QStringLiteral("unchecked"))) {
        return QStringLiteral("option '--unchecked' does not go with '--check': the check holds "
                              "every value to the standard's limits");
    }
    if (checking)
        return QString();
    // Without --check, the first check-only option found is reported: the valued ones first, then
    // the switches in table order. --hf and --lf are shared with the calculation and are not
    // checked here.
    for (const char *option : {"steel", "t1", "t2", "normal", "shear"}) {
        if (parser.isSet(QLatin1String(option)))
            return QStringLiteral("option '--%1' goes with '--check'").arg(QLatin1String(option));
    }
    for (const CheckSwitch &option : Switches) {
        if (parser.isSet(QLatin1String(option.option))) {
            return QStringLiteral("option '--%1' goes with '--check'")
                .arg(QLatin1String(option.option));
        }
    }
    return QString();
}

Parsed readCheck(const QCommandLineParser &parser)
{
    const auto usageError = &Parsed::usageError;
    check::CheckInput input;
    const QString steel = QStringLiteral("steel");
    const QString electrode = QStringLiteral("electrode");
    // All four choices are read before any error is tested. The first failure in the order form,
    // steel, electrode, grade is reported.
    for (const QString &error :
         {readChoice(parser, QStringLiteral("form"), input.form),
          readChoice(parser, steel, input.steel), readChoice(parser, electrode, input.electrode),
          readChoice(parser, QStringLiteral("grade"), input.grade)}) {
        if (!error.isEmpty())
            return usageError(error);
    }
    // Either one names the other; without both, the electrode's default names the steel.
    if (!parser.isSet(electrode))
        input.electrode
            = parser.isSet(steel) ? check::defaultElectrode(input.steel) : check::Electrode::E43;
    if (!parser.isSet(steel))
        input.steel = check::defaultSteel(input.electrode);

    const bool butt = input.form == weld::Form::Butt;
    for (const CheckNumber &number : Numbers) {
        const QString option = QLatin1String(number.option);
        // The member pointer itself tells the hf entry from the others.
        const bool isHf = number.field == &check::CheckInput::hf;
        if (!parser.isSet(option)) {
            if (number.required && !(isHf && butt))
                return usageError(required(number.option, number.what));
            continue;
        }
        // A butt weld's --hf is refused outright, not ignored.
        if (isHf && butt) {
            return usageError(QStringLiteral("option '--hf' does not go with a butt weld: its "
                                             "throat is the thinner part, --t1 or --t2"));
        }
        // A zero range with unchecked set, so only the number's form and finiteness are tested
        // here. The standard's limits are left to check::validate. The errors name the option
        // through number.option.
        const LengthValue read
            = readLength({number.option, number.what, 0, 0, 0}, parser.value(option), true);
        if (!read.value)
            return usageError(read.error);
        input.*number.field = *read.value;
    }
    for (const CheckSwitch &option : Switches) {
        // Every switch is assigned, so one not given is always false, whatever CheckInput starts
        // with.
        const bool on = parser.isSet(QLatin1String(option.option));
        if (on && option.buttOnly && !butt) {
            return usageError(
                QStringLiteral("option '--%1' goes with butt welds only (--form butt)")
                    .arg(QLatin1String(option.option)));
        }
        input.*option.field = on;
    }

    Parsed parsed;
    if (parser.isSet(QStringLiteral("format"))) {
        const QString value = parser.value(QStringLiteral("format"));
        // With --check only text and json are accepted.
        if (value == QLatin1String("text"))
            parsed.options.format = Format::Text;
        else if (value == QLatin1String("json"))
            parsed.options.format = Format::Json;
        else
            return usageError(invalidValue(value, QStringLiteral("format"))
                              + QLatin1String(" (text or json with --check)"));
    }
    // The fault's field is named as its option; only the electrode can be at fault unnamed.
    if (const std::optional<check::InputError> error = check::validate(input)) {
        const QString option = check::tableText(check::name(error->field));
        // When the field's option was not given, the value shown is the electrode's name, whatever
        // the field.
        const QString value = parser.isSet(option) ? parser.value(option)
                                                   : check::tableText(check::name(input.electrode));
        return usageError(invalidValue(value, option)
                          + QStringLiteral(" (%1)").arg(QString::fromStdString(error->message)));
    }
    // Only input that has passed validate is stored, which is why Options::check is valid for
    // check::check.
    parsed.options.check = input;
    return parsed;
}

batch::Parsed<batch::CheckTable> readCheckTable(const QCommandLineParser &parser)
{
    // The texts, kept while the table's options look at them.
    const auto text = [&parser](const char *option) -> std::optional<std::string> {
        if (!parser.isSet(QLatin1String(option)))
            return std::nullopt;
        return parser.value(QLatin1String(option)).toStdString();
    };
    // The array's order fixes the indices 0 to 9 used below. The string_views that view makes
    // point into these strings, which stay in scope until makeCheckTable returns.
    const std::optional<std::string> texts[]
        = {text("form"), text("steel"), text("electrode"), text("grade"),  text("t1"),
           text("t2"),   text("hf"),    text("lf"),        text("normal"), text("shear")};
    const auto view = [](const std::optional<std::string> &given) {
        return given ? std::optional<std::string_view>(*given) : std::nullopt;
    };
    batch::CheckTableOptions options;
    // Form, grade, normal and shear fall back to CheckTableOptions' own defaults when not given.
    // Steel, electrode, t1, t2, hf and lf stay empty.
    options.form = view(texts[0]).value_or(options.form);
    options.steel = view(texts[1]);
    options.electrode = view(texts[2]);
    options.grade = view(texts[3]).value_or(options.grade);
    options.t1 = view(texts[4]);
    options.t2 = view(texts[5]);
    options.hf = view(texts[6]);
    options.lf = view(texts[7]);
    options.normal = view(texts[8]).value_or(options.normal);
    options.shear = view(texts[9]).value_or(options.shear);
    // Switches are passed as bare flags, with no butt-only test here.
    options.dynamic = parser.isSet(QStringLiteral("dynamic"));
    options.lowHydrogen = parser.isSet(QStringLiteral("low-hydrogen"));
    options.site = parser.isSet(QStringLiteral("site"));
    options.oneSided = parser.isSet(QStringLiteral("one-sided"));
    options.runoff = parser.isSet(QStringLiteral("runoff"));
    // The lists and ranges are parsed and checked by makeCheckTable. parseOptions turns its error
    // text into the usage error.
    return batch::makeCheckTable(options);
}

} // namespace calccli
