/*
 * Tests the weld-group sheet that sheet::makeGroupDocument builds from a sheet::GroupCalculation.
 * The helpers assemble one calculation per template by running group::checkFillet, checkAngle,
 * checkButtSection or checkOblique on inputs with many-digit dimensions and loads. Any refused
 * input stops the run through qFatal. writeAll saves each document as text, HTML, ODF and PDF and
 * reads each back as text. everyFormat looks for the verdict, the title and numbersOf's numbers in
 * every format. onePage keeps every PDF word inside the margins of a single A4 page, and
 * manyWeldsOnTwoPages makes a 30-weld custom group run onto a second page.
 */
#include "check/CheckReport.h"
#include "group/GroupReport.h"
#include "sheet/CheckSheet.h"
#include "sheet/GroupSheet.h"
#include "sheet/Sheet.h"

#include "../common/SheetFiles.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using sheet::GroupCalculation;

// Lets GroupCalculation be a QTest data column.
Q_DECLARE_METATYPE(sheet::GroupCalculation)

namespace {

const QDateTime Time(QDate(2024, 5, 1), QTime(14, 3, 9));

// Each sheet format written and read back as its text.
struct Written
{
    QString text;
    QString html;
    QString odf;
    QString pdf;
    QString pdfFile;
    QString odtFile;
};

// Same four formats as the check sheet's test. A failed save is only logged, so the other formats
// are still written.
Written writeAll(const GroupCalculation &calculation, const QTemporaryDir &dir)
{
    const auto document = sheet::makeGroupDocument(calculation);
    for (const char *extension : {"txt", "html", "odt", "pdf"}) {
        const QString path = dir.filePath(u"group."_s + QLatin1String(extension));
        const sheet::WriteResult result = sheet::save(*document, path);
        if (!result.ok())
            qWarning("%s: %s", extension, qPrintable(result.error));
    }
    Written w;
    w.text = QString::fromUtf8(readAll(dir.filePath(u"group.txt"_s)));
    QTextDocument fromHtml;
    fromHtml.setHtml(QString::fromUtf8(readAll(dir.filePath(u"group.html"_s))));
    w.html = fromHtml.toPlainText();
    w.odtFile = dir.filePath(u"group.odt"_s);
    // The paths of the ODF and PDF are kept for the tools that read the files themselves.
    w.odf = odfParagraphs(odfPart(w.odtFile, u"content.xml"_s)).join(u'\n');
    w.pdfFile = dir.filePath(u"group.pdf"_s);
    w.pdf = pdfText(w.pdfFile);
    return w;
}

// The arguments go in this fixed order: l, b, h, tf, hw, tw, t1, t2, hf.
group::Dimensions dims(double l, double b, double h, double tf, double hw, double tw, double t1,
                       double t2, double hf)
{
    group::Dimensions d;
    d.l = l;
    d.b = b;
    d.h = h;
    d.tf = tf;
    d.hw = hw;
    d.tw = tw;
    d.t1 = t1;
    d.t2 = t2;
    d.hf = hf;
    return d;
}

// Every switch a fillet group reads on, the thicknesses Q345GJ takes, loads with many digits:
// a template's longest sheet.
group::Settings longestFillet()
{
    group::Settings s;
    s.steel = check::Steel::Q345GJ;
    s.electrode = check::Electrode::E55;
    // One chained assignment switches on all three fillet settings.
    s.dynamic = s.lowHydrogen = s.site = true;
    return s;
}

group::Loads longLoads()
{
    group::Loads l;
    l.normal = -50.789;
    l.shear = -300.123;
    l.moment = -100.456;
    return l;
}

GroupCalculation fillet(group::Kind kind, const group::Dimensions &d, const group::Loads &loads)
{
    group::FilletRequest request;
    request.kind = kind;
    request.dims = d;
    request.settings = longestFillet();
    request.loads = loads;
    const group::Outcome<group::FilletResult> checked = group::checkFillet(request);
    // The Outcome tests false when the check refuses the request. A fixture that cannot be checked
    // would make every later comparison meaningless, so the run stops.
    if (!checked)
        qFatal("%s", checked.error.message.c_str());
    // The third member is empty here; custom fills it with its weld file's name.
    return {kind, request, {}, *checked, Time};
}

GroupCalculation custom(int welds)
{
    group::FilletRequest request;
    request.kind = group::Kind::Custom;
    // Four welds a row, rows 60 apart.
    for (int i = 0; i < welds; ++i) {
        // Worked: weld 5 is in row 1 at x = 100, y = 60, and runs 80 mm along x to (180, 60) with
        // size 6.
        const double x = (i % 4) * 100.0;
        const int row = i / 4;
        const double y = row * 60.0;
        request.welds.push_back({x, y, x + 80, y, 6});
    }
    request.dims.t1 = request.dims.t2 = 10;
    request.loads.normal = 50;
    request.loads.shear = 100;
    request.loads.moment = 10;
    const group::Outcome<group::FilletResult> checked = group::checkFillet(request);
    if (!checked)
        qFatal("%s", checked.error.message.c_str());
    return {group::Kind::Custom, request, u"welds.csv"_s, *checked, Time};
}

GroupCalculation angles()
{
    group::AngleInput in;
    in.layout = group::AngleLayout::Three;
    in.k1 = 2.0 / 3;
    in.b = 125.5;
    in.t1 = 17.5;
    in.t2 = 17.25;
    in.hf1 = in.hf2 = in.hf3 = 8.5;
    in.normal = 1000.125;
    in.settings = longestFillet();
    const group::Outcome<group::AngleResult> checked = group::checkAngle(in);
    if (!checked)
        qFatal("%s", checked.error.message.c_str());
    return {group::Kind::Angle, in, {}, *checked, Time};
}

group::ButtRequest buttRequest(group::Kind kind)
{
    group::ButtRequest request;
    request.kind = kind;
    // b = 200.5, tf = 17.5, hw = 300.5, tw = 17.25; l and h are left at 0.
    request.dims = dims(0, 200.5, 0, 17.5, 300.5, 17.25, 17.5, 17.25, 6);
    request.dims.theta = 56.5;
    request.settings.steel = check::Steel::Q345GJ;
    request.settings.grade = weld::Grade::Third;
    request.settings.site = request.settings.oneSided = true;
    request.loads = longLoads();
    // The oblique weld gets a tenfold compression of -500.125; the butt sections get -50.125.
    request.loads.normal = kind == group::Kind::Oblique ? -500.125 : -50.125;
    return request;
}

GroupCalculation butt(group::Kind kind)
{
    const group::ButtRequest request = buttRequest(kind);
    const group::Outcome<group::ButtResult> checked = group::checkButtSection(request);
    if (!checked)
        qFatal("%s", checked.error.message.c_str());
    return {kind, request, {}, *checked, Time};
}

GroupCalculation oblique()
{
    group::ButtRequest request = buttRequest(group::Kind::Oblique);
    // The oblique check is run with the normal load only.
    request.loads.shear = request.loads.moment = 0;
    const group::Outcome<group::ObliqueResult> checked = group::checkOblique(request);
    if (!checked)
        qFatal("%s", checked.error.message.c_str());
    return {group::Kind::Oblique, request, {}, *checked, Time};
}

// The numbers a sheet must show, as the report writes them: every weld's lw and its end's
// largest η, every butt point's σ and τ, every angle weld's force and capacity.
QStringList numbersOf(const GroupCalculation &c)
{
    QStringList numbers;
    // std::visit calls the lambda with the result alternative held; if constexpr compiles only the
    // branch for that type.
    std::visit(
        [&numbers](const auto &r) {
            using Result = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<Result, group::FilletResult>) {
                for (const group::CheckedWeld &w : r.welds)
                    numbers << check::valueText(w.lw);
                // Besides each weld's lw, the section's ix and the group's utilisation text are
                // included.
                numbers << check::valueText(r.section.ix) << sheet::utilisationText(r.utilisation);
            } else if constexpr (std::is_same_v<Result, group::AngleResult>) {
                for (const group::AngleWeld &w : r.welds)
                    numbers << check::valueText(w.force) << check::valueText(w.capacity);
            } else if constexpr (std::is_same_v<Result, group::ButtResult>) {
                for (const group::ButtPoint &p : r.points)
                    numbers << check::valueText(p.sigma) << check::valueText(p.tau);
            } else {
                // The remaining alternative is read for its sigma, its tau and its utilisation.
                numbers << check::valueText(r.sigma) << check::valueText(r.tau)
                        << sheet::utilisationText(r.utilisation);
            }
        },
        c.result);
    return numbers;
}

} // namespace

class TestGroupSheet final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFormat_data();
    void everyFormat();
    // onePage runs on the same ten calculations as everyFormat.
    void onePage_data() { everyFormat_data(); }
    void onePage();
    void manyWeldsOnTwoPages();
};

void TestGroupSheet::everyFormat_data()
{
    QTest::addColumn<GroupCalculation>("calculation");
    const group::Dimensions section = dims(0, 200.25, 0, 17.5, 376.75, 16.5, 17.5, 17.25, 8.5);
    const group::Dimensions lapped = dims(0, 200.5, 300.5, 0, 0, 0, 17.5, 17.25, 8.5);
    group::Loads eccentric;
    eccentric.shear = -200.123;
    eccentric.shearX = 30.25;
    eccentric.torsion = 5.125;
    eccentric.e = 400.5;
    QTest::newRow("plate") << fillet(group::Kind::Plate,
                                     dims(302.5, 0, 0, 0, 0, 0, 17.5, 17.25, 6.5), longLoads());
    QTest::newRow("i-section") << fillet(group::Kind::ISection, section, longLoads());
    QTest::newRow("t-section") << fillet(group::Kind::TSection, section, longLoads());
    QTest::newRow("three-sided") << fillet(group::Kind::ThreeSided, lapped, eccentric);
    QTest::newRow("four-sided") << fillet(group::Kind::FourSided, lapped, eccentric);
    QTest::newRow("custom, 8 welds") << custom(8);
    QTest::newRow("angle") << angles();
    QTest::newRow("butt-i") << butt(group::Kind::ButtI);
    QTest::newRow("butt-t") << butt(group::Kind::ButtT);
    QTest::newRow("oblique") << oblique();
}

// Every format shows the result's numbers and verdict; the text has no picture, the others
// have the drawing; the PDF's fonts are embedded and the ODF package lists every part.
void TestGroupSheet::everyFormat()
{
    QFETCH(GroupCalculation, calculation);
    QTemporaryDir dir;
    const Written w = writeAll(calculation, dir);
    // The verdict is taken from sheet::groupOk, so failing and passing rows share one check.
    const QString verdict
        = sheet::groupOk(calculation) ? u"验算结论：满足"_s : u"验算结论：不满足"_s;
    for (const auto &[format, text] :
         {std::pair {"text", w.text}, {"html", w.html}, {"odf", w.odf}, {"pdf", w.pdf}}) {
        const QString flat = withoutBlanks(text);
        // The comparison runs on text with blanks removed, as are the title and numbers.
        QVERIFY2(flat.contains(verdict), format);
        QVERIFY2(flat.contains(u"焊缝群验算书"_s), format);
        for (const QString &number : numbersOf(calculation))
            QVERIFY2(flat.contains(number), qPrintable(QLatin1String(format) + u' ' + number));
    }
    // The text's table rows are lines with their cells apart by tabs: a fillet weld's row
    // reads its name, its ends and its lengths.
    if (const auto *r = std::get_if<group::FilletResult>(&calculation.result)) {
        const group::CheckedWeld &last = r->welds.back();
        const QString row = group::weldName(*r, int(r->welds.size() - 1)) + u"\t("_s
            + check::valueText(last.weld.x1) + u", "_s + check::valueText(last.weld.y1) + u")\t"_s;
        // The leading newline makes the row start a line of its own.
        QVERIFY2(w.text.contains(u'\n' + row), qPrintable(row));
    }
    // The text file must carry no embedded image data.
    QVERIFY(!w.text.contains(u"data:image"_s));
    const QStringList fonts = pdfFonts(w.pdfFile);
    QVERIFY(!fonts.isEmpty());
    for (const QString &font : fonts)
        QVERIFY2(font.endsWith(u" yes"_s), qPrintable(font));
    const QStringList faults = odfManifestFaults(w.odtFile);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // Every template's package holds a picture, the custom group's included.
    QVERIFY(run(u"unzip"_s, {u"-Z1"_s, w.odtFile}).contains("Pictures/"));
    // The ODF's page is A4, as the PDF's.
    QVERIFY(odfPart(w.odtFile, u"styles.xml"_s)
                .contains("fo:page-width=\"21cm\" fo:page-height=\"29.7cm\""));
}

// Each template at its longest input on one A4 page, every word inside the margins.
void TestGroupSheet::onePage()
{
    QFETCH(GroupCalculation, calculation);
    QTemporaryDir dir;
    const Written w = writeAll(calculation, dir);
    const QString info = QString::fromUtf8(run(u"pdfinfo"_s, {w.pdfFile}));
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(info));
    const QString boxes = QString::fromUtf8(run(u"pdftotext"_s, {u"-bbox"_s, w.pdfFile, u"-"_s}));
    const QRegularExpression word(
        uR"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re"_s);
    // Each word box that pdftotext reports must lie 56 pt inside every edge of the 595 × 842 pt
    // page.
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        QVERIFY2(QRectF(56, 56, 595 - 112, 842 - 112).contains(box), qPrintable(m.captured(0)));
    }
}

// A custom group of many welds runs to a second page, its welds' table carried over with its
// header.
void TestGroupSheet::manyWeldsOnTwoPages()
{
    QTemporaryDir dir;
    // 30 welds at four to a row make eight rows.
    const Written w = writeAll(custom(30), dir);
    const QString info = QString::fromUtf8(run(u"pdfinfo"_s, {w.pdfFile}));
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(info));
    const QString second = QString::fromUtf8(
        run(u"pdftotext"_s, {u"-f"_s, u"2"_s, u"-enc"_s, u"UTF-8"_s, w.pdfFile, u"-"_s}));
    // The weld table's header is repeated on the second page.
    QVERIFY2(second.contains(u"起点 (mm)"_s), qPrintable(second.left(200)));
    // A late weld's name must reach the second page.
    QVERIFY(second.contains(u"焊缝29"_s));
}

int main(int argc, char **argv)
{
    // The drawing and PDF need fonts, and fonts a QGuiApplication.
    QGuiApplication app(argc, argv);
    // The test object is run directly with qExec, after the QGuiApplication exists.
    TestGroupSheet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_group_sheet.moc"
