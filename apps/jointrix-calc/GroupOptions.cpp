/*
 * Reads --group KIND and the options that kind takes into a GroupRun: the family's request and its
 * checked result. readGroup stops at the first error among these steps: it finds the kind, rejects
 * any option the kind does not read, limits --format, requires the dimensions, parses the numbers
 * and reads steel, electrode, grade and switches. It then passes control to readFillet, readAngle
 * or readButt by family, and each of these fills a request and runs the group check. The parser
 * cannot hold the option as "h", which the help's -h uses, so it knows the plate width as group-h.
 * groupArguments renames the argument before parsing, keyOf and shownOf convert between the names,
 * and groupHelp rewrites the help so every message says --h.
 */
#include "GroupOptions.h"

#include "CalcOptions.h"
#include "check/CheckReport.h"
#include "group/WeldsCsv.h"
#include "platform/cmdline/CmdLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace calccli {

namespace {

using cmdline::invalidValue;

// The options only --group takes: its numbers, choices, file and switches, with their help.
struct GroupOption
{
    const char *name;
    const char *valueName; // nullptr for a switch
    const char *help;
};

// groupOptions registers each entry here and misplacedGroupOption checks them in this order. The
// lists of options each kind accepts are built by optionsOf from group::info, not taken from this
// help text.
constexpr std::array<GroupOption, 26> OwnOptions = {{
    {"group", "kind",
     "checks a weld group by GB 50017-2017 instead of printing the nominal report: plate (a plate "
     "welded on both sides), i-section or t-section (welded all round to a flat face), "
     "three-sided or four-sided (a lapped plate), custom (welds from --welds), angle (angles to a "
     "gusset), butt-i or butt-t (a section butt-welded across), oblique (a plate butt-welded on "
     "a slant). Each kind reads its own options and no other: plate --l --t1 --hf --normal "
     "--shear --moment; i-section, t-section --b --tf --hw --tw --hf --normal --shear --moment; "
     "three-sided, four-sided --h --b --t1 --hf --shear --e --shear-x --torsion; custom --welds "
     "--t1 --shear-to --lap and every load with --e; angle --layout --legs --k1 --angles --b --t1 "
     "--hf1 --hf2 --hf3 --l1 --l2 --wrap --normal; butt-i, butt-t --b --tf --hw --tw --grade "
     "--runoff --normal --shear --moment; oblique --b --t1 --t2 --theta --grade --runoff "
     "--normal. Fillet kinds and angle also read --t2 (required) --steel --electrode --dynamic "
     "--low-hydrogen --site; butt kinds --steel --site --one-sided. Dimensions are required, "
     "loads default to 0; exit status 4 when a rule fails"},
    {"l", "mm", "with --group plate: the plate's depth along its welds in mm"},
    {"b", "mm",
     "with --group: a flange's width (i-section, t-section, butt-i, butt-t), the overlap along "
     "the force (three-sided, four-sided), the angle's connected leg under its end weld (angle, "
     "three and l layouts) or the plate's width (oblique), in mm"},
    {"h", "mm", "with --group three-sided or four-sided: the lapped plate's width across, in mm"},
    {"tf", "mm", "with --group: the flanges' thickness in mm"},
    {"hw", "mm", "with --group: the web's depth between the flanges in mm"},
    {"tw", "mm", "with --group: the web's thickness in mm"},
    {"e", "mm",
     "with --group three-sided, four-sided or custom: the x of the line of action of --shear in "
     "mm, whose eccentricity adds torsion; default through the centroid"},
    {"theta", "degrees",
     "with --group oblique: the weld's angle to the force in degrees, above 0 and at most 90 "
     "(90 is square)"},
    {"shear-x", "kN", "with --group: the force Fx in the welds' plane across, in kN; default 0"},
    {"moment", "kN.m",
     "with --group: the bending moment Mx in kN·m (positive pulling the welds at positive y, a "
     "section's top); default 0"},
    {"moment-y", "kN.m",
     "with --group custom: the bending moment My in kN·m (positive pulling the welds at "
     "positive x); default 0"},
    {"torsion", "kN.m",
     "with --group: the torsion Mz in the welds' plane in kN·m, counter-clockwise positive; "
     "default 0"},
    {"layout", "layout",
     "with --group angle: side (two side welds), three (and an end weld) or l (back and end "
     "welds); default side"},
    {"legs", "legs",
     "with --group angle: equal, short or long (the leg connected of an unequal angle), giving "
     "k1 0.70, 0.75 or 0.65; default equal"},
    {"k1", "share", "with --group angle: the back weld's share of the force, instead of --legs"},
    {"angles", "count", "with --group angle: 1, or 2 back to back; default 2"},
    {"hf1", "mm", "with --group angle: the back weld's leg in mm; required"},
    {"hf2", "mm", "with --group angle: the toe weld's leg in mm; required but for layout l"},
    {"hf3", "mm", "with --group angle: the end weld's leg in mm; required for layouts three and l"},
    {"l1", "mm",
     "with --group angle: the back weld's length as laid in mm; with --l2 (not for layout l) "
     "checks the lengths, without designs them"},
    {"l2", "mm", "with --group angle: the toe weld's length as laid in mm"},
    {"wrap", nullptr,
     "with --group angle, layout side: the side welds wrap round the angle's end (one free end "
     "each)"},
    {"welds", "FILE",
     "with --group custom: the welds, a CSV file with the header x1,y1,x2,y2,hf and one weld a "
     "line (the ends of its calculated length and its leg, mm); at most 1000 welds; required"},
    {"shear-to", "welds",
     "with --group custom: all (the shear spreads over every weld) or parallel (only over the "
     "welds along it); default all"},
    {"lap", nullptr,
     "with --group custom: a lap joint (alpha_f of 11.2.6 per weld, leg at most the plate's "
     "along its edge)"},
}};

// Which numbers a run reads: each option's value, finite, by its name.
using Numbers = std::map<std::string, double, std::less<>>;

// readNumbers parses these 23 names in this order, not in the order they were typed. The list also
// has t1, t2, hf, normal and shear, which OwnOptions does not declare.
constexpr std::array<std::string_view, 23> NumberOptions = {
    "l",  "b",      "h",     "tf",      "hw",     "tw",       "e",       "theta",
    "t1", "t2",     "hf",    "hf1",     "hf2",    "hf3",      "l1",      "l2",
    "k1", "normal", "shear", "shear-x", "moment", "moment-y", "torsion",
};

// --h, the lapped plate's width, is "h" to the parser only after the help's -h: the parser
// knows it as group-h (groupArguments), and every message names it as given.
const QString HeightKey = QStringLiteral("group-h");

// Turns a name as typed into the parser's key. Only "h" differs, and it becomes group-h.
QString keyOf(const QString &option)
{
    return option == QLatin1String("h") ? HeightKey : option;
}

// The inverse of keyOf, so names taken from the parser, such as optionNames, can be shown and
// compared as the user typed them.
QString shownOf(const QString &key)
{
    return key == HeightKey ? QStringLiteral("h") : key;
}

// Both helpers take the name as typed, so callers can ask for "h" and reach group-h.
bool isSet(const QCommandLineParser &parser, const QString &option)
{
    return parser.isSet(keyOf(option));
}

QString valueOf(const QCommandLineParser &parser, const QString &option)
{
    return parser.value(keyOf(option));
}

// Splits a space-separated list of option names. Empty parts are skipped, so "l  t1 hf" gives l,
// t1, hf with no empty name from the doubled space.
QStringList words(std::string_view text)
{
    return check::tableText(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Joins a name table into prose: with names a, b, c and last "or" the result is "a, b or c". The
// last name is taken off before the join so that the word goes in front of it.
template<std::size_t N, typename E>
QString namesOf(const std::array<weld::Named<E>, N> &table, const QString &last)
{
    QStringList names;
    for (const auto &entry : table)
        names << check::tableText(entry.name);
    const QString tail = names.takeLast();
    return names.join(QStringLiteral(", ")) + QLatin1Char(' ') + last + QLatin1Char(' ') + tail;
}

// The options a kind reads besides --group, --format and --output.
QStringList optionsOf(group::Kind kind)
{
    const group::KindInfo &about = group::info(kind);
    // A kind reads its geometry and its loads, plus the options common to its family, for example
    // --steel for fillet kinds.
    return words(about.geometry) + words(about.loads) + words(group::commonOptions(about.family));
}

QString groupName(group::Kind kind)
{
    // For example "'--group plate'", used in every message that names the kind.
    return QStringLiteral("'--group ") + check::tableText(group::name(kind)) + QLatin1Char('\'');
}

// The first option given that the kind does not read.
QString unreadOption(const QCommandLineParser &parser, group::Kind kind)
{
    // parser.optionNames() keeps the order of the command line, so the first option typed that the
    // kind does not read is the one reported. Every kind accepts --group, --format and --output.
    QStringList reads = optionsOf(kind);
    for (const QString &key : parser.optionNames()) {
        const QString option = shownOf(key);
        if (option == QLatin1String("group") || option == QLatin1String("format")
            || option == QLatin1String("output") || reads.contains(option))
            continue;
        // The list gets its dashes only here, for the message; the function returns straight
        // after, so changing reads in place does no harm.
        for (QString &read : reads)
            read.prepend(QStringLiteral("--"));
        return QStringLiteral("option '--%1' does not go with %2, which reads %3")
            .arg(option, groupName(kind), reads.join(QStringLiteral(" ")));
    }
    return QString();
}

// A choice's value by its table, or the usage error naming the values.
template<std::size_t N, typename E>
QString readChoice(const QCommandLineParser &parser, const char *option,
                   const std::array<weld::Named<E>, N> &table, E &target)
{
    // When the option is not given, target keeps the value the caller gave it, which is how
    // defaults survive. A value not in the table yields invalidValue followed by every accepted
    // name, for example "(x, y or z)".
    const QString name = QLatin1String(option);
    if (!parser.isSet(name))
        return QString();
    const QString value = parser.value(name);
    const std::optional<E> chosen = weld::findName(table, utf8(value));
    if (!chosen)
        return invalidValue(value, name)
            + QStringLiteral(" (%1)").arg(namesOf(table, QStringLiteral("or")));
    target = *chosen;
    return QString();
}

// Each option that is given is parsed through readLength under its own name. The first failure
// returns that error; values read before it stay in numbers, but readGroup drops them once any
// error is set.
QString readNumbers(const QCommandLineParser &parser, Numbers &numbers)
{
    for (std::string_view option : NumberOptions) {
        const QString name = check::tableText(option);
        if (!isSet(parser, name))
            continue;
        const std::string what(option);
        const LengthValue read
            = readLength({what.c_str(), what.c_str(), 0, 0, 0}, valueOf(parser, name), true);
        if (!read.value)
            return read.error;
        numbers[what] = *read.value;
    }
    return QString();
}

// When the option is absent the target keeps its default, which is how loads come to default to 0.
void take(const Numbers &numbers, std::string_view option, double &target)
{
    if (const auto found = numbers.find(option); found != numbers.end())
        target = found->second;
}

// Unlike take, this keeps absence visible as nullopt. It is used for e, k1, l1 and l2, where no
// value means something of its own, such as e through the centroid.
std::optional<double> taken(const Numbers &numbers, std::string_view option)
{
    if (const auto found = numbers.find(option); found != numbers.end())
        return found->second;
    return std::nullopt;
}

// The options of `required` (space-separated) the kind needs and that are not given.
QString missing(const QCommandLineParser &parser, group::Kind kind, const QStringList &required)
{
    for (const QString &option : required) {
        if (!isSet(parser, option)) {
            return QStringLiteral("option '--%1' is required with %2").arg(option, groupName(kind));
        }
    }
    return QString();
}

// The dimensions a kind reads are all required: a connection has no default size.
QStringList requiredOf(group::Kind kind, const group::AngleInput &angle)
{
    static const QStringList Dimensions = {
        QStringLiteral("l"),  QStringLiteral("b"),     QStringLiteral("h"),    QStringLiteral("tf"),
        QStringLiteral("hw"), QStringLiteral("tw"),    QStringLiteral("t1"),   QStringLiteral("t2"),
        QStringLiteral("hf"), QStringLiteral("theta"), QStringLiteral("welds")};
    if (kind == group::Kind::Angle) {
        QStringList required = {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("hf1")};
        if (angle.layout != group::AngleLayout::L)
            required << QStringLiteral("hf2");
        if (angle.layout != group::AngleLayout::Side)
            required << QStringLiteral("hf3") << QStringLiteral("b");
        return required;
    }
    QStringList required;
    for (const QString &option : optionsOf(kind)) {
        if (Dimensions.contains(option))
            required << option;
    }
    return required;
}

// The group settings together with the first usage error found while reading them.
struct Settings
{
    group::Settings settings;
    QString error;
};

// The three readChoice calls in the initializer list all run, and all write their targets, before
// the loop checks them. The first error is reported in the order steel, electrode, grade. The
// electrode is settled first so that a missing steel can follow it.
Settings readSettings(const QCommandLineParser &parser)
{
    Settings read;
    group::Settings &s = read.settings;
    const QString steel = QStringLiteral("steel");
    const QString electrode = QStringLiteral("electrode");
    for (const QString &error : {readChoice(parser, "steel", check::Steels, s.steel),
                                 readChoice(parser, "electrode", check::Electrodes, s.electrode),
                                 readChoice(parser, "grade", weld::Grades, s.grade)}) {
        if (!error.isEmpty()) {
            read.error = error;
            return read;
        }
    }
    // As with --check: either names the other; without both, E43 and Q235.
    if (!parser.isSet(electrode))
        s.electrode
            = parser.isSet(steel) ? check::defaultElectrode(s.steel) : check::Electrode::E43;
    if (!parser.isSet(steel))
        s.steel = check::defaultSteel(s.electrode);
    s.dynamic = parser.isSet(QStringLiteral("dynamic"));
    s.lowHydrogen = parser.isSet(QStringLiteral("low-hydrogen"));
    s.site = parser.isSet(QStringLiteral("site"));
    s.oneSided = parser.isSet(QStringLiteral("one-sided"));
    s.runoff = parser.isSet(QStringLiteral("runoff"));
    return read;
}

// Loads not given keep the defaults of group::Loads. e stays optional, so a missing --e is not
// read as x = 0.
group::Loads loadsOf(const Numbers &numbers)
{
    group::Loads loads;
    take(numbers, "normal", loads.normal);
    take(numbers, "shear", loads.shear);
    take(numbers, "shear-x", loads.shearX);
    take(numbers, "moment", loads.moment);
    take(numbers, "moment-y", loads.momentY);
    take(numbers, "torsion", loads.torsion);
    loads.e = taken(numbers, "e");
    return loads;
}

// A table of member pointers copies the ten shared dimensions by name. Any option missing from
// numbers leaves its field at its default. The angle's hf1, l1 and similar options are read in
// readAngle instead.
group::Dimensions dimensionsOf(const Numbers &numbers)
{
    group::Dimensions d;
    const std::array<std::pair<std::string_view, double group::Dimensions::*>, 10> fields = {{
        {"l", &group::Dimensions::l},
        {"b", &group::Dimensions::b},
        {"h", &group::Dimensions::h},
        {"tf", &group::Dimensions::tf},
        {"hw", &group::Dimensions::hw},
        {"tw", &group::Dimensions::tw},
        {"t1", &group::Dimensions::t1},
        {"t2", &group::Dimensions::t2},
        {"hf", &group::Dimensions::hf},
        {"theta", &group::Dimensions::theta},
    }};
    for (const auto &[option, field] : fields)
        take(numbers, option, d.*field);
    return d;
}

// The usage error of a fault the core found, naming its option as given.
QString faultText(const QCommandLineParser &parser, const group::Error &error)
{
    const QString option = QString::fromStdString(error.field);
    const QString message = QString::fromStdString(error.message);
    if (option == QLatin1String("welds"))
        return QStringLiteral("option '--welds': ") + message;
    if (isSet(parser, option) && option != QLatin1String("group"))
        return invalidValue(valueOf(parser, option), option) + QStringLiteral(" (%1)").arg(message);
    if (option == QLatin1String("electrode"))
        return QStringLiteral("the steel's default electrode: ") + message;
    return QStringLiteral("option '--%1': %2").arg(option, message);
}

// Turns any failed Outcome, whatever its result type, into a usage line through faultText.
template<typename T> QString failed(const QCommandLineParser &parser, const group::Outcome<T> &o)
{
    return faultText(parser, o.error);
}

// The angle's choices and the options that do not go with its layout or with each other.
QString readAngleChoices(const QCommandLineParser &parser, group::AngleInput &in)
{
    for (const QString &error : {readChoice(parser, "layout", group::AngleLayouts, in.layout),
                                 readChoice(parser, "legs", group::AngleLegsNames, in.legs)}) {
        if (!error.isEmpty())
            return error;
    }
    if (parser.isSet(QStringLiteral("angles"))) {
        const QString value = parser.value(QStringLiteral("angles")).trimmed();
        if (value != QLatin1String("1") && value != QLatin1String("2"))
            return invalidValue(parser.value(QStringLiteral("angles")), QStringLiteral("angles"))
                + QStringLiteral(" (1 or 2)");
        in.angles = value.toInt();
    }
    if (parser.isSet(QStringLiteral("legs")) && parser.isSet(QStringLiteral("k1")))
        return QStringLiteral("options '--legs' and '--k1' do not go together: k1 replaces the "
                              "legs' shares");
    const QString layout = QStringLiteral("'--layout ")
        + check::tableText(group::AngleLayouts[std::size_t(in.layout)].name) + QLatin1Char('\'');
    // Returns an error only when the option was given, naming the option, the layout as shown and
    // the reason.
    const auto notWith = [&](const char *option, const char *why) -> QString {
        if (!parser.isSet(QLatin1String(option)))
            return QString();
        return QStringLiteral("option '--%1' does not go with %2: %3")
            .arg(QLatin1String(option), layout, QLatin1String(why));
    };
    const bool side = in.layout == group::AngleLayout::Side;
    const bool l = in.layout == group::AngleLayout::L;
    // side rejects b and hf3; l rejects hf2 and l2; three and l reject wrap. The first error in
    // this order is returned.
    for (const QString &error :
         {side ? notWith("b", "side welds have no end weld across the leg") : QString(),
          side ? notWith("hf3", "side welds have no end weld") : QString(),
          l ? notWith("hf2", "the L form has no toe weld") : QString(),
          l ? notWith("l2", "the L form has no toe weld") : QString(),
          !side ? notWith("wrap", "the side welds already run into the end weld") : QString()}) {
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

// Choices come first because the required list depends on the layout. Values are then copied in
// and checkAngle runs. run.request and run.result are set only when the check succeeds.
QString readAngle(const QCommandLineParser &parser, const Numbers &numbers,
                  const group::Settings &settings, GroupRun &run)
{
    group::AngleInput in;
    if (QString error = readAngleChoices(parser, in); !error.isEmpty())
        return error;
    if (QString error = missing(parser, run.kind, requiredOf(run.kind, in)); !error.isEmpty())
        return error;
    in.k1 = taken(numbers, "k1");
    take(numbers, "b", in.b);
    take(numbers, "t1", in.t1);
    take(numbers, "t2", in.t2);
    take(numbers, "hf1", in.hf1);
    take(numbers, "hf2", in.hf2);
    take(numbers, "hf3", in.hf3);
    in.l1 = taken(numbers, "l1");
    in.l2 = taken(numbers, "l2");
    // The L form has its back weld only, so l1 alone checks it.
    in.wrap = parser.isSet(QStringLiteral("wrap"));
    take(numbers, "normal", in.normal);
    in.settings = settings;
    const group::Outcome<group::AngleResult> result = group::checkAngle(in);
    if (!result)
        return failed(parser, result);
    run.request = in;
    run.result = *result;
    return QString();
}

// Every fillet kind fills dims, settings and loads. Only a custom group also reads shear-to and
// lap and loads its welds from the file. run.weldsFile is recorded before the file is read so the
// text report can name it.
QString readFillet(const QCommandLineParser &parser, const Numbers &numbers,
                   const group::Settings &settings, GroupRun &run)
{
    group::FilletRequest in;
    in.kind = run.kind;
    in.dims = dimensionsOf(numbers);
    in.settings = settings;
    in.loads = loadsOf(numbers);
    if (run.kind == group::Kind::Custom) {
        if (QString error = readChoice(parser, "shear-to", group::ShearTos, in.shearTo);
            !error.isEmpty())
            return error;
        in.lap = parser.isSet(QStringLiteral("lap"));
        run.weldsFile = parser.value(QStringLiteral("welds"));
        // Dimensions first: a thickness out of range is told before the file is read.
        if (auto error = group::checkDimensions("t1 t2", in.dims, settings.steel))
            return faultText(parser, *error);
        const auto welds = group::readWelds(run.weldsFile.toStdString());
        if (!welds)
            return failed(parser, welds);
        in.welds = *welds;
    }
    const group::Outcome<group::FilletResult> result = group::checkFillet(in);
    if (!result)
        return failed(parser, result);
    run.request = in;
    run.result = *result;
    return QString();
}

// Both the Butt and Oblique families arrive here with a ButtRequest. Oblique goes to checkOblique,
// which yields an ObliqueResult, and every other kind goes to checkButtSection. request is set
// before the check, but readGroup discards run on any error.
QString readButt(const QCommandLineParser &parser, const Numbers &numbers,
                 const group::Settings &settings, GroupRun &run)
{
    group::ButtRequest in;
    in.kind = run.kind;
    in.dims = dimensionsOf(numbers);
    in.settings = settings;
    in.loads = loadsOf(numbers);
    run.request = in;
    if (run.kind == group::Kind::Oblique) {
        const auto result = group::checkOblique(in);
        if (!result)
            return failed(parser, result);
        run.result = *result;
        return QString();
    }
    const auto result = group::checkButtSection(in);
    if (!result)
        return failed(parser, result);
    run.result = *result;
    return QString();
}

} // namespace

// Reads ok from whichever result alternative the variant holds.
bool GroupRun::ok() const
{
    return std::visit([](const auto &r) { return r.ok; }, result);
}

// A null valueName gives a switch. "h" is registered under group-h so that it does not clash with
// the help's -h.
QList<QCommandLineOption> groupOptions()
{
    QList<QCommandLineOption> options;
    for (const GroupOption &option : OwnOptions) {
        const QString key = keyOf(QLatin1String(option.name));
        const QString help = QLatin1String(option.help);
        if (option.valueName)
            options << QCommandLineOption(key, help, QLatin1String(option.valueName));
        else
            options << QCommandLineOption(key, help);
    }
    return options;
}

// With --group given this is always empty. Without it, the first entry of OwnOptions that was set
// is reported, in table order. Shared numbers such as t1 are not in the table and so are not
// flagged here.
QString misplacedGroupOption(const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("group")))
        return QString();
    for (const GroupOption &option : OwnOptions) {
        if (isSet(parser, QLatin1String(option.name)))
            return QStringLiteral("option '--%1' goes with '--group'")
                .arg(QLatin1String(option.name));
    }
    return QString();
}

// Only an exact "--h" or "--h=VALUE" is renamed. Its first three characters become --group-h, so
// "--h=40" turns into "--group-h=40", while "--help" and "-h" stay as they are. The parser must be
// given the result.
QStringList groupArguments(const QStringList &arguments)
{
    QStringList renamed = arguments;
    for (QString &argument : renamed) {
        if (argument == QLatin1String("--h") || argument.startsWith(QLatin1String("--h=")))
            argument.replace(0, 3, QStringLiteral("--") + HeightKey);
    }
    return renamed;
}

// The pattern matches "  -l <mm> " at the start of a line and writes "  --l <mm>": it adds one
// dash and drops the matched trailing space, so the column holds. Options without a <value>, such
// as -h, are left alone.
QString groupHelp(const QString &help)
{
    // Qt writes a one-letter option with one dash, and group-h as the parser knows it; the
    // group's options are written as they are typed, the column kept.
    QString text = help;
    static const QRegularExpression OneLetter(QStringLiteral("(?m)^  -([a-z]) (<[^>]+>) "));
    text.replace(OneLetter, QStringLiteral("  --\\1 \\2"));
    // "--group-h <mm>" is 14 characters and "--h <mm>" is 8, so 6 spaces of padding keep the help
    // text aligned.
    const QString height = QStringLiteral("--") + HeightKey + QStringLiteral(" <mm>");
    const QString shown = QStringLiteral("--h <mm>");
    text.replace(height, shown + QString(height.size() - shown.size(), QLatin1Char(' ')));
    // A usage error's line names it too.
    text.replace(QStringLiteral("--") + HeightKey, QStringLiteral("--h"));
    return text;
}

// Each step runs only while no error is set. The generic required check skips angles because their
// list depends on --layout, which readAngle reads. readSettings always runs, but its error is kept
// only when nothing went wrong before it. read.run is filled only on success.
GroupRead readGroup(const QCommandLineParser &parser)
{
    GroupRead read;
    GroupRun run;
    const QString value = parser.value(QStringLiteral("group"));
    const std::optional<group::Kind> kind = group::kindFromName(utf8(value));
    if (!kind) {
        read.error = invalidValue(value, QStringLiteral("group"))
            + QStringLiteral(" (%1)").arg(namesOf(group::Kinds, QStringLiteral("or")));
        return read;
    }
    run.kind = *kind;
    const group::Family family = group::info(run.kind).family;
    read.error = unreadOption(parser, run.kind);
    if (read.error.isEmpty() && parser.isSet(QStringLiteral("format"))) {
        const QString format = parser.value(QStringLiteral("format"));
        if (format != QLatin1String("text") && format != QLatin1String("json"))
            read.error = invalidValue(format, QStringLiteral("format"))
                + QLatin1String(" (text or json with --group)");
    }
    if (read.error.isEmpty() && family != group::Family::Angle)
        read.error = missing(parser, run.kind, requiredOf(run.kind, {}));
    Numbers numbers;
    if (read.error.isEmpty())
        read.error = readNumbers(parser, numbers);
    const Settings settings = readSettings(parser);
    if (read.error.isEmpty())
        read.error = settings.error;
    if (!read.error.isEmpty())
        return read;
    switch (family) {
    case group::Family::Fillet:
        read.error = readFillet(parser, numbers, settings.settings, run);
        break;
    case group::Family::Angle:
        read.error = readAngle(parser, numbers, settings.settings, run);
        break;
    case group::Family::Butt:
    case group::Family::Oblique:
        read.error = readButt(parser, numbers, settings.settings, run);
        break;
    }
    if (read.error.isEmpty())
        read.run = std::move(run);
    return read;
}

} // namespace calccli
