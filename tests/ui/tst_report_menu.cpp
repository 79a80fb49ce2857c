/*
 * Tests the report view's context menu in the main window: which entries it lists and when the
 * sheet entries are enabled, how Save As writes each format, what a cancelled or failing save
 * does, and that Print and Preview draw the sheet through a QPrinter. Save dialogs are answered by
 * a ScopedSaveHandler and print dialogs by a PdfPrinter, so no test waits on a user. Message boxes
 * are checked through the fixture's messages. The last two tests run the default save and print
 * dialogs themselves and answer them from a zero-delay timer once they are modal.
 */
#include "../common/PdfPrinter.h"
#include "../common/SheetFiles.h"
#include "controls/LxEdit.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/skin/SkinButton.h"
#include "support/MsgBoxRecorder.h"
#include "ui/RichEdit.h"
#include "ui/U_Main.h"

#include "WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Menu texts that entries are found by; entry() compares whole texts, so each must match the
// view's label exactly, ellipsis included.
const QString SaveAs = QStringLiteral("另存为…");
const QString Print = QStringLiteral("打印…");
const QString Preview = QStringLiteral("打印预览…");
const QString CodeCheck = QStringLiteral("规范验算…");
const QString WeldGroup = QStringLiteral("焊缝群验算…");

// The window with the report view's menu at hand.
struct Fixture : WindowFixture
{
    TRxRichEdit *edit() const { return window->RxRichEdit1; }
    // Each call builds a new menu that the caller owns; the unique_ptr deletes it when the caller
    // is done.
    std::unique_ptr<QMenu> menu() const
    {
        return std::unique_ptr<QMenu>(edit()->createContextMenu(QPoint(5, 5)));
    }
    // A butt weld of the third grade, 20 mm by 100 mm, calculated; then the thickness field
    // is changed without calculating again, which the sheet must not follow.
    void calculateButtWeld() const
    {
        window->cbb_CalType->setCurrentIndex(2);
        window->cbb_Grade->setCurrentIndex(2);
        window->edt_hf->setText(QStringLiteral("20"));
        window->edt_Lf->setText(QStringLiteral("100"));
        window->BtnOk->click();
        // The sheet written or printed later must still read hf 20, as the saveAs and
        // printsThroughQPrinter checks require.
        window->edt_hf->setText(QStringLiteral("30"));
    }
};

// A separator becomes "-", so a whole layout compares as one list and prints in warnings.
QStringList texts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Returns the first action with exactly this text, or null; callers that dereference the result
// directly assume the entry is present.
QAction *entry(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Lets PrintKind be a QTest data column and be compared inside a QList.
Q_DECLARE_METATYPE(dialogs::PrintKind)

class TestReportMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesFollowTheReport();
    void saveAs_data();
    void saveAs();
    void cancelledSaveWritesNothing();
    void failedSaveIsAMessage();
    void printsThroughQPrinter_data();
    void printsThroughQPrinter();
    void contextMenuEventShowsTheMenu();
    void defaultSaveDialogAddsTheFilterExtension();
    void defaultPreviewDrawsTheSheet();
};

void TestReportMenu::entriesFollowTheReport()
{
    Fixture f;
    QVERIFY(f.active);
    // A new menu is built on each call, so every reading reflects the state at that moment; a
    // missing entry counts as disabled and logs the menu's whole layout.
    const auto enabled = [&f] {
        const auto menu = f.menu();
        QList<bool> states;
        for (const QString &text : {SaveAs, Print, Preview}) {
            const QAction *action = entry(*menu, text);
            if (!action)
                qWarning("no entry %s in %s", qPrintable(text),
                         qPrintable(texts(*menu).join(QLatin1String(" | "))));
            states << (action && action->isEnabled());
        }
        return states;
    };
    const QList<bool> none = {false, false, false};
    const QList<bool> all = {true, true, true};

    // Qt's own entries first, the sheet's after them.
    const auto menu = f.menu();
    const QStringList shown = texts(*menu);
    const QAction *copy = menu->findChild<QAction *>(QStringLiteral("edit-copy"));
    const QAction *selectAll = menu->findChild<QAction *>(QStringLiteral("select-all"));
    QVERIFY(copy && selectAll);
    // The last six items are a separator and the five sheet entries; select-all must come before
    // them, which puts Qt's standard entries first.
    QCOMPARE(shown.mid(shown.size() - 6),
             (QStringList {QStringLiteral("-"), SaveAs, Print, Preview, CodeCheck, WeldGroup}));
    QVERIFY(menu->actions().indexOf(const_cast<QAction *>(selectAll)) < shown.size() - 6);
    // The code check and the weld groups start from their own inputs: they need no report.
    QVERIFY(entry(*menu, CodeCheck)->isEnabled());
    QVERIFY(entry(*menu, WeldGroup)->isEnabled());

    QCOMPARE(enabled(), none); // nothing calculated yet
    f.window->BtnOk->click();
    QCOMPARE(enabled(), all);
    // A pick empties the report, and the sheet goes with it.
    f.window->cbb_Style->setCurrentIndex(1);
    f.window->cbb_StyleSelect(f.window->cbb_Style);
    QCOMPARE(enabled(), none);
    f.window->BtnOk->click();
    QCOMPARE(enabled(), all);
    // The view cannot be emptied by hand: the report and its sheet stay.
    f.edit()->selectAll();
    QTest::keyClick(f.edit(), Qt::Key_Delete);
    QTest::keyClicks(f.edit(), QStringLiteral("notes"));
    QCOMPARE(enabled(), all);
}

void TestReportMenu::saveAs_data()
{
    // Each row gives the index of the filter the answer picks, the name typed, the one file
    // expected and the bytes it must start with; a typed known extension wins ("sheet.txt" under
    // PDF), and an unknown one keeps the filter's extension appended ("sheet.v2" becomes
    // "sheet.v2.odt").
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");

    QTest::newRow("PDF from the filter")
        << 0 << QStringLiteral("sheet") << QStringLiteral("sheet.pdf") << QByteArray("%PDF-");
    QTest::newRow("ODF from the filter")
        << 1 << QStringLiteral("sheet") << QStringLiteral("sheet.odt") << QByteArray("PK");
    QTest::newRow("HTML as typed") << 2 << QStringLiteral("sheet.htm")
                                   << QStringLiteral("sheet.htm") << QByteArray("<!DOCTYPE HTML");
    QTest::newRow("text from the filter")
        << 3 << QStringLiteral("sheet") << QStringLiteral("sheet.txt") << QByteArray("Jointrix\n");
    QTest::newRow("typed extension beats the filter")
        << 0 << QStringLiteral("sheet.txt") << QStringLiteral("sheet.txt")
        << QByteArray("Jointrix\n");
    QTest::newRow("unknown extension gets the filter's")
        << 1 << QStringLiteral("sheet.v2") << QStringLiteral("sheet.v2.odt") << QByteArray("PK");
}

void TestReportMenu::saveAs()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    Fixture f;
    f.calculateButtWeld();

    QList<dialogs::SaveRequest> requests;
    // The handler records each request and answers with the typed name inside the temporary
    // directory and the filter at the row's index.
    const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &request) {
        requests << request;
        return dialogs::SaveAnswer {dir.filePath(typed), request.filters.value(filter)};
    });
    const auto menu = f.menu();
    entry(*menu, SaveAs)->trigger();

    QCOMPARE(requests.size(), 1);
    // The rows' filter indices rely on this count and order of filters.
    QCOMPARE(requests[0].filters.size(), 4);
    QCOMPARE(requests[0].owner.data(), f.window.get());
    QVERIFY(f.messages.isEmpty());
    // Exactly one file, with the expected name, must be in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {written});
    const QByteArray bytes = readAll(dir.filePath(written));
    QVERIFY2(bytes.startsWith(start), bytes.left(40).constData());
    if (start.startsWith("Jointrix")) {
        // The sheet is the calculation's, not what the fields say now.
        const QString text = QString::fromUtf8(bytes);
        QVERIFY(text.contains(QStringLiteral("\n焊缝厚度hf(mm)：20\n")));
        QVERIFY(text.contains(QStringLiteral("\n焊缝等级：三级\n")));
        // 175 × 20 × 100 = 350000 N, i.e. 350 kN, from hf 20; the 30 typed afterwards must not
        // appear.
        QVERIFY(text.contains(QStringLiteral("\n设计抗拉荷载：F=175×20×100=350kN；\n")));
    }
    if (start == "PK")
        QVERIFY(bytes.contains("application/vnd.oasis.opendocument.text"));
}

void TestReportMenu::cancelledSaveWritesNothing()
{
    QTemporaryDir dir;
    Fixture f;
    f.window->BtnOk->click();
    int asked = 0;
    // An empty optional is how a cancelled dialog answers; the save must ask once, then write
    // nothing and show no message.
    const dialogs::ScopedSaveHandler cancel([&](const dialogs::SaveRequest &) {
        ++asked;
        return std::optional<dialogs::SaveAnswer>();
    });
    f.edit()->saveSheetAs();
    QCOMPARE(asked, 1);
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(f.messages.isEmpty());
}

void TestReportMenu::failedSaveIsAMessage()
{
    QTemporaryDir dir;
    Fixture f;
    f.window->BtnOk->click();
    // The subdirectory does not exist, so writing the PDF fails.
    const QString target = dir.filePath(QStringLiteral("missing/sheet.pdf"));
    const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &request) {
        return dialogs::SaveAnswer {target, request.filters.value(0)};
    });
    f.edit()->saveSheetAs();
    QCOMPARE(f.messages.requests.size(), 1);
    const msgbox::Request &message = f.messages.requests[0];
    QVERIFY2(message.text.startsWith(QStringLiteral("计算书未能保存到 ") + target
                                     + QStringLiteral("：")),
             qPrintable(message.text));
    // The prefix is 9 characters and the colon 1, so more than target + 12 means at least 3
    // characters of reason.
    QVERIFY(message.text.size() > target.size() + 12); // a reason follows
    QCOMPARE(message.title, QStringLiteral("提示信息"));
    QCOMPARE(message.owner.data(), f.window.get());
    // A failed save leaves nothing behind, not even the missing directory.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestReportMenu::printsThroughQPrinter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<dialogs::PrintKind>("kind");
    QTest::newRow("print") << Print << dialogs::PrintKind::Print;
    QTest::newRow("preview") << Preview << dialogs::PrintKind::Preview;
}

void TestReportMenu::printsThroughQPrinter()
{
    QFETCH(QString, text);
    QFETCH(dialogs::PrintKind, kind);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    Fixture f;
    f.calculateButtWeld();

    // The dialog's part: the user picks a PDF file as the printer, the pages are drawn on it.
    const PdfPrinter printer(pdf);
    const auto menu = f.menu();
    entry(*menu, text)->trigger();

    // Exactly one request per trigger, of the kind that matches the entry.
    QCOMPARE(printer.kinds, QList<dialogs::PrintKind> {kind});
    QVERIFY(f.messages.isEmpty());
    QVERIFY(readAll(pdf).startsWith("%PDF-"));
    // Spaces are stripped so the checks do not depend on how the extracted text is spaced.
    const QString printed = pdfText(pdf).remove(QLatin1Char(' '));
    QVERIFY2(printed.contains(QStringLiteral("Jointrix")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("焊缝厚度hf(mm)：20")), qPrintable(printed));
    // 120 × 20 × 100 = 240000 N, i.e. 240 kN, again from hf 20 and not from the 30 typed since.
    QVERIFY2(printed.contains(QStringLiteral("设计抗剪荷载：V=120×20×100=240kN；")),
             qPrintable(printed));
}

void TestReportMenu::contextMenuEventShowsTheMenu()
{
    QTemporaryDir dir;
    Fixture f;
    QVERIFY(f.active);
    f.window->BtnOk->click();

    QWidget *viewport = f.edit()->viewport();
    const QPoint at(10, 10);
    // A mouse context-menu event at (10, 10) on the viewport, with its global position; the menu
    // it pops up is then found as the active popup.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction *save = entry(*menu, SaveAs);
    QVERIFY(save && save->isEnabled());

    const dialogs::ScopedSaveHandler answer([&](const dialogs::SaveRequest &request) {
        return dialogs::SaveAnswer {dir.filePath(QStringLiteral("sheet.html")),
                                    request.filters.value(0)};
    });
    // Picked as a user picks it: the menu closes, then the entry runs.
    QTest::keyClick(menu, Qt::Key_Up);
    QTRY_COMPARE(menu->activeAction(), entry(*menu, WeldGroup));
    QTest::keyClick(menu, Qt::Key_Up);
    QCOMPARE(menu->activeAction(), entry(*menu, CodeCheck));
    QTest::keyClick(menu, Qt::Key_Up);
    QCOMPARE(menu->activeAction(), entry(*menu, Preview));
    QTest::keyClick(menu, Qt::Key_Up);
    // Two presses: the first reaches Print, the second Save As.
    QTest::keyClick(menu, Qt::Key_Up);
    QCOMPARE(menu->activeAction(), save);
    // The QPointer becomes null once the menu is deleted, which shows that the popup frees itself
    // after closing.
    const QPointer<QMenu> guard(menu);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!guard); // released when it closes
    // Filter 0 is PDF, but the typed .html extension wins, so an HTML file is written.
    QVERIFY(readAll(dir.filePath(QStringLiteral("sheet.html"))).startsWith("<!DOCTYPE HTML"));
}

void TestReportMenu::defaultSaveDialogAddsTheFilterExtension()
{
    QTemporaryDir dir;
    // A request built by hand: two filters, the second selected, and a starting name of "first".
    dialogs::SaveRequest request;
    request.title = QStringLiteral("另存为");
    request.filters = {QStringLiteral("PDF (*.pdf)"), QStringLiteral("ODF (*.odt)")};
    request.selectedFilter = request.filters[1];
    request.fileName = dir.filePath(QStringLiteral("first"));
    // The user types a bare name and accepts: the dialog itself adds the filter's extension,
    // so that its question about overwriting concerns the file that will be written.
    bool typed = false;
    // The zero-delay timer fires inside the modal dialog's event loop; the name field is found by
    // Qt's own object name, and if it is not found, typed stays false and the test fails below.
    QTimer::singleShot(0, this, [&typed] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name
            = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return;
        name->setText(QStringLiteral("sheet"));
        typed = true;
        QTest::keyClick(name, Qt::Key_Return);
    });
    const std::optional<dialogs::SaveAnswer> answer = dialogs::runSaveDialog(request);
    QVERIFY(typed);
    QVERIFY(answer);
    // "sheet" plus ".odt", taken from the filter at index 1.
    QCOMPARE(answer->fileName, dir.filePath(QStringLiteral("sheet.odt")));
    QCOMPARE(answer->filter, request.filters[1]);
}

void TestReportMenu::defaultPreviewDrawsTheSheet()
{
    QPrinter printer;
    int painted = 0;
    dialogs::PrintRequest request;
    request.kind = dialogs::PrintKind::Preview;
    request.printer = &printer;
    request.paint = [&painted](QPrinter *target) {
        ++painted;
        QPainter painter(target);
        painter.drawText(QPointF(100, 100), QStringLiteral("Jointrix"));
    };
    // Closes the preview once it is up, without printing.
    QTimer::singleShot(0, this, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    // Closed without printing: a preview that was only looked at.
    QVERIFY(!dialogs::runPrintDialog(request));
    // The preview must still call paint at least once to draw its pages.
    QVERIFY(painted >= 1);
}

QTEST_MAIN(TestReportMenu)
#include "tst_report_menu.moc"
