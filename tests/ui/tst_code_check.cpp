/*
 * Qt Test suite that drives the code-check dialog through its owning main window, as a user would.
 * Each slot builds a WindowFixture or a Fixture and opens the dialog by button, by context menu or
 * by Ctrl+K. It then types, clicks, pastes and picks, and reads back the report text, the verdict
 * and utilisation labels, the progress bar, the rules table, the per-field messages, and the files
 * saved or printed. The helpers in the anonymous namespace find every control by object name, so
 * each check depends on the dialog keeping those names. Save and print requests go through a
 * scoped handler and a PdfPrinter, so no real file dialog or printer is used, and most tests end
 * by requiring the fixture's messages list to stay empty.
 */
#include "../common/CheckExample.h"
#include "../common/LocaleText.h"
#include "../common/PdfPrinter.h"
#include "../common/SheetFiles.h"
#include "controls/LxEdit.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/skin/SkinButton.h"
#include "support/MsgBoxRecorder.h"
#include "ui/RichEdit.h"
#include "ui/U_CodeCheck.h"
#include "ui/U_Main.h"

#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>

#include <cmath>
#include <memory>

// Registers CheckInput with the meta-type system so rulesTicks_data can use it as a QTest data
// column.
Q_DECLARE_METATYPE(check::CheckInput)

using namespace Qt::StringLiterals;

namespace {

// Compared exactly against the dialog's window title in opensWithTheWindowsValues.
const QString Title = QStringLiteral("规范验算 — GB 50017-2017");
// Green and Red are the exact colours the dialog must use for passing and failing verdicts, rule
// rows, the utilisation bar and error messages; they are compared with QCOMPARE, so any other
// shade fails.
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

// Finds the dialog among the window's children by its object name.
Tfrm_CodeCheck *dialogOf(const Tfrm_Jointrix &window)
{
    const QList<Tfrm_CodeCheck *> dialogs
        = window.findChildren<Tfrm_CodeCheck *>(QStringLiteral("frm_CodeCheck"));
    // Returns the dialog only when exactly one child carries that name; none and two both give
    // nullptr, so a second open that wrongly built another dialog fails the caller's check just as
    // surely as a missing one.
    return dialogs.size() == 1 ? dialogs.constFirst() : nullptr;
}

// Looks a descendant up by type and object name.
template<typename T> T *control(const QWidget *dialog, const char *name)
{
    // A miss logs a warning naming the control and returns nullptr, which callers dereference
    // directly; the warning is what tells which name did not match.
    auto *found = dialog->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("the dialog has no %s", name);
    return found;
}

// The report as the user reads and copies it: the view keeps numbers whole on their lines with
// word joiners, which take no room and which a copy leaves out.
QString report(const QWidget *dialog)
{
    // Every test that matches report text goes through this, so expected strings are written
    // without joiners.
    return control<QTextEdit>(dialog, "txt_Report")->toPlainText().remove(QChar(0x2060));
}

// Reads the message label beside a field, which is named "msg_" plus the field name.
QString message(const QWidget *dialog, const QString &field)
{
    const auto *label = dialog->findChild<QLabel *>(QStringLiteral("msg_") + field);
    // A missing label yields a fixed non-empty placeholder, so isEmpty() checks fail on it rather
    // than passing silently.
    return label ? label->text() : QStringLiteral("(no message label)");
}

// Types `text` into a field as a user does: all of it selected, then the keys.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    // Deleting the selected text clears the field through the key path, so the field's filtering
    // and change handlers see the clearing as a user edit; typing an empty text then leaves the
    // field empty.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A change of one input: the control, and its new value (an index, a text or a check state).
void change(QWidget *dialog, const QString &name, const QString &value)
{
    auto *widget = dialog->findChild<QWidget *>(name);
    // A failed QVERIFY2 here returns from this helper only; the test goes on and fails later on
    // the unchanged result.
    QVERIFY2(widget, qPrintable(name));
    // A combo box takes the value as an index, a line edit gets the localized text typed key by
    // key, and a check box ignores the value and is toggled by a click 5 px in from its left edge
    // at half its height; any other widget is left unchanged.
    if (auto *list = qobject_cast<QComboBox *>(widget))
        list->setCurrentIndex(value.toInt());
    else if (auto *field = qobject_cast<QLineEdit *>(widget))
        type(field, localized(value));
    else if (auto *toggle = qobject_cast<QCheckBox *>(widget))
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(5, toggle->height() / 2));
}

// Where every input and its label is, to see that nothing moves.
QList<QRect> fieldPlaces(const QWidget *dialog)
{
    // Positions are mapped into dialog coordinates, so a shift anywhere inside the dialog's
    // layouts shows up.
    QList<QRect> places;
    // The list follows findChildren order, so two lists compare equal only when the same widgets
    // sit in the same places.
    for (const QWidget *widget : dialog->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        const auto *label = qobject_cast<const QLabel *>(widget);
        // Collects inputs by their edt_ or cbb_ prefix and captions by having a buddy.
        if (name.startsWith(u"edt_") || name.startsWith(u"cbb_") || (label && label->buddy()))
            places << QRect(widget->mapTo(dialog, QPoint()), widget->size());
    }
    return places;
}

// Whether the dialog shows no result at all, and nothing can be saved or printed.
bool showsNoResult(const Tfrm_CodeCheck *dialog)
{
    // Every part must be empty at once: no checked result, empty verdict and utilisation labels,
    // no rule rows, and save, print and preview disabled.
    return !dialog->checked() && control<QLabel>(dialog, "lbl_Verdict")->text().isEmpty()
        && control<QLabel>(dialog, "lbl_Utilisation")->text().isEmpty()
        && control<QProgressBar>(dialog, "bar_Utilisation")->value() <= 0
        && control<QTreeWidget>(dialog, "tbl_Rules")->topLevelItemCount() == 0
        && !control<QPushButton>(dialog, "BtnSaveAs")->isEnabled()
        && !control<QPushButton>(dialog, "BtnPrint")->isEnabled()
        && !control<QPushButton>(dialog, "BtnPreview")->isEnabled();
}

// A row of the rules' table without its name: clause, required, provided and verdict.
QString ruleRow(const QTreeWidgetItem &item)
{
    // Column 0, the rule's name, is left out because rulesTicks compares it separately with
    // check::info; the other cells are joined with '|' to match the rows written in
    // rulesTicks_data.
    QStringList cells;
    for (int column = 1; column < item.columnCount(); ++column)
        cells << item.text(column);
    return cells.join(QLatin1Char('|'));
}

// The window with its code check open on the worked example.
struct Fixture : WindowFixture
{
    // Opens the dialog from the window's button and loads workedExample() over whatever the window
    // passed, so tests start from known inputs.
    Tfrm_CodeCheck *open()
    {
        window->BtnCheck->click();
        dialog = dialogOf(*window);
        // Each failure returns nullptr, which the calling test stops on with QVERIFY.
        if (!dialog)
            return nullptr;
        dialog->setInput(workedExample());
        // The activation the open asked for arrives through the event loop.
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == dialog; }))
            return nullptr;
        return dialog;
    }
    // A QPointer, so it turns null once the dialog is destroyed.
    QPointer<Tfrm_CodeCheck> dialog;
};

} // namespace

// Each private slot is one test run by QTEST_MAIN; each slot ending in _data supplies the rows for
// the slot of the same name.
class TestCodeCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheWindowsValues_data();
    void opensWithTheWindowsValues();
    void takesTheThicknessOfAButtWeld_data();
    void takesTheThicknessOfAButtWeld();
    void noResultForTheWindowsBadValue();
    void goesWithTheWindow();
    void workedExample();
    void everyInputChangesTheResult_data();
    void everyInputChangesTheResult();
    void refusesWhatIsNoNumber();
    void takesEitherDecimalSeparator_data();
    void takesEitherDecimalSeparator();
    void refusesAnOverlongPasteWhole_data();
    void refusesAnOverlongPasteWhole();
    void badValueShownBesideItsField_data();
    void badValueShownBesideItsField();
    void steelKeepsOrReplacesTheElectrode();
    void formEnablesItsInputs();
    void rulesTicks_data();
    void rulesTicks();
    void savesTheSheet_data();
    void savesTheSheet();
    void failedSaveIsSaidInTheDialog();
    void printsTheSheet_data();
    void printsTheSheet();
    void keys();
    void tabOrderAndMnemonics();
    void fitsAt800x600();
    void noTextLeavesItsFrame_data();
    void noTextLeavesItsFrame();
    void reportOpensAtItsTop();
    void labelsShowTheirMnemonics_data();
    void labelsShowTheirMnemonics();
    void clauseNumbersStayWhole_data();
    void clauseNumbersStayWhole();
};

void TestCodeCheck::opensWithTheWindowsValues_data()
{
    // Three rows: open by the window's button, by the rich edit's context menu, and by Ctrl+K
    // typed in a field.
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << QStringLiteral("button");
    QTest::newRow("report menu") << QStringLiteral("menu");
    QTest::newRow("Ctrl+K") << QStringLiteral("key");
}

void TestCodeCheck::opensWithTheWindowsValues()
{
    QFETCH(QString, how);
    WindowFixture f;
    QVERIFY(f.active);
    Tfrm_Jointrix &w = *f.window;
    // A butt weld of the third grade with E55, and lengths typed but not calculated.
    w.cbb_CalType->setCurrentIndex(2);
    w.cbb_Grade->setCurrentIndex(2);
    w.cbb_Style->setCurrentIndex(2);
    w.edt_hf->setText(QStringLiteral("12"));
    w.edt_Lf->setText(QStringLiteral("300"));
    // The lambda is run twice, so the second open takes the same route as the first.
    const auto open = [&] {
        if (how == QLatin1String("button")) {
            w.BtnCheck->click();
        } else if (how == QLatin1String("menu")) {
            // The test owns the menu, and unique_ptr deletes it at the end of this branch.
            const std::unique_ptr<QMenu> menu(w.RxRichEdit1->createContextMenu(QPoint(5, 5)));
            auto *entry = menu->findChild<QAction *>(QStringLiteral("code-check"));
            QVERIFY(entry && entry->text() == QStringLiteral("规范验算…"));
            // The last entry but the weld group's.
            QCOMPARE(menu->actions().value(menu->actions().size() - 2), entry);
            entry->trigger();
        } else {
            // From a field, which keeps its own keys (Ctrl+K deletes to the end of a line
            // elsewhere).
            w.activateWindow();
            // The key goes to the focus widget, so the window must be active before the shortcut
            // can reach anything.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.edt_Lf->setFocus();
            // With the cursor at 0, a line edit's delete-to-end would erase all of "300"; the
            // unchanged text shows that the dialog's shortcut took the key.
            w.edt_Lf->setCursorPosition(0);
            const QString typed = w.edt_Lf->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
            QCOMPARE(w.edt_Lf->text(), typed);
        }
    };
    open();
    // Kept as a QPointer so the comparison after the second open catches a dialog that was
    // destroyed and rebuilt.
    const QPointer<Tfrm_CodeCheck> dialog = dialogOf(w);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The dialog is not modal, so the window stays usable while it is open.
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->parentWidget(), &w);
    QCOMPARE(dialog->windowTitle(), Title);

    QCOMPARE(control<QComboBox>(dialog, "cbb_Form")->currentText(), QStringLiteral("平焊缝连接"));
    QCOMPARE(control<QComboBox>(dialog, "cbb_Grade")->currentText(), QStringLiteral("三级"));
    QCOMPARE(control<QComboBox>(dialog, "cbb_Electrode")->currentText(), QStringLiteral("E55型"));
    QCOMPARE(control<QComboBox>(dialog, "cbb_Steel")->currentText(), QStringLiteral("Q390"));
    QCOMPARE(control<QLineEdit>(dialog, "edt_hf")->text(), QStringLiteral("12"));
    QCOMPARE(control<QLineEdit>(dialog, "edt_lf")->text(), QStringLiteral("300"));
    // A butt weld's hf in the window is the plates' thickness; the rest at the check's defaults.
    QCOMPARE(control<QLineEdit>(dialog, "edt_t1")->text(), QStringLiteral("12"));
    QCOMPARE(control<QLineEdit>(dialog, "edt_t2")->text(), QStringLiteral("12"));
    // A default-constructed CheckInput supplies the expected values for every input the window
    // does not set.
    const check::CheckInput defaults;
    QVERIFY(dialog->checked());
    const check::CheckInput &input = dialog->checked()->input;
    QCOMPARE(input.t1, 12.0);
    QCOMPARE(input.t2, 12.0);
    QCOMPARE(input.normal, defaults.normal);
    QCOMPARE(input.shear, defaults.shear);
    QCOMPARE(input.lf, 300.0);
    QVERIFY(!input.dynamic && !input.site && !input.oneSided && !input.runoff);
    QVERIFY(report(dialog).contains(QStringLiteral("平焊缝连接")));

    // The window goes its own way afterwards; a second open raises the one dialog.
    w.edt_Lf->setText(QStringLiteral("500"));
    control<QLineEdit>(dialog, "edt_t1")->setText(QStringLiteral("20"));
    open();
    // dialogOf returns null when there are two dialogs, so this equality also proves that none was
    // added.
    QCOMPARE(dialogOf(w), dialog.data());
    QCOMPARE(control<QLineEdit>(dialog, "edt_lf")->text(), QStringLiteral("300"));
    QCOMPARE(control<QLineEdit>(dialog, "edt_t1")->text(), QStringLiteral("20"));
    QVERIFY(f.messages.isEmpty());
}

void TestCodeCheck::takesTheThicknessOfAButtWeld_data()
{
    // The window's calculation-type index: 2 is a butt weld, 1 a double fillet and 3 a lap weld,
    // as the row names state.
    QTest::addColumn<int>("form"); // the window's
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t2");

    const check::CheckInput defaults;
    // sheet::numberText gives the default thicknesses as the dialog displays them.
    const QString t1 = sheet::numberText(defaults.t1);
    const QString t2 = sheet::numberText(defaults.t2);
    QTest::newRow("butt weld: hf is the plates' thickness") << 2 << u"25"_s << u"25"_s;
    QTest::newRow("double fillet weld: the plates at their defaults") << 1 << t1 << t2;
    QTest::newRow("lap weld: the plates at their defaults") << 3 << t1 << t2;
}

void TestCodeCheck::takesTheThicknessOfAButtWeld()
{
    QFETCH(int, form);
    QFETCH(QString, t1);
    QFETCH(QString, t2);
    WindowFixture f;
    QVERIFY(f.active);
    f.window->cbb_CalType->setCurrentIndex(form);
    // The window's hf of 25 becomes t1 and t2 only for the butt weld; the dialog's own hf field
    // shows 25 in every row.
    f.window->edt_hf->setText(QStringLiteral("25"));
    f.window->BtnCheck->click();
    Tfrm_CodeCheck *const dialog = dialogOf(*f.window);
    QVERIFY(dialog);
    QCOMPARE(control<QLineEdit>(dialog, "edt_t1")->text(), t1);
    QCOMPARE(control<QLineEdit>(dialog, "edt_t2")->text(), t2);
    QCOMPARE(control<QLineEdit>(dialog, "edt_hf")->text(), QStringLiteral("25"));
    QVERIFY(dialog->checked());
    QCOMPARE(dialog->checked()->input.t1, t1.toDouble());
    QCOMPARE(dialog->checked()->input.t2, t2.toDouble());
    QVERIFY(f.messages.isEmpty());
}

void TestCodeCheck::noResultForTheWindowsBadValue()
{
    WindowFixture f;
    QVERIFY(f.active);
    Tfrm_Jointrix &w = *f.window;
    // An hf of 0 in the window is out of range, so the dialog opened by Ctrl+K from the lf field
    // must show only the reason.
    w.edt_hf->setText(QStringLiteral("0"));
    w.edt_Lf->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    Tfrm_CodeCheck *const dialog = dialogOf(w);
    QVERIFY(dialog);
    QVERIFY(!dialog->fault(sheet::CheckField::Hf).isEmpty());
    QVERIFY(showsNoResult(dialog));
    QVERIFY2(report(dialog).contains(dialog->fault(sheet::CheckField::Hf)),
             qPrintable(report(dialog)));
    // "不满足" contains "满足", so this single check rules out both a passing and a failing verdict in
    // the report.
    QVERIFY(!report(dialog).contains(QStringLiteral("满足")));
    // Save As cannot be reached by its key either, nor write a sheet of another hf.
    int asked = 0;
    // While in scope, the handler answers every save request in place of a file dialog; the
    // counter proves that none was made, and an empty optional answers none.
    const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &) {
        ++asked;
        return std::optional<dialogs::SaveAnswer>();
    });
    // Alt+A is tried first, then the slot is called directly; neither may ask where to save while
    // hf is at fault.
    QTest::keyClick(dialog, Qt::Key_A, Qt::AltModifier);
    dialog->saveSheetAs();
    QCOMPARE(asked, 0);

    // Put right, the result is that of the fields.
    type(control<QLineEdit>(dialog, "edt_hf"), QStringLiteral("6"));
    QVERIFY(dialog->checked());
    QCOMPARE(dialog->checked()->input.hf, 6.0);
    QVERIFY(control<QPushButton>(dialog, "BtnSaveAs")->isEnabled());
    QVERIFY(!control<QLabel>(dialog, "lbl_Verdict")->text().isEmpty());
    QVERIFY(f.messages.isEmpty());
}

void TestCodeCheck::goesWithTheWindow()
{
    WindowFixture f;
    f.window->BtnCheck->click();
    Tfrm_CodeCheck *const shown = dialogOf(*f.window);
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    const QPointer<Tfrm_CodeCheck> dialog(shown);
    // Closing the window hides the dialog at once; the dialog is freed only later through the
    // event loop, which QTRY_VERIFY polls for through the QPointer.
    f.window->close();
    QVERIFY(!shown->isVisible()); // released later, with the window
    QTRY_VERIFY(!dialog);
    // The pointer is released so the fixture does not delete the window a second time after the
    // close has already freed it.
    static_cast<void>(f.window.release()); // freed by the close
    QVERIFY(f.messages.isEmpty());

    // Closed on its own, the dialog is freed and the next open makes a new one.
    WindowFixture g;
    g.window->BtnCheck->click();
    const QPointer<Tfrm_CodeCheck> first = dialogOf(*g.window);
    QVERIFY(first);
    // BtnClose frees the dialog, and a later open must build a new one, which dialogOf finds as
    // the only child.
    control<QPushButton>(first, "BtnClose")->click();
    QTRY_VERIFY(!first);
    g.window->BtnCheck->click();
    QVERIFY(dialogOf(*g.window));
}

void TestCodeCheck::workedExample()
{
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    const QString text = report(dialog);
    // Aw is 2 × 0.7 × 8 × 184 = 2060.8 mm², and 300 kN × 1000 = 300000 N over it gives 145.575
    // N/mm²; localized() swaps each decimal point for the locale's separator.
    QVERIFY2(text.contains(localized(QStringLiteral("τf=|V|/Aw=300×1000/2060.8=145.575N/mm2"))),
             qPrintable(text));
    // The calculated length is 184 mm, the 200 mm lf of the saved text sheet less 2 × hf of 8 mm.
    QVERIFY2(text.contains(QStringLiteral("lf=184mm")), qPrintable(text));
    QCOMPARE(control<QLabel>(dialog, "lbl_Verdict")->text(), QStringLiteral("满足"));
    QCOMPARE(control<QLabel>(dialog, "lbl_Utilisation")->text(),
             localized(QStringLiteral("0.910")));
    // The bar holds utilisation × 1000, so 0.910 reads 910.
    QCOMPARE(control<QProgressBar>(dialog, "bar_Utilisation")->value(), 910);
    // The report's own styles: its heading in bold.
    QTextCursor heading(control<QTextEdit>(dialog, "txt_Report")->document());
    // QTextCursor::charFormat returns the format of the character before the cursor, so position 1
    // reads the heading's first character.
    heading.setPosition(1);
    QCOMPARE(heading.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(control<QTextEdit>(dialog, "txt_Report")->isReadOnly());
    // Every form must show a diagram; an empty pixmap fails.
    QVERIFY(!control<QLabel>(dialog, "Image")->pixmap().isNull());
}

void TestCodeCheck::everyInputChangesTheResult_data()
{
    QTest::addColumn<int>("form");
    // -1 keeps the example's steel; any other value picks that steel together with its default
    // electrode.
    QTest::addColumn<int>("steel"); // at the start, with its electrode; -1 for Q235
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shows"); // in the report once changed

    const int doubled = int(weld::Form::DoubleFillet);
    const int butt = int(weld::Form::Butt);
    // Each combo row gives an index: form 3 is the lap weld, and steel 2 is Q390.
    QTest::newRow("form") << doubled << -1 << u"cbb_Form"_s << u"3"_s << u"搭接焊缝连接"_s;
    QTest::newRow("steel") << doubled << -1 << u"cbb_Steel"_s << u"2"_s << u"Q390"_s;
    // Q390 takes E50 and E55.
    QTest::newRow("electrode") << doubled << int(check::Steel::Q390) << u"cbb_Electrode"_s << u"2"_s
                               << u"E55型"_s;
    QTest::newRow("grade") << butt << -1 << u"cbb_Grade"_s << u"2"_s << u"三级"_s;
    QTest::newRow("t1") << doubled << -1 << u"edt_t1"_s << u"25"_s << u"t1=25mm"_s;
    QTest::newRow("t2") << doubled << -1 << u"edt_t2"_s << u"30.5"_s << u"t2=30.5mm"_s;
    QTest::newRow("hf") << doubled << -1 << u"edt_hf"_s << u"6"_s << u"hf=6mm"_s;
    QTest::newRow("lf") << doubled << -1 << u"edt_lf"_s << u"250"_s << u"lf=250mm"_s;
    QTest::newRow("N") << doubled << -1 << u"edt_N"_s << u"120"_s << u"N=120kN"_s;
    // A negative N on a butt weld must be reported as compression.
    QTest::newRow("N of a butt weld in compression")
        << butt << -1 << u"edt_N"_s << u"-120"_s << u"受压"_s;
    QTest::newRow("V") << doubled << -1 << u"edt_V"_s << u"200"_s << u"V=200kN"_s;
    // The check-box rows leave the value empty because change() only clicks the box.
    QTest::newRow("dynamic") << doubled << -1 << u"chk_Dynamic"_s << u""_s << u"直接承受动力荷载"_s;
    QTest::newRow("low hydrogen") << doubled << -1 << u"chk_LowHydrogen"_s << u""_s
                                  << u"低氢焊接"_s;
    QTest::newRow("site") << doubled << -1 << u"chk_Site"_s << u""_s << u"现场高空施焊"_s;
    QTest::newRow("one-sided") << butt << -1 << u"chk_OneSided"_s << u""_s << u"单面焊无垫板"_s;
    QTest::newRow("run-off plates") << butt << -1 << u"chk_Runoff"_s << u""_s << u"设引弧板"_s;
}

void TestCodeCheck::everyInputChangesTheResult()
{
    QFETCH(int, form);
    QFETCH(int, steel);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, shows);
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    // The leading :: reaches the free function, because the slot named workedExample hides it
    // inside the class.
    check::CheckInput start = ::workedExample();
    if (steel >= 0) {
        start.steel = check::Steel(steel);
        start.electrode = check::defaultElectrode(start.steel);
    }
    start.form = weld::Form(form);
    dialog->setInput(start);
    const QString before = report(dialog);
    // The text must be absent before the change, so its presence afterwards shows that this one
    // input caused it.
    QVERIFY(!before.contains(localized(shows)));

    change(dialog, name, value);
    const QString after = report(dialog);
    QVERIFY2(after.contains(localized(shows)), qPrintable(after));
    QVERIFY(dialog->checked());
    // The form stays at the row's starting value, except in the row that changes it to 3.
    QVERIFY(dialog->checked()->input.form == weld::Form(name == u"cbb_Form"_s ? 3 : form));
    // All six field messages stay empty, apart from N on a butt weld, whose label shows the sign
    // convention checked in formEnablesItsInputs.
    for (const char *field : {"t1", "t2", "hf", "lf", "N", "V"})
        QVERIFY2(message(dialog, QLatin1String(field)).isEmpty()
                     || (field == std::string_view("N") && form == int(weld::Form::Butt)),
                 field);
    QVERIFY(f.messages.isEmpty());
}

void TestCodeCheck::refusesWhatIsNoNumber()
{
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    auto *t1 = control<QLineEdit>(dialog, "edt_t1");
    // The letters are refused key by key, so "1x2a" leaves "12".
    type(t1, QStringLiteral("1x2a"));
    QCOMPARE(t1->text(), QStringLiteral("12"));
    // Keys typed: separator, 5, separator, e, 7; the second separator and the 'e' are refused, so
    // the text becomes 12.57 and exponent notation is never formed.
    QTest::keyClicks(t1,
                     QString(numtext::decimalSeparator()) + QStringLiteral("5")
                         + QString(numtext::decimalSeparator()) + QStringLiteral("e7"));
    QCOMPARE(t1->text(), localized(QStringLiteral("12.57")));
    QCOMPARE(dialog->checked()->input.t1, 12.57);
    // A sign may start a number; what follows it must be one.
    auto *normal = control<QLineEdit>(dialog, "edt_N");
    // Only the leading '-' is kept; the '+' and the second '-' after it are refused, which leaves
    // -40.
    type(normal, QStringLiteral("-+-40"));
    QCOMPARE(normal->text(), QStringLiteral("-40"));
    QCOMPARE(dialog->checked()->input.normal, -40.0);
    QVERIFY(f.messages.isEmpty());
}

void TestCodeCheck::takesEitherDecimalSeparator_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("lf");
    // Empty when every key was taken; otherwise the start of the field's message.
    QTest::addColumn<QString>("refused"); // what the field says it did not take, if anything

    QTest::newRow("full stop") << u"200.5"_s << u"200.5"_s << 200.5 << u""_s;
    QTest::newRow("the locale's separator")
        << localized(u"200.5"_s) << localized(u"200.5"_s) << 200.5 << u""_s;
    QTest::newRow("a letter is said, not dropped silently")
        << u"20x0.5"_s << u"200.5"_s << 200.5 << u"未输入“x”"_s;
    // The second '.' is refused and the trailing 2 is appended, so 200.5.2 becomes 200.52.
    QTest::newRow("a second separator is said")
        << u"200.5.2"_s << u"200.52"_s << 200.52 << u"未输入“.”"_s;
}

void TestCodeCheck::takesEitherDecimalSeparator()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(double, lf);
    QFETCH(QString, refused);
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    auto *field = control<QLineEdit>(dialog, "edt_lf");
    type(field, keys);
    QCOMPARE(field->text(), shown);
    QVERIFY(dialog->checked());
    QCOMPARE(dialog->checked()->input.lf, lf);
    const auto *said = control<QLabel>(dialog, "msg_lf");
    if (refused.isEmpty())
        QCOMPARE(said->text(), QString());
    else
        QVERIFY2(said->text().startsWith(refused), qPrintable(said->text()));
    // A word-wrapped message must fit its label at the label's current width without being cut
    // off.
    QVERIFY2(said->heightForWidth(said->width()) <= said->height(), qPrintable(said->text()));
    // A refused key is no fault of the value.
    QCOMPARE(dialog->fault(sheet::CheckField::Lf), QString());
}

void TestCodeCheck::refusesAnOverlongPasteWhole_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");

    // The V field starts at 300 from the example: 18 digits is refused whole and leaves 300, while
    // 16 digits, or 15 with a sign, are taken.
    QTest::newRow("18 digits") << u"123456789012345678"_s << u"300"_s << true;
    QTest::newRow("16 digits") << u"1234567890123456"_s << u"1234567890123456"_s << false;
    QTest::newRow("16 characters with a sign")
        << u"-123456789012345"_s << u"-123456789012345"_s << false;
    // A paste with a letter in it is also refused whole, not filtered down to its digits.
    QTest::newRow("a letter in it") << u"12a5"_s << u"300"_s << true;
}

void TestCodeCheck::refusesAnOverlongPasteWhole()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    auto *shear = control<QLineEdit>(dialog, "edt_V");
    QApplication::clipboard()->setText(pasted);
    shear->setFocus();
    // Selecting everything first makes the paste replace the text rather than insert into it.
    shear->selectAll();
    QTest::keyClick(shear, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shear->text(), shown);
    QCOMPARE(message(dialog, u"V"_s).startsWith(u"未输入"), refused);
    QVERIFY(dialog->checked());
    // 1234567890123456 is below 2^53, so the double holds it exactly and the comparison is exact.
    QCOMPARE(dialog->checked()->input.shear, shown.toDouble());
}

void TestCodeCheck::badValueShownBesideItsField_data()
{
    // An index into check::Steel, set together with that steel's default electrode before the
    // change; empty keeps the example's steel.
    QTest::addColumn<QString>("steel"); // picked first, or empty
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field"); // whose message says why
    QTest::addColumn<QString>("reason");

    // The reasons state the ranges: thicknesses and hf must be above 0 and at most 100 mm, lf at
    // most 10000 mm.
    QTest::newRow("thickness above the table")
        << u""_s << u"edt_t1"_s << u"150"_s << u"t1"_s << u"应大于 0 且不大于 100 mm"_s;
    QTest::newRow("zero thickness")
        << u""_s << u"edt_t2"_s << u"0"_s << u"t2"_s << u"应大于 0 且不大于 100 mm"_s;
    QTest::newRow("negative hf") << u""_s << u"edt_hf"_s << u"-8"_s << u"hf"_s
                                 << u"应大于 0 且不大于 100 mm"_s;
    QTest::newRow("lf above its range")
        << u""_s << u"edt_lf"_s << u"10001"_s << u"lf"_s << u"应大于 0 且不大于 10000 mm"_s;
    QTest::newRow("emptied load") << u""_s << u"edt_V"_s << u""_s << u"V"_s << u"请输入数值"_s;
    // chopped(1) of "-" is empty, so the field is cleared first and the sign is its last and only
    // key.
    QTest::newRow("a sign alone") << u""_s << u"edt_N"_s << u"-"_s << u"N"_s << u"请输入数值"_s;
    QTest::newRow("pair the table lacks") << u"1"_s << u"cbb_Electrode"_s << u"0"_s
                                          << u"Electrode"_s << u"Q345 钢只配 E50型、E55型焊条"_s;
    QTest::newRow("pair the table lacks, the longest reason")
        << u"5"_s << u"cbb_Electrode"_s << u"0"_s << u"Electrode"_s
        << u"Q345GJ 钢只配 E50型、E55型焊条"_s;
    // t1 at 16 breaks the Q345GJ rule that its plates must be thicker than 16 mm.
    QTest::newRow("Q345GJ part of 16 mm or less")
        << u"5"_s << u"edt_t1"_s << u"16"_s << u"t1"_s << u"Q345GJ的板厚须大于16mm"_s;
}

void TestCodeCheck::badValueShownBesideItsField()
{
    QFETCH(QString, steel);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QString, reason);
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    // t1 and t2 are set to 20, above 16, so only the input the row changes can be at fault for
    // either steel.
    if (!steel.isEmpty()) {
        check::CheckInput start = ::workedExample();
        start.steel = check::Steel(steel.toInt());
        start.electrode = check::defaultElectrode(start.steel);
        start.t1 = start.t2 = 20;
        dialog->setInput(start);
    }
    // A value typed key by key may pass through good values on its way: the result is the one
    // before its last key.
    auto *typed = dialog->findChild<QLineEdit *>(name);
    if (typed && !value.isEmpty())
        type(typed, localized(value.chopped(1)));
    const QString before = report(dialog);
    const QList<QRect> places = fieldPlaces(dialog);

    if (typed && !value.isEmpty())
        QTest::keyClicks(typed, localized(value.right(1)));
    else
        change(dialog, name, value);
    const QString shown = message(dialog, field);
    QVERIFY2(shown.contains(reason), qPrintable(shown));
    // fault(T1) must be non-empty exactly in the rows whose message belongs to t1.
    QCOMPARE(dialog->fault(sheet::CheckField::T1).isEmpty(), field != QLatin1String("t1"));
    const auto *label = dialog->findChild<QLabel *>(QStringLiteral("msg_") + field);
    QCOMPARE(label->palette().color(QPalette::WindowText), Red);
    QVERIFY(label->isVisible());
    // Beside its field, on the field's line, whole inside its own room: no field moves.
    const QWidget *input = dialog->findChild<QWidget *>(name);
    // The vertical centres of the message and its input differ by less than the input's height, so
    // both sit on one line.
    QVERIFY(qAbs(label->mapTo(dialog, label->rect().center()).y()
                 - input->mapTo(dialog, input->rect().center()).y())
            < input->height());
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QStringLiteral("%1 px of text in %2 px")
                            .arg(label->heightForWidth(label->width()))
                            .arg(label->height())));
    // Equal places show that showing the message moved no input and no caption.
    QCOMPARE(fieldPlaces(dialog), places);
    // No result but the reason, nothing to save or print, and no box.
    QVERIFY(showsNoResult(dialog));
    QVERIFY2(report(dialog).contains(shown), qPrintable(report(dialog)));
    QVERIFY(f.messages.isEmpty());
    // A bad value is reported only beside its field, never in a modal box.
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // Put right, the message goes and the result follows.
    if (name == QLatin1String("cbb_Electrode"))
        change(dialog, name, QStringLiteral("2"));
    else
        change(dialog, name, QStringLiteral("30"));
    QVERIFY(message(dialog, field).isEmpty());
    // The corrected value differs from the one before the last key, so the report must change.
    QVERIFY(report(dialog) != before);
    QVERIFY(dialog->checked());
    QVERIFY(control<QPushButton>(dialog, "BtnSaveAs")->isEnabled());
    QVERIFY(control<QPushButton>(dialog, "BtnPrint")->isEnabled());
    QCOMPARE(fieldPlaces(dialog), places);
}

void TestCodeCheck::steelKeepsOrReplacesTheElectrode()
{
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    auto *steel = control<QComboBox>(dialog, "cbb_Steel");
    auto *electrode = control<QComboBox>(dialog, "cbb_Electrode");
    // Items that cannot be picked are disabled in the combo's QStandardItemModel; this lists the
    // enabled ones by text.
    const auto pickable = [electrode] {
        QStringList names;
        const auto *model = qobject_cast<QStandardItemModel *>(electrode->model());
        for (int i = 0; i < electrode->count(); ++i) {
            if (model->item(i)->isEnabled())
                names << electrode->itemText(i);
        }
        return names;
    };
    // The example's steel allows only E43.
    QCOMPARE(pickable(), QStringList {QStringLiteral("E43型")});
    steel->setCurrentIndex(int(check::Steel::Q390)); // E43 is no pair: the steel's own
    QCOMPARE(electrode->currentText(), QStringLiteral("E50型"));
    QCOMPARE(pickable(), (QStringList {QStringLiteral("E50型"), QStringLiteral("E55型")}));
    electrode->setCurrentIndex(int(check::Electrode::E55));
    steel->setCurrentIndex(int(check::Steel::Q420)); // E55 is a pair: kept
    QCOMPARE(electrode->currentText(), QStringLiteral("E55型"));
    QCOMPARE(pickable(), (QStringList {QStringLiteral("E55型"), QStringLiteral("E60型")}));
    // The keyboard passes over what cannot be picked.
    electrode->setFocus();
    // From E55 under Q420, E50 and E43 above it are both disabled; the combo skips disabled items
    // on arrow keys and so stays on E55.
    QTest::keyClick(electrode, Qt::Key_Up);
    QCOMPARE(electrode->currentText(), QStringLiteral("E55型"));
    QVERIFY(message(dialog, QStringLiteral("Electrode")).isEmpty());
}

void TestCodeCheck::formEnablesItsInputs()
{
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    auto *form = control<QComboBox>(dialog, "cbb_Form");
    // Walks every form: grade, one-sided and run-off are enabled only for the butt weld, hf only
    // for the other forms, and N's message shows the sign convention only for the butt weld.
    for (int i = 0; i < form->count(); ++i) {
        form->setCurrentIndex(i);
        const bool butt = weld::Form(i) == weld::Form::Butt;
        QCOMPARE(control<QComboBox>(dialog, "cbb_Grade")->isEnabled(), butt);
        QCOMPARE(control<QLineEdit>(dialog, "edt_hf")->isEnabled(), !butt);
        QCOMPARE(control<QCheckBox>(dialog, "chk_OneSided")->isEnabled(), butt);
        QCOMPARE(control<QCheckBox>(dialog, "chk_Runoff")->isEnabled(), butt);
        QCOMPARE(message(dialog, QStringLiteral("N")),
                 butt ? QStringLiteral("拉为正，压为负") : QString());
        QVERIFY(!control<QLabel>(dialog, "Image")->pixmap().isNull());
    }
    // An hf the butt weld does not read is no fault of it.
    type(control<QLineEdit>(dialog, "edt_hf"), QString());
    form->setCurrentIndex(int(weld::Form::Butt));
    QVERIFY(message(dialog, QStringLiteral("hf")).isEmpty());
    QVERIFY(report(dialog).contains(QStringLiteral("平焊缝连接")));
}

void TestCodeCheck::rulesTicks_data()
{
    QTest::addColumn<check::CheckInput>("input");
    // Required and provided are written with full stops and localized in rulesTicks; the clause
    // and the verdict stay as written.
    QTest::addColumn<QStringList>("rows"); // clause, required, provided, verdict
    QTest::addColumn<bool>("ok");

    // 8 × hf of 8 gives the required 64 against the 184 mm provided; hf of 8 against at least 5;
    // and the utilisation 0.910 is within 1.000.
    QTest::newRow("worked example")
        << ::workedExample()
        << QStringList {u"11.3.5-1|≥ 64|184|✓ 满足"_s, u"11.3.5-3|≥ 5|8|✓ 满足"_s,
                        u"11.2.2|≤ 1.000|0.910|✓ 满足"_s}
        << true;
    check::CheckInput shortWeld = ::workedExample();
    // 60 − 2 × 8 = 44 mm, 492.8 = 2 × 0.7 × 8 × 44, and 300000 N over 492.8 mm² is about 608.8
    // N/mm², which gives a utilisation of 3.805.
    shortWeld.lf = 60; // lw 44 below 8 hf, and 300 kN on 492.8 mm²
    QTest::newRow("short weld") << shortWeld
                                << QStringList {u"11.3.5-1|≥ 64|44|✗ 不满足"_s,
                                                u"11.3.5-3|≥ 5|8|✓ 满足"_s,
                                                u"11.2.2|≤ 1.000|3.805|✗ 不满足"_s}
                                << false;
    // The lap row checks six rules, adding the two with clause numbers starting 11.3.4 and 11.3.6;
    // hf 4 fails two minimums of 5 while the utilisation passes, so the verdict is still a
    // failure.
    check::CheckInput lap = ::workedExample();
    lap.form = weld::Form::Lap;
    lap.dynamic = true;
    lap.hf = 4;
    lap.t1 = 6;
    lap.t2 = 8;
    // 200 − 2 × 4 = 192 mm and 0.7 × 4 = 2.8 mm, so the area is 1075.2 mm² and the stress about
    // 93.0 N/mm².
    lap.shear = 100; // 100 kN on 2 × 2.8 × 192 mm²
    QTest::newRow("lap weld under dynamic load")
        << lap << QStringList {u"11.3.5-1|≥ 40|192|✓ 满足"_s, u"11.3.5-3|≥ 5|4|✗ 不满足"_s,
                               u"11.3.4-2|≥ 5|4|✗ 不满足"_s,  u"11.3.6-1|≥ 30|200|✓ 满足"_s,
                               u"11.3.6-4|≤ 6|4|✓ 满足"_s,    u"11.2.2|≤ 1.000|0.581|✓ 满足"_s}
        << false;
}

void TestCodeCheck::rulesTicks()
{
    QFETCH(check::CheckInput, input);
    QFETCH(QStringList, rows);
    QFETCH(bool, ok);
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    dialog->setInput(input);
    QStringList expected;
    // Only the required and provided cells carry numbers, so only they are localized.
    for (const QString &row : rows) {
        QStringList cells = row.split(u'|');
        cells[1] = localized(cells[1]);
        cells[2] = localized(cells[2]);
        expected << cells.join(u'|');
    }
    const auto *rules = control<QTreeWidget>(dialog, "tbl_Rules");
    QStringList shown;
    for (int i = 0; i < rules->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = rules->topLevelItem(i);
        // The rule by the name the report gives it.
        const check::Rule &rule = dialog->checked()->result.rules[std::size_t(i)];
        const std::u16string_view name = check::info(rule.id).text;
        QCOMPARE(item->text(0), QString::fromUtf16(name.data(), qsizetype(name.size())));
        // The verdict cell is green exactly when it starts with ✓, and red otherwise.
        QCOMPARE(item->foreground(4).color(), item->text(4).startsWith(u'✓') ? Green : Red);
        shown << ruleRow(*item);
    }
    QCOMPARE(shown, expected);
    const auto *verdict = control<QLabel>(dialog, "lbl_Verdict");
    QCOMPARE(verdict->text(), ok ? QStringLiteral("满足") : QStringLiteral("不满足"));
    QCOMPARE(verdict->palette().color(QPalette::WindowText), ok ? Green : Red);
    const auto *bar = control<QProgressBar>(dialog, "bar_Utilisation");
    const double utilisation = *dialog->checked()->result.utilisation;
    // The bar value is lround(utilisation × 1000) capped at 1000: 3.805 gives 3805, shown as 1000,
    // while 0.910 gives 910.
    QCOMPARE(bar->palette().color(QPalette::Highlight), utilisation <= 1 ? Green : Red);
    QCOMPARE(bar->value(), std::min(1000, int(std::lround(utilisation * 1000))));
}

void TestCodeCheck::savesTheSheet_data()
{
    // An index into the filters that the save request offers; the expected file name and its first
    // bytes follow from the chosen filter.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("PDF") << 0 << QStringLiteral("sheet.pdf") << QByteArray("%PDF-");
    // An ODF text file is a ZIP archive, hence "PK".
    QTest::newRow("ODF") << 1 << QStringLiteral("sheet.odt") << QByteArray("PK");
    QTest::newRow("HTML") << 2 << QStringLiteral("sheet.html") << QByteArray("<!DOCTYPE HTML");
    QTest::newRow("text") << 3 << QStringLiteral("sheet.txt") << QByteArray("Jointrix\n");
}

void TestCodeCheck::savesTheSheet()
{
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    QList<dialogs::SaveRequest> requests;
    // The answer is a base name without an extension, together with the chosen filter; the single
    // file found afterwards shows that the dialog added the filter's extension.
    const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &request) {
        requests << request;
        return dialogs::SaveAnswer {dir.filePath(QStringLiteral("sheet")),
                                    request.filters.value(filter)};
    });
    control<QPushButton>(dialog, "BtnSaveAs")->click();
    QCOMPARE(requests.size(), 1);
    // Four formats are offered, and the request names the dialog as its owner.
    QCOMPARE(requests[0].filters.size(), 4);
    QCOMPARE(requests[0].owner.data(), dialog);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {written});
    const QByteArray bytes = readAll(dir.filePath(written));
    QVERIFY2(bytes.startsWith(start), bytes.left(40).constData());
    QVERIFY(control<QLabel>(dialog, "lbl_Status")->text().isEmpty());
    QVERIFY(f.messages.isEmpty());
    // The PDF's extracted text must name the standard; the text sheet must hold a tab-separated
    // rule row and the lf input row.
    if (start == "%PDF-") {
        QVERIFY(pdfText(dir.filePath(written)).contains(QStringLiteral("GB 50017-2017")));
    } else if (start.startsWith("Jointrix")) {
        const QString text = QString::fromUtf8(bytes);
        QVERIFY2(text.contains(
                     QStringLiteral("\n最小计算长度\tGB 50017-2017 11.3.5-1\t≥ 64\t184\t满足\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\n焊缝长度 lf (mm)：\t200\t")));
    }
}

void TestCodeCheck::failedSaveIsSaidInTheDialog()
{
    QTemporaryDir dir;
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    // The "missing" folder does not exist inside the temporary folder, so writing there fails.
    const QString target = dir.filePath(QStringLiteral("missing/sheet.pdf"));
    const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &request) {
        return dialogs::SaveAnswer {target, request.filters.value(0)};
    });
    control<QPushButton>(dialog, "BtnSaveAs")->click();
    const auto *status = control<QLabel>(dialog, "lbl_Status");
    // The failure is shown in the dialog's status label, in red and with native path separators;
    // no box appears and nothing is written.
    QVERIFY2(status->text().startsWith(QStringLiteral("验算书未能保存到 ")
                                       + QDir::toNativeSeparators(target)),
             qPrintable(status->text()));
    QCOMPARE(status->palette().color(QPalette::WindowText), Red);
    QVERIFY(f.messages.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Registers PrintKind so it can be a QTest data column.
Q_DECLARE_METATYPE(dialogs::PrintKind)

void TestCodeCheck::printsTheSheet_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<dialogs::PrintKind>("kind");
    QTest::newRow("print") << QStringLiteral("BtnPrint") << dialogs::PrintKind::Print;
    QTest::newRow("preview") << QStringLiteral("BtnPreview") << dialogs::PrintKind::Preview;
}

void TestCodeCheck::printsTheSheet()
{
    QFETCH(QString, button);
    QFETCH(dialogs::PrintKind, kind);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    // While it exists, the PdfPrinter sends printing to this PDF file and records the kind of each
    // request; one click must record exactly one kind.
    const PdfPrinter printer(pdf);
    dialog->findChild<QPushButton *>(button)->click();
    QCOMPARE(printer.kinds, QList<dialogs::PrintKind> {kind});
    // Spaces are removed before matching, so spacing in the extracted text does not decide the
    // result.
    const QString printed = pdfText(pdf).remove(QLatin1Char(' '));
    QVERIFY2(printed.contains(QStringLiteral("验算结论：满足GB50017-2017的规定。")),
             qPrintable(printed));
    QVERIFY(f.messages.isEmpty());
}

void TestCodeCheck::keys()
{
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    // Enter in a field neither saves nor closes.
    int asked = 0;
    const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &) {
        ++asked;
        return std::optional<dialogs::SaveAnswer>();
    });
    auto *lf = control<QLineEdit>(dialog, "edt_lf");
    lf->setFocus();
    // Return in a field must neither trigger a save nor close the dialog, which a default button
    // would do.
    QTest::keyClick(lf, Qt::Key_Return);
    QCOMPARE(asked, 0);
    QVERIFY(dialog->isVisible());
    // A mnemonic moves to its field.
    QTest::keyClick(dialog, Qt::Key_H, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(dialog, "edt_hf"));
    // Esc closes, and the window keeps its report as it was.
    f.window->BtnOk->click();
    const QString windowReport = f.window->RxRichEdit1->toPlainText();
    const QPointer<Tfrm_CodeCheck> open(dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!open);
    QCOMPARE(f.window->RxRichEdit1->toPlainText(), windowReport);
}

void TestCodeCheck::tabOrderAndMnemonics()
{
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    control<QWidget>(dialog, "cbb_Form")->setFocus();
    QStringList visited;
    // Twenty Tab presses from the form list cover the 18 stops and wrap around to the first two
    // again.
    for (int i = 0; i < 20; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The double fillet reads no grade, one-sided welding or run-off plates.
    const QStringList order
        = {u"cbb_Form"_s,   u"cbb_Steel"_s,    u"cbb_Electrode"_s,   u"edt_t1"_s,
           u"edt_t2"_s,     u"edt_hf"_s,       u"edt_lf"_s,          u"edt_N"_s,
           u"edt_V"_s,      u"chk_Dynamic"_s,  u"chk_LowHydrogen"_s, u"chk_Site"_s,
           u"txt_Report"_s, u"BtnWeldGroup"_s, u"BtnSaveAs"_s,       u"BtnPrint"_s,
           u"BtnPreview"_s, u"BtnClose"_s,     u"cbb_Form"_s,        u"cbb_Steel"_s};
    QCOMPARE(visited, order);

    // Every input and button has a mnemonic of its own.
    QList<QChar> keys;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->buddy())
            keys << label->text().at(label->text().indexOf(u'&') + 1).toUpper();
    }
    // The weld group's button keeps its caption as it is and has Ctrl+G, as in the window.
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->objectName() != u"BtnWeldGroup")
            keys << button->text().at(button->text().indexOf(u'&') + 1).toUpper();
    }
    // 10 input captions plus 5 check boxes plus 4 push buttons, the weld group's button being left
    // out.
    QCOMPARE(keys.size(), 10 + 5 + 4);
    // Each key occurring once means no two controls share a mnemonic.
    for (const QChar key : keys)
        QCOMPARE(keys.count(key), 1);
}

void TestCodeCheck::fitsAt800x600()
{
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    // Room for a title bar and a frame on an 800 x 600 screen.
    const QSize smallest = dialog->minimumSizeHint();
    // 780 × 560 leaves 20 px across and 40 px down for a frame and a title bar on an 800 × 600
    // screen.
    QVERIFY2(smallest.width() <= 780 && smallest.height() <= 560,
             qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));
    QVERIFY(dialog->width() <= 780 && dialog->height() <= 560);
    dialog->resize(smallest);
    // Processing events lets the layout settle at the new size before the geometry is read.
    QCoreApplication::processEvents();
    QStringList problems;
    const QList<QWidget *> controls = dialog->findChildren<QWidget *>();
    for (const QWidget *control : controls) {
        // Hidden controls, separate windows and unnamed internal widgets are skipped.
        if (!control->isVisible() || control->isWindow() || control->objectName().isEmpty())
            continue;
        const QRect shown = QRect(control->mapTo(dialog, QPoint()), control->size());
        if (!dialog->rect().contains(shown))
            problems << control->objectName() + QStringLiteral(" leaves the dialog");
        // A control sized by its parent (the diagram) or of a size of its own is not squeezed.
        const bool sized = control->sizePolicy().verticalPolicy() == QSizePolicy::Ignored
            || control->minimumSize() == control->maximumSize();
        if (!sized && control->height() < control->minimumSizeHint().height())
            problems << control->objectName() + QStringLiteral(" is squeezed");
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    // Even at the smallest size, the report must keep at least 80 px of visible height.
    QVERIFY(control<QTextEdit>(dialog, "txt_Report")->viewport()->height() >= 80);
}

void TestCodeCheck::noTextLeavesItsFrame_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("typed"); // field=text

    const int doubled = int(weld::Form::DoubleFillet);
    QTest::newRow("worked example") << doubled << QStringList();
    // Values near the top of the fields' length, sixteen digits, make the longest numbers the
    // report and table must fit.
    QTest::newRow("forces near 1E16")
        << doubled << QStringList {u"edt_N=9999999999999999"_s, u"edt_V=9999999999999999"_s};
    QTest::newRow("a vanishing weld under them")
        << doubled
        << QStringList {u"edt_hf=0.00000000000001"_s, u"edt_lf=9999.99999999999"_s,
                        u"edt_N=-999999999999999"_s, u"edt_V=9999999999999999"_s};
    QTest::newRow("a lap weld of a hair's length")
        << int(weld::Form::Lap)
        << QStringList {u"edt_lf=0.00000000000001"_s, u"edt_V=-999999999999999"_s};
    QTest::newRow("butt weld in compression near 1E16")
        << int(weld::Form::Butt)
        << QStringList {u"edt_t1=0.00000000000001"_s, u"edt_N=-999999999999999"_s};
}

void TestCodeCheck::noTextLeavesItsFrame()
{
    QFETCH(int, form);
    QFETCH(QStringList, typed);
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    control<QComboBox>(dialog, "cbb_Form")->setCurrentIndex(form);
    for (const QString &entry : typed)
        type(control<QLineEdit>(dialog, qPrintable(entry.section(u'=', 0, 0))),
             localized(entry.section(u'=', 1)));
    QVERIFY(dialog->checked());
    const auto check = [dialog](const QString &size) {
        QCoreApplication::processEvents();
        QStringList problems;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // Word-wrapped labels must fit their height at their width; other labels must fit
            // their width.
            const bool fits = label->wordWrap()
                ? label->heightForWidth(label->width()) <= label->height()
                : label->sizeHint().width() <= label->width();
            if (!fits)
                problems << label->text();
        }
        for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
            // Shown whole: from its start to its end without scrolling.
            const auto caret = [field](qsizetype at) {
                field->setCursorPosition(int(at));
                return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            };
            const int end = caret(field->text().size());
            const int start = caret(0);
            // The end is measured before the start, so the field scrolls back to its start; if the
            // two carets are closer than the text's width, the field scrolled between them and the
            // text does not fit.
            if (end - start < field->fontMetrics().horizontalAdvance(field->text()))
                problems << field->objectName() + u' ' + field->text();
        }
        const auto *rules = control<QTreeWidget>(dialog, "tbl_Rules");
        for (int row = 0; row < rules->topLevelItemCount(); ++row) {
            for (int column = 0; column < rules->columnCount(); ++column) {
                const QModelIndex cell = rules->model()->index(row, column);
                // Every cell of the rules table must fit its column, the columns together must fit
                // the viewport, and the report must never need a horizontal scroll.
                if (rules->sizeHintForIndex(cell).width() > rules->columnWidth(column))
                    problems << cell.data().toString();
            }
        }
        if (rules->header()->length() > rules->viewport()->width())
            problems << QStringLiteral("the rules' table");
        if (control<QTextEdit>(dialog, "txt_Report")->horizontalScrollBar()->maximum() > 0)
            problems << QStringLiteral("the report");
        QVERIFY2(problems.isEmpty(), qPrintable(size + u": " + problems.join(u"; ")));
    };
    // The same checks run as opened and again at the dialog's smallest size.
    check(QStringLiteral("as opened"));
    dialog->resize(dialog->minimumSizeHint());
    check(QStringLiteral("at its smallest"));
}

void TestCodeCheck::reportOpensAtItsTop()
{
    WindowFixture f;
    QVERIFY(f.active);
    // Opened with the window's own values rather than the fixture's example.
    f.window->BtnCheck->click();
    Tfrm_CodeCheck *const dialog = dialogOf(*f.window);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *view = control<QTextEdit>(dialog, "txt_Report");
    // The report must be longer than its view, or a scroll position of 0 would prove nothing.
    QVERIFY(view->verticalScrollBar()->maximum() > 0); // longer than the view
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
}

void TestCodeCheck::labelsShowTheirMnemonics_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    // The exact captions, with '&' before each mnemonic letter, so the letter is drawn underlined.
    QTest::newRow("form") << u"cbb_Form"_s << u"焊缝连接形式(&F)："_s;
    QTest::newRow("t1") << u"edt_t1"_s << u"板件厚度 t&1 (mm)："_s;
    QTest::newRow("hf") << u"edt_hf"_s << u"焊脚尺寸 &hf (mm)："_s;
    QTest::newRow("N") << u"edt_N"_s << u"垂直焊缝的力 &N (kN)："_s;
    QTest::newRow("V") << u"edt_V"_s << u"沿焊缝的力 &V (kN)："_s;
    QTest::newRow("site") << u"chk_Site"_s << u"高空施焊的现场焊缝(&T)"_s;
}

void TestCodeCheck::labelsShowTheirMnemonics()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    const QWidget *field = control<QWidget>(dialog, qPrintable(name));
    QString text;
    // A check box carries its own caption; any other input is named by the label whose buddy it
    // is, and the last such label found wins.
    if (const auto *toggle = qobject_cast<const QCheckBox *>(field)) {
        text = toggle->text();
    } else {
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->buddy() == field)
                text = label->text();
        }
    }
    QCOMPARE(text, caption);
}

void TestCodeCheck::clauseNumbersStayWhole_data()
{
    QTest::addColumn<int>("form");
    // One row per entry in weld::Forms, each named by weld::name.
    for (const auto &form : weld::Forms)
        QTest::newRow(weld::name(form.value).data()) << int(form.value);
}

void TestCodeCheck::clauseNumbersStayWhole()
{
    QFETCH(int, form);
    Fixture f;
    Tfrm_CodeCheck *const dialog = f.open();
    QVERIFY(dialog);
    check::CheckInput input = ::workedExample();
    input.form = weld::Form(form);
    // Site welding and one-sided welding are set, so the report cites the "，4.4.5-4" clause that
    // is checked next.
    input.site = true;
    input.oneSided = true;
    dialog->setInput(input);
    QVERIFY(report(dialog).contains(QStringLiteral("，4.4.5-4")));
    auto *view = control<QTextEdit>(dialog, "txt_Report");
    QTextDocument *document = view->document();
    // Clause numbers, "11.2.2" and "4.4.5-4", at every width from a narrow view up.
    static const QRegularExpression clause(
        QStringLiteral("\\d+(?:\\.\\d+)+-\\d+|\\d+(?:\\.\\d+){2,}"));
    QStringList broken;
    // Widths go from 200 to 900 px in steps of 3, and the loop stops at the first width that
    // breaks a number.
    for (int width = 200; width <= 900 && broken.isEmpty(); width += 3) {
        document->setTextWidth(width);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // The text as read, and where each of its characters is in the block.
            QString text;
            // at[i] is the block position of the i-th kept character, so match offsets in the
            // joiner-free text map back to positions in the layout.
            QList<int> at;
            for (int i = 0; i < block.text().size(); ++i) {
                if (block.text().at(i) != QChar(0x2060)) {
                    text += block.text().at(i);
                    at << i;
                }
            }
            const QTextLayout *layout = block.layout();
            for (auto it = clause.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                // The first and last characters of a match must lie on the same layout line;
                // otherwise the clause number was wrapped.
                const QTextLine first = layout->lineForTextPosition(at[match.capturedStart()]);
                const QTextLine last = layout->lineForTextPosition(at[match.capturedEnd() - 1]);
                if (first.lineNumber() != last.lineNumber())
                    broken << QStringLiteral("%1 at %2 px").arg(match.captured()).arg(width);
            }
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u"; ")));
    // What the user copies reads as written.
    view->selectAll();
    view->copy();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(copied.contains(QStringLiteral("，4.4.5-4")), qPrintable(copied));
    QVERIFY(!copied.contains(QChar(0x2060)));
}

// QTEST_MAIN makes the QApplication and runs every slot; the .moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestCodeCheck)
#include "tst_code_check.moc"
