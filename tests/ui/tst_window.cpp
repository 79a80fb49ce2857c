/*
 * Drives the weld-joint calculation window through Qt Test as a user would. It checks that the
 * window is built as its form description says, lays out its controls for several sizes, reacts to
 * keyboard picks and key presses, validates its two integer fields, writes a four-line report,
 * follows an optional skin file and copes with damaged diagram resources. Each test builds a fresh
 * window through the fixture, whose f.messages collects the message-box requests the window makes,
 * each with its text. init and cleanup remove the skin file and resource overrides, so every test
 * starts unskinned with the built-in diagrams. Helpers at the top read the report, the shown
 * picture and layout problems, and pick list items by keyboard.
 */
#include "../common/ContextMenuPaste.h"
#include "../common/LocaleText.h"
#include "calc/Weld.h"
#include "controls/LxEdit.h"
#include "platform/jpeg/Jpeg.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/numtext/NumText.h"
#include "platform/panel/Panel.h"
#include "platform/resource/Resource.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinData.h"
#include "platform/skin/SkinForm.h"
#include "platform/skin/SkinMessage.h"
#include "support/MsgBoxRecorder.h"
#include "support/ResourceOverrides.h"
#include "ui/RichEdit.h"
#include "ui/U_Main.h"

#include "WindowFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace {

// The skin file the window looks for: beside this test's program, as beside a host's.
QString skinFile()
{
    // The path is derived from the running program's own folder, so a skin written here is seen by
    // the next window built in the same process.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/skin/skin.ini");
}

// Writes the given bytes as the skin file. The skin folder is created first so the open does not
// fail in a fresh build tree. Truncate makes an empty array produce an existing but empty file,
// which the "empty" skin row relies on.
void writeSkin(const QByteArray &contents)
{
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"));
    QFile file(skinFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// Removing a file that is not there does no harm, so init and cleanup can call this in every case.
void removeSkin()
{
    QFile::remove(skinFile());
}

// Diagram resources are numbered from 1 while form indices start at 0, so form 2 reads "JPG3". A
// missing resource gives a null QImage.
QImage decodedDiagram(int index)
{
    const auto bytes = resource::rawData(QStringLiteral("JPG%1").arg(index + 1));
    return bytes ? jpeg::decode(*bytes).image : QImage();
}

// Normalises the label's pixmap to one fixed 24-bit RGB format, so tests compare it with
// decodedDiagram in a known format.
QImage shownPicture(const Tfrm_Jointrix &window)
{
    return window.Image->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
}

// Returns the report's text, one entry per paragraph. Trailing empty paragraphs are dropped, so
// the empty line the report leaves after its last line is not counted, and an empty document
// yields an empty list. For example, a four-line report held in five blocks gives four entries.
QStringList reportLines(const Tfrm_Jointrix &window)
{
    QStringList lines;
    const QTextDocument *document = window.RxRichEdit1->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines << block.text();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

using Fixture = WindowFixture;

// Picks item `index` of `list` as a user does, with the keyboard.
void pick(QComboBox *list, int index)
{
    // The list takes the focus first so the key clicks reach it. Stepping one item per Up or Down
    // press makes the window see the changes a user's keys cause, unlike setCurrentIndex, which
    // programmaticChangeFiresNothing shows the window ignores. index must be a valid item of the
    // list.
    list->setFocus(Qt::OtherFocusReason);
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > index)
        QTest::keyClick(list, Qt::Key_Up);
}

// What a window of its present size fails to show: a control that leaves its parent's contents
// or overlaps a sibling, or a report view that does not show all four lines of its report (the
// view scrolls to the caret, which the report leaves on the empty line after the last one).
QStringList unshown(Tfrm_Jointrix &window)
{
    QStringList problems;
    // findChildren returns all descendants, not just direct children, so controls inside the group
    // box and panel are checked against their own parents.
    const QList<QWidget *> controls = window.findChildren<QWidget *>();
    // Hidden controls and anything inheriting TbsComponent take no part. Neither they nor the
    // children of such parents are checked.
    const auto shows = [](const QWidget *control) {
        return control->isVisible() && !control->inherits("TbsComponent");
    };
    for (const QWidget *control : controls) {
        if (!shows(control) || !shows(control->parentWidget()))
            continue;
        // contentsRect excludes the parent's frame and margins, so a child that reaches into a
        // group box's border counts as leaving it.
        if (!control->parentWidget()->contentsRect().contains(control->geometry()))
            problems << control->objectName() + QStringLiteral(" leaves its parent");
        for (const QWidget *other : controls) {
            // Only siblings are compared, and the name ordering reports each overlapping pair
            // under one order instead of twice.
            if (other != control && other->parentWidget() == control->parentWidget() && shows(other)
                && control->objectName() < other->objectName()
                && other->geometry().intersects(control->geometry()))
                problems << control->objectName() + QStringLiteral(" overlaps ")
                        + other->objectName();
        }
    }
    // Block 3 is the fourth report line. It must exist, the view must be unscrolled, and its
    // bottom must fit within the viewport, since the view has no scroll bars for a user to reach
    // it.
    const QTextDocument *report = window.RxRichEdit1->document();
    const QTextBlock lastLine = report->findBlockByNumber(3);
    if (!lastLine.isValid() || window.RxRichEdit1->verticalScrollBar()->value() != 0
        || report->documentLayout()->blockBoundingRect(lastLine).bottom()
            > window.RxRichEdit1->viewport()->height())
        problems << QStringLiteral("the report does not show");
    return problems;
}

} // namespace

// Each slot tests one behaviour. A slot ending in _data feeds rows to the slot of the same name
// through QFETCH, and Qt Test calls init before and cleanup after each test function.
class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void builtFromDescription();
    void facesResolve();
    void geometry_data();
    void geometry();
    void smallestSizeShowsEveryControl_data();
    void smallestSizeShowsEveryControl();
    void stateAfterShow();
    void descriptionAgreesWithCore_data();
    void descriptionAgreesWithCore();
    void tabOrder_data();
    void tabOrder();
    void picks_data();
    void picks();
    void programmaticChangeFiresNothing();
    void calculation_data();
    void calculation();
    void twoPressesLeaveOneReport();
    void emptiedLengthIsChecked();
    void keys_data();
    void keys();
    void reportIsReadOnly_data();
    void reportIsReadOnly();
    void pressChecksTheFocusedField_data();
    void pressChecksTheFocusedField();
    void pressChecksEveryField_data();
    void pressChecksEveryField();
    void pastedLettersNeverReachTheReport();
    void skin_data();
    void skin();
    void corruptDiagram_data();
    void corruptDiagram();
    void shownAgainKeepsInputs();
    void closeReleasesAfterEventLoop();
};

// Clears leftovers from an interrupted earlier run, so each test starts with no skin file and the
// built-in diagram data.
void TestWindow::init()
{
    removeSkin();
    resource::clearRawDataOverrides();
}

// Undoes what skin and corruptDiagram set up, so later tests in this process see the unmodified
// window.
void TestWindow::cleanup()
{
    removeSkin();
    resource::clearRawDataOverrides();
}

void TestWindow::builtFromDescription()
{
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    QCOMPARE(w.objectName(), QStringLiteral("frm_Jointrix"));
    QCOMPARE(w.windowTitle(), QStringLiteral("焊缝连接计算"));
    QCOMPARE(w.font().family(), QStringLiteral("宋体"));
    QCOMPARE(w.font().pointSize(), 9);
    // The window icon must offer a 32x32 image as its first available size.
    QCOMPARE(w.windowIcon().availableSizes().value(0), QSize(32, 32));
    QCOMPARE(w.GroupBox2->title(), QStringLiteral("已知参数"));
    // The group box colour is read from a dynamic property named Color rather than from the
    // palette.
    QCOMPARE(w.GroupBox2->property("Color").value<QColor>(), QColor(226, 226, 226));

    const QList<QPair<QLabel *, QString>> labels = {{w.Label9, QStringLiteral("焊缝连接形式：")},
                                                    {w.Label1, QStringLiteral("焊缝等级：")},
                                                    {w.Label2, QStringLiteral("焊条型号：")},
                                                    {w.Label7, QStringLiteral("焊缝厚度hf(mm)：")},
                                                    {w.Label8, QStringLiteral("焊缝长度Lf(mm)：")}};
    // Labels must draw on their parent's background and use the window's font.
    for (const auto &[label, text] : labels) {
        QCOMPARE(label->text(), text);
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->font(), w.font());
    }

    const QList<QPair<QComboBox *, QStringList>> lists = {
        {w.cbb_CalType,
         {QStringLiteral("单边角焊缝"), QStringLiteral("双边角焊缝"), QStringLiteral("平焊缝连接"),
          QStringLiteral("搭接焊缝连接")}},
        {w.cbb_Grade, {QStringLiteral("一级"), QStringLiteral("二级"), QStringLiteral("三级")}},
        {w.cbb_Style, {QStringLiteral("E43型"), QStringLiteral("E50型"), QStringLiteral("E55型")}}};
    // Every list is fixed-choice and starts on its first item. calculation, tabOrder and picks
    // refer to these items by index, so their order matters.
    for (const auto &[list, items] : lists) {
        QVERIFY(!list->isEditable());
        QStringList actual;
        for (int i = 0; i < list->count(); ++i)
            actual << list->itemText(i);
        QCOMPARE(actual, items);
        QCOMPARE(list->currentIndex(), 0);
    }

    // Both fields accept integers from 1 with both limits included. Only their upper limits
    // differ, and these are checked just below.
    for (TLxEdit *edit : {w.edt_hf, w.edt_Lf}) {
        QCOMPARE(edit->EditType(), TLxEdit::EditInt);
        QCOMPARE(edit->MinValue(), 1.0);
        QVERIFY(edit->IncludeLowerLimitValue());
        QVERIFY(edit->IncludeUpperLimitValue());
        QCOMPARE(edit->Mydec(), 2);
        QVERIFY(!edit->FormatNumPoint());
        QVERIFY(edit->IsCheckDataValidatiy());
        QCOMPARE(edit->Skindate(), w.bsSkinData1);
        QCOMPARE(edit->Version(), QStringLiteral("20070412"));
    }
    QCOMPARE(w.edt_hf->MaxValue(), 100.0);
    QCOMPARE(w.edt_Lf->MaxValue(), 10000.0);

    QCOMPARE(w.Panel1->bevelOuter(), TPanel::bvRaised);
    QCOMPARE(w.Panel1->bevelInner(), TPanel::bvLowered);
    QCOMPARE(w.Panel1->frameWidth(), 3);
    QVERIFY(w.Image->hasScaledContents());

    QCOMPARE(w.RxRichEdit1->font().family(), QStringLiteral("宋体"));
    QCOMPARE(w.RxRichEdit1->font().pointSize(), 12);
    QCOMPARE(w.RxRichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(w.RxRichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(w.RxRichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(w.RxRichEdit1->isReadOnly());

    QCOMPARE(w.BtnOk->text(), QStringLiteral(" 计 算"));
    // BtnOk is both the default and the cancel button, which matches keys_data expecting Enter and
    // plain Esc to calculate.
    QVERIFY(w.BtnOk->isDefault());
    QVERIFY(w.BtnOk->isCancel());
    QCOMPARE(w.BtnOk->normalImage().size(), QSize(18, 18));
    QCOMPARE(w.BtnOk->spacing(), 1);
    QCOMPARE(w.BitBtn2->text(), QStringLiteral(" 退 出"));
    // BitBtn2 is hidden but remains a cancel button; closeReleasesAfterEventLoop calls its click
    // slot directly.
    QVERIFY(w.BitBtn2->isHidden());
    QVERIFY(w.BitBtn2->isCancel());
    // The code check's button is clicked, never tabbed to: the window's tab order stays.
    QCOMPARE(w.BtnCheck->text(), QStringLiteral("规范验算…"));
    QCOMPARE(w.BtnCheck->focusPolicy(), Qt::NoFocus);
    QVERIFY(!w.BtnCheck->isDefault() && !w.BtnCheck->autoDefault() && !w.BtnCheck->isCancel());
    // The glyph's olive background is see-through.
    QCOMPARE(w.BtnOk->normalImage().toImage().pixelColor(0, 17).alpha(), 0);

    // The three skin components must never show; unshown skips TbsComponent descendants as well.
    const QList<QWidget *> components = {w.bsSkinData1, w.bsSkinMessage1, w.bsBusinessSkinForm1};
    for (QWidget *component : components)
        QVERIFY(!component->isVisible());
}

void TestWindow::facesResolve()
{
    // The design's faces stand for a Song-style CJK face and a Times-metric serif.
    Fixture f;
    // Which family resolves depends on the fonts installed where the tests run. On failure the
    // message prints the family actually resolved.
    QVERIFY2(QFontInfo(f.window->font()).family().contains(QLatin1String("UMing")),
             qPrintable(QFontInfo(f.window->font()).family()));
    QVERIFY2(QFontInfo(f.window->RxRichEdit1->font()).family().contains(QLatin1String("UMing")),
             qPrintable(QFontInfo(f.window->RxRichEdit1->font()).family()));
    // The report's face is checked on its own because the report text carries its own face rather
    // than the view's (see calculation).
    const QFont report(QStringLiteral("Times New Roman"), 12);
    QCOMPARE(QFontInfo(report).family(), QStringLiteral("Liberation Serif"));
}

void TestWindow::geometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");

    struct Row
    {
        const char *name;
        QRect design;
        int dx; // how the left and width follow a narrower window: 0 none, 1 left, 2 width
        // Same codes as dx but for the top and height: 0 none, 1 moves the top up by the lost
        // height, 2 shrinks the height.
        int dy;
    };
    // Design rectangles are for the 824x616 window. Children of GroupBox2 and Panel1 are placed
    // relative to their parents, so they keep their design rectangles at any size.
    const Row rows[] = {
        {"GroupBox2", {20, 9, 557, 210}, 2, 0},    {"Label9", {46, 27, 94, 13}, 0, 0},
        {"cbb_CalType", {298, 21, 172, 20}, 0, 0}, {"Label1", {46, 65, 94, 13}, 0, 0},
        {"cbb_Grade", {298, 60, 172, 20}, 0, 0},   {"Label2", {46, 104, 94, 13}, 0, 0},
        {"cbb_Style", {298, 99, 172, 20}, 0, 0},   {"Label7", {46, 143, 118, 13}, 0, 0},
        {"edt_hf", {298, 138, 172, 20}, 0, 0},     {"Label8", {46, 181, 121, 13}, 0, 0},
        {"edt_Lf", {298, 177, 172, 20}, 0, 0},     {"Panel1", {597, 13, 206, 206}, 1, 0},
        {"Image", {3, 3, 200, 200}, 0, 0},         {"RxRichEdit1", {20, 229, 783, 332}, 2, 2},
        {"BtnOk", {716, 578, 79, 25}, 1, 1},       {"BitBtn2", {593, 568, 79, 25}, 0, 0},
        {"BtnCheck", {20, 578, 79, 25}, 0, 1},
    };
    // For 624x416, d = 200 and e = 200: GroupBox2 narrows to 357, Panel1 moves left to 397,
    // RxRichEdit1 becomes 583x132 and BtnOk moves to (516, 378). For 1024x700, d = -200 and e =
    // -84, so BtnOk goes to (916, 662).
    for (const QSize size : {QSize(824, 616), QSize(624, 416), QSize(1024, 700)}) {
        const int d = 824 - size.width();
        const int e = 616 - size.height();
        for (const Row &row : rows) {
            QRect r = row.design;
            if (row.dx == 1)
                r.moveLeft(r.left() - d);
            if (row.dx == 2)
                r.setWidth(r.width() - d);
            if (row.dy == 1)
                r.moveTop(r.top() - e);
            if (row.dy == 2)
                r.setHeight(r.height() - e);
            // Each row name joins the size and the control, for example "624x416 BtnOk".
            QTest::addRow("%dx%d %s", size.width(), size.height(), row.name)
                << size << QString::fromLatin1(row.name) << r;
        }
    }
}

void TestWindow::geometry()
{
    QFETCH(QSize, size);
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    Fixture f;
    // The window must take each size exactly, with no minimum or maximum size clamping it.
    f.window->resize(size);
    QCOMPARE(f.window->size(), size);
    auto *control = f.window->findChild<QWidget *>(name);
    QVERIFY(control);
    // geometry is relative to the control's parent, matching the design rectangles.
    QCOMPARE(control->geometry(), expected);
}

void TestWindow::smallestSizeShowsEveryControl_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("showsAll");

    // The group box stretches with the width, its lists and fields stay; the report view
    // stretches with the height. jointrix-host accepts sizes from this one up (plus the 199 x
    // 122 a size control has around the tool).
    const QSize smallest(740, 385);
    // Each size is paired with whether unshown should find nothing. The rows one pixel narrower
    // and one pixel lower must show a problem, which pins the smallest size exactly.
    QTest::newRow("designed") << QSize(824, 616) << true;
    QTest::newRow("smallest") << smallest << true;
    QTest::newRow("one narrower") << smallest - QSize(1, 0) << false;
    QTest::newRow("one lower") << smallest - QSize(0, 1) << false;
    // A host's 600 x 400: the diagram covers the inputs.
    QTest::newRow("tool of a 600x400 host") << QSize(401, 278) << false;
}

void TestWindow::smallestSizeShowsEveryControl()
{
    QFETCH(QSize, size);
    QFETCH(bool, showsAll);
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    w.resize(size);
    // The widest report: the longest heading and the largest numbers.
    pick(w.cbb_CalType, 3);
    pick(w.cbb_Style, 2);
    w.edt_hf->setText(QStringLiteral("100"));
    w.edt_Lf->setText(QStringLiteral("10000"));
    w.BtnOk->setFocus(Qt::OtherFocusReason);
    w.BtnOk->click();
    // The second line multiplies out 2×295×100×10000 = 590,000,000 and shows it as 590000 kN, the
    // widest line the report gets.
    QCOMPARE(reportLines(w).value(1), QStringLiteral("设计抗拉荷载：F=2×295×100×10000=590000kN；"));
    const QStringList problems = unshown(w);
    // Passes when the problem list is empty exactly when showsAll is true. On failure the problems
    // are printed, joined by semicolons.
    QVERIFY2(problems.isEmpty() == showsAll, qPrintable(problems.join(QLatin1String("; "))));
}

void TestWindow::stateAfterShow()
{
    Fixture f;
    const Tfrm_Jointrix &w = *f.window;
    // The starting values come from the form description; descriptionAgreesWithCore ties them to
    // the core's constants.
    QCOMPARE(w.edt_hf->text(), QStringLiteral("10"));
    QCOMPARE(w.edt_Lf->text(), QStringLiteral("1000"));
    QCOMPARE(w.cbb_CalType->currentText(), QStringLiteral("单边角焊缝"));
    QCOMPARE(shownPicture(w), decodedDiagram(0));
    // With the first form the grade does not apply, so its label and list start disabled.
    QVERIFY(!w.Label1->isEnabled());
    QVERIFY(!w.cbb_Grade->isEnabled());
    QVERIFY(w.RxRichEdit1->document()->isEmpty());
    // HostDir is the program's folder with a trailing slash, so a file name can be appended to it
    // directly.
    QVERIFY(w.HostDir.endsWith(QLatin1Char('/')));
    QCOMPARE(w.HostDir, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QVERIFY(f.messages.isEmpty());
}

void TestWindow::descriptionAgreesWithCore_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("start");
    // Rows take the expected ranges and starting values from the weld core's constants rather than
    // literals.
    QTest::newRow("hf") << QStringLiteral("edt_hf") << weld::HfRange.min << weld::HfRange.max
                        << weld::StartingInput.hf;
    QTest::newRow("Lf") << QStringLiteral("edt_Lf") << weld::LfRange.min << weld::LfRange.max
                        << weld::StartingInput.lf;
}

void TestWindow::descriptionAgreesWithCore()
{
    // The form description gives the window its ranges and first choices, the core's constants
    // give them to the command line and the tables: a change to one alone fails here.
    QFETCH(QString, field);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, start);
    Fixture f;
    const auto *edit = f.window->findChild<TLxEdit *>(field);
    QVERIFY(edit);
    QCOMPARE(edit->MinValue(), min);
    QCOMPARE(edit->MaxValue(), max);
    // parseReal gives an empty optional for text it cannot read, which differs from any expected
    // start.
    QCOMPARE(numtext::parseReal(edit->text()), std::optional<double>(start));
    // weld::code gives the list index expected for each starting choice.
    QCOMPARE(f.window->cbb_CalType->currentIndex(), weld::code(weld::StartingInput.form));
    QCOMPARE(f.window->cbb_Grade->currentIndex(), weld::code(weld::StartingInput.grade));
    QCOMPARE(f.window->cbb_Style->currentIndex(), weld::code(weld::StartingInput.electrode));
}

void TestWindow::tabOrder_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("order");

    // The grade is skipped while disabled. BtnCheck takes no focus and BitBtn2 is hidden, so
    // neither appears. The last entry repeats the first to prove the order wraps around.
    QTest::newRow("grade disabled is skipped")
        << 0 << QStringList {QStringLiteral("cbb_CalType"), QStringLiteral("cbb_Style"),
                             QStringLiteral("edt_hf"),      QStringLiteral("edt_Lf"),
                             QStringLiteral("RxRichEdit1"), QStringLiteral("BtnOk"),
                             QStringLiteral("cbb_CalType")};
    QTest::newRow("butt weld takes the grade")
        << 2 << QStringList {QStringLiteral("cbb_CalType"), QStringLiteral("cbb_Grade"),
                             QStringLiteral("cbb_Style"),   QStringLiteral("edt_hf"),
                             QStringLiteral("edt_Lf"),      QStringLiteral("RxRichEdit1"),
                             QStringLiteral("BtnOk"),       QStringLiteral("cbb_CalType")};
}

void TestWindow::tabOrder()
{
    QFETCH(int, form);
    QFETCH(QStringList, order);
    Fixture f;
    // QApplication::focusWidget is read below, which needs the window to be the active one.
    QVERIFY(f.active);
    pick(f.window->cbb_CalType, form);
    // After pick, the list keeps the focus, so the walk starts at cbb_CalType.
    QStringList visited {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
    // Tabbing through every control, fields included, must raise no message.
    QVERIFY(f.messages.isEmpty());
}

void TestWindow::picks_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("graded");

    // Forms 2 and 3 enable the grade, so grade rows exist only for them: four form rows, four
    // electrode rows and two grade rows.
    for (int form = 0; form < 4; ++form) {
        const bool graded = form >= 2;
        QTest::addRow("form %d", form) << QStringLiteral("cbb_CalType") << form << graded;
        QTest::addRow("electrode, form %d", form) << QStringLiteral("cbb_Style") << form << graded;
        if (graded)
            QTest::addRow("grade, form %d", form) << QStringLiteral("cbb_Grade") << form << graded;
    }
}

void TestWindow::picks()
{
    QFETCH(QString, list);
    QFETCH(int, form);
    QFETCH(bool, graded);
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    // The grade chosen while it applies stays displayed when it no longer does.
    pick(w.cbb_CalType, 2);
    pick(w.cbb_Grade, 1);
    const bool pickingTheForm = list == QLatin1String("cbb_CalType");
    pick(w.cbb_CalType, pickingTheForm ? (form + 1) % 4 : form);
    w.BtnOk->click();
    QVERIFY(!reportLines(w).isEmpty());

    auto *picked = w.findChild<QComboBox *>(list);
    // For the other lists the pick toggles between items 0 and 2, so it changes the value whatever
    // is current. For example, the electrode starts at 0 and goes to 2.
    pick(picked, pickingTheForm ? form : (picked->currentIndex() == 0 ? 2 : 0));
    QCOMPARE(w.cbb_CalType->currentIndex(), form);
    // A user pick on any list empties the report and shows the diagram for the current form.
    QVERIFY(w.RxRichEdit1->document()->isEmpty());
    QCOMPARE(shownPicture(w), decodedDiagram(form));
    QCOMPARE(w.Label1->isEnabled(), graded);
    QCOMPARE(w.cbb_Grade->isEnabled(), graded);
    // Unless the grade itself was picked, the second grade chosen during setup survives every form
    // change.
    if (list != QLatin1String("cbb_Grade"))
        QCOMPARE(w.cbb_Grade->currentText(), QStringLiteral("二级"));
}

void TestWindow::programmaticChangeFiresNothing()
{
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    // Calculating first leaves a report that any reaction to the changes would clear.
    w.BtnOk->click();
    w.cbb_CalType->setCurrentIndex(2);
    w.cbb_Style->setCurrentIndex(1);
    // setCurrentIndex changes the values but neither the report nor the diagram, which stays the
    // first form's.
    QCOMPARE(reportLines(w).size(), 4);
    QCOMPARE(shownPicture(w), decodedDiagram(0));
    // Editing the fields does not empty the report either.
    w.edt_hf->setText(QStringLiteral("12"));
    QCOMPARE(reportLines(w).size(), 4);
}

void TestWindow::calculation_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("electrode");
    QTest::addColumn<QString>("hf");
    QTest::addColumn<QString>("lf");
    QTest::addColumn<QStringList>("lines");

    // Each expected line spells out the product and gives the result in kN as the product divided
    // by 1000. For example, 160×10×1000 = 1,600,000 gives 1600kN.
    QTest::newRow("single fillet")
        << 0 << 0 << 0 << QStringLiteral("10") << QStringLiteral("1000")
        << QStringList {QStringLiteral("单边角焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=160×10×1000=1600kN；"),
                        QStringLiteral("设计抗压荷载：N=160×10×1000=1600kN；"),
                        QStringLiteral("设计抗剪荷载：V=160×10×1000=1600kN；")};
    QTest::newRow("double fillet")
        << 1 << 0 << 1 << QStringLiteral("8") << QStringLiteral("200")
        << QStringList {QStringLiteral("双边角焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=2×200×8×200=640kN；"),
                        QStringLiteral("设计抗压荷载：N=2×200×8×200=640kN；"),
                        QStringLiteral("设计抗剪荷载：V=2×200×8×200=640kN；")};
    // Here the three lines use different strengths, chosen by grade and electrode, while the
    // single and double fillet rows use one value for all three.
    QTest::newRow("butt") << 2 << 2 << 0 << QStringLiteral("20") << QStringLiteral("100")
                          << QStringList {QStringLiteral("平焊缝连接计算："),
                                          QStringLiteral("设计抗拉荷载：F=175×20×100=350kN；"),
                                          QStringLiteral("设计抗压荷载：N=205×20×100=410kN；"),
                                          QStringLiteral("设计抗剪荷载：V=120×20×100=240kN；")};
    QTest::newRow("lap") << 3 << 0 << 2 << QStringLiteral("16") << QStringLiteral("50")
                         << QStringList {QStringLiteral("搭接焊缝连接计算："),
                                         QStringLiteral("设计抗拉荷载：F=2×350×16×50=560kN；"),
                                         QStringLiteral("设计抗压荷载：N=2×350×16×50=560kN；"),
                                         QStringLiteral("设计抗剪荷载：V=2×205×16×50=328kN；")};
    // A disabled grade is still passed on; the fillet forms do not read it.
    QTest::newRow("fillet with third grade")
        << 0 << 2 << 0 << QStringLiteral("10") << QStringLiteral("1000")
        << QStringList {QStringLiteral("单边角焊缝连接计算："),
                        QStringLiteral("设计抗拉荷载：F=160×10×1000=1600kN；"),
                        QStringLiteral("设计抗压荷载：N=160×10×1000=1600kN；"),
                        QStringLiteral("设计抗剪荷载：V=160×10×1000=1600kN；")};
}

void TestWindow::calculation()
{
    QFETCH(int, form);
    QFETCH(int, grade);
    QFETCH(int, electrode);
    QFETCH(QString, hf);
    QFETCH(QString, lf);
    QFETCH(QStringList, lines);
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    // Form 2 is picked first to enable the grade list, so the grade can be set before switching to
    // the tested form, which may disable it again.
    pick(w.cbb_CalType, 2);
    pick(w.cbb_Grade, grade);
    pick(w.cbb_CalType, form);
    pick(w.cbb_Style, electrode);
    w.edt_hf->setText(hf);
    w.edt_Lf->setText(lf);
    // A real mouse click, unlike click(), goes through the button's event handling.
    QTest::mouseClick(w.BtnOk, Qt::LeftButton);
    QCOMPARE(reportLines(w), lines);
    // The report is written in the report's own face, not the view's.
    QTextCursor cursor(w.RxRichEdit1->document());
    // Position 1 lies inside the heading line, so the format read is that of the written text, not
    // the empty document's.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0),
             QStringLiteral("Times New Roman"));
    QCOMPARE(cursor.charFormat().fontPointSize(), 12.0);
}

void TestWindow::twoPressesLeaveOneReport()
{
    Fixture f;
    f.window->BtnOk->click();
    f.window->BtnOk->click();
    QCOMPARE(reportLines(*f.window).size(), 4);
    // A second press replaces the report instead of adding to it: five blocks are the four lines
    // plus the trailing empty one.
    QCOMPARE(f.window->RxRichEdit1->document()->blockCount(), 5);
}

void TestWindow::emptiedLengthIsChecked()
{
    // Not calculated with a length of -1: the emptied field reads as 0, out of its range.
    Fixture f;
    // clear leaves an empty text, which the check reads as 0, below the range's lower limit of 1.
    f.window->edt_Lf->clear();
    f.window->BtnOk->click();
    QVERIFY(f.window->RxRichEdit1->document()->isEmpty());
    // Exactly one message with the Lf range is raised, and the field is left showing 0.
    QCOMPARE(f.messages.requests.size(), 1);
    QCOMPARE(f.messages.requests.first().text,
             QStringLiteral("请输入 1 (包含) 到 10000 (包含) 之间的整数！"));
    QCOMPARE(f.window->edt_Lf->text(), QStringLiteral("0"));
}

void TestWindow::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("calculates");

    // Each row gives the focused control, the key with its modifiers, and whether the default
    // single-fillet report appears.
    QTest::newRow("Enter in a field")
        << QStringLiteral("edt_hf") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter in a list")
        << QStringLiteral("cbb_Style") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Enter on the button")
        << QStringLiteral("BtnOk") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    // The report is read-only: it takes no Enter, so the window gets it.
    QTest::newRow("Enter in the report")
        << QStringLiteral("RxRichEdit1") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Esc in a field")
        << QStringLiteral("edt_Lf") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Esc in the report")
        << QStringLiteral("RxRichEdit1") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Esc") << QStringLiteral("edt_Lf") << int(Qt::Key_Escape)
                               << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Esc") << QStringLiteral("edt_Lf") << int(Qt::Key_Escape)
                              << int(Qt::ControlModifier) << false;
}

void TestWindow::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, calculates);
    Fixture f;
    auto *target = f.window->findChild<QWidget *>(focus);
    target->setFocus(Qt::OtherFocusReason);
    // The key and modifiers travel through the table as ints and are cast back here.
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QStringList lines = reportLines(*f.window);
    // The heading of the default first form is the sign that a calculation ran.
    QCOMPARE(lines.value(0) == QStringLiteral("单边角焊缝连接计算："), calculates);
}

// How a user might try to change the report.
enum class ReportEdit : quint8 { Typing, Backspace, Delete, CtrlV, ShiftInsert, CtrlX, Drop };
// Registering the enum lets addColumn and QFETCH carry it.
Q_DECLARE_METATYPE(ReportEdit)

void TestWindow::reportIsReadOnly_data()
{
    QTest::addColumn<ReportEdit>("edit");

    QTest::newRow("typing") << ReportEdit::Typing;
    QTest::newRow("Backspace") << ReportEdit::Backspace;
    QTest::newRow("Delete") << ReportEdit::Delete;
    QTest::newRow("Ctrl+V") << ReportEdit::CtrlV;
    QTest::newRow("Shift+Insert") << ReportEdit::ShiftInsert;
    QTest::newRow("Ctrl+X") << ReportEdit::CtrlX;
    QTest::newRow("a drop") << ReportEdit::Drop;
}

void TestWindow::reportIsReadOnly()
{
    QFETCH(ReportEdit, edit);
    Fixture f;
    f.window->BtnOk->click();
    auto *report = f.window->findChild<QTextEdit *>(QStringLiteral("RxRichEdit1"));
    QVERIFY(report);
    // HTML captures formatting as well as text, so a change in either is caught.
    const QString written = report->toHtml();
    report->setFocus(Qt::OtherFocusReason);
    // Selecting and copying stay.
    QTest::keyClick(report, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(report, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), report->toPlainText());
    // The clipboard then holds other text, so each paste attempt has something to insert.
    QGuiApplication::clipboard()->setText(QStringLiteral("notes"));

    switch (edit) {
    case ReportEdit::Typing:
        QTest::keyClicks(report, QStringLiteral("notes"));
        break;
    case ReportEdit::Backspace:
        QTest::keyClick(report, Qt::Key_Backspace);
        break;
    case ReportEdit::Delete:
        QTest::keyClick(report, Qt::Key_Delete);
        break;
    case ReportEdit::CtrlV:
        QTest::keyClick(report, Qt::Key_V, Qt::ControlModifier);
        break;
    case ReportEdit::ShiftInsert:
        QTest::keyClick(report, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case ReportEdit::CtrlX:
        QTest::keyClick(report, Qt::Key_X, Qt::ControlModifier);
        break;
    // Drag-enter and then drop events are sent straight to the viewport, which is where QTextEdit
    // receives them.
    case ReportEdit::Drop: {
        QMimeData data;
        data.setText(QStringLiteral("notes"));
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(report->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(report->viewport(), &drop);
        break;
    }
    }
    QCOMPARE(report->toHtml(), written);
    // hasSheet must still report true after the attempt; pressChecksEveryField expects it false
    // after a failed check.
    QVERIFY(f.window->RxRichEdit1->hasSheet());

    // The context menu offers what reading needs, nothing that edits.
    const std::unique_ptr<QMenu> menu(f.window->RxRichEdit1->createContextMenu(QPoint(5, 5)));
    QVERIFY(menu->findChild<QAction *>(QStringLiteral("edit-copy")));
    QVERIFY(menu->findChild<QAction *>(QStringLiteral("select-all")));
    for (const char *name : {"edit-undo", "edit-redo", "edit-cut", "edit-paste", "edit-delete"})
        QVERIFY2(!menu->findChild<QAction *>(QLatin1String(name)), name);
}

// How Calculate is pressed while a control has the focus.
enum class Press : quint8 { Enter, KeypadEnter, Esc, MouseClick, ProgramClick };
// Registering the enum lets addColumn and QFETCH carry it.
Q_DECLARE_METATYPE(Press)

void pressCalculate(Tfrm_Jointrix &w, QWidget *focused, Press press)
{
    // The key presses go to the focused control. Both click kinds go to BtnOk directly, whichever
    // control has the focus.
    switch (press) {
    case Press::Enter:
        QTest::keyClick(focused, Qt::Key_Return);
        break;
    case Press::KeypadEnter:
        QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Press::Esc:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    case Press::MouseClick:
        QTest::mouseClick(w.BtnOk, Qt::LeftButton);
        break;
    case Press::ProgramClick:
        w.BtnOk->click();
        break;
    }
}

void TestWindow::pressChecksTheFocusedField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Press>("press");
    QTest::addColumn<QString>("tensileLine"); // empty: the check fails, nothing is calculated

    // The failing rows go over or under a range, or empty the field; the passing rows hit each
    // limit exactly.
    QTest::newRow("hf over its range, Enter")
        << QStringLiteral("edt_hf") << QStringLiteral("500") << Press::Enter << QString();
    QTest::newRow("hf emptied, Esc")
        << QStringLiteral("edt_hf") << QString() << Press::Esc << QString();
    QTest::newRow("Lf zero, keypad Enter")
        << QStringLiteral("edt_Lf") << QStringLiteral("0") << Press::KeypadEnter << QString();
    QTest::newRow("Lf over its range, mouse click")
        << QStringLiteral("edt_Lf") << QStringLiteral("10001") << Press::MouseClick << QString();
    QTest::newRow("hf over its range, the program's click")
        << QStringLiteral("edt_hf") << QStringLiteral("101") << Press::ProgramClick << QString();
    QTest::newRow("hf at its top, Enter")
        << QStringLiteral("edt_hf") << QStringLiteral("100") << Press::Enter
        << QStringLiteral("设计抗拉荷载：F=160×100×1000=16000kN；");
    // 160×10×1 = 1600 gives 1.6 kN. The point is replaced by the locale's decimal separator, which
    // is how the report writes fractions.
    QTest::newRow("Lf at its bottom, Esc")
        << QStringLiteral("edt_Lf") << QStringLiteral("1") << Press::Esc
        << QStringLiteral("设计抗拉荷载：F=160×10×1=1.6kN；")
               .replace(QLatin1Char('.'), numtext::decimalSeparator());
    QTest::newRow("hf at its bottom, mouse click")
        << QStringLiteral("edt_hf") << QStringLiteral("1") << Press::MouseClick
        << QStringLiteral("设计抗拉荷载：F=160×1×1000=160kN；");
}

void TestWindow::pressChecksTheFocusedField()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(Press, press);
    QFETCH(QString, tensileLine);
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    // A report of the previous values is on show.
    w.BtnOk->click();
    QCOMPARE(reportLines(w).size(), 4);

    auto *edit = w.findChild<TLxEdit *>(field);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // Select-all and Backspace empty the field by keyboard, so the new text is typed, not set.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    pressCalculate(w, edit, press);

    if (tensileLine.isEmpty()) {
        QCOMPARE(f.messages.requests.size(), 1);
        // The message must name the field's upper limit: 100 for hf, 10000 for Lf.
        QVERIFY2(f.messages.requests.first().text.contains(
                     edit->MaxValue() == 100 ? QStringLiteral("100") : QStringLiteral("10000")),
                 qPrintable(f.messages.requests.first().text));
        QVERIFY(w.RxRichEdit1->document()->isEmpty());
        // After a failed check the field keeps the focus with its whole text selected, ready for
        // retyping.
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(edit->hasSelectedText());
        QCOMPARE(edit->selectedText(), edit->text());
    } else {
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(reportLines(w).size(), 4);
        QCOMPARE(reportLines(w).value(1), tensileLine);
    }
}

void TestWindow::pressChecksEveryField_data()
{
    QTest::addColumn<QString>("hf");
    QTest::addColumn<QString>("lf");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Press>("press");
    QTest::addColumn<QString>("failing"); // the field that takes the focus
    QTest::addColumn<QString>("message");

    // Texts the program sets stand for any a field was left with unchecked.
    const QString hfRange = QStringLiteral("请输入 1 (包含) 到 100 (包含) 之间的整数！");
    const QString lfRange = QStringLiteral("请输入 1 (包含) 到 10000 (包含) 之间的整数！");
    const QString hf = QStringLiteral("edt_hf");
    const QString lf = QStringLiteral("edt_Lf");
    const QString fine = QStringLiteral("10");
    // Each row gives the hf and Lf texts, the focused control, the press, the field expected to
    // fail and its message.
    QTest::newRow("hf zero, Lf in focus, Enter")
        << QStringLiteral("0") << QStringLiteral("1000") << lf << Press::Enter << hf << hfRange;
    QTest::newRow("hf zero, Lf in focus, mouse click")
        << QStringLiteral("0") << QStringLiteral("1000") << lf << Press::MouseClick << hf
        << hfRange;
    QTest::newRow("Lf zero, hf in focus, Esc")
        << fine << QStringLiteral("0") << hf << Press::Esc << lf << lfRange;
    QTest::newRow("hf over its range, a list in focus, keypad Enter")
        << QStringLiteral("101") << QStringLiteral("1000") << QStringLiteral("cbb_Style")
        << Press::KeypadEnter << hf << hfRange;
    QTest::newRow("Lf over its range, the button in focus, mouse click")
        << fine << QStringLiteral("10001") << QStringLiteral("BtnOk") << Press::MouseClick << lf
        << lfRange;
    QTest::newRow("hf empty, the report in focus, the program's click")
        << QString() << QStringLiteral("1000") << QStringLiteral("RxRichEdit1")
        << Press::ProgramClick << hf << hfRange;
    QTest::newRow("hf not a number, Lf in focus, Enter")
        << QStringLiteral("10abc") << QStringLiteral("1000") << lf << Press::Enter << hf
        << QStringLiteral("数据非法！");
    // With both fields out of range, hf is reported because it comes first in tab order, even
    // though Lf has the focus.
    QTest::newRow("both out of range, Lf in focus, Enter: the first in tab order")
        << QStringLiteral("0") << QStringLiteral("0") << lf << Press::Enter << hf << hfRange;
}

void TestWindow::pressChecksEveryField()
{
    QFETCH(QString, hf);
    QFETCH(QString, lf);
    QFETCH(QString, focus);
    QFETCH(Press, press);
    QFETCH(QString, failing);
    QFETCH(QString, message);
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    // A report of the previous values is on show.
    w.BtnOk->click();
    QCOMPARE(reportLines(w).size(), 4);

    auto *target = w.findChild<QWidget *>(focus);
    target->setFocus(Qt::OtherFocusReason);
    // The texts are set after focusing and without typing, so no per-field check runs before the
    // press.
    w.findChild<TLxEdit *>(QStringLiteral("edt_hf"))->setText(hf);
    w.findChild<TLxEdit *>(QStringLiteral("edt_Lf"))->setText(lf);
    pressCalculate(w, target, press);

    QCOMPARE(f.messages.requests.size(), 1);
    QCOMPARE(f.messages.requests.first().text, message);
    QVERIFY(w.RxRichEdit1->document()->isEmpty());
    // After a failed check, hasSheet reports false.
    QVERIFY(!w.RxRichEdit1->hasSheet());
    auto *field = w.findChild<TLxEdit *>(failing);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(field->hasSelectedText());
    QCOMPARE(field->selectedText(), field->text());
}

void TestWindow::pastedLettersNeverReachTheReport()
{
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    auto *hf = w.findChild<TLxEdit *>(QStringLiteral("edt_hf"));
    // The context-menu paste goes through the field's input handling, unlike setText.
    const auto pasteFromMenu = [hf](const QString &text) {
        hf->setFocus(Qt::OtherFocusReason);
        hf->selectAll();
        QVERIFY(pasteFromContextMenu(hf, text));
    };
    const QString tensile = QStringLiteral("设计抗拉荷载：F=160×%1×1000=%2kN；");

    pasteFromMenu(QStringLiteral("10abc"));
    // The letters are dropped on paste, leaving 10 in the field.
    QCOMPARE(hf->text(), QStringLiteral("10"));
    // Tab moves the focus on, and Return there calculates with hf 10: 160×10×1000 = 1,600,000,
    // shown as 1600 kN.
    QTest::keyClick(hf, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(reportLines(w).value(1), tensile.arg(10).arg(1600));

    // The second paste gives 160×25×1000 = 4,000,000, shown as 4000 kN. Return pressed in hf
    // itself also calculates.
    pasteFromMenu(QStringLiteral("25"));
    QTest::keyClick(hf, Qt::Key_Return);
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(reportLines(w).value(1), tensile.arg(25).arg(4000));
}

void TestWindow::skin_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("skinned");

    // JOINTRIX_SAMPLE_SKIN is a macro fixed at compile time, holding the path of a sample skin
    // file.
    QFile sample(QStringLiteral(JOINTRIX_SAMPLE_SKIN));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QTest::newRow("sample") << sample.readAll() << true << true;
    // The absent and empty rows carry the same empty bytes; present decides whether the file is
    // written at all, so "empty" tests an existing zero-length file.
    QTest::newRow("absent") << QByteArray() << false << false;
    // Malformed content must leave the window unskinned, without any message.
    QTest::newRow("malformed") << QByteArray("[Skin\nVersion=1\n\x01\x02") << true << false;
    QTest::newRow("empty") << QByteArray() << true << false;
}

void TestWindow::skin()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, present);
    QFETCH(bool, skinned);
    if (present)
        writeSkin(contents);
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    // BtnOk shares the window's skin data object whether or not a skin loaded.
    QCOMPARE(w.bsSkinData1->isLoaded(), skinned);
    QCOMPARE(w.bsBusinessSkinForm1->isSkinned(), skinned);
    QCOMPARE(w.BtnOk->skinData(), w.bsSkinData1);
    // A failed or missing skin raises no message.
    QVERIFY(f.messages.isEmpty());

    // The frame and the button visibly follow the skin.
    const QImage shot = w.grab().toImage();
    const QColor corner = shot.pixelColor(0, 0);
    const QColor button = shot.pixelColor(w.BtnOk->geometry().topLeft() + QPoint(3, 3));
    if (skinned) {
        const TbsSkin *s = w.bsSkinData1->skin();
        QCOMPARE(corner, s->frame.border);
        QCOMPARE(button, s->button.face);
    } else {
        // Without a skin, the corner must differ from this fixed colour.
        QVERIFY(corner != QColor(0x27, 0x49, 0x6b));
    }
}

void TestWindow::corruptDiagram_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // JPG3 is the diagram for form 2, which corruptDiagram then picks.
    const QByteArray good = *resource::rawData(u"JPG3");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("header only") << good.left(200);
    QByteArray corrupt = good;
    // Every seventh byte from offset 400 becomes 0xFF, stopping before the last two bytes, which
    // stay intact.
    for (qsizetype i = 400; i < corrupt.size() - 2; i += 7)
        corrupt[i] = char(0xFF);
    QTest::newRow("corrupt") << corrupt;
    QTest::newRow("not a picture") << QByteArray("GIF89a not really");
}

void TestWindow::corruptDiagram()
{
    QFETCH(QByteArray, bytes);
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    w.BtnOk->click();
    // The override is set after the window was built and has calculated. It takes effect when form
    // 2 is picked.
    resource::setRawDataOverride(QStringLiteral("JPG3"), bytes);
    pick(w.cbb_CalType, 2);
    // An undecodable diagram leaves the image empty, yet the pick still clears the report and
    // enables the grade.
    QVERIFY(w.Image->pixmap().isNull());
    QVERIFY(w.RxRichEdit1->document()->isEmpty());
    QVERIFY(w.cbb_Grade->isEnabled());
    QVERIFY(w.Label1->isEnabled());
    // The next good diagram shows again.
    pick(w.cbb_CalType, 3);
    QCOMPARE(shownPicture(w), decodedDiagram(3));
}

void TestWindow::shownAgainKeepsInputs()
{
    Fixture f;
    Tfrm_Jointrix &w = *f.window;
    w.edt_hf->setText(QStringLiteral("25"));
    w.BtnOk->click();
    // Hiding and showing the window must reset neither the fields nor the report.
    w.hide();
    w.show();
    QCOMPARE(w.edt_hf->text(), QStringLiteral("25"));
    QCOMPARE(reportLines(w).size(), 4);
}

void TestWindow::closeReleasesAfterEventLoop()
{
    // Built without the fixture because closing is expected to release the window itself. The
    // QPointer turns null once the object is destroyed.
    auto *window = new Tfrm_Jointrix;
    window->show();
    QPointer<Tfrm_Jointrix> guard(window);
    // Calls the slot by name, passing the hidden button as its argument, as the button's own click
    // would.
    QMetaObject::invokeMethod(window, "BitBtn2Click", Q_ARG(QObject *, window->BitBtn2));
    // Still there, still shown, until the posted release is processed.
    QVERIFY(guard);
    QVERIFY(window->isVisible());
    // Processing the deferred deletions releases the window, which the null guard then shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

// QTEST_MAIN creates the application the widgets need and runs every private slot. The moc include
// supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
