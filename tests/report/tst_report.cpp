/*
 * Tests the report writer. It checks the text TLxobj::FormatNumber gives for a number and the
 * inputs it refuses with numtext::InvalidOperation. It checks how WriteLine turns paired $ and #
 * markers into subscript and superscript ranges, and the font, size, colour and weight of each
 * style. It also checks TReportView's line starts and selection bounds. Each test builds a Report,
 * writes lines through TLxobj or the view, then reads the formatting back one character at a time
 * through lookAt. Expected number texts pass through localized before they are compared.
 */
#include "../common/LocaleText.h"
#include "platform/numtext/NumText.h"
#include "report/uBaseClass.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <limits>

namespace {

// What the writer left on one character of the document.
struct Look
{
    // First entry of the character's font family list, or an empty string when the format names
    // none.
    QString family;
    qreal size = 0;
    QColor color;
    bool bold = false;
    int script = 0; // 0 none, 1 subscript, 2 superscript
    // Read from the CharSetProperty property of the format; a format without that property reads
    // back as 0.
    int charset = 0;
};

// Selects the one character from position to position + 1. With a selection, charFormat reads the
// character just before the cursor's end, which is the character at position.
Look lookAt(QTextDocument &document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat f = cursor.charFormat();
    Look look;
    // value(0) gives an empty string instead of failing when no family is set.
    look.family = f.fontFamilies().toStringList().value(0);
    look.size = f.fontPointSize();
    look.color = f.foreground().color();
    look.bold = f.fontWeight() == QFont::Bold;
    // Only the subscript and superscript alignments map to 1 and 2; every other alignment reads as
    // 0.
    look.script = f.verticalAlignment() == QTextCharFormat::AlignSubScript ? 1
        : f.verticalAlignment() == QTextCharFormat::AlignSuperScript       ? 2
                                                                           : 0;
    look.charset = f.property(CharSetProperty).toInt();
    return look;
}

// One digit per character, so "H2O" with its 2 lowered reads "010". The digit is '0' plus the 0 to
// 2 script code.
QString scripts(QTextDocument &document, int from, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar(u'0' + lookAt(document, from + i).script);
    return out;
}

// The document is declared before the view, so it is constructed first and exists when the view is
// given its address. It is also destroyed after the view.
class Report
{
public:
    Report()
        : view(&document)
    {
        // Calculate runs once here, so every test starts from the cleared, left-aligned state that
        // calculateClearsAndAligns checks.
        base.Calculate(&view);
    }

    QTextDocument document;
    TReportView view;
    TLxobj base;
};

} // namespace

// QTest runs the slots in declaration order; each _data slot supplies the rows for the slot of the
// same name.
class TestReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatNumber_data();
    void formatNumber();
    void formatNumberRefuses_data();
    void formatNumberRefuses();
    void markup_data();
    void markup();
    void markupAfterFirstLine();
    void styles_data();
    void styles();
    void styleOutsideTableKeepsSizeAndColour();
    void styleSixKeepsMarkedRangesInReportFont();
    void lineBreaksInsideLine();
    void insertionPointAfterLine();
    void calculateClearsAndAligns();
    void calculateWithoutView();
    void viewLines_data();
    void viewLines();
    void selectionIsClamped();
};

void TestReport::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("rounded") << 12.3456 << 3 << QStringLiteral("12.346");
    QTest::newRow("shorter than decimals") << 12.5 << 3 << QStringLiteral("12.5");
    QTest::newRow("whole") << 100.0 << 3 << QStringLiteral("100");
    // -0.0004 rounds to zero at 3 decimals and is shown without a sign.
    QTest::newRow("negative to zero") << -0.0004 << 3 << QStringLiteral("0");
    // At 0 decimals, -2.5 rounds half to even and loses its sign: 2, not -3 or -2.
    QTest::newRow("sign dropped, half to even") << -2.5 << 0 << QStringLiteral("2");
    QTest::newRow("half to even, up") << 3.5 << 0 << QStringLiteral("4");
    QTest::newRow("fixed small") << 0.0001 << 4 << QStringLiteral("0.0001");
    // The 0.0001 row stays fixed, while this smaller value switches to exponent form with no
    // trailing zeros.
    QTest::newRow("exponent small") << 0.00005 << 5 << QStringLiteral("5E-5");
    QTest::newRow("exponent large") << 1e15 << 3 << QStringLiteral("1E15");
    // 1234567890123456 keeps 15 significant digits: the 16th digit 6 rounds ...345 up to ...346.
    QTest::newRow("sixteen digits cut")
        << 1234567890123456.0 << 0 << QStringLiteral("1.23456789012346E15");
    // Rounding follows the stored double: 2.0005 is held a little above the half and goes up,
    // while 1.0005 is held a little below and goes down to 1.
    QTest::newRow("binary above half") << 2.0005 << 3 << QStringLiteral("2.001");
    QTest::newRow("binary below half") << 1.0005 << 3 << QStringLiteral("1");
    // 160 × 7 × 33 / 1000 = 36.96, so the third decimal, a zero, is dropped.
    QTest::newRow("load of 7 x 33") << 160 * 7.0 * 33 / 1000 << 3 << QStringLiteral("36.96");
    // Negative decimals round to the left of the point: -1 rounds 1234.5 to tens, giving 1230.
    QTest::newRow("negative decimals") << 1234.5 << -1 << QStringLiteral("1230");
    QTest::newRow("zero") << 0.0 << 3 << QStringLiteral("0");
}

void TestReport::formatNumber()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    // FormatNumber takes its decimals as qint8, so the int column is narrowed; 40 and -1 both fit.
    QCOMPARE(TLxobj::FormatNumber(value, static_cast<qint8>(decimals)), localized(expected));
}

void TestReport::formatNumberRefuses_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");

    // Each row must throw numtext::InvalidOperation: a value of 10^16, a NaN, an infinity, or a
    // decimals count of 40.
    QTest::newRow("10^16 with 3") << 1e16 << 3;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 3;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 3;
    QTest::newRow("40 decimals") << 1.0 << 40;
}

void TestReport::formatNumberRefuses()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    // The test fails if FormatNumber returns normally or throws any other type.
    QVERIFY_THROWS_EXCEPTION(numtext::InvalidOperation,
                             TLxobj::FormatNumber(value, static_cast<qint8>(decimals)));
}

void TestReport::markup_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("scripts"); // per shown character: 0 none, 1 sub, 2 super

    QTest::newRow("subscript") << QStringLiteral("H$2$O") << QStringLiteral("H2O")
                               << QStringLiteral("010");
    QTest::newRow("superscript") << QStringLiteral("m#2#") << QStringLiteral("m2")
                                 << QStringLiteral("02");
    // An unpaired marker is dropped from the text and marks nothing.
    QTest::newRow("unpaired") << QStringLiteral("a$b") << QStringLiteral("ab")
                              << QStringLiteral("00");
    // An empty pair leaves no character, so the document holds only the line break.
    QTest::newRow("empty pair") << QStringLiteral("$$") << QString() << QString();
    // Where a $ range and a # range overlap, here nested, the character shows superscript.
    QTest::newRow("nested") << QStringLiteral("a$b#c#d$e") << QStringLiteral("abcde")
                            << QStringLiteral("01210");
    // The ranges cross: b is only in $, c is in both and d only in #, and c and d both show
    // superscript.
    QTest::newRow("crossing") << QStringLiteral("a$b#c$d#e") << QStringLiteral("abcde")
                              << QStringLiteral("01220");
    // Markers pair in order, first with second and third with fourth, so b between the pairs stays
    // plain.
    QTest::newRow("two pairs") << QStringLiteral("$a$b$c$") << QStringLiteral("abc")
                               << QStringLiteral("101");
    // The first two # markers pair around a; the third has no partner and is dropped.
    QTest::newRow("third marker unpaired")
        << QStringLiteral("#a#b#c") << QStringLiteral("abc") << QStringLiteral("200");
    QTest::newRow("empty line") << QString() << QString() << QString();
    // The line makes a round trip through code page 936 before the scan.
    QTest::newRow("chinese unchanged")
        << QStringLiteral("荷载$F$") << QStringLiteral("荷载F") << QStringLiteral("001");
    QTest::newRow("symbols of the report")
        << QStringLiteral("×：；") << QStringLiteral("×：；") << QStringLiteral("000");
    QTest::newRow("outside the code page")
        << QStringLiteral("a☃$b$") << QStringLiteral("a?b") << QStringLiteral("001");
    // A character outside the basic plane is two UTF-16 units but becomes a single '?', so b is at
    // shown position 1.
    QTest::newRow("outside the plane counts once")
        << QStringLiteral("\U0001F600$b$") << QStringLiteral("?b") << QStringLiteral("01");
    QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) + QStringLiteral("$b$")
                                        << QStringLiteral("?b") << QStringLiteral("01");
    QTest::newRow("euro sign") << QStringLiteral("€") << QStringLiteral("€") << QStringLiteral("0");
}

void TestReport::markup()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QFETCH(QString, scripts);

    Report r;
    // Style 3 is used throughout; the styles test covers the others.
    TLxobj::WriteLine(&r.view, line, 3);
    // WriteLine ends every line with a line break.
    QCOMPARE(r.document.toPlainText(), shown + QLatin1Char('\n'));
    QCOMPARE(r.view.lineCount(), 1);
    // The :: prefix is needed because the fetched local QString named scripts hides the helper
    // function.
    QCOMPARE(::scripts(r.document, 0, int(shown.size())), scripts);
    // Under style 3, marked and plain characters alike are in the report font.
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(lookAt(r.document, i).family, QStringLiteral("Times New Roman"));
}

void TestReport::markupAfterFirstLine()
{
    Report r;
    TLxobj::WriteLine(&r.view, QStringLiteral("0123456789"), 3);
    TextStyles styles;
    // The scan is given the markers separately, superscript first, and the start offset of the
    // next line. That offset is 11: ten characters plus one line break.
    TLxobj::ScanMarkup(QStringLiteral("x#2#"), QLatin1Char('#'), QLatin1Char('$'),
                       r.view.lineStart(r.view.lineCount()), styles);
    QCOMPARE(styles.size(), 1);
    // In "x#2#" the 2 is shown at offset 1, so its range starts at 11 + 1 = 12 and is one
    // character long.
    QCOMPARE(styles[0].Start, 12);
    QCOMPARE(styles[0].Length, 1);
    QCOMPARE(styles[0].Script, quint8(2));
    QCOMPARE(styles[0].FontName, QStringLiteral("Times New Roman"));

    TLxobj::WriteLine(&r.view, QStringLiteral("x#2#"), 3);
    QCOMPARE(r.document.toPlainText(), QStringLiteral("0123456789\nx2\n"));
    QCOMPARE(scripts(r.document, 11, 2), QStringLiteral("02"));
    // The line break that ends the first line takes no script from the next line.
    QCOMPARE(lookAt(r.document, 10).script, 0); // the line break
}

void TestReport::styles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("bold");

    const QString tnr = QStringLiteral("Times New Roman");
    const QColor black(0, 0, 0);
    QTest::newRow("0") << 0 << tnr << 22 << black << true;
    QTest::newRow("1") << 1 << tnr << 16 << black << true;
    QTest::newRow("2") << 2 << tnr << 12 << QColor(0, 128, 0) << false;
    QTest::newRow("3") << 3 << tnr << 12 << black << false;
    QTest::newRow("4") << 4 << tnr << 14 << black << true;
    QTest::newRow("5") << 5 << tnr << 12 << QColor(255, 0, 0) << false;
    // Style 6 alone uses a different family; all other styles use the report font.
    QTest::newRow("6") << 6 << QStringLiteral("宋体") << 14 << black << false;
    QTest::newRow("7") << 7 << tnr << 14 << QColor(255, 0, 0) << true;
}

void TestReport::styles()
{
    QFETCH(int, style);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(QColor, color);
    QFETCH(bool, bold);

    Report r;
    // A bold, italic, underlined first line must not leak into the styled one.
    QTextCharFormat loud;
    loud.setFontItalic(true);
    loud.setFontUnderline(true);
    loud.setFontStrikeOut(true);
    loud.setFontWeight(QFont::Bold);
    // The bold, italic, underlined and struck-out format is merged before the first line. "x\n"
    // fills positions 0 and 1, so "ab" is at 2 and 3.
    r.view.mergeSelectionFormat(loud);
    TLxobj::AppendLine(&r.view, QStringLiteral("x"));

    TLxobj::WriteLine(&r.view, QStringLiteral("ab"), static_cast<quint8>(style));
    for (int position : {2, 3}) {
        const Look look = lookAt(r.document, position);
        QCOMPARE(look.family, family);
        QCOMPARE(look.size, qreal(size));
        QCOMPARE(look.color, color);
        QCOMPARE(look.bold, bold);
        // Every style sets the same charset value, so it is not a column of the data.
        QCOMPARE(look.charset, 134);
    }
    QTextCursor cursor(&r.document);
    // With no selection, charFormat reads the character before position 3, which is the 'a' of the
    // styled line.
    cursor.setPosition(3);
    QVERIFY(!cursor.charFormat().fontItalic());
    QVERIFY(!cursor.charFormat().fontUnderline());
    QVERIFY(!cursor.charFormat().fontStrikeOut());
}

void TestReport::styleOutsideTableKeepsSizeAndColour()
{
    Report r;
    TLxobj::WriteLine(&r.view, QStringLiteral("red"), 7);
    // Style 200 is outside the table. The family and charset are still set and bold is cleared,
    // but the size and colour left by style 7 stay.
    TLxobj::WriteLine(&r.view, QStringLiteral("kept"), 200);
    // "red\n" takes positions 0 to 3, so position 4 is the k of "kept".
    const Look look = lookAt(r.document, 4);
    QCOMPARE(look.family, QStringLiteral("Times New Roman"));
    QCOMPARE(look.charset, 134);
    QCOMPARE(look.bold, false);
    QCOMPARE(look.size, 14.0);
    QCOMPARE(look.color, QColor(255, 0, 0));
}

void TestReport::styleSixKeepsMarkedRangesInReportFont()
{
    Report r;
    // Shown as four characters: 0 and 1 are in the style 6 family, the lowered 2 at position 2 is
    // in the report font at the style's size 14, and the O at 3 returns to the style 6 family.
    TLxobj::WriteLine(&r.view, QStringLiteral("水H$2$O"), 6);
    QCOMPARE(lookAt(r.document, 0).family, QStringLiteral("宋体"));
    QCOMPARE(lookAt(r.document, 1).family, QStringLiteral("宋体"));
    QCOMPARE(lookAt(r.document, 2).family, QStringLiteral("Times New Roman"));
    QCOMPARE(lookAt(r.document, 2).script, 1);
    QCOMPARE(lookAt(r.document, 2).size, 14.0);
    QCOMPARE(lookAt(r.document, 3).family, QStringLiteral("宋体"));
}

void TestReport::lineBreaksInsideLine()
{
    // Each break character of a line is a line of its own, a CR LF pair two: the positions of
    // the marked ranges count them one each.
    Report r;
    TLxobj::WriteLine(&r.view, QStringLiteral("\r\n$x$"), 3);
    // The CR and the LF each end an empty line, so x is at position 2.
    QCOMPARE(r.document.toPlainText(), QStringLiteral("\n\nx\n"));
    QCOMPARE(lookAt(r.document, 2).script, 1);
    // lineStart asked for the line after the last one gives the end of the text, which is where
    // the next line goes.
    QCOMPARE(r.view.lineStart(r.view.lineCount()), r.view.textLength());
    // This line is appended after the four characters "\n\nx\n": a is at 4, its break at 5 and b
    // at 6.
    TLxobj::WriteLine(&r.view, QStringLiteral("a\n#b#"), 3);
    QCOMPARE(r.document.toPlainText(), QStringLiteral("\n\nx\na\nb\n"));
    QCOMPARE(lookAt(r.document, 4).script, 0);
    QCOMPARE(lookAt(r.document, 6).script, 2);
}

void TestReport::insertionPointAfterLine()
{
    Report r;
    TLxobj::WriteLine(&r.view, QStringLiteral("ab#2#"), 3);
    // After "ab2\n" the selection is collapsed at the end, position 4.
    QCOMPARE(r.view.selLength(), 0);
    QCOMPARE(r.view.selStart(), r.view.textLength());
    // Whatever is typed or written next starts without an effect.
    TLxobj::AppendLine(&r.view, QStringLiteral("c"));
    // The c at position 4 takes no superscript from the 2 just before the break.
    QCOMPARE(lookAt(r.document, 4).script, 0);
}

void TestReport::calculateClearsAndAligns()
{
    Report r;
    TLxobj::WriteLine(&r.view, QStringLiteral("first report"), 0);
    TLxobj::WriteLine(&r.view, QStringLiteral("second line"), 3);
    // A cursor with no position set is at the start, so only the first block is centred.
    QTextCursor cursor(&r.document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);

    // Calculate empties the document, resets the line count and moves the selection to 0.
    r.base.Calculate(&r.view);
    QCOMPARE(r.document.toPlainText(), QString());
    QCOMPARE(r.view.lineCount(), 0);
    QCOMPARE(r.view.selStart(), 0);
    TLxobj::WriteLine(&r.view, QStringLiteral("a"), 3);
    TLxobj::WriteLine(&r.view, QStringLiteral("b"), 3);
    QCOMPARE(r.document.toPlainText(), QStringLiteral("a\nb\n"));
    // Every block is checked, including the empty one after the final break.
    for (QTextBlock block = r.document.begin(); block.isValid(); block = block.next())
        QCOMPARE(block.blockFormat().alignment(), Qt::AlignLeft);
}

void TestReport::calculateWithoutView()
{
    // Without a view there is nothing to clear: no other view loses its text.
    Report r;
    TLxobj::WriteLine(&r.view, QStringLiteral("a"), 3);
    TLxobj base;
    // A second TLxobj given no view leaves r's document as it was.
    base.Calculate(nullptr);
    QCOMPARE(r.document.toPlainText(), QStringLiteral("a\n"));
}

void TestReport::viewLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("starts");

    // The starts list holds one start per line plus the end of the last line. The line break
    // counts, so "abc" gives 0 and 4.
    QTest::newRow("empty") << QStringList() << 0 << QList<int> {0};
    QTest::newRow("one") << QStringList {QStringLiteral("abc")} << 1 << QList<int> {0, 4};
    QTest::newRow("empty lines") << QStringList {QString(), QString()} << 2 << QList<int> {0, 1, 2};
    // Worked: a starts at 0, bc at 0 + 2 = 2, def at 2 + 3 = 5, and the end is 5 + 4 = 9.
    QTest::newRow("three") << QStringList {QStringLiteral("a"), QStringLiteral("bc"),
                                           QStringLiteral("def")}
                           << 3 << QList<int> {0, 2, 5, 9};
}

void TestReport::viewLines()
{
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    QFETCH(QList<int>, starts);

    Report r;
    for (const QString &line : lines)
        r.view.appendLine(line);
    QCOMPARE(r.view.lineCount(), count);
    for (int i = 0; i < starts.size(); ++i)
        QCOMPARE(r.view.lineStart(i), starts[i]);
    // A line index past the count is clamped to the end of the text.
    QCOMPARE(r.view.lineStart(count + 5), r.view.textLength());
}

void TestReport::selectionIsClamped()
{
    Report r;
    r.view.appendLine(QStringLiteral("abc"));
    // "abc" with its break is 4 characters long, so a start of 100 is clamped to 4.
    r.view.setSelStart(100);
    QCOMPARE(r.view.selStart(), 4);
    r.view.setSelStart(1);
    // From start 1, at most 4 - 1 = 3 characters can be selected.
    r.view.setSelLength(100);
    QCOMPARE(r.view.selStart(), 1);
    QCOMPARE(r.view.selLength(), 3);
    // A negative length is raised to 0.
    r.view.setSelLength(-2);
    QCOMPARE(r.view.selLength(), 0);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
