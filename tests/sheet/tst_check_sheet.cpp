/*
 * Tests the check sheet that sheet::makeCheckDocument builds from sheet::checkCalculation.
 * writeAll saves one document as text, HTML, ODF and PDF in a temporary directory and reads each
 * back as plain text: the HTML through QTextDocument, the ODF through the paragraphs of its
 * content.xml, and the PDF through pdftotext. The tests look for expected parts in every format.
 * They also check the PDF's page count, size and margins, the diagram in each format, the faces
 * named against the nominal sheet's, the text file's numbers against check::valueText and the
 * command-line report, and the ODF manifest. main creates a QGuiApplication before the tests run.
 */
#include "check/Check.h"
#include "check/CheckReport.h"
#include "platform/numtext/NumText.h"
#include "sheet/CheckSheet.h"
#include "sheet/Sheet.h"

#include "../common/CheckExample.h"
#include "../common/SheetFiles.h"

#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;

// Lets check::CheckInput be a QTest data column.
Q_DECLARE_METATYPE(check::CheckInput)

namespace {

// One fixed check time for every sheet, so the time line can be written out in the expected parts.
const QDateTime Time(QDate(2024, 5, 1), QTime(14, 3, 9));

// The check sheet of `input` written in every format, each read back as its text.
struct Written
{
    QString text; // the UTF-8 text file as it is
    QString html; // the HTML file's text
    QString odf; // the ODF text's paragraphs, a line each
    QString pdf; // pdftotext's reading of the PDF
    // The path is kept for the tools that read the PDF file itself: pdfinfo, pdftotext -bbox,
    // pdfimages and the font listing.
    QString pdfFile;
    QByteArray odfPackage; // unzip's listing of the package
    QByteArray markup; // the HTML file as it is
};

Written writeAll(const check::CheckInput &input, const QTemporaryDir &dir)
{
    // One document is saved four times. sheet::save is given only a path, so the extension picks
    // the format.
    const auto document = sheet::makeCheckDocument(sheet::checkCalculation(input, Time));
    Written w;
    for (const char *extension : {"txt", "html", "odt", "pdf"}) {
        const QString path = dir.filePath(QStringLiteral("check.") + QLatin1String(extension));
        const sheet::WriteResult result = sheet::save(*document, path);
        if (!result.ok())
            qWarning("%s: %s", extension, qPrintable(result.error));
    }
    w.text = QString::fromUtf8(readAll(dir.filePath(u"check.txt"_s)));
    w.markup = readAll(dir.filePath(u"check.html"_s));
    QTextDocument fromHtml;
    // The HTML is read back through QTextDocument so that tags and entities do not enter the text
    // comparisons.
    fromHtml.setHtml(QString::fromUtf8(w.markup));
    w.html = fromHtml.toPlainText();
    const QString odt = dir.filePath(u"check.odt"_s);
    w.odf = odfParagraphs(odfPart(odt, u"content.xml"_s)).join(u'\n');
    // diagramInEveryFormat looks for Pictures/ in this listing.
    w.odfPackage = run(u"unzip"_s, {u"-l"_s, odt});
    w.pdfFile = dir.filePath(u"check.pdf"_s);
    w.pdf = pdfText(w.pdfFile);
    return w;
}

// `text` with the numbers' decimal separator the system's, clause numbers (two stops or more)
// as they are.
QString localizedNumbers(QString text)
{
    // Matches digits, one dot, then digits, with no digit or dot on either side. So 145.575 is
    // changed, but in 11.2.2 or 11.3.5-1 no two-part number stands alone. With a comma separator,
    // 0.910 becomes 0,910.
    static const QRegularExpression number(uR"re((?<![\d.])(\d+)\.(\d+)(?![\d.]))re"_s);
    return text.replace(number, u"\\1"_s + numtext::decimalSeparator() + u"\\2"_s);
}

// The faces a sheet names: the font attributes of its ODF content, the font families of its
// HTML.
QSet<QString> faces(const QByteArray &odfContent, const QByteArray &html)
{
    QSet<QString> names;
    QXmlStreamReader xml(odfContent);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            // ODF attributes whose names contain font-name or font-family, such as
            // style:font-name, are counted.
            if (attribute.name().contains(u"font-name")
                || attribute.name().contains(u"font-family"))
                names << u"odf "_s + attribute.value().toString();
        }
    }
    // Captures a CSS family value up to the next semicolon or quote; the value is trimmed of
    // spaces.
    static const QRegularExpression family(u"font-family:([^;\"]*)"_s);
    for (auto it = family.globalMatch(QString::fromUtf8(html)); it.hasNext();)
        names << u"html "_s + it.next().captured(1).trimmed();
    return names;
}

// Every form with everything it reads switched on and both loads: its longest sheet.
check::CheckInput longest(weld::Form form)
{
    check::CheckInput input;
    input.form = form;
    input.steel = check::Steel::Q345GJ;
    input.electrode = check::Electrode::E55;
    input.grade = weld::Grade::Third;
    // Fractional thicknesses and many-digit loads lengthen every number that the sheet prints.
    input.t1 = 99.5;
    input.t2 = 87.25;
    input.hf = 7.5;
    input.lf = 9999.5;
    input.normal = -12345.678;
    input.shear = 9876.543;
    // One chained assignment sets all five switches to true.
    input.dynamic = input.lowHydrogen = input.site = input.oneSided = input.runoff = true;
    return input;
}

} // namespace

class TestCheckSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textInEveryFormat_data();
    void textInEveryFormat();
    void plainTextRows();
    void onePageForEveryForm_data();
    void onePageForEveryForm();
    void diagramInEveryFormat();
    void sameFontsAsTheNominalSheet_data();
    void sameFontsAsTheNominalSheet();
    void textFileNumbers_data();
    void textFileNumbers();
    void odfPackageListsEveryPart_data();
    void odfPackageListsEveryPart();
};

void TestCheckSheet::textInEveryFormat_data()
{
    QTest::addColumn<check::CheckInput>("input");
    // Each in every format, blanks aside; a square is ² in the text file and a raised 2 in the
    // others.
    QTest::addColumn<QStringList>("parts");

    // The four parts every sheet shows, whatever the input.
    const QStringList always = {u"Jointrix"_s, u"GB 50017-2017"_s,
                                u"验算时间：2024-05-01 14:03:09"_s, u"GB 50017-2017 表4.4.5"_s};
    QTest::newRow("worked example") << workedExample()
                                    << always
            + QStringList {u"焊缝连接形式："_s,
                           u"双边角焊缝"_s,
                           u"焊缝长度 lf (mm)："_s,
                           u"lw=lf-2hf=200-2×8=184mm（11.2.2）"_s,
                           u"τf=|V|/Aw=300×1000/2060.8=145.575N/mm²（11.2.2-2）"_s,
                           u"GB 50017-2017 11.3.5-1"_s,
                           u"GB 50017-2017 11.3.5-3"_s,
                           u"≤ 1.000"_s,
                           u"0.910"_s,
                           u"满足全部规定的最小焊缝长度：lf=184mm"_s,
                           u"验算结论：满足GB 50017-2017的规定。"_s};

    check::CheckInput overloaded = workedExample();
    // Shear 400 instead of 300 raises τf from 145.575 to 194.099 and the ratio from 0.910 to
    // 1.213, past 1, so the verdict fails.
    overloaded.shear = 400;
    QTest::newRow("overloaded fillet welds") << overloaded
                                             << always
            + QStringList {u"τf=|V|/Aw=400×1000/2060.8=194.099N/mm²（11.2.2-2）"_s, u"1.213"_s,
                           u"不满足"_s, u"验算结论：不满足GB 50017-2017的规定！"_s};

    check::CheckInput butt;
    butt.form = weld::Form::Butt;
    butt.steel = check::Steel::Q345;
    butt.electrode = check::Electrode::E50;
    butt.grade = weld::Grade::Third;
    butt.t1 = 20;
    butt.t2 = 30;
    butt.lf = 300;
    butt.normal = -500;
    butt.shear = 200;
    butt.site = butt.oneSided = true;
    // Worked: lw = 300 - 2 × 20 = 260, Aw = 260 × 20 = 5200, and σ = -500 × 1000 / 5200 = -96.154
    // under compression.
    QTest::newRow("butt weld in compression and shear, welded on site from one side")
        << butt << always + QStringList {u"焊缝质量等级："_s,
                                         u"三级"_s,
                                         u"单面焊且无垫板："_s,
                                         u"lw=lf-2t=300-2×20=260mm"_s,
                                         u"×295=225.675N/mm²"_s,
                                         u"σ=N/Aw=-500×1000/5200=-96.154N/mm²（受压，11.2.1-1）"_s,
                                         u"GB 50017-2017 11.2.1"_s,
                                         u"验算结论：满足GB 50017-2017的规定。"_s};

    check::CheckInput lap;
    lap.form = weld::Form::Lap;
    lap.steel = check::Steel::Q345;
    lap.electrode = check::Electrode::E50;
    lap.t1 = 8;
    lap.t2 = 10;
    lap.hf = 6;
    lap.lf = 500;
    lap.shear = 600;
    // lw = 500 - 2 × 6 = 488 exceeds 60 × 6 = 360, so the sheet shows the reduction for long lap
    // welds.
    QTest::newRow("lap weld longer than 60 hf") << lap
                                                << always
            + QStringList {u"lw=488mm>60hf=360mm"_s, u"/(120×6))=0.822（11.2.6）"_s,
                           u"GB 50017-2017 11.3.6-1"_s, u"GB 50017-2017 11.3.6-4"_s,
                           u"验算结论：满足GB 50017-2017的规定。"_s};
}

void TestCheckSheet::textInEveryFormat()
{
    QFETCH(check::CheckInput, input);
    QFETCH(QStringList, parts);
    QTemporaryDir dir;
    const Written w = writeAll(input, dir);
    const QList<std::pair<const char *, QString>> formats
        = {{"text", w.text}, {"HTML", w.html}, {"ODF", w.odf}, {"PDF", w.pdf}};
    for (const auto &[format, text] : formats) {
        // An empty text means the format was not written or could not be read.
        QVERIFY2(!text.isEmpty(), format);
        const QString got = withoutBlanks(text);
        // part is a copy, so the ² replacement does not reach the other formats' checks.
        for (QString part : parts) {
            if (text != w.text)
                part.replace(u'²', u'2');
            QVERIFY2(
                got.contains(withoutBlanks(localizedNumbers(part))),
                qPrintable(
                    QStringLiteral("%1: no \"%2\" in\n%3").arg(QLatin1String(format), part, text)));
        }
    }
}

void TestCheckSheet::plainTextRows()
{
    // A table's row is a line of its cells, apart by tabs; the inputs two to a line.
    QTemporaryDir dir;
    const QStringList lines = plainLines(writeAll(workedExample(), dir).text);
    QVERIFY2(lines.contains(u"焊缝连接形式：\t双边角焊缝\t钢材牌号：\tQ235"_s),
             qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(u"规则\t条文\t要求\t实际\t结论"_s));
    QVERIFY(
        lines.contains(localizedNumbers(u"强度\tGB 50017-2017 11.2.2\t≤ 1.000\t0.910\t满足"_s)));
    QCOMPARE(lines.constFirst(), u"Jointrix"_s);
    QCOMPARE(lines.constLast(), u"验算结论：满足GB 50017-2017的规定。"_s);
    // The object replacement character would be an image placeholder left in the text; a trailing
    // tab would be an empty last cell.
    for (const QString &line : lines)
        QVERIFY2(!line.contains(QChar::ObjectReplacementCharacter) && !line.endsWith(u'\t'),
                 qPrintable(line));
}

void TestCheckSheet::onePageForEveryForm_data()
{
    QTest::addColumn<int>("form");
    // One row per entry of weld::Forms, named by the form and carrying its value as an int.
    for (const auto &form : weld::Forms)
        QTest::newRow(form.name.data()) << int(form.value);
}

void TestCheckSheet::onePageForEveryForm()
{
    QFETCH(int, form);
    QTemporaryDir dir;
    const check::CheckInput input = longest(weld::Form(form));
    // The longest input must be accepted: check::validate's result has to test false.
    QVERIFY(!check::validate(input));
    const Written w = writeAll(input, dir);
    const QString info = QString::fromUtf8(run(u"pdfinfo"_s, {w.pdfFile}));
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s)), qPrintable(info));
    // A4 is 595 × 841 or 842 points; pdfinfo may add fractions to either figure.
    QVERIFY2(
        info.contains(QRegularExpression(u"Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"_s)),
        qPrintable(info));
    // Every word inside the 2 cm margins (56.7 pt), by the boxes pdftotext gives them.
    const QString boxes = QString::fromUtf8(run(u"pdftotext"_s, {u"-bbox"_s, w.pdfFile, u"-"_s}));
    const QRegularExpression word(
        uR"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re"_s);
    int words = 0;
    // The loop header counts each matched word in words.
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
        const QRegularExpressionMatch m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        // The allowed area starts 56 pt from each edge: x from 56 to 539, y from 56 to 786.
        QVERIFY2(QRectF(56, 56, 595 - 112, 842 - 112).contains(box), qPrintable(m.captured(0)));
    }
    // More than 50 words keeps an empty or nearly empty PDF from passing the margin loop.
    QVERIFY(words > 50);
    QVERIFY(w.pdf.contains(u"验算结论"_s));
}

void TestCheckSheet::diagramInEveryFormat()
{
    QTemporaryDir dir;
    const Written w = writeAll(workedExample(), dir);
    // The HTML file carries its picture; the ODF package holds it; the PDF draws it.
    QVERIFY(w.markup.contains("<img src=\"data:image/png;base64,"));
    QVERIFY2(w.odfPackage.contains("Pictures/"), w.odfPackage.constData());
    // unzip -tqq prints nothing when every entry of the package tests good.
    QVERIFY(run(u"unzip"_s, {u"-tqq"_s, dir.filePath(u"check.odt"_s)}).isEmpty()); // intact
    const QStringList images = QString::fromUtf8(run(u"pdfimages"_s, {u"-list"_s, w.pdfFile}))
                                   .split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(images.size(), 3); // a header, a rule and the diagram
    QVERIFY(!w.text.contains(QChar::ObjectReplacementCharacter));
    // The lap form also has a diagram, not only the forms the other tests write.
    QVERIFY(!sheet::diagram(weld::Form::Lap).isNull());
}

void TestCheckSheet::sameFontsAsTheNominalSheet_data()
{
    QTest::addColumn<check::CheckInput>("input");
    QTest::newRow("satisfied") << workedExample();
    // The failing verdict is the report's one bold line: on the sheet it keeps one weight, so
    // its Latin text draws with no bold face that its Chinese text lacks.
    check::CheckInput overloaded = workedExample();
    overloaded.shear = 400;
    QTest::newRow("failing verdict") << overloaded;
}

void TestCheckSheet::sameFontsAsTheNominalSheet()
{
    QFETCH(check::CheckInput, input);
    QTemporaryDir dir;
    const Written check = writeAll(input, dir);
    // The nominal sheet comes from sheet::calculate with a fixed double fillet input, saved into
    // the same directory.
    const auto nominal = sheet::makeDocument(sheet::calculate(
        {weld::Form::DoubleFillet, weld::Grade::First, weld::Electrode::E43, 8, 200}, Time));
    const QString nominalPdf = dir.filePath(u"nominal.pdf"_s);
    QVERIFY(sheet::save(*nominal, nominalPdf).ok());
    const QStringList fonts = pdfFonts(check.pdfFile);
    QVERIFY(!fonts.isEmpty());
    for (const QString &font : fonts)
        QVERIFY2(font.endsWith(u" yes"_s), qPrintable(font)); // embedded
    // The font lists must match line for line, in the same order.
    QCOMPARE(fonts, pdfFonts(nominalPdf));
    // The ODF text and the HTML name the same faces as the nominal sheet's do.
    QVERIFY(sheet::save(*nominal, dir.filePath(u"nominal.odt"_s)).ok());
    QVERIFY(sheet::save(*nominal, dir.filePath(u"nominal.html"_s)).ok());
    // Face names are compared as sets, so order and repeats do not matter.
    const QSet<QString> named
        = faces(odfPart(dir.filePath(u"check.odt"_s), u"content.xml"_s), check.markup);
    QVERIFY(!named.isEmpty());
    QCOMPARE(named,
             faces(odfPart(dir.filePath(u"nominal.odt"_s), u"content.xml"_s),
                   readAll(dir.filePath(u"nominal.html"_s))));
}

// The text file read back: every number of the result in it as the report writes it, squares
// as ², never a raised 2 turned into a last digit; each rule's cells on its row.
void TestCheckSheet::textFileNumbers_data()
{
    QTest::addColumn<check::CheckInput>("input");

    // Every form, with the worked example's values and a compressive normal load of -150.
    for (const auto &form : weld::Forms) {
        check::CheckInput input = workedExample();
        input.form = form.value;
        input.normal = -150;
        QTest::newRow(form.name.data()) << input;
    }
    check::CheckInput butt;
    butt.form = weld::Form::Butt;
    butt.steel = check::Steel::Q345;
    butt.electrode = check::Electrode::E50;
    butt.grade = weld::Grade::Third;
    butt.t1 = 12;
    butt.t2 = 16;
    butt.lf = 200;
    butt.normal = -150;
    butt.shear = 250;
    // Worked: lw = 200 - 2 × 12 = 176, and the area is 176 × 12 = 2112 mm².
    QTest::newRow("butt, 2112 mm² in compression and shear") << butt;
    check::CheckInput limit = workedExample();
    limit.shear = 329.8;
    // Raising the shear to 329.8 puts the utilisation just over 1.
    QTest::newRow("utilisation 1.0002") << limit;
    limit.shear = 0;
    // With no shear, only the length checks remain, and this length has more decimals than the
    // sheet prints.
    limit.lf = 79.9996;
    QTest::newRow("lf 79.9996") << limit;
}

void TestCheckSheet::textFileNumbers()
{
    QFETCH(check::CheckInput, input);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"check.txt"_s);
    const sheet::CheckCalculation calculation = sheet::checkCalculation(input, Time);
    QVERIFY(sheet::save(*sheet::makeCheckDocument(calculation), path).ok());
    const QString text = QString::fromUtf8(readAll(path));
    const QStringList lines = plainLines(text);
    const check::CheckResult &r = calculation.result;

    // has gives an empty string when the part is found, and otherwise a message naming it.
    const auto has = [&](const QString &part) {
        return text.contains(part) ? QString() : u"no \""_s + part + u"\" in\n"_s + text;
    };
    QStringList missing;
    missing << has(u"="_s + check::valueText(r.area) + u"mm²；"_s);
    // σ is looked for without its sign.
    missing << has(check::valueText(std::fabs(*r.sigma)) + u"N/mm²（"_s);
    missing << has(u"="_s + check::valueText(*r.tau) + u"N/mm²（"_s);
    missing << has(u"已知参数"_s);
    for (const double strength : {r.strengths.fw, r.strengths.ft, r.strengths.fc, r.strengths.fv}) {
        // A strength of zero is not one the result uses, so it is skipped.
        if (strength > 0)
            missing << has(u"="_s + sheet::numberText(strength) + u"N/mm²"_s);
    }
    missing << has(u"利用率：η="_s + sheet::utilisationText(*r.utilisation));
    for (const check::Rule &rule : r.rules) {
        const sheet::RuleCells cells = sheet::ruleCells(rule);
        missing << has(u"\t"_s + cells.required + u"\t"_s + cells.provided + u"\t"_s
                       + (rule.ok ? u"满足"_s : u"不满足"_s));
    }
    // Once the empty strings of the parts found are removed, only the failures remain.
    missing.removeAll(QString());
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    // The steps are the command line's report lines, squares and all.
    const QStringList report = check::plainText(input, r).split(u'\n');
    // The first two report lines are skipped, as are the last rules.size() + 2, leaving only the
    // calculation steps.
    for (qsizetype i = 2; i < report.size() - qsizetype(r.rules.size()) - 2; ++i)
        QVERIFY2(lines.contains(report[i]), qPrintable(report[i]));
    // Each alternative would be a raised 2 flattened into a digit: after mm, after a closing
    // bracket, or as a fourth decimal before a plus.
    static const QRegularExpression digitSquare(u"mm2|\\)2|\\d{3}\\.\\d{4}\\+"_s);
    QVERIFY2(!text.contains(digitSquare), qPrintable(text));
}

// Every ODF package a sheet is written to lists each of its parts with its media type, the
// check sheet's diagram too.
void TestCheckSheet::odfPackageListsEveryPart_data()
{
    QTest::addColumn<bool>("checkSheet");
    QTest::addColumn<int>("form");
    for (const auto &form : weld::Forms) {
        // Both kinds of sheet for every form, so the nominal sheet's package is checked as well.
        QTest::addRow("check sheet, %s", form.name.data()) << true << int(form.value);
        QTest::addRow("nominal sheet, %s", form.name.data()) << false << int(form.value);
    }
}

void TestCheckSheet::odfPackageListsEveryPart()
{
    QFETCH(bool, checkSheet);
    QFETCH(int, form);
    QTemporaryDir dir;
    const QString odt = dir.filePath(u"sheet.odt"_s);
    const auto document = checkSheet
        ? sheet::makeCheckDocument(sheet::checkCalculation(longest(weld::Form(form)), Time))
        : sheet::makeDocument(sheet::calculate(
            {weld::Form(form), weld::Grade::First, weld::Electrode::E43, 8, 200}, Time));
    QVERIFY(sheet::save(*document, odt).ok());
    // odfManifestFaults lists each problem it finds in the package's manifest; an empty list
    // passes.
    const QStringList faults = odfManifestFaults(odt);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // Only the check sheet puts a picture into its package; the nominal sheet's must hold none.
    QCOMPARE(run(u"unzip"_s, {u"-Z1"_s, odt}).contains("Pictures/"), checkSheet);
}

int main(int argc, char **argv)
{
    // PDF needs fonts, and fonts a QGuiApplication.
    QGuiApplication app(argc, argv);
    // The test object is run directly with qExec, after the QGuiApplication exists.
    TestCheckSheet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_check_sheet.moc"
