/*
 * Tests the weld group dialog: which fields each template shows, that each template keeps its own
 * numbers, how bad values and refused keystrokes are reported beside their fields, the custom weld
 * table with pasting, cell editing and CSV files, the button that fills in required sizes, saving
 * and printing the sheet, tab order, and the three ways of opening the dialog. The helpers find
 * controls by object name, building edt_ and msg_ names from an option with '-' turned into '_'.
 * File and print dialogs are answered by ScopedSaveHandler and PdfPrinter, and values go in as key
 * events, so the dialog reacts as it would to a user.
 */
#include "../common/LocaleText.h"
#include "../common/PdfPrinter.h"
#include "../common/SheetFiles.h"
#include "group/Angle.h"
#include "group/Templates.h"
#include "platform/dialogs/Dialogs.h"
#include "ui/GroupDrawingView.h"
#include "ui/RichEdit.h"
#include "ui/U_CodeCheck.h"
#include "ui/U_Main.h"
#include "ui/U_WeldGroup.h"

#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

// Lets Kind be a QTest data column.
Q_DECLARE_METATYPE(group::Kind)

using namespace Qt::StringLiterals;

namespace {

const QString Title = QStringLiteral("焊缝群验算");

// Every weld group dialog that the window owns under this object name; the tests use it to count
// open instances.
QList<Tfrm_WeldGroup *> dialogsOf(const Tfrm_Jointrix &window)
{
    return window.findChildren<Tfrm_WeldGroup *>(QStringLiteral("frm_WeldGroup"));
}

// When the control is absent, a warning names it and null is returned, so the failure that follows
// can be traced to the name.
template<typename T> T *control(const QWidget *dialog, const QString &name)
{
    auto *found = dialog->findChild<T *>(name);
    if (!found)
        qWarning("the dialog has no %s", qPrintable(name));
    return found;
}

// The report as the user reads and copies it: the view keeps numbers whole on their lines with
// word joiners, which take no room and which a copy leaves out.
QString report(const QWidget *dialog)
{
    return control<QTextEdit>(dialog, u"txt_Report"_s)->toPlainText().remove(QChar(0x2060));
}

QString message(const QWidget *dialog, const QString &option)
{
    // For example, option "shear-x" gives the label msg_shear_x.
    return control<QLabel>(dialog, u"msg_"_s + QString(option).replace(u'-', u'_'))->text();
}

QLineEdit *field(const QWidget *dialog, const QString &option)
{
    return control<QLineEdit>(dialog, u"edt_"_s + QString(option).replace(u'-', u'_'));
}

// Types `text` into a field as a user does: all of it selected, then the keys.
void type(QLineEdit *edit, const QString &text)
{
    // Focus comes first so that the key events reach the field; after the Delete, every typed key
    // is checked one at a time, and an empty text leaves the field empty.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void choose(Tfrm_WeldGroup *dialog, group::Kind kind)
{
    // The list row is the Kind value, so the list order must follow the enum.
    control<QListWidget>(dialog, u"lst_Templates"_s)->setCurrentRow(int(kind));
}

// Whether the dialog shows no result at all, and nothing can be saved or printed.
bool showsNoResult(const Tfrm_WeldGroup *dialog)
{
    // Besides the empty verdict, drawing, tables and disabled buttons, the report must open with
    // the input-error heading.
    return !dialog->hasResult() && control<QLabel>(dialog, u"lbl_Verdict"_s)->text().isEmpty()
        && !control<GroupDrawingView>(dialog, u"img_Drawing"_s)->scene()
        && control<QTreeWidget>(dialog, u"tbl_Rules"_s)->topLevelItemCount() == 0
        && control<QTreeWidget>(dialog, u"tbl_WeldResults"_s)->topLevelItemCount() == 0
        && !control<QPushButton>(dialog, u"BtnUseRequired"_s)->isEnabled()
        && !control<QPushButton>(dialog, u"BtnSaveAs"_s)->isEnabled()
        && !control<QPushButton>(dialog, u"BtnPrint"_s)->isEnabled()
        && control<QTextEdit>(dialog, u"txt_Report"_s)->toPlainText().startsWith(u"输入有误");
}

// Where every visible input is, to see that a reason moves none of them.
QList<QRect> fieldPlaces(const QWidget *dialog)
{
    // Positions are taken relative to the dialog, in findChildren order, so comparing two lists
    // also checks that the count and order are unchanged.
    QList<QRect> places;
    for (const QWidget *widget : dialog->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (widget->isVisibleTo(dialog) && (name.startsWith(u"edt_") || name.startsWith(u"cbb_")))
            places << QRect(widget->mapTo(dialog, QPoint()), widget->size());
    }
    return places;
}

QStringList tableRow(const QTableWidget &table, int row)
{
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c)
        cells << (table.item(row, c) ? table.item(row, c)->text() : QString());
    return cells;
}

// The window with the weld group dialog open on its starting inputs.
struct Fixture : WindowFixture
{
    Tfrm_WeldGroup *open()
    {
        Tfrm_WeldGroup *dialog = window->openWeldGroup();
        // Null if the dialog is never exposed; each test checks it with QVERIFY before use.
        return QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
    }
};

} // namespace

class TestWeldGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void templateShowsItsFields_data();
    void templateShowsItsFields();
    void eachTemplateKeepsItsNumbers();
    void angleLayoutReadsItsWelds_data();
    void angleLayoutReadsItsWelds();
    void badValue_data();
    void badValue();
    void refusedTyping_data();
    void refusedTyping();
    void eitherDecimalSeparator();
    void pastedWelds_data();
    void pastedWelds();
    void badCell();
    void weldsFile();
    void requiredButton_data();
    void requiredButton();
    void sheetSavedAndPrinted();
    void tabOrderTopToBottom();
    void opens_data();
    void opens();
};

void TestWeldGroup::templateShowsItsFields_data()
{
    // Visibility is taken with isVisibleTo(dialog), so a field the template hides counts as hidden
    // even while the dialog is shown.
    QTest::addColumn<group::Kind>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("plate on both sides")
        << group::Kind::Plate << QStringList {u"edt_l"_s,      u"edt_t1"_s,        u"edt_t2"_s,
                                              u"edt_hf"_s,     u"edt_normal"_s,    u"edt_shear"_s,
                                              u"edt_moment"_s, u"cbb_electrode"_s, u"chk_dynamic"_s}
        << QStringList {u"edt_b"_s,     u"edt_e"_s,      u"edt_torsion"_s, u"cbb_grade"_s,
                        u"grp_Welds"_s, u"chk_runoff"_s, u"edt_hf1"_s};
    QTest::newRow("three-sided bracket")
        << group::Kind::ThreeSided
        << QStringList {u"edt_h"_s,     u"edt_b"_s, u"edt_t1"_s,      u"edt_hf"_s,
                        u"edt_shear"_s, u"edt_e"_s, u"edt_shear_x"_s, u"edt_torsion"_s}
        << QStringList {u"edt_normal"_s, u"edt_moment"_s,   u"edt_l"_s,
                        u"edt_tw"_s,     u"cbb_shear_to"_s, u"chk_lap"_s};
    QTest::newRow("custom group") << group::Kind::Custom
                                  << QStringList {u"grp_Welds"_s,    u"tbl_Welds"_s,
                                                  u"cbb_shear_to"_s, u"chk_lap"_s,
                                                  u"edt_moment_y"_s, u"edt_e"_s,
                                                  u"edt_t1"_s}
                                  << QStringList {u"edt_hf"_s, u"edt_h"_s, u"edt_b"_s,
                                                  u"cbb_grade"_s};
    QTest::newRow("angles to a gusset")
        << group::Kind::Angle << QStringList {u"cbb_layout"_s, u"cbb_legs"_s, u"edt_k1"_s,
                                              u"cbb_angles"_s, u"edt_hf1"_s,  u"edt_hf3"_s,
                                              u"edt_l1"_s,     u"chk_wrap"_s, u"edt_normal"_s}
        << QStringList {u"edt_hf"_s, u"edt_shear"_s, u"grp_Welds"_s, u"cbb_grade"_s};
    QTest::newRow("I butt-welded")
        << group::Kind::ButtI << QStringList {u"edt_tf"_s,     u"edt_hw"_s,        u"cbb_grade"_s,
                                              u"chk_runoff"_s, u"chk_one_sided"_s, u"edt_moment"_s}
        << QStringList {u"cbb_electrode"_s, u"edt_hf"_s, u"chk_dynamic"_s, u"edt_t2"_s};
    QTest::newRow("oblique butt weld")
        << group::Kind::Oblique
        << QStringList {u"edt_theta"_s, u"edt_t1"_s, u"edt_t2"_s, u"cbb_grade"_s}
        << QStringList {u"edt_tw"_s, u"edt_shear"_s, u"edt_hf"_s, u"cbb_electrode"_s};
}

void TestWeldGroup::templateShowsItsFields()
{
    QFETCH(group::Kind, kind);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    choose(dialog, kind);
    QCOMPARE(dialog->kind(), kind);
    for (const QString &name : shown)
        QVERIFY2(control<QWidget>(dialog, name)->isVisibleTo(dialog), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!control<QWidget>(dialog, name)->isVisibleTo(dialog), qPrintable(name));
    // Every template opens on inputs that give a result, drawn in the frame it has.
    QVERIFY(dialog->hasResult());
    const auto *drawn = control<GroupDrawingView>(dialog, u"img_Drawing"_s);
    const std::optional<drawing::GroupScene> scene = drawn->scene();
    QVERIFY(scene);
    QVERIFY(!scene->bands.empty() || !scene->shapes.empty());
    // The scene's frame is the view's contents rect shrunk by 2 px on each side; for example, a
    // 400 × 300 contents rect at (0, 0) gives a frame at (2, 2) of 396 × 292.
    QCOMPARE(scene->frame, QRectF(drawn->contentsRect()).adjusted(2, 2, -2, -2));
    QVERIFY(control<QTreeWidget>(dialog, u"tbl_Rules"_s)->topLevelItemCount() > 0);
    QVERIFY(report(dialog).contains(u"GB 50017-2017"));
    // A copy of the report reads as it was written.
    auto *view = control<QTextEdit>(dialog, u"txt_Report"_s);
    view->selectAll();
    view->copy();
    // The clipboard must equal the report with its word joiners removed, so a copy leaves them
    // out.
    QCOMPARE(QApplication::clipboard()->text(), report(dialog));
}

void TestWeldGroup::eachTemplateKeepsItsNumbers()
{
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    // The bracket gets hf 9, the plate shows its own 6 and then gets 7; switching back and forth
    // shows 9 and 7, so the values belong to each template and are not shared through one field.
    choose(dialog, group::Kind::ThreeSided);
    type(field(dialog, u"hf"_s), u"9"_s);
    choose(dialog, group::Kind::Plate);
    QCOMPARE(field(dialog, u"hf"_s)->text(), u"6"_s);
    type(field(dialog, u"hf"_s), u"7"_s);
    choose(dialog, group::Kind::ThreeSided);
    QCOMPARE(field(dialog, u"hf"_s)->text(), u"9"_s);
    choose(dialog, group::Kind::Plate);
    QCOMPARE(field(dialog, u"hf"_s)->text(), u"7"_s);
}

Q_DECLARE_METATYPE(group::AngleLayout)

void TestWeldGroup::angleLayoutReadsItsWelds_data()
{
    // unread lists the fields a layout disables; all six weld fields stay visible in every layout.
    QTest::addColumn<group::AngleLayout>("layout");
    QTest::addColumn<QStringList>("unread");
    QTest::newRow("side welds: no end weld")
        << group::AngleLayout::Side << QStringList {u"edt_hf3"_s, u"edt_b"_s};
    QTest::newRow("three sides") << group::AngleLayout::Three << QStringList {};
    QTest::newRow("L form: no toe weld")
        << group::AngleLayout::L << QStringList {u"edt_hf2"_s, u"edt_l2"_s};
}

void TestWeldGroup::angleLayoutReadsItsWelds()
{
    QFETCH(group::AngleLayout, layout);
    QFETCH(QStringList, unread);
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    choose(dialog, group::Kind::Angle);
    control<QComboBox>(dialog, u"cbb_layout"_s)->setCurrentIndex(int(layout));
    for (const QString &name :
         {u"edt_hf1"_s, u"edt_hf2"_s, u"edt_hf3"_s, u"edt_b"_s, u"edt_l1"_s, u"edt_l2"_s}) {
        QVERIFY2(control<QWidget>(dialog, name)->isVisibleTo(dialog), qPrintable(name));
        QCOMPARE(control<QWidget>(dialog, name)->isEnabled(), !unread.contains(name));
    }
    // What a layout does not read cannot spoil it.
    for (const QString &name : unread)
        control<QLineEdit>(dialog, name)->setText(u"0"_s);
    QVERIFY(dialog->hasResult());
    const auto *welds = control<QTreeWidget>(dialog, u"tbl_WeldResults"_s);
    // The three-sided layout reports three welds; the side and L layouts report two.
    QCOMPARE(welds->topLevelItemCount(), layout == group::AngleLayout::Three ? 3 : 2);
}

void TestWeldGroup::badValue_data()
{
    QTest::addColumn<group::Kind>("kind");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // Each row types one value into one field of a template and expects this exact reason; the l1
    // row leaves l2 empty, which breaks the rule that both lengths are given or neither.
    QTest::newRow("empty field") << group::Kind::Plate << u"l"_s << QString() << u"请输入数值"_s;
    QTest::newRow("leg past its range")
        << group::Kind::ThreeSided << u"hf"_s << u"150"_s << u"应大于 0 且不大于 100 mm"_s;
    QTest::newRow("thickness past its range")
        << group::Kind::Plate << u"t2"_s << u"101"_s << u"应大于 0 且不大于 100 mm"_s;
    QTest::newRow("flange not wider than web")
        << group::Kind::ISection << u"b"_s << u"8"_s << u"应大于腹板厚度 tw"_s;
    QTest::newRow("overlap leaves no weld")
        << group::Kind::ThreeSided << u"b"_s << u"8"_s << u"使焊缝计算长度不大于 0"_s;
    QTest::newRow("butt flange without run-off plates")
        << group::Kind::ButtI << u"b"_s << u"20"_s << u"无引弧板时焊缝计算长度不大于 0"_s;
    QTest::newRow("slant past square")
        << group::Kind::Oblique << u"theta"_s << u"120"_s << u"应大于 0 且不大于 90°"_s;
    QTest::newRow("back's share of one")
        << group::Kind::Angle << u"k1"_s << u"1"_s << u"应大于 0 且小于 1"_s;
    QTest::newRow("one angle length without the other")
        << group::Kind::Angle << u"l1"_s << u"300"_s << u"l1、l2 同时填写为验算，都不填为设计"_s;
}

void TestWeldGroup::badValue()
{
    QFETCH(group::Kind, kind);
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    choose(dialog, kind);
    QVERIFY(dialog->hasResult());
    // Taken before typing, so they can be compared with the state after it.
    const QList<QRect> places = fieldPlaces(dialog);
    const QString original = field(dialog, option)->text();
    // The second of a pair is the field the core names; l1 alone names l2.
    const QString at = option == u"l1" ? u"l2"_s : option;
    type(field(dialog, option), text);
    // The fault and the label beside the field must carry the same text.
    QCOMPARE(dialog->fault(at), reason);
    QCOMPARE(message(dialog, at), reason);
    QVERIFY(showsNoResult(dialog));
    QVERIFY(report(dialog).contains(reason));
    QCOMPARE(fieldPlaces(dialog), places);

    // Put right, the result is back and the reason gone.
    type(field(dialog, option), original);
    QVERIFY(dialog->hasResult());
    QCOMPARE(message(dialog, at), QString());
}

void TestWeldGroup::refusedTyping_data()
{
    // Each row gives what is typed or pasted, whether it is pasted, what the field keeps, and the
    // reason shown.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("reason");
    QTest::newRow("letter") << u"8x"_s << false << u"8"_s
                            << u"未输入“x”：不是数字、小数点或正负号"_s;
    QTest::newRow("second separator")
        << u"8.5."_s << false << u"8.5"_s << u"未输入“.”：数值只有一个小数点"_s;
    // Pasted after the starting "8", the result would be 18 characters, over the 16 allowed, so
    // none of it goes in and the field keeps "8".
    QTest::newRow("over-long paste refused whole")
        << u"12345678901234567"_s << true << u"8"_s << u"未输入：数值最多 16 个字符"_s;
}

void TestWeldGroup::refusedTyping()
{
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(QString, kept);
    QFETCH(QString, reason);
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    QLineEdit *const hf = field(dialog, u"hf"_s);
    if (paste) {
        QApplication::clipboard()->setText(typed);
        hf->setFocus();
        // The cursor moves to the end without a selection, so the paste would append to the
        // existing text.
        hf->end(false);
        QTest::keySequence(hf, QKeySequence::Paste);
    } else {
        type(hf, typed);
    }
    QCOMPARE(hf->text(), kept);
    QCOMPARE(message(dialog, u"hf"_s), reason);
    // A refusal is no fault: what was kept is checked.
    QVERIFY(dialog->fault(u"hf"_s).isEmpty());
    QVERIFY(dialog->hasResult());
}

void TestWeldGroup::eitherDecimalSeparator()
{
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    choose(dialog, group::Kind::Plate);
    type(field(dialog, u"moment"_s), u"10.8"_s);
    QVERIFY(dialog->hasResult());
    const QString withStop = report(dialog);
    // The same value in the locale's form, as given by localized(), must yield the same report,
    // and the report shows that form.
    type(field(dialog, u"moment"_s), localized(u"10.8"_s));
    QVERIFY(dialog->hasResult());
    QCOMPARE(report(dialog), withStop);
    QVERIFY(withStop.contains(localized(u"10.8"_s)));
}

void TestWeldGroup::pastedWelds_data()
{
    // Each block is tab-separated text as a spreadsheet copies it; lines may end in \n or \r\n,
    // and a header line is skipped.
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("reason");
    QTest::newRow("three welds")
        << u"0\t-100\t0\t100\t8\n0\t100\t150\t100\t8\r\n0\t-100\t150\t-100\t8\n"_s << 3
        << QString();
    QTest::newRow("with the header a spreadsheet copies")
        << u"x1\ty1\tx2\ty2\thf\n0\t0\t0\t200\t6"_s << 1 << QString();
    QTest::newRow("locale's decimal separator")
        << localized(u"0\t0\t0\t200.5\t6"_s) << 1 << QString();
    QTest::newRow("a word in a cell")
        << u"0\t0\t0\t200\t6\n0\t0\tabc\t200\t6"_s << 0 << u"未粘贴：第 2 行第 3 格“abc”不是数值"_s;
    QTest::newRow("over-long cell refused whole")
        << u"0\t0\t0\t12345678901234567\t6"_s << 0 << u"未粘贴：第 1 行第 4 格超过 16 个字符"_s;
    QTest::newRow("six columns") << u"0\t0\t0\t200\t6\t1"_s << 0 << u"未粘贴：第 1 行超出 5 列"_s;
    QTest::newRow("nothing") << u"\n"_s << 0 << u"未粘贴：剪贴板中没有数值"_s;
}

void TestWeldGroup::pastedWelds()
{
    QFETCH(QString, block);
    QFETCH(int, rows);
    QFETCH(QString, reason);
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    choose(dialog, group::Kind::Custom);
    auto *table = control<QTableWidget>(dialog, u"tbl_Welds"_s);
    const QStringList before = tableRow(*table, 0);
    const int rowsBefore = table->rowCount();
    // From the top-left cell, by the keys a user presses.
    table->setCurrentCell(0, 0);
    table->setFocus();
    QApplication::clipboard()->setText(block);
    QTest::keySequence(table, QKeySequence::Paste);
    if (reason.isEmpty()) {
        QCOMPARE(message(dialog, u"welds"_s), QString());
        // The table grows to hold the pasted rows but never shrinks below its earlier count.
        QCOMPARE(table->rowCount(), std::max(rows, rowsBefore));
        // The last pasted cell must equal the block's last tab-separated field, trimmed; for
        // example, "8\n" becomes "8".
        QCOMPARE(tableRow(*table, rows - 1).constLast(), block.split(u'\t').constLast().trimmed());
        QVERIFY(dialog->hasResult());
    } else {
        QCOMPARE(message(dialog, u"welds"_s), reason);
        QCOMPARE(table->rowCount(), rowsBefore);
        QCOMPARE(tableRow(*table, 0), before);
        // A refused paste leaves the table untouched, so the result is still there.
        QVERIFY(dialog->hasResult());
    }
}

void TestWeldGroup::badCell()
{
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    choose(dialog, group::Kind::Custom);
    auto *table = control<QTableWidget>(dialog, u"tbl_Welds"_s);
    // The cell's editor takes a number only.
    table->setCurrentCell(1, 2);
    table->editItem(table->item(1, 2));
    // Once editing starts, the editor is the focused widget.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, u"1x"_s);
    // The "x" is refused by the editor, so only "1" remains.
    QCOMPARE(editor->text(), u"1"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(table->item(1, 2)->text(), u"1"_s); // the delegate commits after the key
    QVERIFY(dialog->hasResult());
    // A cell emptied, or a weld of no length, leaves no result and says which.
    table->item(1, 2)->setText(QString());
    QCOMPARE(dialog->fault(u"welds"_s), u"第 2 行 x2 不是数值"_s);
    QVERIFY(showsNoResult(dialog));
    table->item(1, 2)->setText(u"0"_s);
    table->item(1, 4)->setText(u"101"_s);
    QCOMPARE(dialog->fault(u"welds"_s), u"第 2 行 hf 应大于 0 且不大于 100 mm"_s);
    table->item(1, 4)->setText(u"8"_s);
    // Row 1 starts at x1 0 and y1 150; with x2 now 0 and y2 copied from y1, its two ends coincide.
    table->item(1, 3)->setText(table->item(1, 1)->text());
    QCOMPARE(dialog->fault(u"welds"_s), u"焊缝 1 的长度为 0"_s);
    QVERIFY(showsNoResult(dialog));
}

void TestWeldGroup::weldsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    choose(dialog, group::Kind::Custom);
    const QString saved = dir.filePath(u"welds.csv"_s);
    {
        QList<dialogs::FileMode> modes;
        const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &request) {
            // Recorded so the test can check that the save button asks in Save mode.
            modes << request.mode;
            return dialogs::SaveAnswer {saved, request.filters.value(0)};
        });
        control<QPushButton>(dialog, u"BtnSaveWelds"_s)->click();
        QCOMPARE(modes, QList<dialogs::FileMode> {dialogs::FileMode::Save});
    }
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // As the command line reads it, with full stops in every locale.
    QCOMPARE(QString::fromLatin1(file.readAll()),
             u"x1,y1,x2,y2,hf\n0,-150,0,150,8\n0,150,192,150,8\n0,-150,192,-150,8\n"_s);

    // The handler answers Open requests with the path and cancels any other request.
    const auto load = [dialog](const QString &path) {
        const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &request) {
            return request.mode == dialogs::FileMode::Open
                ? std::optional(dialogs::SaveAnswer {path, {}})
                : std::nullopt;
        });
        control<QPushButton>(dialog, u"BtnLoadWelds"_s)->click();
    };
    const QString other = dir.filePath(u"other.csv"_s);
    QFile write(other);
    QVERIFY(write.open(QIODevice::WriteOnly));
    write.write("x1,y1,x2,y2,hf\n0,0,0,250.5,6\n0,0,100,0,6\n");
    write.close();
    load(other);
    auto *table = control<QTableWidget>(dialog, u"tbl_Welds"_s);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(tableRow(*table, 0),
             (QStringList {u"0"_s, u"0"_s, u"0"_s, localized(u"250.5"_s), u"6"_s}));
    QVERIFY(dialog->hasResult());

    QVERIFY(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
    write.write("x1,y1,x2,y2,hf\n0,0,0,200,6\n0,0,zz,0,6\n");
    write.close();
    load(other);
    QCOMPARE(message(dialog, u"welds"_s), u"未能读入 other.csv：第 3 行 x2 不是数值"_s);
    // A failed read keeps the two rows loaded before it.
    QCOMPARE(table->rowCount(), 2); // the table as it was
    load(dir.filePath(u"missing.csv"_s));
    // The reason names the file by its name only.
    QCOMPARE(message(dialog, u"welds"_s), u"未能读入 missing.csv：文件不存在"_s);
}

void TestWeldGroup::requiredButton_data()
{
    QTest::addColumn<group::Kind>("kind");
    QTest::addColumn<QStringList>("typed"); // option=text, before the button
    QTest::addColumn<QStringList>("filled"); // option=text after it
    // The bracket's starting force at x = 350 needs a 9 mm leg, which the strength rule fixes.
    QTest::newRow("three-sided bracket")
        << group::Kind::ThreeSided << QStringList {} << QStringList {u"hf=9"_s};
    // The worked example of two angles: 304 and 118 mm, rounded to 310 and 120.
    QTest::newRow("angles' lengths")
        << group::Kind::Angle << QStringList {u"k1=0.6666666666666666"_s}
        << QStringList {u"l1=310"_s, u"l2=120"_s};
    QTest::newRow("custom group's every leg")
        << group::Kind::Custom << QStringList {u"shear=300"_s} << QStringList {u"welds=10"_s};
}

void TestWeldGroup::requiredButton()
{
    QFETCH(group::Kind, kind);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, filled);
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    choose(dialog, kind);
    for (const QString &pair : typed)
        type(field(dialog, pair.section(u'=', 0, 0)), pair.section(u'=', 1));
    auto *button = control<QPushButton>(dialog, u"BtnUseRequired"_s);
    QVERIFY(button->isEnabled());
    if (kind != group::Kind::Angle)
        QCOMPARE(control<QLabel>(dialog, u"lbl_Verdict"_s)->text(), u"不满足"_s);
    button->click();
    for (const QString &pair : filled) {
        const QString option = pair.section(u'=', 0, 0);
        const QString text = pair.section(u'=', 1);
        // "welds" stands for the hf cell, column 4, of every row in the table.
        if (option == u"welds") {
            const auto *table = control<QTableWidget>(dialog, u"tbl_Welds"_s);
            for (int r = 0; r < table->rowCount(); ++r)
                QCOMPARE(table->item(r, 4)->text(), text);
        } else {
            QCOMPARE(field(dialog, option)->text(), text);
        }
    }
    QVERIFY(dialog->hasResult());
    // After the click, the filled values must give a result that passes.
    QCOMPARE(control<QLabel>(dialog, u"lbl_Verdict"_s)->text(), u"满足"_s);
}

void TestWeldGroup::sheetSavedAndPrinted()
{
    QTemporaryDir dir;
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    QVERIFY(dialog->calculation());
    QList<dialogs::SaveRequest> requests;
    const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &request) {
        requests << request;
        // The name ends in .txt while the answer's filter is the first, so a text sheet is
        // expected, as in the report menu's tests.
        return dialogs::SaveAnswer {dir.filePath(u"bracket.txt"_s), request.filters.value(0)};
    });
    control<QPushButton>(dialog, u"BtnSaveAs"_s)->click();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].owner.data(), dialog);
    // The sheet of what is on screen: the bracket's template, its governing η and verdict.
    const QString text = QString::fromUtf8(readAll(dir.filePath(u"bracket.txt"_s)));
    QVERIFY2(text.contains(u"三面围焊"_s) && text.contains(localized(u"1.094"_s))
                 && text.contains(u"不满足"_s),
             qPrintable(text.left(400)));
    // A successful save leaves the status label empty.
    QVERIFY(control<QLabel>(dialog, u"lbl_Status"_s)->text().isEmpty());

    const QString pdf = dir.filePath(u"printed.pdf"_s);
    const PdfPrinter printer(pdf);
    control<QPushButton>(dialog, u"BtnPrint"_s)->click();
    // One print request, through the dialog of the Print kind.
    QCOMPARE(printer.kinds, QList<dialogs::PrintKind> {dialogs::PrintKind::Print});
    QVERIFY(pdfText(pdf).remove(u' ').contains(u"三面围焊"_s));
    QVERIFY(f.messages.isEmpty());
}

void TestWeldGroup::tabOrderTopToBottom()
{
    Fixture f;
    Tfrm_WeldGroup *const dialog = f.open();
    QVERIFY(dialog);
    control<QWidget>(dialog, u"lst_Templates"_s)->setFocus();
    QList<QWidget *> inputs;
    // Tab moves the focus at most 40 times; the bound ends the walk if BtnClose is never reached.
    for (int i = 0; i < 40 && QApplication::focusWidget() != nullptr; ++i) {
        QWidget *focused = QApplication::focusWidget();
        const QString name = focused->objectName();
        if (name.startsWith(u"edt_") || name.startsWith(u"cbb_") || name.startsWith(u"chk_"))
            inputs << focused;
        if (name == u"BtnClose")
            break;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), u"BtnClose"_s);
    // Every visible input once, each below the one before.
    qsizetype shown = 0;
    for (const QWidget *widget : dialog->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        // The bool adds 0 or 1.
        shown += widget->isVisibleTo(dialog)
            && (name.startsWith(u"edt_") || name.startsWith(u"cbb_") || name.startsWith(u"chk_"));
    }
    QCOMPARE(inputs.size(), shown);
    // The y positions must rise strictly, so every input is distinct, and with the counts equal,
    // each visible input is reached exactly once; two inputs side by side on one row would fail.
    for (qsizetype i = 1; i < inputs.size(); ++i) {
        QVERIFY2(inputs[i]->mapTo(dialog, QPoint()).y()
                     > inputs[i - 1]->mapTo(dialog, QPoint()).y(),
                 qPrintable(inputs[i]->objectName()));
    }
}

void TestWeldGroup::opens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+G") << u"shortcut"_s;
    QTest::newRow("the report menu") << u"menu"_s;
    QTest::newRow("the check dialog's button") << u"check"_s;
}

void TestWeldGroup::opens()
{
    QFETCH(QString, how);
    Fixture f;
    QVERIFY(f.active);
    const auto ask = [&f, &how] {
        if (how == u"shortcut") {
            // The shortcut only reaches an active window, so the window is activated first.
            f.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
            QTest::keyClick(f.window.get(), Qt::Key_G, Qt::ControlModifier);
        } else if (how == u"menu") {
            // The menu belongs to this branch and is deleted at its end, after the entry is
            // triggered.
            const std::unique_ptr<QMenu> menu(f.window->RxRichEdit1->createContextMenu(QPoint()));
            const QList<QAction *> actions = menu->actions();
            const auto *check = menu->findChild<QAction *>(u"code-check"_s);
            auto *entry = menu->findChild<QAction *>(u"weld-group"_s);
            QVERIFY(check && entry);
            // Right after the code check.
            QCOMPARE(actions.indexOf(entry), actions.indexOf(const_cast<QAction *>(check)) + 1);
            QCOMPARE(entry->text(), u"焊缝群验算…"_s);
            entry->trigger();
        } else {
            // The third way opens the code check dialog and presses its button.
            Tfrm_CodeCheck *check = f.window->openCodeCheck();
            auto *button = check->findChild<QPushButton *>(u"BtnWeldGroup"_s);
            QVERIFY(button);
            QCOMPARE(button->text(), u"焊缝群…"_s);
            button->click();
        }
    };
    ask();
    QList<Tfrm_WeldGroup *> open = dialogsOf(*f.window);
    QCOMPARE(open.size(), 1);
    QPointer<Tfrm_WeldGroup> dialog = open.constFirst();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), Title);
    // The dialog is modeless, so the window stays usable while it is open.
    QVERIFY(!dialog->isModal());

    // One at a time, keeping what was typed while it is open.
    type(field(dialog, u"hf"_s), u"9"_s);
    // Asking again while the dialog is open must bring up the same dialog, with the typed 9 kept.
    ask();
    QCOMPARE(dialogsOf(*f.window), QList<Tfrm_WeldGroup *> {dialog.data()});
    QCOMPARE(field(dialog, u"hf"_s)->text(), u"9"_s);

    // Freed when closed; the next one starts afresh.
    dialog->close();
    // The QPointer becomes null once the closed dialog is deleted.
    QTRY_VERIFY(dialog.isNull());
    ask();
    QCOMPARE(dialogsOf(*f.window).size(), 1);
    // The new dialog starts from hf 8, not the 9 typed into the dialog that was closed.
    QCOMPARE(field(dialogsOf(*f.window).constFirst(), u"hf"_s)->text(), u"8"_s);
}

QTEST_MAIN(TestWeldGroup)
#include "tst_weld_group.moc"
