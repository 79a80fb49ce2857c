// jointrix-calc --group as scripts and engineers run it: the worked examples' reports, the JSON
// of each family, the exit statuses, and every bad input refused with one line.

#include "../common/Environment.h"
#include "CalcRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the jointrix-calc binary through runCalc with `--group` arguments and checks each Run's
// standard output, standard error and exit status against what scripts rely on. The exit statuses
// checked are 0 when every rule is met, 4 when a rule fails, 2 for refused input (a one-line
// message plus HelpPointer) and 3 when output cannot be written. The free helpers build the
// argument lists of five examples, and `with` swaps, adds or drops one valued option so that each
// bad-input row is one change from a good run. Each `_data` slot feeds rows to the QtTest slot of
// the same name. The temporary directory `m_dir` is shared by every slot for the CSV inputs and
// the picture and sheet outputs, which is why `initTestCase` must verify it first.
QStringList args(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *a : list)
        out << QString::fromUtf8(a);
    return out;
}

// The first worked example at P = 197.8 kN: 0.8P along the plate, 0.6P along the welds and
// 0.6P × 0.120 m in the plate's plane.
QStringList workedPlate()
{
    // 158.24 = 0.8 × 197.8, 118.68 = 0.6 × 197.8 and 14.2416 = 118.68 × 0.120. The check lands at
    // η = 0.9999, just inside the limit, which is why `statuses` raising `--normal` to 170 is
    // enough to make it fail.
    return args({"--group", "plate", "--l", "302", "--t1", "10", "--t2", "10", "--hf", "6",
                 "--normal", "158.24", "--shear", "118.68", "--moment", "14.2416"});
}

// The failing example: the web's welds reach η = 1.033, so every run built on it exits 4 and
// serves as the failing row in the status, JSON, picture and sheet tests.
QStringList workedISection()
{
    return args({"--group", "i-section", "--b", "200", "--tf", "12", "--hw", "376", "--tw", "10",
                 "--hf", "5", "--t2", "12", "--shear", "300", "--moment", "100"});
}

// The third: two equal angles, three sides, N 1000 kN, b 125, hf 8, k1 2/3.
QStringList workedAngles()
{
    // k1 is spelled out to sixteen digits so the report's k2 = 1 − k1 prints as
    // 0.33333333333333337, the exact text the worked-example row expects.
    return args({"--group",  "angle", "--layout", "three", "--k1",  "0.6666666666666666",
                 "--b",      "125",   "--t1",     "10",    "--t2",  "12",
                 "--hf1",    "8",     "--hf2",    "8",     "--hf3", "8",
                 "--normal", "1000"});
}

// An I-section butt-welded without run-off plates. The web's counted length is hw − 2t = 300 − 2×8
// = 284 mm, and the check passes with status 0.
QStringList buttI()
{
    return args({"--group", "butt-i", "--b", "200", "--tf", "10", "--hw", "300", "--tw", "8",
                 "--shear", "200", "--moment", "100"});
}

// An oblique butt weld at 60° with `--runoff`, so nothing is deducted from lw = b/sinθ =
// 200/sin60° = 230.94 mm.
QStringList oblique()
{
    return args({"--group", "oblique", "--b", "200", "--t1", "10", "--t2", "12", "--theta", "60",
                 "--normal", "300", "--runoff"});
}

// `arguments` with `option` given `value` instead (or added), or left out for an empty value.
QStringList with(QStringList arguments, const char *option, const char *value)
{
    const QString name = QString::fromUtf8(option);
    // Only the first occurrence is found. The name and the entry after it are removed together, so
    // this suits options that take a value. A replacement goes to the end of the list, not to the
    // old position.
    const qsizetype at = arguments.indexOf(name);
    if (at >= 0)
        arguments.remove(at, 2);
    // An empty value leaves the option out entirely. For example, `with(workedPlate(), "--l", "")`
    // drops "--l" and "302" for the "a dimension missing" row.
    if (*value != '\0')
        arguments << name << QString::fromUtf8(value);
    return arguments;
}

// Trimming first drops the final newline, so the last element is the verdict line and no empty
// string trails. Whole lines are kept so `workedExamples` can match each one exactly.
QStringList lines(const Run &run)
{
    return run.out.trimmed().split(QLatin1Char('\n'));
}

QStringList keysInOrder(const QString &json, const QStringList &keys)
{
    // The object's own keys as written, in their order, found after each other.
    QStringList found;
    qsizetype at = 0;
    for (const QString &key : keys) {
        // A plain text search for `"key":` starting at the previous match, so a key from a nested
        // object that happens to lie after it also counts. A missing key gives −1, which is below
        // `at` and stops the scan. The returned prefix is shorter than `keys` whenever one key is
        // absent or out of order.
        const qsizetype next = json.indexOf(QLatin1Char('"') + key + QLatin1String("\":"), at);
        if (next < at)
            break;
        found << key;
        at = next;
    }
    return found;
}

} // namespace

// QtTest runs the private slots in declaration order, feeding each `_data` slot's rows to its
// partner. Everything each slot checks comes from separate runCalc processes, so slots share only
// `m_dir`.
class TestCliGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void workedExamples_data();
    void workedExamples();
    void jsonKeys_data();
    void jsonKeys();
    void customGroup();
    void statuses_data();
    void statuses();
    void badInput_data();
    void badInput();
    void sameInEveryLocale();
    void help();
    void picture_data();
    void picture();
    void sheet_data();
    void sheet();

private:
    // Created once for the whole test object and removed with it. It holds the CSV files that
    // `file` writes and the outputs of `picture` and `sheet`.
    QTemporaryDir m_dir;
    QString file(const char *name, const QByteArray &text) const;
};

// Opening WriteOnly truncates any earlier file of that name. The path is returned whether or not
// the write took place, so callers can pass it straight to `--welds`.
QString TestCliGroup::file(const char *name, const QByteArray &text) const
{
    QString path = m_dir.filePath(QString::fromUtf8(name));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(text);
    return path;
}

void TestCliGroup::initTestCase()
{
    // If this fails, QtTest skips every other slot, so no test runs against a missing directory.
    QVERIFY(m_dir.isValid());
}

void TestCliGroup::workedExamples_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected"); // lines the report holds, exactly

    // The reports are Chinese text, so every expected line is decoded from UTF-8 before being
    // compared with the decoded standard output.
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    // σf = 0.8P/(2·4.2·290) + 6·Mx/(2·4.2·290²), τf = 0.6P/(2·4.2·290); η = 1 at P ≈ 197.8.
    QTest::newRow("plate welded on both sides")
        << workedPlate() << 0
        << QStringList {
               s("板件两侧角焊缝按GB 50017-2017验算："),
               s("已知：钢材Q235，E43型焊条，l=302mm，t1=10mm，hf=6mm，t2=10mm，Fz=158.24kN，"
                 "Fy=118.68kN，Mx=14.2416kN·m；"),
               s("焊缝0（左侧焊缝）：(-5，-145)～(-5，145)，hf=6mm，he=0.7hf=4.2mm，lw=290mm；"),
               s("焊缝群截面特性（各焊缝为宽he的线，对形心）：A=Σhelw=2436mm²，x0=0mm，y0=0mm，"
                 "Ix=17072300mm⁴，Iy=60900mm⁴，Ixy=0mm⁴，Ip=Ix+Iy=17133200mm⁴；"),
               s("τy=Fy/A+Mz·dx/Ip=118.68×1000/2436+0×10⁶×(-5)/17133200=48.719N/mm²；"),
               s("沿焊缝长度方向的剪应力：τf=|τx·cosφ+τy·sinφ|=|0×0+48.719×1|=48.719N/mm²"
                 "（11.2.2）；"),
               s("验算比：η=√((σf/βf)²+τf²)/(αf·ffw)=√((185.917/1.22)²+48.719²)/(1×160)="
                 "0.9999（11.2.2-3）；"),
               s("焊缝0（左侧焊缝）强度（11.2.2）：要求η≤1，实际η=0.9999，满足；"),
               s("满足全部规定的最小焊脚尺寸（各焊缝按此重算）：hf=6mm；"),
               s("验算结论：满足GB 50017-2017的规定。")};
    // lw 190 outside, 90 inside, 376 on the web; Ix = 3.5 × 36 783 403 mm⁴; the web's welds
    // take the shear.
    QTest::newRow("I-section welded all round")
        << workedISection() << 4
        << QStringList {
               s("焊缝1（上翼缘内侧左焊缝）：(-95，188)～(-5，188)，hf=5mm，he=0.7hf=3.5mm，"
                 "lw=90mm；"),
               s("焊缝3（腹板左侧焊缝）：(-5，-188)～(-5，188)，hf=5mm，he=0.7hf=3.5mm，lw="
                 "376mm；"),
               s("焊缝群截面特性（各焊缝为宽he的线，对形心）：A=Σhelw=5222mm²，x0=0mm，y0=0mm，"
                 "Ix=128741909.333mm⁴，Iy=8067383.333mm⁴，Ixy=0mm⁴，Ip=Ix+Iy=136809292.667mm⁴；"),
               s("τy=Fy/Ay+Mz·dx/Ip=300×1000/2632+0×10⁶×(-5)/136809292.667=113.982N/mm²；"),
               s("焊缝0（上翼缘外侧焊缝）最小焊脚尺寸（11.3.5-3）：要求hf≥表11.3.5（较厚件t=12mm）"
                 "=5mm，实际hf=5mm，满足；"),
               s("焊缝3（腹板左侧焊缝）强度（11.2.2）：要求η≤1，实际η=1.033，不满足；"),
               s("满足全部规定的最小焊脚尺寸（各焊缝按此重算）：hf=6mm；"),
               s("验算结论：不满足GB 50017-2017的规定！")};
    // N3 = 273.28 kN; N1 = 530.03 kN → lw1 ≥ 295.8, 304 mm; N2 = 196.69 kN → lw2 ≥ 109.8, 118 mm.
    QTest::newRow("two angles, three sides")
        << workedAngles() << 0
        << QStringList {
               s("端焊缝：N3=n·0.7hf3·b·βf·ffw=2×0.7×8×125×1.22×160/1000=273.28kN；"),
               s("肢背焊缝：N1=k1N-N3/2=0.6666666666666666×1000-273.28/2=530.027kN；肢尖焊缝："
                 "N2=k2N-N3/2=0.33333333333333337×1000-273.28/2=196.693kN；"),
               s("肢背焊缝：N1=530.027kN，he=5.6mm，所需计算长度lw≥N1/(n·he·αf·ffw)，且不小于"
                 "max(8hf，40)，得295.774mm（11.2.2，11.2.6，11.3.5-1），焊缝长度l=lw+hf=295.774+"
                 "8，"
                 "取整304mm，按10mm取310mm；"),
               s("肢尖焊缝承载力（11.2.2）：要求Nu≥196.693kN，实际Nu=200.704kN，满足；"),
               s("满足承载力与最小长度的焊缝长度：肢背焊缝lw≥295.774mm，焊缝长度304mm，取310mm；"
                 "肢尖焊缝lw≥109.762mm，焊缝长度118mm，取120mm；"),
               s("验算结论：满足GB 50017-2017的规定。")};
    // Only four lines are asked for. The web line shows the run-off deduction 300 − 2×8 = 284 mm,
    // and the strengths are those of t = 8 mm.
    QTest::newRow("I-section butt-welded without run-off plates")
        << buttI() << 0
        << QStringList {
               s("工字形截面对接焊缝按GB 50017-2017验算："),
               s("腹板焊缝：t=8mm，lw=hw-2t=300-2×8=284mm（无引弧板，11.2.1条文说明），强度设计值"
                 "（表4.4.5，t=8mm）：fcw=215，ftw=215，fvw=125N/mm²；"),
               s("中和轴（y=0mm）：τ=|V|·S0/(I·tw)=200×1000×359656/(101790869.333×8)=88.332N/mm²，"
                 "τ/fvw=88.332/125=0.707（11.2.1）；"),
               s("下翼缘与腹板交接处折算应力（11.2.1-2）：要求η≤1，实际η=0.774，满足；")};
    // τ = 300×1000×cos60°/(230.94×10) = 150000/2309.4 = 64.952 N/mm², and 64.952/125 = 0.52.
    QTest::newRow("oblique butt weld with run-off plates")
        << oblique() << 0
        << QStringList {s("焊缝计算长度：lw=b/sinθ=200/sin60°=230.94mm（设引弧板）；"),
                        s("剪应力：τ=|N|·cosθ/(lw·t)=300×1000×cos60°/(230.94×10)=64.952N/mm²，"
                          "τ/fvw=64.952/125=0.52（11.2.1）；")};
}

// Each expected line must appear somewhere in the report, whole and exact. Their order and any
// other lines go unchecked. Standard error must be empty even for status 4, because a failed check
// is a result, not an error.
void TestCliGroup::workedExamples()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    const Run run = runCalc(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, status);
    const QStringList report = lines(run);
    for (const QString &line : expected)
        QVERIFY2(report.contains(line), qPrintable(line + QStringLiteral("\n\n") + run.out));
}

// An empty `keys` list (the points and rules rows) skips the top-level check, so those rows test
// only the elements of the named array.
void TestCliGroup::jsonKeys_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("array"); // a member that is an array of objects
    QTest::addColumn<QStringList>("elementKeys");

    // An alias of `args`, so each key list reads as a list of names.
    const auto k = [](std::initializer_list<const char *> names) { return args(names); };
    QTest::newRow("fillet group") << workedPlate()
                                  << k({"group", "code", "steel", "electrode", "strengths",
                                        "beta_f", "welds", "section", "actions", "points",
                                        "governing", "utilisation", "rules", "required_hf", "ok"})
                                  << QStringLiteral("welds")
                                  << k({"x1", "y1", "x2", "y2", "hf", "he", "lw", "alpha_f"});
    QTest::newRow("fillet group's points")
        << workedISection() << QStringList() << QStringLiteral("points")
        << k({"weld", "x", "y", "sigma_f", "tau_f", "utilisation"});
    QTest::newRow("fillet group's rules")
        << workedISection() << QStringList() << QStringLiteral("rules")
        << k({"id", "clause", "weld", "required", "provided", "ok"});
    QTest::newRow("angles") << workedAngles()
                            << k({"group", "code", "steel", "electrode", "k1", "k2", "n1", "n2",
                                  "n3", "welds", "rules", "ok"})
                            << QStringLiteral("welds")
                            << k({"name", "hf", "lw", "length", "required_lw", "required_length",
                                  "length_rounded", "alpha_f", "force", "capacity"});
    QTest::newRow("butt-welded section")
        << buttI()
        << k({"group", "code", "steel", "section", "strengths", "points", "utilisation", "rules",
              "ok"})
        << QStringLiteral("points")
        << k({"name", "y", "sigma", "tau", "reduced", "limit", "utilisation"});
    QTest::newRow("oblique butt weld")
        << oblique()
        << k({"group", "code", "steel", "lw", "sigma", "tau", "strengths", "utilisation", "rules",
              "ok"})
        << QStringLiteral("rules") << k({"id", "clause", "weld", "required", "provided", "ok"});
}

// Appends `--format json` to a row's arguments and checks the output's shape: one line, valid
// JSON, `ok` matching the status, and the exact keys in the written order.
void TestCliGroup::jsonKeys()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, keys);
    QFETCH(QString, array);
    QFETCH(QStringList, elementKeys);
    const Run run = runCalc(arguments + args({"--format", "json"}));
    // The I-section rows fail their check, so status 4 is as good as 0 here. Anything else prints
    // standard error as the reason.
    QVERIFY2(run.exitCode == 0 || run.exitCode == 4, qPrintable(run.err));
    // The JSON must be a single line ending in one newline, for scripts that read line by line.
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(run.out));
    QCOMPARE(json.value(QLatin1String("ok")).toBool(), run.exitCode == 0);
    if (!keys.isEmpty()) {
        QStringList sorted = keys;
        sorted.sort();
        // `QJsonObject::keys` comes back sorted, so this compares only the set of keys. The order
        // written is checked separately on the raw text by `keysInOrder`.
        QCOMPARE(json.keys(), sorted);
        QCOMPARE(keysInOrder(run.out, keys), keys);
    }
    const QJsonArray elements = json.value(array).toArray();
    // A missing member yields an empty array here, so this also catches a misnamed array.
    QVERIFY(!elements.isEmpty());
    QStringList sorted = elementKeys;
    sorted.sort();
    // Every element must carry exactly the listed keys, no more and no fewer.
    for (const auto &element : elements)
        QCOMPARE(element.toObject().keys(), sorted);
}

// A custom group from its CSV file: an L of two welds, whose product of inertia the bending
// stress takes; the JSON's numbers read back to the very doubles of a hand calculation.
void TestCliGroup::customGroup()
{
    // Two welds, both hf 10 and so he 7: one of 100 mm along x from the origin and one of 200 mm
    // along y. A = 7×(100 + 200) = 2100, x0 = 7×100×50/2100 = 50/3, and y0 = 7×200×100/2100 =
    // 200/3.
    const QString welds = file("l.csv", "x1,y1,x2,y2,hf\n0,0,100,0,10\n0,0,0,200,10\n");
    const Run run = runCalc(args({"--group", "custom", "--t1", "12", "--t2", "12", "--normal", "20",
                                  "--moment", "12", "--format", "json", "--welds"})
                            << welds);
    QCOMPARE(run.err, QString());
    // Twelve kN·m on so small a group fails its check, so the status is 4 while standard error
    // stays empty.
    QCOMPARE(run.exitCode, 4);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject section = json.value(QLatin1String("section")).toObject();
    // he 7: A = 2100, x0 = 50·700/2100, y0 = 100·1400/2100, Ixy = 7 (100·(50 − x0)(0 − y0)
    // + 200·(0 − x0)(100 − y0)).
    QCOMPARE(section.value(QLatin1String("area")).toDouble(), 2100.0);
    QVERIFY(qAbs(section.value(QLatin1String("x0")).toDouble() - 50.0 / 3) < 1e-12);
    QVERIFY(qAbs(section.value(QLatin1String("y0")).toDouble() - 200.0 / 3) < 1e-12);
    // Both products are negative, since (50 − x0)(0 − y0) = (100/3)(−200/3) and (0 − x0)(100 − y0)
    // = (−50/3)(100/3). The reported ixy therefore plus the positive sum must come to about zero.
    QVERIFY(qAbs(section.value(QLatin1String("ixy")).toDouble()
                 + 7 * (100 * (100.0 / 3) * (200.0 / 3) + 200 * (50.0 / 3) * (100.0 / 3)))
            < 1e-6);
    // Numbers in the shortest text that reads back.
    QVERIFY2(run.out.contains(QLatin1String("\"x0\":16.666666666666668,")), qPrintable(run.out));
    QVERIFY(json.value(QLatin1String("required_hf")).isDouble());

    // The same group as a text report, to check that it names the welds file with its weld count.
    const Run text = runCalc(args({"--group", "custom", "--t1", "12", "--t2", "12", "--normal",
                                   "20", "--moment", "12", "--welds"})
                             << welds);
    QCOMPARE(text.exitCode, 4);
    QVERIFY2(text.out.contains(QStringLiteral("焊缝文件") + welds + QStringLiteral("（2条焊缝）")),
             qPrintable(text.out));
    // With Ixy ≠ 0 the report must use the general bending formula that carries Ixy, not the one
    // about the principal axes.
    QVERIFY2(
        text.out.contains(QStringLiteral("σz=Fz/A+((MxIy-MyIxy)dy+(MyIx-MxIxy)dx)/(IxIy-Ixy²)")),
        qPrintable(text.out));
}

// `Stdout` selects how the child's standard output is connected. Status 3 is expected whenever
// that output cannot be taken in.
void TestCliGroup::statuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Stdout>("output");
    QTest::addColumn<int>("status");

    QTest::newRow("satisfied") << workedPlate() << Stdout::Pipe << 0;
    // At 170 kN instead of 158.24 kN, the plate's η, which was 0.9999, passes 1, so status 4.
    QTest::newRow("a rule fails") << with(workedPlate(), "--normal", "170") << Stdout::Pipe << 4;
    QTest::newRow("json of a failing group")
        << with(workedISection(), "--format", "json") << Stdout::Pipe << 4;
    // The given l1 = 250 mm falls short of the 304 mm the check requires, so status 4 while l2 =
    // 120 mm covers its 118 mm.
    QTest::newRow("angles checked at lengths too short")
        << workedAngles() + args({"--l1", "250", "--l2", "120"}) << Stdout::Pipe << 4;
    QTest::newRow("report to a full device") << workedPlate() << Stdout::Full << 3;
    QTest::newRow("failing json into a broken pipe")
        << with(workedISection(), "--format", "json") << Stdout::BrokenPipe << 3;
}

// Runs each row with the system environment and the chosen output, then checks the status and
// either the write error or the verdict line.
void TestCliGroup::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(Stdout, output);
    QFETCH(int, status);
    const Run run = runCalc(arguments, QProcessEnvironment::systemEnvironment(), output);
    QCOMPARE(run.exitCode, status);
    // A write failure must be reported on standard error, and there is no report left to check.
    if (status == 3) {
        QVERIFY2(run.err.startsWith(QStringLiteral("jointrix-calc: cannot write")),
                 qPrintable(run.err));
        return;
    }
    QCOMPARE(run.err, QString());
    // Matches the value "json" of `--format`. JSON output has no verdict line to read.
    if (arguments.contains(QStringLiteral("json")))
        return;
    const QString verdict = lines(run).constLast();
    QVERIFY2(verdict.startsWith(QStringLiteral("验算结论：")), qPrintable(verdict));
    // The verdict names a failure exactly when the status is 4.
    QCOMPARE(verdict.contains(QStringLiteral("不满足")), status == 4);
}

void TestCliGroup::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("named"); // what the one line names

    // Each row pairs the arguments with fragments that the single error line must contain.
    const auto row = [](const char *name, const QStringList &arguments,
                        std::initializer_list<const char *> named) {
        QTest::newRow(name) << arguments << args(named);
    };
    // Writes the CSV into `m_dir` under `name` and puts its path last, as the value of `--welds`.
    const auto customWith = [this](const char *name, const QByteArray &text) {
        return args({"--group", "custom", "--t1", "10", "--t2", "10", "--shear", "10", "--welds"})
            << file(name, text);
    };
    const QByteArray header = "x1,y1,x2,y2,hf\n";
    QByteArray many = header;
    for (int i = 0; i <= 1000; ++i)
        many += "0," + QByteArray::number(i) + ",100," + QByteArray::number(i) + ",6\n";

    row("unknown kind", args({"--group", "tee"}), {"'tee' for option '--group'", "butt-t"});
    row("an option the kind does not read", with(workedPlate(), "--torsion", "5"),
        {"'--torsion'", "'--group plate'", "--moment"});
    row("a moment on a lapped plate",
        args({"--group", "three-sided", "--h", "200", "--b", "100", "--t1", "10", "--t2", "10",
              "--hf", "8", "--moment", "5"}),
        {"'--moment'", "'--group three-sided'"});
    row("an electrode for a butt weld", with(buttI(), "--electrode", "E43"),
        {"'--electrode'", "'--group butt-i'"});
    row("the single check with a group", workedPlate() << QStringLiteral("--check"),
        {"'--check'", "'--group plate'"});
    row("an output of no known format", with(workedPlate(), "--output", "g.docx"),
        {"'g.docx' for option '--output'", ".png"});
    row("a format besides an output",
        with(with(workedPlate(), "--output", "g.png"), "--format", "json"),
        {"'--format'", "'--output'"});
    row("a group's option without --group", args({"--moment", "5"}), {"'--moment'", "'--group'"});
    // The empty value drops `--l` and its value, so the plate lacks a required dimension.
    row("a dimension missing", with(workedPlate(), "--l", ""),
        {"'--l' is required", "'--group plate'"});
    row("the part welded to missing", with(workedPlate(), "--t2", ""), {"'--t2' is required"});
    row("the plate's width missing", with(workedAngles(), "--b", ""), {"'--b' is required"});
    row("a length of zero", with(workedPlate(), "--l", "0"),
        {"'0' for option '--l'", "(0, 10000]"});
    row("a length past its range", with(workedISection(), "--hw", "10001"),
        {"'10001' for option '--hw'"});
    row("a thickness of zero", with(workedPlate(), "--t1", "0"), {"'0' for option '--t1'"});
    row("a thickness past the table", with(workedISection(), "--tf", "101"),
        {"'101' for option '--tf'", "(0, 100]"});
    row("Q345GJ at 16 mm", with(workedPlate(), "--steel", "Q345GJ"),
        {"'10' for option '--t1'", "Q345GJ"});
    row("a leg of zero", with(workedPlate(), "--hf", "0"), {"'0' for option '--hf'"});
    row("a leg past 100", with(workedPlate(), "--hf", "101"), {"'101' for option '--hf'"});
    row("a dimension no number", with(workedISection(), "--b", "wide"),
        {"'wide' for option '--b'"});
    row("a load no number", with(workedPlate(), "--shear", "nan"), {"'nan' for option '--shear'"});
    row("an infinite load", with(workedPlate(), "--moment", "inf"),
        {"'inf' for option '--moment'"});
    row("a load past a double", with(workedPlate(), "--normal", "1e400"),
        {"'1e400' for option '--normal'"});
    row("a flange not wider than the web", with(workedISection(), "--b", "10"),
        {"'10' for option '--b'", "tw"});
    // With hf 6, l = 12 leaves l − 2hf = 12 − 12 = 0 mm of weld.
    row("a template that leaves a weld no length", with(workedPlate(), "--l", "12"),
        {"'12' for option '--l'", "l - 2hf"});
    // With hf 8, b = 8 leaves b − hf = 0 for the lapped plate's sides.
    row("a lapped plate's sides of no length",
        args({"--group", "three-sided", "--h", "200", "--b", "8", "--t1", "10", "--t2", "10",
              "--hf", "8"}),
        {"'8' for option '--b'", "b - hf"});
    // With tf 10, b = 20 leaves b − 2tf = 0 of counted flange length.
    row("butt flanges of no counted length", with(buttI(), "--b", "20"),
        {"'20' for option '--b'", "b - 2tf"});
    row("an oblique weld at 0 degrees", with(oblique(), "--theta", "0"),
        {"'0' for option '--theta'", "(0, 90]"});
    row("an oblique weld past square", with(oblique(), "--theta", "95"),
        {"'95' for option '--theta'"});
    row("a steel without the electrode",
        with(workedPlate(), "--steel", "Q345") + args({"--electrode", "E43"}),
        {"'E43' for option '--electrode'", "E50"});
    // A single weld on x = 0 gives a group lying on one line, so a moment about y is refused.
    row("a moment about the line the welds lie on",
        customWith("line.csv", header + "0,0,0,200,8\n") + args({"--moment-y", "5"}),
        {"'5' for option '--moment-y'", "one line", "x = 0"});
    row("a welds file that is missing",
        args({"--group", "custom", "--t1", "10", "--t2", "10", "--welds", "/nonexistent/w.csv"}),
        {"'--welds'", "/nonexistent/w.csv", "no such file"});
    // "/" exists but is a directory, so reading it fails in a different way from a missing file.
    row("a welds file that cannot be read",
        args({"--group", "custom", "--t1", "10", "--t2", "10", "--welds", "/"}),
        {"'--welds'", "cannot be read"});
    row("a welds file without the header", customWith("noheader.csv", "0,0,100,0,6\n"),
        {"'--welds'", "line 1", "x1,y1,x2,y2,hf"});
    row("a weld of zero length", customWith("zero.csv", header + "0,0,100,0,6\n5,5,5,5,6\n"),
        {"'--welds'", "line 3", "zero length"});
    row("a cell that is no number", customWith("text.csv", header + "0,0,100,zero,6\n"),
        {"'--welds'", "line 2", "y2 'zero'"});
    row("a cell that is no finite number", customWith("inf.csv", header + "0,0,1e999,0,6\n"),
        {"'--welds'", "line 2", "x2 '1e999'"});
    row("more than 1000 welds", customWith("many.csv", many), {"'--welds'", "line 1002", "1000"});
    row("the legs' shares and k1 together", workedAngles() + args({"--legs", "equal"}),
        {"'--legs'", "'--k1'"});
    row("a share outside (0, 1)", with(workedAngles(), "--k1", "1.5"), {"'1.5' for option '--k1'"});
    row("three angles", with(workedAngles(), "--angles", "3"), {"'3' for option '--angles'"});
    row("a toe weld's leg for the L form", with(workedAngles(), "--layout", "l"),
        {"'--hf2'", "'--layout l'"});
    row("one length of two", workedAngles() + args({"--l1", "300"}),
        {"'--l2'", "l1 and l2 go together"});
    // With hf1 8, a length of 6 mm is below hf, so l − hf leaves no calculated length.
    row("a given length with no calculated length",
        workedAngles() + args({"--l1", "6", "--l2", "300"}), {"'6' for option '--l1'"});
    row("wrapping side welds of three sides", workedAngles() + args({"--wrap"}),
        {"'--wrap'", "'--layout three'"});
    row("an end weld's leg for side welds",
        args({"--group", "angle", "--t1", "10", "--t2", "10", "--hf1", "8", "--hf2", "6", "--hf3",
              "8", "--normal", "100"}),
        {"'--hf3'", "'--layout side'"});
    row("a format of the table", with(workedPlate(), "--format", "csv"),
        {"'csv' for option '--format'", "--group"});
    // `--h` comes last with no value after it.
    row("the plate's width without its value", args({"--group", "four-sided", "--h"}), {"'--h'"});
}

// Every refusal must exit 2, write nothing to standard output, and put exactly two lines on
// standard error.
void TestCliGroup::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, named);
    const Run run = runCalc(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    // `chopped(1)` removes the final newline, so splitting yields the message line and the help
    // line with no empty third element.
    const QStringList lines = run.err.chopped(1).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("jointrix-calc: ")), qPrintable(lines[0]));
    for (const QString &part : named)
        QVERIFY2(lines[0].contains(part), qPrintable(lines[0]));
    // The second line is always the shared pointer to `--help`.
    QCOMPARE(lines[1], HelpPointer);
}

void TestCliGroup::picture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("plate") << workedPlate() << 0;
    QTest::newRow("i-section, failing") << workedISection() << 4;
    QTest::newRow("angles") << workedAngles() << 0;
    QTest::newRow("butt-i") << buttI() << 0;
    QTest::newRow("oblique") << oblique() << 0;
}

// --output FILE.png: the drawing as a PNG of 1600 × 1200, nothing on the standard output, the
// status the check's; a file that cannot be written is status 3 with its reason.
void TestCliGroup::picture()
{
    // Writes the drawing to `group.png` in `m_dir` for each row, then checks the PNG header and an
    // unwritable path.
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const QString path = m_dir.filePath(QStringLiteral("group.png"));
    // An earlier row's file is removed so the checks below see only what this run wrote.
    QFile::remove(path);
    // Appending to the fetched copy leaves `--output path` at the end of `arguments`, which `with`
    // later replaces.
    const Run run = runCalc(arguments << QStringLiteral("--output") << path);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, status);
    QFile png(path);
    QVERIFY(png.open(QIODevice::ReadOnly));
    const QByteArray head = png.read(24);
    // The eight-byte PNG signature.
    QVERIFY(head.startsWith("\x89PNG\r\n\x1a\n"));
    // Reads four bytes from `head` at `at` as a big-endian unsigned number, the byte order PNG
    // uses.
    const auto big = [&head](int at) {
        return (quint32(quint8(head[at])) << 24) | (quint32(quint8(head[at + 1])) << 16)
            | (quint32(quint8(head[at + 2])) << 8) | quint32(quint8(head[at + 3]));
    };
    // After the 8-byte signature, 4-byte chunk length and 4-byte IHDR type, the width sits at byte
    // 16 and the height at byte 20.
    QCOMPARE(big(16), 1600u);
    QCOMPARE(big(20), 1200u);

    // `with` replaces the earlier `--output` value, so only the path changes and the parent
    // directory does not exist.
    const Run unwritable = runCalc(with(arguments, "--output", "/nonexistent/group.png"));
    QCOMPARE(unwritable.exitCode, 3);
    QVERIFY2(unwritable.err.startsWith(
                 QStringLiteral("jointrix-calc: cannot write '/nonexistent/group.png'")),
             qPrintable(unwritable.err));
}

void TestCliGroup::sheet_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("status");
    for (const char *extension : {"txt", "html", "odt", "pdf"}) {
        QTest::addRow("plate, %s", extension)
            << workedPlate() << QString::fromLatin1(extension) << 0;
        QTest::addRow("i-section failing, %s", extension)
            << workedISection() << QString::fromLatin1(extension) << 4;
    }
    QTest::newRow("angles, txt") << workedAngles() << u"txt"_s << 0;
    QTest::newRow("butt-i, txt") << buttI() << u"txt"_s << 0;
}

// --output FILE with a sheet's extension: the group sheet in that format, nothing on the
// standard output, the check's status; the text form reads the report's verdict; a file that
// cannot be written is status 3.
void TestCliGroup::sheet()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, extension);
    QFETCH(int, status);
    // One file name per extension, so formats do not overwrite one another within a row.
    const QString path = m_dir.filePath(u"group."_s + extension);
    QFile::remove(path);
    // The list is copied so `arguments` stays free of `--output` for the unwritable run below.
    const Run run = runCalc(QStringList(arguments) << u"--output"_s << path);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, status);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The PDF and ODT checks test only the leading bytes. ODT is a ZIP archive, hence "PK". HTML
    // gets no content check.
    if (extension == u"pdf"_s)
        QVERIFY(content.startsWith("%PDF"));
    else if (extension == u"odt"_s)
        QVERIFY(content.startsWith("PK"));
    else if (extension == u"txt"_s)
        QVERIFY(QString::fromUtf8(content).contains(status == 0 ? u"验算结论：满足"_s
                                                                : u"验算结论：不满足"_s));
    const Run unwritable
        = runCalc(with(arguments, "--output", qPrintable(u"/nonexistent/group."_s + extension)));
    QCOMPARE(unwritable.exitCode, 3);
    QVERIFY2(unwritable.err.startsWith(u"jointrix-calc: cannot write"_s),
             qPrintable(unwritable.err));
}

// A German locale changes nothing: the inputs are read and every number written with a full
// stop, in the text and in the JSON.
void TestCliGroup::sameInEveryLocale()
{
    // A German locale environment, to be compared run by run against the default one.
    const QProcessEnvironment german
        = environmentWith({QStringLiteral("-LC_ALL"), QStringLiteral("-LC_NUMERIC"),
                           QStringLiteral("LANG=de_DE.UTF-8")});
    for (const QStringList &arguments :
         {workedPlate(), workedAngles(), buttI(), with(workedPlate(), "--format", "json")}) {
        const Run c = runCalc(arguments);
        const Run de = runCalc(arguments, german);
        QCOMPARE(de.exitCode, c.exitCode);
        QCOMPARE(de.err, QString());
        // Output must match byte for byte, including status and numbers, in the text and in the
        // JSON.
        QCOMPARE(de.out, c.out);
    }
    // "302,5" uses a German decimal comma. It must be refused with status 2, not read as 302.5.
    QCOMPARE(runCalc(with(workedPlate(), "--l", "302,5"), german).exitCode, 2);
}

// Checks that `--help` exits 0 and lists every group option under its typed name, and that `-h`
// prints the same.
void TestCliGroup::help()
{
    const Run run = runCalc({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    // The group's options as they are typed, -h still the help.
    for (const char *part :
         {"--group <kind>", "  --l <mm>", "  --b <mm>", "  --h <mm>", "  --e <mm>", "--tf <mm>",
          "--theta <degrees>", "--shear-x <kN>", "--moment-y <kN.m>", "--torsion <kN.m>",
          "--layout <layout>", "--k1 <share>", "--welds <FILE>", "--shear-to <welds>", "--lap",
          "--wrap", "-h, --help", "4  with --check or --group"})
        QVERIFY2(run.out.contains(QString::fromUtf8(part)), part);
    // The group's `--h` must be listed as typed, with no other spelling, and `-h` stays the help.
    QVERIFY(!run.out.contains(QStringLiteral("group-h")));
    // No short form of `--l` is offered.
    QVERIFY(!run.out.contains(QStringLiteral("  -l <mm>")));
    // `-h` must print exactly the same text as `--help`.
    QCOMPARE(runCalc({QStringLiteral("-h")}).out, run.out);
}

QTEST_GUILESS_MAIN(TestCliGroup)
#include "tst_cli_group.moc"
