/*
 * Tests the weld sheet end to end: each test makes a sheet document from a weld input and a fixed
 * calculation time, then saves it as text, HTML, ODF or PDF. The saved files are read back through
 * Qt, XML parsing and the pdftotext, pdfinfo and unzip tools, and their lines, faces, page size
 * and colours are compared. Each data-driven test pairs a _data method listing rows with a test
 * method that takes them through QFETCH. The helpers in the anonymous namespace build inputs, save
 * a sheet into a temporary folder, write the report through the calculation class into a text
 * document, and cap the file size so that a save fails partway through.
 */
#include "calc/U_Class.h"
#include "calc/Weld.h"
#include "report/uBaseClass.h"
#include "sheet/Sheet.h"

#include "../common/SheetFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <csignal>
#include <sys/resource.h>

// QTest::addColumn and QFETCH need these types registered as metatypes; without this the data
// tables below would not compile.
Q_DECLARE_METATYPE(weld::Input)
Q_DECLARE_METATYPE(sheet::Format)

namespace {

// A fixed time keeps the header line of every sheet the same from run to run, so content() can
// expect its exact text.
const QDateTime Time(QDate(2024, 5, 1), QTime(14, 3, 9));
// The line the report prints in place of results. content() treats a row as a failed calculation
// when this line is among the row's expected lines, and then checks that the line is red.
const QString ErrorLine = QStringLiteral("计算结果出错！请重新调整已知参数！");
const QString FilletNote
    = QStringLiteral("注：荷载 = 强度 × hf × Lf（× 2），hf 不乘有效厚度系数 0.7");
const QString LapNote = QStringLiteral("注：搭接焊缝荷载 = 2 × 对接焊缝强度 × hf × Lf");
// content() checks each of these notes on every row: a note must appear exactly when it is the
// row's expected note, so a row with an empty note expects neither.
const QStringList Notes = {FilletNote, LapNote};
// Order matters: the Latin face comes first and the CJK face second, as the ODF checks index them
// and the report test compares the whole list.
const QStringList SheetFaces = {QStringLiteral("Times New Roman"), QStringLiteral("宋体")};

// Builds an input in the field order form, grade, electrode, hf, lf, so the data rows stay on one
// line each.
weld::Input input(weld::Form form, weld::Grade grade, weld::Electrode electrode, double hf,
                  double lf)
{
    return {form, grade, electrode, hf, lf};
}

// The text colour of every span of an ODF text that holds `text`, by its automatic style.
QStringList odfColoursOf(const QByteArray &contentXml, const QString &text)
{
    // Maps each automatic style name to the fo:color of its text properties, filled as the styles
    // are read before the body.
    QHash<QString, QString> colours;
    QStringList found;
    // A single forward pass works because content.xml declares its automatic styles before the
    // text that uses them.
    QXmlStreamReader xml(contentXml);
    QString style;
    QString spanStyle;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (xml.qualifiedName() == QLatin1String("style:style"))
                style = attributes.value(QLatin1String("style:name")).toString();
            else if (xml.qualifiedName() == QLatin1String("style:text-properties"))
                colours[style] = attributes.value(QLatin1String("fo:color")).toString();
            else if (xml.qualifiedName() == QLatin1String("text:span"))
                spanStyle = attributes.value(QLatin1String("text:style-name")).toString();
        } else if (xml.isCharacters() && xml.text().contains(text)) {
            // Records the colour of the last span opened before this text; a style with no colour
            // attribute yields an empty entry, so the caller sees it as a mismatch rather than a
            // skipped span.
            found << colours.value(spanStyle);
        }
    }
    return found;
}

// The sheet of `in`, saved into `dir` as `name`: its path, or nothing when the save failed.
QString savedSheet(const QTemporaryDir &dir, const weld::Input &in, const QString &name)
{
    // Uses the same fixed Time as the other tests, so the saved sheet matches the content rows.
    const auto document = sheet::makeDocument(sheet::calculate(in, Time));
    const QString path = dir.filePath(name);
    // An empty path tells the caller that the save failed; callers check isEmpty() before using
    // it.
    return sheet::save(*document, path).ok() ? path : QString();
}

// The report's lines as TJointrix writes them into a view of their own.
void writeReport(const weld::Input &in, QTextDocument *document)
{
    // The view writes into the given document, so the caller's QTextDocument holds the report
    // after Calculate returns.
    TReportView view(document);
    TJointrix calculation;
    // The setters take the coded form of each enum that weld::code gives, and every field is set
    // before Calculate runs.
    calculation.setCalType(weld::code(in.form));
    calculation.setGrade(weld::code(in.grade));
    calculation.setStyle(weld::code(in.electrode));
    calculation.setHf(in.hf);
    calculation.setLf(in.lf);
    calculation.Calculate(&view);
}

// Restores the file size limit and the signal it raises when a test is done with them.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored before the limit is lowered, so a write past the limit fails with an
    // error instead of ending the test process by default action.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        // isSet() reports whether the lower limit took effect; a test that counts on the write
        // failing must check it first.
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the limit first and the signal handler after, the reverse of the constructor, so no
    // write runs with the limit lowered and the default SIGXFSZ action.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // Copying would restore the saved limit and handler twice, once in each destructor.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    // The limit found before the change; only rlim_cur is lowered, and the hard limit keeps its
    // value.
    rlimit m_saved {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

class TestSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void content_data();
    void content();
    void reportKeepsItsFormats_data();
    void reportKeepsItsFormats();
    void pdfIsA4WithEmbeddedFonts();
    void odfPageAndFaces();
    void htmlFaces();
    void formatOfName_data();
    void formatOfName();
    void failedSave_data();
    void failedSave();
    void interruptedSaveKeepsOlderFile_data();
    void interruptedSaveKeepsOlderFile();
};

void TestSheet::content_data()
{
    QTest::addColumn<weld::Input>("in");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("note"); // the start of the one note the sheet has

    using weld::Electrode;
    using weld::Form;
    using weld::Grade;
    // Every sheet starts with these two lines; the second holds the time formatted from Time.
    const QStringList header
        = {QStringLiteral("Jointrix"), QStringLiteral("计算时间：2024-05-01 14:03:09")};
    const QString grade = QStringLiteral("焊缝等级：");

    // Fillet load is strength × hf × Lf: 160 N/mm² × 10 mm × 1000 mm = 1,600,000 N, printed as
    // 1600kN. The grade line must be absent for a fillet form.
    QTest::newRow("single fillet")
        << input(Form::SingleFillet, Grade::Third, Electrode::E43, 10, 1000)
        << header
            + QStringList {QStringLiteral("焊缝连接形式：单边角焊缝"),
                           QStringLiteral("焊条型号：E43型"),
                           QStringLiteral("焊缝厚度hf(mm)：10"),
                           QStringLiteral("焊缝长度Lf(mm)：1000"),
                           QStringLiteral("角焊缝强度：160 N/mm²"),
                           QStringLiteral("来源：GB 50017-2003 表3.4.1-3（Q235 钢，E43型焊条）"),
                           QStringLiteral("单边角焊缝连接计算："),
                           QStringLiteral("设计抗拉荷载：F=160×10×1000=1600kN；"),
                           QStringLiteral("设计抗压荷载：N=160×10×1000=1600kN；"),
                           QStringLiteral("设计抗剪荷载：V=160×10×1000=1600kN；")}
        << QStringList {grade, ErrorLine} << FilletNote;
    // A double fillet doubles the load: 2 × 200 × 8 × 200 = 640,000 N = 640kN.
    QTest::newRow("double fillet")
        << input(Form::DoubleFillet, Grade::First, Electrode::E50, 8, 200)
        << header
            + QStringList {QStringLiteral("焊缝连接形式：双边角焊缝"),
                           QStringLiteral("角焊缝强度：200 N/mm²"),
                           QStringLiteral("来源：GB 50017-2003 表3.4.1-3（Q345 钢，E50型焊条）"),
                           QStringLiteral("设计抗拉荷载：F=2×200×8×200=640kN；")}
        << QStringList {grade} << FilletNote;
    // Butt welds have separate tensile, compressive and shear strengths: 175 × 20 × 100 = 350kN,
    // 205 × 20 × 100 = 410kN and 120 × 20 × 100 = 240kN. No note is expected.
    QTest::newRow("butt, third grade") << input(Form::Butt, Grade::Third, Electrode::E43, 20, 100)
                                       << header
            + QStringList {QStringLiteral("焊缝连接形式：平焊缝连接"),
                           QStringLiteral("焊缝等级：三级"),
                           QStringLiteral("焊条型号：E43型"),
                           QStringLiteral("抗拉强度：175 N/mm²"),
                           QStringLiteral("抗压强度：205 N/mm²"),
                           QStringLiteral("抗剪强度：120 N/mm²"),
                           QStringLiteral("平焊缝连接计算："),
                           QStringLiteral("设计抗拉荷载：F=175×20×100=350kN；"),
                           QStringLiteral("设计抗压荷载：N=205×20×100=410kN；"),
                           QStringLiteral("设计抗剪荷载：V=120×20×100=240kN；")}
                                       << QStringList {QStringLiteral("角焊缝")} << QString();
    // Lap load is twice the butt shear strength: 2 × 205 × 16 × 50 = 328,000 N = 328kN; the lap
    // note is the row's one note.
    QTest::newRow("lap, E55") << input(Form::Lap, Grade::First, Electrode::E55, 16, 50)
                              << header
            + QStringList {QStringLiteral("焊缝等级：一级"),
                           QStringLiteral("来源：GB 50017-2003 表3.4.1-3（Q390 钢，E55型焊条）"),
                           QStringLiteral("搭接焊缝连接计算："),
                           QStringLiteral("设计抗剪荷载：V=2×205×16×50=328kN；")}
                              << QStringList {} << LapNote;
    // A thickness the report cannot print: the heading, then the error line in place of the
    // results, and no note on loads that are not there.
    QTest::newRow("error line after the heading")
        << input(Form::SingleFillet, Grade::First, Electrode::E43, 1e20, 1000)
        << header
            + QStringList {QStringLiteral("焊缝厚度hf(mm)：1E20"),
                           QStringLiteral("单边角焊缝连接计算："), ErrorLine}
        << QStringList {QStringLiteral("设计抗拉荷载")} << QString();
    // With hf and Lf both 1e300, the product overflows a double to infinity. The row expects the
    // grade line and the error line, and lists the calculation heading as absent, so the error
    // line stands in place of the heading here.
    QTest::newRow("error line alone")
        << input(Form::Butt, Grade::Second, Electrode::E50, 1e300, 1e300)
        << header + QStringList {QStringLiteral("焊缝等级：二级"), ErrorLine}
        << QStringList {QStringLiteral("平焊缝连接计算：")} << QString();
}

void TestSheet::content()
{
    QFETCH(weld::Input, in);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    QFETCH(QString, note);
    // Decides from the expected lines alone whether the colour checks at the end apply to this
    // row.
    const bool failed = lines.contains(ErrorLine);

    const auto document = sheet::makeDocument(sheet::calculate(in, Time));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Logs the writer's error for a failed save so that the QVERIFY below has a reason in the test
    // output, and returns an empty path in that case.
    const auto saved = [&](const QString &name) {
        const QString path = dir.filePath(name);
        const sheet::WriteResult result = sheet::save(*document, path);
        if (!result.ok())
            qWarning("%s: %s", qPrintable(name), qPrintable(result.error));
        return result.ok() ? path : QString();
    };
    const QString text = saved(QStringLiteral("sheet.txt"));
    const QString html = saved(QStringLiteral("sheet.html"));
    const QString odt = saved(QStringLiteral("sheet.odt"));
    const QString pdf = saved(QStringLiteral("sheet.pdf"));
    // All four formats must save before any comparison runs; a single empty path stops the row.
    QVERIFY(!text.isEmpty() && !html.isEmpty() && !odt.isEmpty() && !pdf.isEmpty());

    QTextDocument fromHtml;
    // The HTML is loaded into a QTextDocument so its plain text can be compared line by line, like
    // the text file.
    fromHtml.setHtml(QString::fromUtf8(readAll(html)));
    // odfPart takes content.xml out of the ODF zip; an empty result means the part was not found
    // or could not be read.
    const QByteArray contentXml = odfPart(odt, QStringLiteral("content.xml"));
    QVERIFY(!contentXml.isEmpty());
    // The "-" argument makes pdftotext write to standard output, which run returns; UTF-8 keeps
    // the Chinese text intact.
    const QByteArray pdfText
        = run(QStringLiteral("pdftotext"),
              {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(!pdfText.isEmpty());

    // The three formats that keep whole lines are checked the same way; the PDF follows separately
    // because its layout breaks and spaces the text.
    const QList<std::pair<const char *, QStringList>> formats = {
        {"text", plainLines(QString::fromUtf8(readAll(text)))},
        {"HTML", plainLines(fromHtml.toPlainText())},
        {"ODF", odfParagraphs(contentXml)},
    };
    for (const auto &[format, got] : formats) {
        // A line must match a whole line of the output, not just part of one; the message prints
        // the whole output to show what came out instead.
        for (const QString &line : lines)
            QVERIFY2(
                got.contains(line),
                qPrintable(QStringLiteral("%1: no line \"%2\" in\n%3")
                               .arg(QLatin1String(format), line, got.join(QLatin1Char('\n')))));
        const QString all = got.join(QLatin1Char('\n'));
        // Absent parts are searched in the joined text, so they must not appear anywhere, even
        // inside a longer line.
        for (const QString &part : absent)
            QVERIFY2(!all.contains(part), format);
        for (const QString &start : Notes)
            QVERIFY2(all.contains(start) == (start == note), qPrintable(start));
    }
    // The PDF's text comes back in lines the layout chose, with blanks of its own.
    const QString fromPdf = withoutBlanks(QString::fromUtf8(pdfText));
    for (const QString &line : lines)
        QVERIFY2(fromPdf.contains(withoutBlanks(line)), qPrintable(line));
    for (const QString &part : absent)
        QVERIFY(!fromPdf.contains(withoutBlanks(part)));
    for (const QString &start : Notes)
        QVERIFY2(fromPdf.contains(withoutBlanks(start)) == (start == note), qPrintable(start));

    // The error line keeps its red where the format has colours.
    if (failed) {
        // The ODF must hold the error line in exactly one span, and that span's style must be red.
        QCOMPARE(odfColoursOf(contentXml, ErrorLine), QStringList {QStringLiteral("#ff0000")});
        const QString markup = QString::fromUtf8(readAll(html));
        // In the HTML, the error line must directly follow a span whose inline style sets
        // color:#ff0000, with other properties allowed around it.
        const QRegularExpression redSpan(
            QStringLiteral("<span style=\"[^\"]*color:#ff0000;[^\"]*\">")
            + QRegularExpression::escape(ErrorLine));
        QVERIFY2(markup.contains(redSpan), qPrintable(markup));
    }
}

void TestSheet::reportKeepsItsFormats_data()
{
    QTest::addColumn<weld::Input>("in");
    // A lap row whose report has lines to compare, and a double fillet row with an impossible
    // thickness, so both the result path and the error path are covered.
    QTest::newRow("four lines") << input(weld::Form::Lap, weld::Grade::Third, weld::Electrode::E50,
                                         12, 300);
    QTest::newRow("error line") << input(weld::Form::DoubleFillet, weld::Grade::First,
                                         weld::Electrode::E43, 1e20, 1);
}

void TestSheet::reportKeepsItsFormats()
{
    QFETCH(weld::Input, in);
    QTextDocument report;
    writeReport(in, &report);
    const auto document = sheet::makeDocument(sheet::calculate(in, Time));

    // The report's first line is found in the sheet; from there every character of the
    // report has the format the window's view gives it.
    const QTextBlock first = report.firstBlock();
    QTextBlock block = document->firstBlock();
    // Searches the sheet for the first block whose text equals the report's first line; QVERIFY
    // fails if the search runs off the end.
    while (block.isValid() && block.text() != first.text())
        block = block.next();
    QVERIFY(block.isValid());
    int lines = 0;
    // Stops at the first empty report block, since a block's length counts its separator and is 1
    // when it holds no text; the counter checks below that this empty block is the last one.
    for (QTextBlock want = first; want.isValid() && want.length() > 1;
         want = want.next(), block = block.next(), ++lines) {
        QVERIFY(block.isValid());
        QCOMPARE(block.text(), want.text());
        QCOMPARE(block.blockFormat().alignment(), want.blockFormat().alignment());
        for (int i = 0; i < want.length() - 1; ++i) {
            QTextCursor expected(want);
            // A cursor's charFormat is the format of the character before it, so position + i + 1
            // reads character i of the block.
            expected.setPosition(want.position() + i + 1);
            QTextCursor actual(block);
            actual.setPosition(block.position() + i + 1);
            // The faces are the sheet's own, the same in every line; the rest is the view's.
            QTextCharFormat got = actual.charFormat();
            QCOMPARE(got.fontFamilies().toStringList(), SheetFaces);
            QTextCharFormat viewFormat = expected.charFormat();
            // Font families are cleared on both sides after the face check, so the comparison
            // covers every other property, such as colour, weight and size, that the view sets.
            got.clearProperty(QTextFormat::FontFamilies);
            viewFormat.clearProperty(QTextFormat::FontFamilies);
            QCOMPARE(got, viewFormat);
        }
    }
    // Every report block but the last empty one was matched, so the sheet has the report's lines
    // in the same order without a gap.
    QCOMPARE(lines, report.blockCount() - 1);
}

void TestSheet::pdfIsA4WithEmbeddedFonts()
{
    QTemporaryDir dir;
    const QString pdf = savedSheet(
        dir, input(weld::Form::SingleFillet, weld::Grade::First, weld::Electrode::E43, 10, 1000),
        QStringLiteral("sheet.pdf"));
    QVERIFY(!pdf.isEmpty());

    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    // A4 is 595.28 × 841.89 points, so the width must be 595 and the height may round to 841 or
    // 842, with or without decimals.
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))),
             qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Jointrix"))),
             qPrintable(info));

    // pdfFonts gives one line per font; the embedded column is the last word of each line.
    const QStringList fonts = pdfFonts(pdf);
    for (const QString &font : fonts)
        QVERIFY2(font.endsWith(QLatin1String(" yes")), qPrintable(font)); // embedded
    // The Chinese text needs a CJK face of its own beside the report's Latin face.
    QVERIFY2(fonts.size() >= 2, qPrintable(fonts.join(QLatin1Char('\n'))));
}

// Every span of the ODF text names the sheet's Latin face, and its Chinese face for Chinese
// text in the same size; its one master page is A4 with margins of 2 cm, as the PDF's pages.
void TestSheet::odfPageAndFaces()
{
    QTemporaryDir dir;
    const QString odt = savedSheet(
        dir, input(weld::Form::Butt, weld::Grade::First, weld::Electrode::E50, 10, 1000),
        QStringLiteral("sheet.odt"));
    QVERIFY(!odt.isEmpty());
    // With -tqq, unzip prints nothing when every member of the archive tests good, so any output
    // means the ODF zip is damaged.
    QVERIFY(run(QStringLiteral("unzip"), {QStringLiteral("-tqq"), odt}).isEmpty());
    const QByteArray manifest = odfPart(odt, QStringLiteral("META-INF/manifest.xml"));
    // The manifest must list styles.xml, or ODF readers would not load the page layout checked
    // below.
    QVERIFY2(manifest.contains("manifest:full-path=\"styles.xml\""), manifest.constData());

    const QByteArray styles = odfPart(odt, QStringLiteral("styles.xml"));
    // Maps each page layout's name to its properties element, which follows its style:page-layout
    // start tag, so the last layout name seen is its owner.
    QHash<QString, QXmlStreamAttributes> layouts;
    QString layout;
    QStringList masterLayouts;
    QXmlStreamReader xml(styles);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.qualifiedName() == QLatin1String("style:page-layout"))
            layout = attributes.value(QLatin1String("style:name")).toString();
        else if (xml.qualifiedName() == QLatin1String("style:page-layout-properties"))
            layouts[layout] = attributes;
        else if (xml.qualifiedName() == QLatin1String("style:master-page"))
            masterLayouts << attributes.value(QLatin1String("style:page-layout-name")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The first master page must name a layout that was found; the A4 checks below read only that
    // layout.
    QVERIFY2(!masterLayouts.isEmpty() && layouts.contains(masterLayouts.first()),
             styles.constData());
    const QXmlStreamAttributes page = layouts[masterLayouts.first()];
    // 21 cm × 29.7 cm is A4, the same page size the PDF test expects.
    QCOMPARE(page.value(QLatin1String("fo:page-width")), QLatin1String("21cm"));
    QCOMPARE(page.value(QLatin1String("fo:page-height")), QLatin1String("29.7cm"));
    for (const char *side :
         {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"})
        QCOMPARE(page.value(QLatin1String(side)), QLatin1String("2cm"));

    const QByteArray content = odfPart(odt, QStringLiteral("content.xml"));
    QXmlStreamReader spans(content);
    int checked = 0;
    while (!spans.atEnd()) {
        // Every text-properties element is checked, in automatic styles and elsewhere in
        // content.xml alike.
        if (spans.readNext() != QXmlStreamReader::StartElement
            || spans.qualifiedName() != QLatin1String("style:text-properties"))
            continue;
        const QXmlStreamAttributes attributes = spans.attributes();
        QCOMPARE(attributes.value(QLatin1String("fo:font-family")), SheetFaces[0]);
        QCOMPARE(attributes.value(QLatin1String("style:font-family-asian")), SheetFaces[1]);
        // The Asian size must equal the Latin size, so Chinese and Latin text in a line print the
        // same height.
        QCOMPARE(attributes.value(QLatin1String("style:font-size-asian")),
                 attributes.value(QLatin1String("fo:font-size")));
        ++checked;
    }
    QVERIFY(!spans.hasError());
    // At least one element must have been checked, or the loop above would pass on a file with no
    // text properties.
    QVERIFY(checked > 0);
}

// The HTML names the same two faces wherever it names a face.
void TestSheet::htmlFaces()
{
    QTemporaryDir dir;
    const QString html = savedSheet(
        dir, input(weld::Form::DoubleFillet, weld::Grade::First, weld::Electrode::E43, 8, 200),
        QStringLiteral("sheet.html"));
    QVERIFY(!html.isEmpty());
    const QString markup = QString::fromUtf8(readAll(html));
    // Captures each font-family value up to the next semicolon or quote, that is, one inline CSS
    // declaration.
    static const QRegularExpression family(QStringLiteral("font-family:([^;\"]*)"));
    QStringList named;
    for (const QRegularExpressionMatch &match : family.globalMatch(markup))
        named << match.captured(1);
    QVERIFY(!named.isEmpty());
    // After duplicates are removed, exactly one family list must remain, so every face declaration
    // in the HTML is the same pair in the same order.
    named.removeDuplicates();
    QCOMPARE(named, QStringList {QStringLiteral("'Times New Roman','宋体'")});
}

void TestSheet::formatOfName_data()
{
    QTest::addColumn<QString>("name");
    // The format enum is stored as an int so that one column can also hold -1 for a name with no
    // known format.
    QTest::addColumn<int>("format"); // -1: none

    QTest::newRow("pdf") << QStringLiteral("a/sheet.pdf") << int(sheet::Format::Pdf);
    QTest::newRow("upper case") << QStringLiteral("SHEET.PDF") << int(sheet::Format::Pdf);
    QTest::newRow("odt") << QStringLiteral("sheet.odt") << int(sheet::Format::Odf);
    QTest::newRow("html") << QStringLiteral("sheet.html") << int(sheet::Format::Html);
    QTest::newRow("htm") << QStringLiteral("sheet.Htm") << int(sheet::Format::Html);
    QTest::newRow("txt") << QStringLiteral("sheet.txt") << int(sheet::Format::Text);
    // Only the last suffix decides the format, so sheet.pdf.txt is text.
    QTest::newRow("last suffix counts")
        << QStringLiteral("sheet.pdf.txt") << int(sheet::Format::Text);
    QTest::newRow("other") << QStringLiteral("sheet.doc") << -1;
    QTest::newRow("no suffix") << QStringLiteral("pdf") << -1;
    // A dot in a folder name is not a suffix; a last path part without a dot gives no format.
    QTest::newRow("dot in folder") << QStringLiteral("out.pdf/sheet") << -1;
}

void TestSheet::formatOfName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<sheet::Format> got = sheet::formatOf(name);
    QCOMPARE(got ? int(*got) : -1, format);
    if (got)
        QCOMPARE(sheet::formatOf(QStringLiteral("x.") + sheet::extension(*got)), got);
}

void TestSheet::failedSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unknown extension")
        << QStringLiteral("sheet.doc") << QStringLiteral("unknown file type");
    QTest::newRow("missing folder") << QStringLiteral("missing/sheet.pdf") << QString();
    QTest::newRow("folder in the way") << QStringLiteral("folder.html") << QString();
}

void TestSheet::failedSave()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The folder named folder.html makes the third row fail, because its path is a folder. It is
    // made on every row, so the final listing expects it each time.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.html")));
    const auto document = sheet::makeDocument(sheet::calculate(
        input(weld::Form::SingleFillet, weld::Grade::First, weld::Electrode::E43, 10, 1000), Time));

    // Each row fails in a different way: unknown type, missing parent folder, and a folder at the
    // target path.
    const sheet::WriteResult result = sheet::save(*document, dir.filePath(name));
    QVERIFY(!result.ok());
    // The rows with an empty reason check only that the save failed; the unknown extension row
    // also names its reason.
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    // After a failed save the folder must hold only the folder made above: no partial file and no
    // temporary file left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList {QStringLiteral("folder.html")});
}

void TestSheet::interruptedSaveKeepsOlderFile_data()
{
    QTest::addColumn<sheet::Format>("format");
    QTest::newRow("pdf") << sheet::Format::Pdf;
    QTest::newRow("odt") << sheet::Format::Odf;
    QTest::newRow("html") << sheet::Format::Html;
    QTest::newRow("txt") << sheet::Format::Text;
}

void TestSheet::interruptedSaveKeepsOlderFile()
{
    QFETCH(sheet::Format, format);
    QTemporaryDir dir;
    const QString name = QStringLiteral("sheet.") + sheet::extension(format);
    const QString path = dir.filePath(name);
    {
        // The older file's bytes are read back after the failed save to show that it was left
        // untouched.
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older sheet");
    }
    const auto document = sheet::makeDocument(sheet::calculate(
        input(weld::Form::Butt, weld::Grade::First, weld::Electrode::E43, 10, 1000), Time));

    sheet::WriteResult result;
    {
        // Every format's sheet is larger than this: the write fails part of the way through.
        const FileSizeLimit limit(256);
        // Without the limit in place, the save would succeed and the checks below would not test
        // an interrupted write.
        QVERIFY(limit.isSet());
        // The limit is lifted when the block ends, before the checks, so reading and saving below
        // run normally.
        result = sheet::save(*document, path);
    }
    QVERIFY(!result.ok());
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(path), QByteArray("older sheet"));
    // Hidden files are listed too, so a leftover temporary file from the failed write, hidden or
    // not, makes the list longer than the one name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {name});

    // Without the limit the same save goes through.
    QVERIFY(sheet::save(*document, path).ok());
    // The full sheet is larger than the 256-byte cap, which shows the earlier write failed because
    // of the cap.
    QVERIFY(readAll(path).size() > 256);
}

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
