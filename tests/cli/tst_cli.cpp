// jointrix-calc as scripts run it: the reports, the checked input, the usage errors, and a
// process that behaves the same whatever the locale, the Qt settings and the state of its
// standard output.

#include "../common/Environment.h"
#include "CalcRun.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The line the program prints instead of a report when its calculation fails. calculationError
// expects it on standard output, not standard error, with exit status 1. html expects it inside
// the markup.
const QString ErrorLine = QStringLiteral("计算结果出错！请重新调整已知参数！");
// The report for no arguments at all, shared by reports and anyQtPlatformAndNoNoise. Each load is
// strength × hf × lf in newtons, shown in kN: 160 × 10 × 1000 = 1,600,000 N, printed as 1600kN.
const QStringList DefaultReport = {QStringLiteral("单边角焊缝连接计算："),
                                   QStringLiteral("设计抗拉荷载：F=160×10×1000=1600kN；"),
                                   QStringLiteral("设计抗压荷载：N=160×10×1000=1600kN；"),
                                   QStringLiteral("设计抗剪荷载：V=160×10×1000=1600kN；")};

// The worked example of the code check: Q235 with E43, two fillet welds of hf 8 and 200 mm on
// parts of 10 and 12 mm, 300 kN along them.
QStringList workedExample(const QStringList &more = {})
{
    // Every option is written as --name=value so that the check lambda in checkUsageErrors_data
    // can find it by the text before '='. Extra arguments are appended after these. Rows such as
    // workedExample({"--lf=150"}) therefore pass --lf twice and expect the later value to be the
    // one used: that row's check fails, while the worked example's passes.
    return QStringList {QStringLiteral("--check"),    QStringLiteral("--form=double"),
                        QStringLiteral("--t1=10"),    QStringLiteral("--t2=12"),
                        QStringLiteral("--hf=8"),     QStringLiteral("--lf=200"),
                        QStringLiteral("--shear=300")}
    + more;
}

} // namespace

// Each test slot starts jointrix-calc as a separate process through runCalc and judges only its
// exit status, standard output and standard error. Each _data slot feeds rows to the slot of the
// same name. The statuses expected across the slots are 0 for success, 1 for a failed calculation,
// 2 for a usage error, 3 for output that cannot be written and 4 for a check that is not
// satisfied.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reports_data();
    void reports();
    void calculationError();
    void html();
    void helpAndVersion_data();
    void helpAndVersion();
    void usageErrors_data();
    void usageErrors();
    void fullStopWhateverTheLocale_data();
    void fullStopWhateverTheLocale();
    void anyQtPlatformAndNoNoise_data();
    void anyQtPlatformAndNoNoise();
    void writeFailures_data();
    void writeFailures();
    void tables_data();
    void tables();
    void sheetFiles_data();
    void sheetFiles();
    void tableFile_data();
    void tableFile();
    // checkUsageErrors and checkWriteFailures call usageErrors and writeFailures directly. Their
    // _data slots must therefore declare columns with the same names and types that those shared
    // bodies fetch.
    void checkUsageErrors_data();
    void checkUsageErrors();
    void checkText();
    void checkJson();
    void checkStatus_data();
    void checkStatus();
    void checkSheetFiles_data();
    void checkSheetFiles();
    void checkNearTheLimit_data();
    void checkNearTheLimit();
    void checkTextFileAsTheReport_data();
    void checkTextFileAsTheReport();
    void checkTables_data();
    void checkTables();
    void checkWriteFailures_data();
    void checkWriteFailures();
    void checkHelp();
};

void TestCli::reports_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines");

    // With no options the program must print what the window starts with: the single-sided fillet
    // form, the first grade, E43, hf 10 and lf 1000.
    QTest::newRow("defaults are the window's starting values") << QStringList {} << DefaultReport;
    // A butt weld has a separate strength for tension, compression and shear, unlike the fillet
    // forms, where all three lines share one. Here the tension line is 175 × 20 × 100 = 350,000 N
    // = 350kN.
    QTest::newRow("butt, third grade")
        << QStringList {QStringLiteral("--form"), QStringLiteral("butt"), QStringLiteral("--grade"),
                        QStringLiteral("3"),      QStringLiteral("--hf"), QStringLiteral("20"),
                        QStringLiteral("--lf"),   QStringLiteral("100")}
        << QStringList {QStringLiteral("平焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=175×20×100=350kN；"),
                        QStringLiteral("设计抗压荷载：N=205×20×100=410kN；"),
                        QStringLiteral("设计抗剪荷载：V=120×20×100=240kN；")};
    // This row checks the --name=value spelling of options. A lap weld's lines carry a factor of
    // 2: 2 × 350 × 16 × 50 = 560,000 N = 560kN.
    QTest::newRow("equals form, E55 lap")
        << QStringList {QStringLiteral("--form=lap"), QStringLiteral("--electrode=E55"),
                        QStringLiteral("--hf=16"), QStringLiteral("--lf=50")}
        << QStringList {QStringLiteral("搭接焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=2×350×16×50=560kN；"),
                        QStringLiteral("设计抗压荷载：N=2×350×16×50=560kN；"),
                        QStringLiteral("设计抗剪荷载：V=2×205×16×50=328kN；")};
    // Both limits of the checked ranges are accepted as given: hf 1 is the lowest of 1 to 100, and
    // lf 10000 is the highest of 1 to 10000.
    QTest::newRow("lowest thickness, longest length")
        << QStringList {QStringLiteral("--hf"), QStringLiteral("1"), QStringLiteral("--lf"),
                        QStringLiteral("10000")}
        << QStringList {QStringLiteral("单边角焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=160×1×10000=1600kN；"),
                        QStringLiteral("设计抗压荷载：N=160×1×10000=1600kN；"),
                        QStringLiteral("设计抗剪荷载：V=160×1×10000=1600kN；")};
    // A decimal length is accepted, and a whole result is printed without decimals: 160 × 100 ×
    // 1.5 = 24,000 N, shown as 24kN.
    QTest::newRow("highest thickness, shortest length, decimals")
        << QStringList {QStringLiteral("--hf=100"), QStringLiteral("--lf=1.5")}
        << QStringList {QStringLiteral("单边角焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=160×100×1.5=24kN；"),
                        QStringLiteral("设计抗压荷载：N=160×100×1.5=24kN；"),
                        QStringLiteral("设计抗剪荷载：V=160×100×1.5=24kN；")};
    // Blanks around a number are all taken alike, whatever kind of blank.
    for (const char *blanked : {" 16", "16 ", "\t16", "16\t", "\n16\n"}) {
        // The row name is percent-encoded so that a tab or newline in the value shows up readably.
        // For example, "\t16" becomes %0916 and " 16" becomes %2016.
        QTest::addRow("blanks around %s", QByteArray(blanked).toPercentEncoding().constData())
            << QStringList {QStringLiteral("--hf"), QString::fromLatin1(blanked)}
            << QStringList {QStringLiteral("单边角焊缝连接计算："),
                            QStringLiteral("设计抗拉荷载：F=160×16×1000=2560kN；"),
                            QStringLiteral("设计抗压荷载：N=160×16×1000=2560kN；"),
                            QStringLiteral("设计抗剪荷载：V=160×16×1000=2560kN；")};
    }
    // With --unchecked, an hf of -1 appears in the report as 1, and an lf below its range is used:
    // 160 × 1 × 0.5 = 80 N = 0.08kN.
    QTest::newRow("unchecked negative and fractional values")
        << QStringList {QStringLiteral("--unchecked"), QStringLiteral("--hf"), QStringLiteral("-1"),
                        QStringLiteral("--lf"), QStringLiteral("0.5")}
        << QStringList {QStringLiteral("单边角焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=160×1×0.5=0.08kN；"),
                        QStringLiteral("设计抗压荷载：N=160×1×0.5=0.08kN；"),
                        QStringLiteral("设计抗剪荷载：V=160×1×0.5=0.08kN；")};
    // The thin-plate strengths of a butt weld for a negative thickness: the calculation
    // object's own edge case, reproduced on purpose.
    QTest::newRow("unchecked negative thickness of a butt weld")
        << QStringList {QStringLiteral("--hf"),       QStringLiteral("-20"),
                        QStringLiteral("--form"),     QStringLiteral("butt"),
                        QStringLiteral("--grade"),    QStringLiteral("3"),
                        QStringLiteral("--unchecked")}
        << QStringList {QStringLiteral("平焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=185×20×1000=3700kN；"),
                        QStringLiteral("设计抗压荷载：N=215×20×1000=4300kN；"),
                        QStringLiteral("设计抗剪荷载：V=125×20×1000=2500kN；")};
    // An exponent is accepted on input and used in the output with a capital E: 160 × 10 × 1e15 =
    // 1.6e18 N, printed as 1.6E15kN.
    QTest::newRow("unchecked length in exponent form")
        << QStringList {QStringLiteral("--unchecked"), QStringLiteral("--lf"),
                        QStringLiteral("1e15")}
        << QStringList {QStringLiteral("单边角焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=160×10×1E15=1.6E15kN；"),
                        QStringLiteral("设计抗压荷载：N=160×10×1E15=1.6E15kN；"),
                        QStringLiteral("设计抗剪荷载：V=160×10×1E15=1.6E15kN；")};
}

// The whole standard output must equal the row's lines, each ending in a newline, with nothing on
// standard error and status 0.
void TestCli::reports()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    const Run run = runCalc(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, report(lines));
    QCOMPARE(run.err, QString());
}

// 160 × 1e300 × 1e300 exceeds the largest double, so the calculation fails. The program reports
// this with status 1 and the error line on standard output, not as a usage error.
void TestCli::calculationError()
{
    const Run run
        = runCalc({QStringLiteral("--unchecked"), QStringLiteral("--hf"), QStringLiteral("1e300"),
                   QStringLiteral("--lf"), QStringLiteral("1e300")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, ErrorLine + QLatin1Char('\n'));
}

// hf 1e16 and lf 1e-20 also end in status 1. The HTML format must still produce a complete
// document: a doctype at the start, a closing tag with a newline, and the report's font, size and
// red colour around the error line.
void TestCli::html()
{
    const Run run
        = runCalc({QStringLiteral("--format"), QStringLiteral("html"),
                   QStringLiteral("--unchecked"), QStringLiteral("--hf"), QStringLiteral("1e16"),
                   QStringLiteral("--lf"), QStringLiteral("1e-20")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.startsWith(QStringLiteral("<!DOCTYPE HTML")));
    QVERIFY(run.out.endsWith(QStringLiteral("</html>\n")));
    QVERIFY(run.out.contains(QStringLiteral("Times New Roman")));
    QVERIFY(run.out.contains(QStringLiteral("font-size:12pt")));
    QVERIFY(run.out.contains(QStringLiteral("color:#ff0000")));
    QVERIFY(run.out.contains(ErrorLine));
    // Every style names a family: no empty declaration from a document without a font.
    QVERIFY2(!run.out.contains(QStringLiteral("font-family:;")), qPrintable(run.out));
}

void TestCli::helpAndVersion_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("start");

    const QString usage = QStringLiteral("Usage: jointrix-calc [options]\n");
    // JOINTRIX_VERSION is joined to the literal at compile time, so the expected version is
    // whatever the build defines, not a number written in the test.
    const QString version = QStringLiteral("jointrix-calc " JOINTRIX_VERSION "\n");
    QTest::newRow("--help") << QStringLiteral("--help") << usage;
    QTest::newRow("-h") << QStringLiteral("-h") << usage;
    QTest::newRow("--version") << QStringLiteral("--version") << version;
    QTest::newRow("-v") << QStringLiteral("-v") << version;
}

// Help and version go to standard output with status 0 and an empty standard error. The text only
// has to start with the row's expected line and end in a newline.
void TestCli::helpAndVersion()
{
    QFETCH(QString, argument);
    QFETCH(QString, start);
    const Run run = runCalc({argument});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(start), qPrintable(run.out));
    QVERIFY(run.out.endsWith(QLatin1Char('\n')));
    QCOMPARE(run.err, QString());
    // Only the help rows are checked further. The option ranges, the form names, the write-failure
    // status and the table file extension must all appear in the help text.
    if (start.startsWith(QLatin1String("Usage"))) {
        // The ranges and the exit statuses are part of the help.
        for (const QString &part :
             {QStringLiteral("--unchecked"), QStringLiteral("1 to 100"),
              QStringLiteral("1 to 10000"), QStringLiteral("single, double, butt or lap"),
              QStringLiteral("the output cannot be written"), QStringLiteral(".jsonl")})
            QVERIFY2(run.out.contains(part), qPrintable(part));
    }
}

// Each row lists the arguments and the fragments that the first line of standard error must
// contain. Quoted fragments such as 'abc' for option '--lf' fix the wording of a bad-value
// complaint, not just its topic.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("named"); // what the complaint's line must name

    const auto row = [](const char *name, const QStringList &arguments, const QStringList &named) {
        QTest::newRow(name) << arguments << named;
    };
    row("unknown option", {QStringLiteral("--bogus")}, {QStringLiteral("'--bogus'")});
    row("unknown option with a value", {QStringLiteral("--bogus=1")},
        {QStringLiteral("'--bogus'")});
    row("unknown short option", {QStringLiteral("-x")}, {QStringLiteral("'-x'")});
    // --hf as the last argument has no value to take, so the complaint must name the option
    // itself.
    row("missing value", {QStringLiteral("--hf")}, {QStringLiteral("'--hf'")});
    row("value for a flag", {QStringLiteral("--unchecked=yes")}, {QStringLiteral("'--unchecked'")});
    row("not a number", {QStringLiteral("--lf"), QStringLiteral("abc")},
        {QStringLiteral("'abc' for option '--lf'")});
    // A comma decimal mark is never taken as a number, whatever the locale.
    // fullStopWhateverTheLocale repeats this with a German locale.
    row("comma number", {QStringLiteral("--hf"), QStringLiteral("1,5")},
        {QStringLiteral("'1,5' for option '--hf'")});
    row("blank inside a number", {QStringLiteral("--hf"), QStringLiteral("1 6")},
        {QStringLiteral("'1 6' for option '--hf'")});
    // 1e400 does not fit a double, so it is rejected as a value even with --unchecked. By
    // contrast, 1e300 parses and only fails later in calculationError.
    row("overflowing number", {QStringLiteral("--unchecked"), QStringLiteral("--hf=1e400")},
        {QStringLiteral("'1e400' for option '--hf'")});
    row("not finite",
        {QStringLiteral("--unchecked"), QStringLiteral("--hf"), QStringLiteral("nan")},
        {QStringLiteral("'nan' for option '--hf'")});
    // Without --unchecked, -20 is refused and the message gives the range. reports accepts the
    // same value when --unchecked is given.
    row("negative thickness", {QStringLiteral("--hf"), QStringLiteral("-20")},
        {QStringLiteral("'-20' for option '--hf'"), QStringLiteral("1 to 100")});
    // 0.99 and 100.01 lie just outside 1 to 100, so this row and the next show the limits are
    // checked exactly, not after rounding.
    row("thickness just below its range", {QStringLiteral("--hf=0.99")},
        {QStringLiteral("'0.99' for option '--hf'"), QStringLiteral("1 to 100")});
    row("thickness just above its range", {QStringLiteral("--hf=100.01")},
        {QStringLiteral("'100.01' for option '--hf'"), QStringLiteral("1 to 100")});
    row("zero length", {QStringLiteral("--lf"), QStringLiteral("0")},
        {QStringLiteral("'0' for option '--lf'"), QStringLiteral("1 to 10000")});
    row("length above its range", {QStringLiteral("--lf=1e5")},
        {QStringLiteral("'1e5' for option '--lf'"), QStringLiteral("1 to 10000")});
    row("grade 4", {QStringLiteral("--grade"), QStringLiteral("4")},
        {QStringLiteral("'4' for option '--grade'")});
    row("grade 0", {QStringLiteral("--grade=0")}, {QStringLiteral("'0' for option '--grade'")});
    row("sheet of an unknown format", {QStringLiteral("--output=sheet.doc")},
        {QStringLiteral("'sheet.doc' for option '--output'"), QStringLiteral(".pdf")});
    // A sheet file takes its format from its extension, so --format beside --output of a sheet is
    // a conflict. The message must name both options.
    row("sheet with a format", {QStringLiteral("--output=s.pdf"), QStringLiteral("--format=html")},
        {QStringLiteral("'--format'"), QStringLiteral("'--output'")});
    row("table format for a report", {QStringLiteral("--format=csv")},
        {QStringLiteral("'csv' for option '--format'")});
    row("table into a sheet's format",
        {QStringLiteral("--table"), QStringLiteral("--output=table.pdf")},
        {QStringLiteral("'table.pdf' for option '--output'")});
    row("report format for a table", {QStringLiteral("--table"), QStringLiteral("--format=html")},
        {QStringLiteral("'html' for option '--format'")});
    // Here a table file's extension and --format disagree. The message must name both values. The
    // next row shows an upper-case .CSV is still recognised as CSV.
    row("table format against a .json output",
        {QStringLiteral("--table"), QStringLiteral("--output=t.json"),
         QStringLiteral("--format=csv")},
        {QStringLiteral("'csv'"), QStringLiteral("'t.json'")});
    row("table format against a .csv output",
        {QStringLiteral("--table"), QStringLiteral("--format=json"),
         QStringLiteral("--output=T.CSV")},
        {QStringLiteral("'json'"), QStringLiteral("'T.CSV'")});
    // A table range is start:end:step. A zero step, a negative step, or a step that moves away
    // from the end (20:4:2) is refused. The values in a range are held to the same limits as
    // single values (0:8:2 starts below 1).
    row("table step zero", {QStringLiteral("--table"), QStringLiteral("--hf=4:20:0")},
        {QStringLiteral("'4:20:0' for option '--hf'")});
    row("table step negative", {QStringLiteral("--table"), QStringLiteral("--lf=100:200:-10")},
        {QStringLiteral("'100:200:-10' for option '--lf'")});
    row("table step of the wrong sign", {QStringLiteral("--table"), QStringLiteral("--hf=20:4:2")},
        {QStringLiteral("'20:4:2' for option '--hf'")});
    row("table length out of range", {QStringLiteral("--table"), QStringLiteral("--hf=0:8:2")},
        {QStringLiteral("'0:8:2' for option '--hf'"), QStringLiteral("1 to 100")});
    row("table of unknown forms", {QStringLiteral("--table"), QStringLiteral("--form=single,tee")},
        {QStringLiteral("'single,tee' for option '--form'")});
    // hf 1:100:0.1 alone gives 991 values and lf 1:10000:1 gives 10000, about 9.9 million rows
    // before every form and grade multiplies them. The limit in the message is 10000000 rows.
    row("table of more than ten million rows",
        {QStringLiteral("--table"), QStringLiteral("--form=all"), QStringLiteral("--grade=all"),
         QStringLiteral("--hf=1:100:0.1"), QStringLiteral("--lf=1:10000:1")},
        {QStringLiteral("10000000 rows")});
    row("unknown form", {QStringLiteral("--form"), QStringLiteral("tee")},
        {QStringLiteral("'tee' for option '--form'"),
         QStringLiteral("single, double, butt or lap")});
    row("unknown electrode", {QStringLiteral("--electrode"), QStringLiteral("E60")},
        {QStringLiteral("'E60' for option '--electrode'")});
    row("unknown format", {QStringLiteral("--format"), QStringLiteral("pdf")},
        {QStringLiteral("'pdf' for option '--format'")});
    // A bare argument that belongs to no option is a usage error that quotes it.
    row("stray argument", {QStringLiteral("10")}, {QStringLiteral("'10'")});
}

// A usage error prints nothing on standard output, and status 2 must not be confused with 1, the
// calculation failure.
void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, named);
    const Run run = runCalc(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // One line naming what is wrong, then where to read more.
    QVERIFY2(run.err.endsWith(QLatin1Char('\n')), qPrintable(run.err));
    // chopped(1) drops the final newline, so the split must give exactly two lines. A blank line
    // or a third line changes the count and fails the row.
    const QStringList lines = run.err.chopped(1).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("jointrix-calc: ")), qPrintable(lines[0]));
    for (const QString &part : named)
        QVERIFY2(lines[0].contains(part), qPrintable(lines[0]));
    // HelpPointer, the line that sends the user to the help, must be the second line, word for
    // word.
    QCOMPARE(lines[1], HelpPointer);
}

// Each row names the German locale through a different variable. Entries starting with a minus
// name variables the row takes away, as the comment in anyQtPlatformAndNoNoise_data reads them, so
// that a more general variable does not mask the one under test.
void TestCli::fullStopWhateverTheLocale_data()
{
    QTest::addColumn<QStringList>("environment");

    const QString german = QStringLiteral("de_DE.UTF-8");
    QTest::newRow("LANG") << QStringList {QStringLiteral("-LC_ALL"), QStringLiteral("-LC_NUMERIC"),
                                          QStringLiteral("LANG=") + german};
    QTest::newRow("LC_NUMERIC") << QStringList {QStringLiteral("-LC_ALL"),
                                                QStringLiteral("LC_NUMERIC=") + german};
    QTest::newRow("LC_ALL") << QStringList {QStringLiteral("LC_ALL=") + german};
}

// The German locale uses a comma as its decimal mark. The report must still use full stops: 160 ×
// 16.5 × 17.5 = 46,200 N = 46.2kN. 16,5 must still be a usage error with status 2.
void TestCli::fullStopWhateverTheLocale()
{
    QFETCH(QStringList, environment);
    const QProcessEnvironment german = environmentWith(environment);

    const Run run = runCalc({QStringLiteral("--hf"), QStringLiteral("16.5"), QStringLiteral("--lf"),
                             QStringLiteral("17.5")},
                            german);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
             report({QStringLiteral("单边角焊缝连接计算："),
                     QStringLiteral("设计抗拉荷载：F=160×16.5×17.5=46.2kN；"),
                     QStringLiteral("设计抗压荷载：N=160×16.5×17.5=46.2kN；"),
                     QStringLiteral("设计抗剪荷载：V=160×16.5×17.5=46.2kN；")}));
    QCOMPARE(runCalc({QStringLiteral("--hf=16,5")}, german).exitCode, 2);
}

// Each row gives the program a Qt platform setting it may meet in practice. Some name no display,
// or a display or compositor that does not exist; one names a platform that does not exist at all.
void TestCli::anyQtPlatformAndNoNoise_data()
{
    QTest::addColumn<QStringList>("environment");

    // Never a runtime directory, as under cron.
    const QStringList base = {QStringLiteral("-XDG_RUNTIME_DIR"), QStringLiteral("-DISPLAY"),
                              QStringLiteral("-WAYLAND_DISPLAY")};
    QTest::newRow("offscreen") << base;
    QTest::newRow("xcb without a display")
        << base + QStringList {QStringLiteral("QT_QPA_PLATFORM=xcb")};
    QTest::newRow("xcb with a display at no server") << base
            + QStringList {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:8471")};
    QTest::newRow("wayland without a compositor") << base
            + QStringList {QStringLiteral("QT_QPA_PLATFORM=wayland"),
                           QStringLiteral("WAYLAND_DISPLAY=wayland-8471")};
    QTest::newRow("a platform that does not exist")
        << base + QStringList {QStringLiteral("QT_QPA_PLATFORM=bogus")};
    QTest::newRow("no platform named") << base + QStringList {QStringLiteral("-QT_QPA_PLATFORM")};
}

// Whatever the platform setting, the plain report needs no GUI. It must print the default report
// exactly, with status 0 and without a single warning on standard error.
void TestCli::anyQtPlatformAndNoNoise()
{
    QFETCH(QStringList, environment);
    const Run run = runCalc({}, environmentWith(environment));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, report(DefaultReport));
    QCOMPARE(run.err, QString());
}

// Each row names where the output goes, as a file argument or through the Stdout kind runCalc
// connects. The reason column holds the system's error text where the expected message names it.
void TestCli::writeFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Stdout>("output");
    QTest::addColumn<QString>("reason"); // the system's, where the row's write fails in one

    // strerror gives the C library's own wording for ENOSPC, so the test matches whatever text the
    // system prints rather than fixed words.
    const QString noSpace = QString::fromUtf8(std::strerror(ENOSPC));
    // A device is written in place, row by row: the table fails part of the way through.
    QTest::newRow("table file on a full device")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--form=all"),
                        QStringLiteral("--hf=1:100:1"), QStringLiteral("--lf=1:100:1"),
                        QStringLiteral("--output=/dev/full")}
        << Stdout::Pipe << noSpace;
    // The default table is short, yet writing it to /dev/full must still fail, not pass unnoticed.
    QTest::newRow("short table file on a full device")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--output=/dev/full")}
        << Stdout::Pipe << noSpace;
    // The report goes to standard output, which runCalc connects to /dev/full. This row and the
    // next two cover the three Stdout kinds that cannot be written.
    QTest::newRow("report to a full device") << QStringList {} << Stdout::Full << QString();
    QTest::newRow("report to a closed output") << QStringList {} << Stdout::Closed << QString();
    QTest::newRow("report into a broken pipe") << QStringList {} << Stdout::BrokenPipe << QString();
    QTest::newRow("html into a broken pipe")
        << QStringList {QStringLiteral("--format=html")} << Stdout::BrokenPipe << QString();
    // A lost report outranks a failed calculation.
    QTest::newRow("failed calculation to a full device")
        << QStringList {QStringLiteral("--unchecked"), QStringLiteral("--hf=1e300"),
                        QStringLiteral("--lf=1e300")}
        << Stdout::Full << QString();
    // Help and version must also report a failed write, even though nothing is calculated.
    QTest::newRow("help to a full device")
        << QStringList {QStringLiteral("--help")} << Stdout::Full << QString();
    QTest::newRow("version into a broken pipe")
        << QStringList {QStringLiteral("--version")} << Stdout::BrokenPipe << QString();
    // Here the table goes to /dev/full through standard output, not through --output as in the
    // first two rows.
    QTest::newRow("table to a full device")
        << QStringList {QStringLiteral("--table")} << Stdout::Full << QString();
    // Far more than a pipe holds: the writes fail while rows are still being calculated.
    QTest::newRow("large table into a broken pipe")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--form=all"),
                        QStringLiteral("--grade=all"), QStringLiteral("--hf=1:100:1"),
                        QStringLiteral("--lf=1:1000:1")}
        << Stdout::BrokenPipe << QString();
}

// A failed write must give status 3 and exactly one line on standard error, starting
// "jointrix-calc: cannot write".
void TestCli::writeFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(Stdout, output);
    QFETCH(QString, reason);
    const Run run = runCalc(arguments, QProcessEnvironment::systemEnvironment(), output);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.startsWith(QStringLiteral("jointrix-calc: cannot write")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY(run.err.endsWith(QLatin1Char('\n')));
    // Exactly one newline means the message is written once, however many rows or writes failed
    // before the program stopped.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    // After the run, /dev/full must still exist and not be a regular file. Writing a table to it
    // must not have put a file in the device's place.
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists()
            && !QFileInfo(QStringLiteral("/dev/full")).isFile());
}

void TestCli::tables_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines");

    // The CSV header that every table row must follow, ending with the status column.
    const QString header = QStringLiteral("form,grade,electrode,hf,lf,F,N,V,status");
    // Forms outermost, then grades, electrodes, hf, lf; fillet rows for every grade asked for.
    QTest::newRow("forms, grades and lengths in order")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--form=single,butt"),
                        QStringLiteral("--grade=2,3"), QStringLiteral("--hf=10:20:10"),
                        QStringLiteral("--lf=100")}
        << QStringList {header,
                        QStringLiteral("single,2,E43,10,100,160,160,160,ok"),
                        QStringLiteral("single,2,E43,20,100,320,320,320,ok"),
                        QStringLiteral("single,3,E43,10,100,160,160,160,ok"),
                        QStringLiteral("single,3,E43,20,100,320,320,320,ok"),
                        QStringLiteral("butt,2,E43,10,100,215,215,125,ok"),
                        QStringLiteral("butt,2,E43,20,100,410,410,240,ok"),
                        QStringLiteral("butt,3,E43,10,100,185,215,125,ok"),
                        QStringLiteral("butt,3,E43,20,100,350,410,240,ok")};
    // Loads in a table are written at full double precision, not rounded as in the report. That is
    // why 93.24 appears with its binary rounding, 93.23999999999998.
    QTest::newRow("lengths as given, loads in full")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--form=double"),
                        QStringLiteral("--electrode=E50,E55"), QStringLiteral("--hf=7"),
                        QStringLiteral("--lf=33.3")}
        << QStringList {header,
                        QStringLiteral("double,1,E50,7,33.3,93.23999999999998,93.23999999999998,"
                                       "93.23999999999998,ok"),
                        QStringLiteral("double,1,E55,7,33.3,102.56399999999998,102.56399999999998,"
                                       "102.56399999999998,ok")};
    // With --unchecked, lf 1e300 makes the row fail. Its loads are left empty and its status is
    // error, while the next row is still computed: 160 × 10 × -1 = -1600 N gives -1.6 with status
    // ok.
    QTest::newRow("failed row")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--unchecked"),
                        QStringLiteral("--hf=10"), QStringLiteral("--lf=1e300,-1")}
        << QStringList {header, QStringLiteral("single,1,E43,10,1e300,,,,error"),
                        QStringLiteral("single,1,E43,10,-1,-1.6,-1.6,-1.6,ok")};
    // JSON lines give the grade as a string, "1" here even for a lap weld, and the numbers as bare
    // JSON numbers.
    QTest::newRow("json lines")
        << QStringList {QStringLiteral("--table"),    QStringLiteral("--format=json"),
                        QStringLiteral("--form=lap"), QStringLiteral("--electrode=E55"),
                        QStringLiteral("--hf=16"),    QStringLiteral("--lf=50")}
        << QStringList {QStringLiteral(
               R"({"form":"lap","grade":"1","electrode":"E55","hf":16,"lf":50,"F":560,"N":560,"V":328,"status":"ok"})")};
}

// The expected output is the row's lines joined and ended with CRLF for CSV or LF for JSON lines,
// with status 0 and an empty standard error.
void TestCli::tables()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    const Run run = runCalc(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // The format is decided by the exact spelling --format=json in the row's arguments. A row that
    // chose JSON another way would be compared as CSV.
    const bool csv = !arguments.contains(QStringLiteral("--format=json"));
    QCOMPARE(run.out,
             lines.join(csv ? QLatin1String("\r\n") : QLatin1String("\n"))
                 + (csv ? QLatin1String("\r\n") : QLatin1String("\n")));
}

// Each row names the sheet file and the bytes its format begins with. A PDF starts with %PDF-. An
// ODF text document is a ZIP archive, so it starts with PK.
void TestCli::sheetFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start"); // what a file of the format begins with

    QTest::newRow("pdf") << QStringLiteral("sheet.pdf") << QByteArray("%PDF-");
    QTest::newRow("odf") << QStringLiteral("sheet.odt") << QByteArray("PK");
    QTest::newRow("html") << QStringLiteral("sheet.html") << QByteArray("<!DOCTYPE");
    QTest::newRow("text") << QStringLiteral("sheet.txt") << QByteArray("Jointrix");
    // The extension is matched without regard to case: SHEET.PDF still gives a PDF.
    QTest::newRow("extension in capitals") << QStringLiteral("SHEET.PDF") << QByteArray("%PDF-");
}

// The sheet is written only to the file. Standard output and standard error stay empty even with
// xcb named and a display at no server.
void TestCli::sheetFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The sheet needs a GUI application for the PDF's fonts, whatever platform the user's
    // settings name and with no runtime folder given.
    const Run run = runCalc(
        {QStringLiteral("--output"), path, QStringLiteral("--form=butt")},
        environmentWith({QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:8471"),
                         QStringLiteral("-XDG_RUNTIME_DIR")}));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith(start), bytes.left(40).constData());
    // Only text and HTML can be searched as UTF-8, and they must hold the heading of the butt form
    // the run asked for.
    if (name.endsWith(QLatin1String(".txt")) || name.endsWith(QLatin1String(".html")))
        QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("平焊缝连接计算：")));

    // A file that cannot be written is an error with its reason, and nothing is left behind.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/") + name);
    // A file in a folder that does not exist cannot be created. The expected status is 3, and the
    // message must quote the path.
    const Run failed = runCalc({QStringLiteral("--output"), missing});
    QCOMPARE(failed.exitCode, 3);
    QVERIFY2(failed.err.startsWith(QStringLiteral("jointrix-calc: cannot write '") + missing),
             qPrintable(failed.err));
    // No part of the file may be left at the missing path after the failure.
    QVERIFY(!QFileInfo::exists(missing));
}

// Each row gives a table file name, any extra options, and the --format whose standard-output
// table must equal the file byte for byte.
void TestCli::tableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options"); // besides --table and --output
    QTest::addColumn<QString>("format"); // of the same table on the standard output

    const QString csv = QStringLiteral("--format=csv");
    const QString json = QStringLiteral("--format=json");
    QTest::newRow("csv") << QStringLiteral("table.csv") << QStringList {} << csv;
    QTest::newRow("json") << QStringLiteral("table.json") << QStringList {} << json;
    // .JSONL in capitals is taken as JSON lines, as .json is.
    QTest::newRow("jsonl in capitals") << QStringLiteral("TABLE.JSONL") << QStringList {} << json;
    QTest::newRow("format that agrees")
        << QStringLiteral("table.json") << QStringList {json} << json;
    // A name without an extension gets CSV.
    QTest::newRow("no extension, csv") << QStringLiteral("table") << QStringList {} << csv;
    // An unknown extension leaves the choice to --format.
    QTest::newRow("other extension, --format's")
        << QStringLiteral("table.txt") << QStringList {json} << json;
}

// The file must hold the same bytes as the same table printed to standard output in the row's
// format. The second run's text is turned back into UTF-8 for the comparison.
void TestCli::tableFile()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(QString, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QStringList table = {QStringLiteral("--table"), QStringLiteral("--form=all")};
    const Run run = runCalc(table + options + QStringList {QStringLiteral("--output"), path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), runCalc(table + QStringList {format}).out.toUtf8());
}

// These rows reuse usageErrors through checkUsageErrors, so each must end in status 2 with the
// named fragments on the first line of standard error.
void TestCli::checkUsageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("named");

    const auto row = [](const char *name, const QStringList &arguments, const QStringList &named) {
        QTest::newRow(name) << arguments << named;
    };
    // Starts from the worked example and applies each replacement in turn. This way a row states
    // only the option it changes.
    const auto check = [](const QStringList &replaced) {
        // The worked example with some options given other values.
        QStringList arguments = workedExample();
        for (const QString &option : replaced) {
            // The name is the text before '='. For a switch such as --one-sided, which has no '=',
            // it is the whole argument, so nothing in the worked example matches it and the switch
            // is just added.
            const QString name = option.section(QLatin1Char('='), 0, 0);
            arguments.erase(std::remove_if(arguments.begin(), arguments.end(),
                                           [&name](const QString &a) {
                                               return a.section(QLatin1Char('='), 0, 0) == name;
                                           }),
                            arguments.end());
            // An argument ending in '=' only removes that option. For example, check({"--t1="})
            // gives the worked example without --t1, which must produce '--t1' is required.
            if (!option.endsWith(QLatin1Char('=')))
                arguments << option;
        }
        return arguments;
    };
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    // Q345 with E43 is not a pair the table has. The message must list the electrodes it does have
    // for that steel, E50 and E55.
    row("pair the table lacks names the steel's electrodes",
        check({s("--steel=Q345"), s("--electrode=E43")}), {s("E50"), s("E55")});
    row("unknown steel", check({s("--steel=S355")}),
        {s("'S355' for option '--steel'"), s("Q345GJ")});
    row("unknown electrode", check({s("--electrode=E70")}),
        {s("'E70' for option '--electrode'"), s("E60")});
    row("thickness of zero", check({s("--t1=0")}), {s("--t1")});
    row("negative thickness", check({s("--t2=-12")}), {s("--t2")});
    row("thickness past the table", check({s("--t2=100.5")}), {s("--t2")});
    row("thickness no number", check({s("--t1=ten")}), {s("'ten' for option '--t1'")});
    // Changing t1 and t2 to 16 and 40 makes Q345GJ a refused input, and the message must name the
    // steel.
    row("Q345GJ at 16 mm", check({s("--steel=Q345GJ"), s("--t1=16"), s("--t2=40")}), {s("Q345GJ")});
    row("leg of zero", check({s("--hf=0")}), {s("--hf")});
    row("leg past 100", check({s("--hf=100.5")}), {s("--hf")});
    row("length of zero", check({s("--lf=0")}), {s("--lf")});
    row("length past 10000", check({s("--lf=10000.5")}), {s("--lf")});
    row("load not a number", check({s("--normal=nan")}), {s("'nan' for option '--normal'")});
    row("load past a double", check({s("--shear=1e400")}), {s("'1e400' for option '--shear'")});
    row("infinite load", check({s("--shear=inf")}), {s("'inf' for option '--shear'")});
    row("t1 missing", check({s("--t1=")}), {s("'--t1' is required")});
    row("t2 missing", check({s("--t2=")}), {s("'--t2' is required")});
    row("lf missing", check({s("--lf=")}), {s("'--lf' is required")});
    row("hf missing for a fillet weld", check({s("--hf=")}), {s("'--hf' is required")});
    // The worked example keeps its --hf=8 when the form becomes butt. The complaint must name --hf
    // together with butt.
    row("hf for a butt weld", check({s("--form=butt")}), {s("'--hf'"), s("butt")});
    row("one-sided fillet weld", check({s("--one-sided")}), {s("'--one-sided'"), s("butt")});
    row("run-off plates on a lap weld", check({s("--form=lap"), s("--runoff")}),
        {s("'--runoff'"), s("butt")});
    row("check sheet of an unknown format", check({s("--output=check.doc")}),
        {s("'check.doc' for option '--output'"), s(".pdf")});
    row("check sheet with a format", check({s("--output=check.pdf"), s("--format=json")}),
        {s("'--format'"), s("'--output'")});
    row("html check", check({s("--format=html")}), {s("'html' for option '--format'")});
    // --unchecked is refused beside --check, and the message names both options.
    row("unchecked check", check({s("--unchecked")}), {s("'--unchecked'"), s("'--check'")});
    // Options that belong only to a check are refused without --check, so a leftover check option
    // cannot be silently ignored.
    row("check option without --check", {s("--t1=10")}, {s("'--t1'"), s("'--check'")});
    row("check switch without --check", {s("--dynamic")}, {s("'--dynamic'"), s("'--check'")});
    row("check table without t2", {s("--table"), s("--check"), s("--t1=10"), s("--lf=100")},
        {s("'--t2' is required")});
    // Q235 with E60 leaves no steel and electrode pair, so the table would have no row at all.
    row("check table of no pair the standard gives",
        {s("--table"), s("--check"), s("--steel=Q235"), s("--electrode=E60"), s("--t1=10"),
         s("--t2=10"), s("--hf=6"), s("--lf=100")},
        {s("no row is left")});
    // t1 20:100:1 gives 81 values and lf 40:10000:1 gives 9961, about 807,000 rows. All forms,
    // steels and electrodes then multiply this past the ten million limit.
    row("check table of too many rows",
        {s("--table"), s("--check"), s("--form=all"), s("--steel=all"), s("--electrode=all"),
         s("--t1=20:100:1"), s("--t2=20"), s("--hf=6"), s("--lf=40:10000:1")},
        {s("10000000 rows")});
    row("check table in html", check({s("--table"), s("--format=html")}),
        {s("'html' for option '--format'")});
}

// QFETCH in usageErrors reads the current row of checkUsageErrors_data by column name, so the same
// assertions run on these rows.
void TestCli::checkUsageErrors()
{
    usageErrors();
}

// The report of the worked example, as the program prints it: the subscripts of the report's
// markup written as plain letters, its squares as ².
void TestCli::checkText()
{
    // The expected lines trace the worked example. he = 0.7 × 8 = 5.6, lw = 200 − 2 × 8 = 184, and
    // Aw = 2 × 5.6 × 184 = 2060.8. Then τf = 300000 / 2060.8 = 145.575 and η = 145.575 / 160 =
    // 0.91. Vu = 160 × 2060.8 / 1000 = 329.728, and Nu = 1.22 × Vu = 402.268.
    const Run run = runCalc(workedExample());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(
        run.out,
        report(
            {QStringLiteral("双边角焊缝按GB 50017-2017验算："),
             QStringLiteral("已知：钢材Q235，E43型焊条，t1=10mm，t2=12mm，hf=8mm，lf=200mm，N=0kN，"
                            "V=300kN；"),
             QStringLiteral(
                 "焊缝有效厚度：he=0.7hf=0.7×8=5.6mm（11.2.2，两焊件间隙不大于1.5mm）；"),
             QStringLiteral("焊缝计算长度：lw=lf-2hf=200-2×8=184mm（11.2.2）；"),
             QStringLiteral("焊缝有效面积：Aw=2×he·lw=2×5.6×184=2060.8mm²；"),
             QStringLiteral("角焊缝强度设计值：ffw=160N/mm²（表4.4.5，Q235，E43型焊条）；"),
             QStringLiteral("正面角焊缝强度增大系数：βf=1.22（静力荷载，11.2.2）；"),
             QStringLiteral(
                 "垂直于焊缝长度方向的应力：σf=|N|/Aw=0×1000/2060.8=0N/mm²（11.2.2-1）；"),
             QStringLiteral(
                 "沿焊缝长度方向的剪应力：τf=|V|/Aw=300×1000/2060.8=145.575N/mm²（11.2.2-2）"
                 "；"),
             QStringLiteral("验算比：η=√((σf/βf)²+τf²)/(αf·ffw)=√((0/1.22)²+145.575²)/(1×160)=0.91"
                            "（11.2.2-3）；"),
             QStringLiteral("承载力设计值：Nu=βf·αf·ffw·Aw=1.22×1×160×2060.8/1000=402.268kN，"
                            "Vu=αf·ffw·Aw=1×160×2060.8/1000=329.728kN；"),
             QStringLiteral(
                 "最小计算长度（11.3.5-1）：要求lw≥max(8hf，40)=max(8×8，40)=64mm，实际lw=184mm，"
                 "满足；"),
             QStringLiteral(
                 "最小焊脚尺寸（11.3.5-3）：要求hf≥表11.3.5（较厚件t=12mm）=5mm，实际hf=8mm，"
                 "满足；"),
             QStringLiteral("强度（11.2.2）：要求η≤1，实际η=0.91，满足；"),
             QStringLiteral("满足全部规定的最小焊缝长度：lf=184mm；"),
             QStringLiteral("验算结论：满足GB 50017-2017的规定。")}));
}

// JSON output of a check is a single object on one line, whose keys and values are checked against
// the worked example.
void TestCli::checkJson()
{
    const Run run = runCalc(workedExample({QStringLiteral("--format=json")}));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY(run.out.endsWith(QLatin1Char('\n')));
    // Exactly one newline, at the end: the object must not be spread over lines.
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(run.out));
    // The keys in this order, the input echoed first.
    QStringList keys;
    // Each key must appear in the text as a key, so a key that only appears inside a string value
    // does not count.
    for (const char *name :
         {"form", "steel",       "electrode", "grade",  "t1",          "t2",
          "hf",   "lf",          "normal",    "shear",  "dynamic",     "low_hydrogen",
          "site", "one_sided",   "runoff",    "code",   "welds",       "he",
          "lw",   "area",        "strengths", "beta_f", "alpha_f",     "sigma",
          "tau",  "utilisation", "capacity",  "rules",  "required_lf", "ok"}) {
        const QString key = QLatin1String(name);
        keys << key;
        QVERIFY2(run.out.contains(QLatin1Char('"') + key + QLatin1String("\":")), qPrintable(key));
    }
    // QJsonObject returns its keys sorted. Comparing them with the sorted list shows that no key
    // is missing and none is extra.
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(json.keys(), sorted);
    // Each key must be found at or after the previous key's position. This fixes their order in
    // the text, which the parsed object alone cannot show. A key that is missing gives -1 and
    // fails.
    qsizetype at = 0;
    for (const QString &key : keys) {
        const qsizetype next = run.out.indexOf(QLatin1Char('"') + key + QLatin1String("\":"), at);
        QVERIFY2(next >= at, qPrintable(key));
        at = next;
    }
    QCOMPARE(json.value(QLatin1String("form")).toString(), QStringLiteral("double"));
    QCOMPARE(json.value(QLatin1String("steel")).toString(), QStringLiteral("Q235"));
    // The worked example is a fillet weld, which has no grade, so the grade is null rather than
    // absent.
    QVERIFY(json.value(QLatin1String("grade")).isNull());
    QCOMPARE(json.value(QLatin1String("code")).toString(), QStringLiteral("GB 50017-2017"));
    QCOMPARE(json.value(QLatin1String("welds")).toInt(), 2);
    // Numbers in the shortest text that reads back to the same double.
    QVERIFY2(run.out.contains(QLatin1String(R"("he":5.6,"lw":184,"area":2060.8,)")),
             qPrintable(run.out));
    // A fillet weld has a single strength, fw, which is 160 for Q235 with E43.
    QCOMPARE(json.value(QLatin1String("strengths")).toObject().keys(),
             QStringList {QStringLiteral("fw")});
    QCOMPARE(
        json.value(QLatin1String("strengths")).toObject().value(QLatin1String("fw")).toDouble(),
        160.0);
    QCOMPARE(json.value(QLatin1String("beta_f")).toDouble(), 1.22);
    QCOMPARE(json.value(QLatin1String("alpha_f")).toDouble(), 1.0);
    // 300000 / 2060.8 = 145.5745…, so τ lies within 0.005 of 145.57, and η = 145.5745 / 160 =
    // 0.9098… lies within 0.0005 of 0.910.
    QVERIFY(qAbs(json.value(QLatin1String("tau")).toDouble() - 145.57) < 0.005);
    QVERIFY(qAbs(json.value(QLatin1String("utilisation")).toDouble() - 0.910) < 0.0005);
    const QJsonObject capacity = json.value(QLatin1String("capacity")).toObject();
    QCOMPARE(capacity.keys(), (QStringList {QStringLiteral("normal"), QStringLiteral("shear")}));
    // The shear capacity is 160 × 2060.8 / 1000 = 329.728 kN. The normal capacity adds βf = 1.22:
    // 402.268.
    QVERIFY(qAbs(capacity.value(QLatin1String("shear")).toDouble() - 329.728) < 1e-9);
    QVERIFY(qAbs(capacity.value(QLatin1String("normal")).toDouble() - 402.268) < 0.0005);
    const QJsonArray rules = json.value(QLatin1String("rules")).toArray();
    QStringList ids;
    // Every rule object has the same five keys, in QJsonObject's sorted order, and in the worked
    // example each is satisfied.
    for (const QJsonValue &rule : rules) {
        QCOMPARE(rule.toObject().keys(),
                 (QStringList {QStringLiteral("clause"), QStringLiteral("id"), QStringLiteral("ok"),
                               QStringLiteral("provided"), QStringLiteral("required")}));
        QVERIFY(rule.toObject().value(QLatin1String("ok")).toBool());
        ids << rule.toObject().value(QLatin1String("id")).toString();
    }
    // The rules come in the order of the report's rule lines: minimum length, minimum size, then
    // strength.
    QCOMPARE(ids,
             (QStringList {QStringLiteral("min_length"), QStringLiteral("min_size"),
                           QStringLiteral("strength")}));
    // required_lf here equals lw, 184, the value the report's next-to-last line gives.
    QCOMPARE(json.value(QLatin1String("required_lf")).toInt(), 184);
    QCOMPARE(json.value(QLatin1String("ok")).toBool(), true);

    // A butt weld has ft, fc and fv, three capacities and no leg, βf or αf.
    const Run butt = runCalc({QStringLiteral("--check"), QStringLiteral("--format=json"),
                              QStringLiteral("--form=butt"), QStringLiteral("--grade=3"),
                              QStringLiteral("--t1=10"), QStringLiteral("--t2=12"),
                              QStringLiteral("--lf=200"), QStringLiteral("--normal=-100")});
    // This second run is a butt weld carrying -100 kN of compression. It must also pass with
    // status 0.
    QCOMPARE(butt.exitCode, 0);
    const QJsonObject b = QJsonDocument::fromJson(butt.out.toUtf8()).object();
    QCOMPARE(b.value(QLatin1String("grade")).toString(), QStringLiteral("3"));
    // A butt weld has no leg size and no βf or αf, so these keys are null.
    for (const char *none : {"hf", "beta_f", "alpha_f"})
        QVERIFY2(b.value(QLatin1String(none)).isNull(), none);
    // A butt weld's strengths and capacities come as three separate values each, in sorted key
    // order.
    QCOMPARE(b.value(QLatin1String("strengths")).toObject().keys(),
             (QStringList {QStringLiteral("fc"), QStringLiteral("ft"), QStringLiteral("fv")}));
    QCOMPARE(b.value(QLatin1String("capacity")).toObject().keys(),
             (QStringList {QStringLiteral("compression"), QStringLiteral("shear"),
                           QStringLiteral("tension")}));
    // The compression stays negative in sigma: -100000 N over 10 × 180 mm², with lw 180 being 200
    // less 2 × 10.
    QCOMPARE(b.value(QLatin1String("sigma")).toDouble(), -100000.0 / (10 * 180));
    // Each rule names the clause the report applies: a butt weld's strength is 11.2.1.
    QStringList buttRules;
    // Each entry joins a rule's id and its clause, so the comparison fixes both the rules a butt
    // check applies and the clause each names.
    for (const QJsonValue &rule : b.value(QLatin1String("rules")).toArray()) {
        buttRules << rule.toObject().value(QLatin1String("id")).toString() + QLatin1Char(' ')
                + rule.toObject().value(QLatin1String("clause")).toString();
    }
    QCOMPARE(buttRules,
             (QStringList {QStringLiteral("positive_length 11.2.1"),
                           QStringLiteral("strength 11.2.1")}));
}

// Status 4 marks a check that is not satisfied. It is kept apart from the usage errors (2) and the
// write failures (3).
void TestCli::checkStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");

    QTest::newRow("satisfied") << workedExample() << 0;
    // With lf 150, lw = 150 − 16 = 134 and Aw = 2 × 5.6 × 134 = 1500.8. Then τf = 300000 / 1500.8
    // = 199.9 and η = 199.9 / 160 = 1.25, over 1.
    QTest::newRow("too short for its load") << workedExample({QStringLiteral("--lf=150")}) << 4;
    // With no load, lf 50 gives lw = 50 − 16 = 34, under the 64 that the minimum length rule asks
    // for.
    QTest::newRow("too short by the rules, no load")
        << workedExample({QStringLiteral("--lf=50"), QStringLiteral("--shear=0")}) << 4;
    // lf 10 is shorter than twice hf, 16, so no positive length is left for the weld. The check
    // must fail with 4 rather than end in an error.
    QTest::newRow("no area at all") << workedExample({QStringLiteral("--lf=10")}) << 4;
    QTest::newRow("json of a failed check")
        << workedExample({QStringLiteral("--lf=150"), QStringLiteral("--format=json")}) << 4;
}

// Each status must come with an empty standard error and a non-empty report. The JSON or text
// verdict must agree with the status.
void TestCli::checkStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const Run run = runCalc(arguments);
    QCOMPARE(run.exitCode, status);
    QCOMPARE(run.err, QString());
    QVERIFY(!run.out.isEmpty());
    // JSON reports the outcome in its ok key, which must be true exactly when the status is 0.
    if (arguments.contains(QStringLiteral("--format=json"))) {
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(json.value(QLatin1String("ok")).toBool(), status == 0);
    } else {
        // The verdict is the last line, and it says what the status says.
        const QString verdict = run.out.trimmed().section(QLatin1Char('\n'), -1);
        // The last non-blank line is the verdict. It contains the failing wording, as in fails in
        // checkSheetFiles_data, only when the status is 4.
        QVERIFY2(verdict.startsWith(QStringLiteral("验算结论：")), qPrintable(verdict));
        QCOMPARE(verdict.contains(QStringLiteral("不满足")), status == 4);
    }
}

// Each row names the sheet file, any extra options, the expected status and the verdict that must
// appear in the file's text.
void TestCli::checkSheetFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("more"); // beside the worked example's options
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("verdict");

    const QString holds = QStringLiteral("验算结论：满足GB 50017-2017的规定。");
    const QString fails = QStringLiteral("验算结论：不满足GB 50017-2017的规定！");
    QTest::newRow("pdf") << QStringLiteral("check.pdf") << QStringList() << 0 << holds;
    QTest::newRow("odf") << QStringLiteral("check.odt") << QStringList() << 0 << holds;
    QTest::newRow("html") << QStringLiteral("check.html") << QStringList() << 0 << holds;
    QTest::newRow("text") << QStringLiteral("check.txt") << QStringList() << 0 << holds;
    QTest::newRow("text of a weld too short")
        << QStringLiteral("check.txt") << QStringList {QStringLiteral("--lf=150")} << 4 << fails;
    QTest::newRow("pdf of a weld too short")
        << QStringLiteral("check.pdf") << QStringList {QStringLiteral("--lf=150")} << 4 << fails;
}

// A check sheet written to a file still gives the check's status: 4 for a weld too short. Nothing
// may appear on either output stream.
void TestCli::checkSheetFiles()
{
    QFETCH(QString, name);
    QFETCH(QStringList, more);
    QFETCH(int, exitCode);
    QFETCH(QString, verdict);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const Run run = runCalc(workedExample(more + QStringList {QStringLiteral("--output"), path}));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString());
    // The text is read back with pdftotext for PDF, by extracting content.xml with unzip for ODF,
    // and as it is for text and HTML.
    QProcess reader;
    if (name.endsWith(QLatin1String(".pdf"))) {
        reader.start(QStringLiteral("pdftotext"),
                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    } else if (name.endsWith(QLatin1String(".odt"))) {
        reader.start(QStringLiteral("unzip"),
                     {QStringLiteral("-p"), path, QStringLiteral("content.xml")});
    } else {
        reader.start(QStringLiteral("cat"), {path});
    }
    // All three tools must finish within 30 seconds. A tool that is not installed fails to start,
    // and the wait then returns false.
    QVERIFY(reader.waitForFinished(30000));
    // The verdict and the check's clauses, whatever markup the format puts between words.
    QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // Tags and all whitespace are removed, so words split by markup or line breaks in any format
    // still match as one string.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>|\\s")));
    // Spaces are also removed from the expected parts, so that they match the stripped text: the
    // verdict, and the clause and table references the sheet must cite.
    for (const QString &part :
         {verdict, QStringLiteral("GB50017-201711.3.5-1"), QStringLiteral("GB50017-2017表4.4.5")})
        QVERIFY2(text.contains(QString(part).remove(QLatin1Char(' '))),
                 qPrintable(name + QStringLiteral(": no ") + part));

    // A file that cannot be written is an error with its reason, and nothing is left behind.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/") + name);
    // The failure case is the same as in sheetFiles, but through --check. Status 3 must win over
    // the check's own result, and no file may be left behind.
    const Run failed = runCalc(workedExample({QStringLiteral("--output"), missing}));
    QCOMPARE(failed.exitCode, 3);
    QVERIFY2(failed.err.startsWith(QStringLiteral("jointrix-calc: cannot write '") + missing),
             qPrintable(failed.err));
    QVERIFY(!QFileInfo::exists(missing));
}

// A value on the wrong side of its limit by less than the report's decimals: the input is
// echoed as given and the rule's value with the digits that show which side it is on.
void TestCli::checkNearTheLimit_data()
{
    // Each row gives arguments near a rule's limit and fragments that must appear in the report,
    // showing the inputs as given and the decisive digits.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines"); // parts of the report's lines

    // The shear capacity is 329.728 kN, so 329.8 kN gives η = 329.8 / 329.728 = 1.00022. It must
    // print as 1.0002, not round down to 1.
    QTest::newRow("utilisation 1.0002")
        << workedExample({QStringLiteral("--shear=329.8")})
        << QStringList {QStringLiteral("V=329.8kN；"),
                        QStringLiteral("强度（11.2.2）：要求η≤1，实际η=1.0002，不满足；")};
    // lw = 79.9996 − 16 = 63.9996, just under the 64 required. The report must show those digits
    // and not round the value to 64.
    QTest::newRow("lf 79.9996")
        << workedExample({QStringLiteral("--lf=79.9996"), QStringLiteral("--shear=0")})
        << QStringList {QStringLiteral("，lf=79.9996mm，"),
                        QStringLiteral("要求lw≥max(8hf，40)=max(8×8，40)=64mm，实际lw=63.9996mm，"
                                       "不满足；")};
    // 4.9996 is just under the required 5 mm leg and must be printed in full, with the verdict
    // that fails.
    QTest::newRow("hf 4.9996") << workedExample(
        {QStringLiteral("--hf=4.9996"), QStringLiteral("--shear=0")})
                               << QStringList {QStringLiteral("，hf=4.9996mm，"),
                                               QStringLiteral("=5mm，实际hf=4.9996mm，不满足；")};
    // lf 80 gives lw exactly 64, which meets the rule, because it is an at-least rule.
    QTest::newRow("at the limit") << workedExample(
        {QStringLiteral("--lf=80"), QStringLiteral("--shear=0")})
                                  << QStringList {QStringLiteral("，lf=80mm，"),
                                                  QStringLiteral("=64mm，实际lw=64mm，满足；")};
}

// Rows on either side of a limit are allowed, so the status may be 0 or 4. Each expected fragment
// is looked for anywhere in the output.
void TestCli::checkNearTheLimit()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    const Run run = runCalc(arguments);
    QVERIFY(run.exitCode == 0 || run.exitCode == 4);
    for (const QString &line : lines)
        QVERIFY2(run.out.contains(line), qPrintable(line + QStringLiteral(" not in\n") + run.out));
}

// The text sheet holds the report's steps as the report prints them: its squares stay squares
// (2112mm², 118.371²), no number gains a last digit.
void TestCli::checkTextFileAsTheReport_data()
{
    QTest::addColumn<QStringList>("arguments");

    // A butt check in Q345 under both compression and shear covers the butt steps. The loop below
    // adds each fillet form, also under a normal load, so that their squares appear.
    const QStringList butt = {QStringLiteral("--check"),      QStringLiteral("--form=butt"),
                              QStringLiteral("--steel=Q345"), QStringLiteral("--grade=3"),
                              QStringLiteral("--t1=12"),      QStringLiteral("--t2=16"),
                              QStringLiteral("--lf=200"),     QStringLiteral("--normal=-150"),
                              QStringLiteral("--shear=250")};
    QTest::newRow("butt") << butt;
    for (const char *form : {"single", "double", "lap"})
        QTest::newRow(form) << workedExample(
            {QStringLiteral("--form=") + QLatin1String(form), QStringLiteral("--normal=50")});
}

void TestCli::checkTextFileAsTheReport()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.txt"));
    // The same arguments run once to standard output and once into a text sheet. The two runs must
    // give the same status.
    const Run report = runCalc(arguments);
    const Run sheet = runCalc(arguments + QStringList {QStringLiteral("--output"), path});
    QCOMPARE(sheet.exitCode, report.exitCode);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The sheet is split into lines so that each step of the report is matched as a whole line,
    // not as a fragment of one.
    const QStringList written = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The steps: after the heading and the inputs, before the rules and the last two lines.
    const QStringList lines = report.out.trimmed().split(QLatin1Char('\n'));
    int steps = 0;
    // mid(2) skips the heading and the input line. The first line containing the requirement
    // wording starts the rules, where the loop stops.
    for (const QString &line : lines.mid(2)) {
        if (line.contains(QStringLiteral("：要求")))
            break;
        QVERIFY2(written.contains(line), qPrintable(line));
        ++steps;
    }
    // At least six steps must have been compared, so that an early stop cannot pass with almost
    // nothing checked.
    QVERIFY(steps >= 6);
    QVERIFY(report.out.contains(QStringLiteral("mm²")));
}

// Each row gives table arguments with --check and the text the output must begin with.
void TestCli::checkTables_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start"); // the first lines of the output

    const QStringList table = {QStringLiteral("--table"), QStringLiteral("--check")};
    // Exit 0 for a whole table, failed rows and all; lap overlaps fail at 60 mm (5 × 10 mm
    // needs 50, so they hold), butt rows once with hf empty.
    QTest::newRow("csv") << table
            + QStringList {QStringLiteral("--form=double,butt"),
                           QStringLiteral("--t1=10"),
                           QStringLiteral("--t2=12"),
                           QStringLiteral("--hf=8"),
                           QStringLiteral("--lf=150,200"),
                           QStringLiteral("--shear=300")}
                         << QStringLiteral(
                                "form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,"
                                "utilisation,status\r\n"
                                "double,Q235,E43,,10,12,8,150,0,300,5.6,134,");
    // normal 0:100:100 gives two rows, 0 and 100. A butt weld has a null hf, and he is 10 and lw
    // is 180 for parts of 10 and 12 mm.
    QTest::newRow("json lines")
        << table
            + QStringList {QStringLiteral("--format=json"), QStringLiteral("--form=butt"),
                           QStringLiteral("--t1=10"),       QStringLiteral("--t2=12"),
                           QStringLiteral("--lf=200"),      QStringLiteral("--normal=0:100:100")}
        << QStringLiteral(
               R"({"form":"butt","steel":"Q235","electrode":"E43","grade":"1","t1":10,"t2":12,"hf":null,"lf":200,"normal":0,"shear":0,"he":10,"lw":180,"utilisation":0,"status":"ok"})"
               "\n"
               R"({"form":"butt","steel":"Q235","electrode":"E43","grade":"1","t1":10,"t2":12,"hf":null,"lf":200,"normal":100,"shear":0,"he":10,"lw":180,"utilisation":)");
}

// A check table exits with 0 even when rows fail, unlike a single check. Only the start of the
// output is compared.
void TestCli::checkTables()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    const Run run = runCalc(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(start), qPrintable(run.out));
}

void TestCli::checkWriteFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Stdout>("output");
    QTest::addColumn<QString>("reason"); // the system's reason, where the message names it

    // The reason as the system gives it, the same for a report and a table.
    const QString noSpace
        = QStringLiteral("to the standard output: ") + QString::fromUtf8(std::strerror(ENOSPC));
    // The reason for a broken pipe, prefixed with what was being written. The check rows expect
    // the message to name the standard output.
    const QString brokenPipe
        = QStringLiteral("to the standard output: ") + QString::fromUtf8(std::strerror(EPIPE));
    // A check report sent to /dev/full must name ENOSPC's text.
    QTest::newRow("check report to a full device") << workedExample() << Stdout::Full << noSpace;
    // A lost report outranks a failed check.
    QTest::newRow("failed check into a broken pipe")
        << workedExample({QStringLiteral("--lf=150"), QStringLiteral("--format=json")})
        << Stdout::BrokenPipe << brokenPipe;
    // A check table to /dev/full fails on its first write, as a report does, and must give the
    // same reason.
    QTest::newRow("check table to a full device")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--check"),
                        QStringLiteral("--t1=10"), QStringLiteral("--t2=10"),
                        QStringLiteral("--hf=6"),  QStringLiteral("--lf=100")}
        << Stdout::Full << noSpace;
    // lf 1:10000:1 gives 10000 rows. The reader is closed before the program starts writing, so
    // writing any of them fails with EPIPE.
    QTest::newRow("check table into a broken pipe")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--check"),
                        QStringLiteral("--t1=10"), QStringLiteral("--t2=10"),
                        QStringLiteral("--hf=6"),  QStringLiteral("--lf=1:10000:1")}
        << Stdout::BrokenPipe << brokenPipe;
    // With standard output closed, the check only needs the status and the "cannot write" start,
    // so no reason is given.
    QTest::newRow("check table to a closed output")
        << QStringList {QStringLiteral("--table"), QStringLiteral("--check"),
                        QStringLiteral("--t1=10"), QStringLiteral("--t2=10"),
                        QStringLiteral("--hf=6"),  QStringLiteral("--lf=100")}
        << Stdout::Closed << QString();
}

// QFETCH inside writeFailures reads the current row of checkWriteFailures_data, so the same status
// and message assertions apply.
void TestCli::checkWriteFailures()
{
    writeFailures();
}

// The help must describe the check: its options with their units, the steels and electrodes it
// knows, the check table's columns, and status 4.
void TestCli::checkHelp()
{
    const Run run = runCalc({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char *part :
         {"--check", "GB 50017-2017", "--steel <steel>", "Q345GJ", "--t1 <mm>", "--t2 <mm>",
          "--normal <kN>", "--shear <kN>", "--dynamic", "--low-hydrogen", "--site", "--one-sided",
          "--runoff", "E60 Q420", "Q460 E55", "utilisation,status", "4  with --check"})
        QVERIFY2(run.out.contains(QString::fromUtf8(part)), part);
}

// The test binary needs no GUI itself. Every GUI concern is inside the jointrix-calc processes it
// starts.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
