// The control inside a shown, active window: real key events, real Tab presses, and one real
// modal box.
#include "controls/LxEdit.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/numtext/NumText.h"
#include "support/MsgBoxRecorder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Closes every modal box that comes up with Enter, keeping what it showed.
class ModalCloser : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
    };

    // The constructor starts a 20 ms timer at once. Each tick counts a look and, if the active
    // modal widget is a QMessageBox, records what it shows and presses Return on it. Because the
    // timer also fires inside the box's own event loop, a blocking call that opened the box gets
    // to return.
    ModalCloser()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++looks;
            // qobject_cast gives null both when no modal widget is up and when it is not a
            // QMessageBox, so those ticks only add to looks.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The buttons list starts empty and is filled below, in the order the box reports
            // them.
            Seen seen {box->windowTitle(), box->text(), box->icon(), {}};
            for (QAbstractButton *button : box->buttons())
                seen.buttons.append(button->text());
            boxes.append(seen);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Looking starts here, so a closer must exist before the step that opens a box, and it
        // stops when the closer is destroyed.
        m_timer.start();
    }

    // Holds one entry per box closed; realModalBoxOnTab expects exactly one.
    QList<Seen> boxes;
    // How often the closer has looked for a box.
    int looks = 0;

private:
    QTimer m_timer;
};

} // namespace

class TestLxEditWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void typedKeysAreFiltered();
    void tabToTheNextFieldChecks();
    void tabWithValueOutOfRange();
    void twoInvalidFieldsDoNotPingPong();
    void programFocusChangeChecks();
    void deactivatingTheWindowDoesNotCheck();
    void ctrlZUndoesCtrlShiftZDoesNot();
    void realModalBoxOnTab();

private:
    // Tab goes to the window handle, not to a field, so Qt's own focus chain moves focus as it
    // would for a real key press.
    void tab() { QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab); }

    // Owns the window and, through parenting, all three fields; the raw pointers below point into
    // it and are only valid between init and cleanup.
    std::unique_ptr<QWidget> m_window;
    TLxEdit *m_hf = nullptr;
    TLxEdit *m_lf = nullptr;
    QLineEdit *m_other = nullptr;
};

// Each test gets a fresh window with two integer fields: range 1..100 starting at 10, and range
// 1..10000 starting at 1000. A plain line edit sits below them to take focus, and the first field
// holds focus when the test begins.
void TestLxEditWindow::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    const auto field = [&](const char *name, double max) {
        auto *edit = new TLxEdit(m_window.get());
        edit->setObjectName(QLatin1String(name));
        edit->setEditType(TLxEdit::EditInt);
        edit->setMinValue(1);
        edit->setMaxValue(max);
        edit->setIsCheckDataValidatiy(true);
        layout->addWidget(edit);
        return edit;
    };
    // The fields are added in this order, which gives the Tab order: m_hf, then m_lf, then
    // m_other.
    m_hf = field("edt_hf", 100);
    m_lf = field("edt_Lf", 10000);
    m_hf->setText(QStringLiteral("10"));
    m_lf->setText(QStringLiteral("1000"));
    m_other = new QLineEdit(m_window.get());
    layout->addWidget(m_other);
    m_window->show();
    m_window->activateWindow();
    // Key events only reach the focus widget of an active window, so every key test depends on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_hf->setFocus();
    QVERIFY(m_hf->hasFocus());
}

void TestLxEditWindow::cleanup()
{
    m_window.reset();
}

void TestLxEditWindow::typedKeysAreFiltered()
{
    const msgbox::Recorder recorder;
    m_hf->selectAll();
    // With the integer type, 'a', '.', '-' and the space are all dropped; only 1 and 5 get
    // through, giving "15".
    QTest::keyClicks(m_hf, QStringLiteral("1a.-5 "));
    QCOMPARE(m_hf->text(), QStringLiteral("15"));

    m_lf->setEditType(TLxEdit::EditFloat);
    m_lf->setCanNegative(true);
    m_lf->setText(QString());
    m_lf->setFocus();
    // The separator comes from numtext, so the test follows the current locale.
    const QString separator(numtext::decimalSeparator());
    // The expected "-3.45" shows three things: the minus replaces the "12" typed before it, the
    // second separator is refused, and 'x' is dropped.
    QTest::keyClicks(m_lf,
                     QStringLiteral("12-3") + separator + QStringLiteral("4") + separator
                         + QStringLiteral("5x"));
    QCOMPARE(m_lf->text(), QStringLiteral("-3") + separator + QStringLiteral("45"));

    // Alt with a character types nothing, not even what the filter would let through.
    m_lf->setCanNegative(false);
    // 'a' would be refused anyway, minus is now not allowed, and 7 would be allowed; none of them
    // changes the text.
    QTest::keyClick(m_lf, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(m_lf, Qt::Key_Minus, Qt::AltModifier);
    QTest::keyClick(m_lf, Qt::Key_7, Qt::AltModifier);
    QCOMPARE(m_lf->text(), QStringLiteral("-3") + separator + QStringLiteral("45"));
    QVERIFY(recorder.isEmpty());
}

void TestLxEditWindow::tabToTheNextFieldChecks()
{
    msgbox::Recorder recorder;
    QSignalSpy exits(m_hf, &TLxEdit::Exit);
    m_hf->selectAll();
    QTest::keyClicks(m_hf, QStringLiteral("55"));
    tab();
    QVERIFY(m_lf->hasFocus());
    // "55" lies inside 1..100, so leaving the field gives one Exit and no box.
    QCOMPARE(exits.size(), 1);
    QVERIFY(recorder.isEmpty());
    QCOMPARE(m_hf->text(), QStringLiteral("55"));

    // Leaving a field emptied by Backspace turns it into "0" and then fails the range.
    m_lf->selectAll();
    QTest::keyClick(m_lf, Qt::Key_Backspace);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(recorder.requests.size(), 1);
    QCOMPARE(recorder.requests.front().text,
             QStringLiteral("请输入 1 (包含) 到 10000 (包含) 之间的整数！"));
    QVERIFY(m_lf->hasFocus());
    // The field keeps focus after the failed check.
    QCOMPARE(m_lf->text(), QStringLiteral("0"));
}

void TestLxEditWindow::tabWithValueOutOfRange()
{
    msgbox::Recorder recorder;
    m_hf->selectAll();
    // 101 is one above the inclusive maximum of 100.
    QTest::keyClicks(m_hf, QStringLiteral("101"));
    tab();
    QCOMPARE(recorder.requests.size(), 1);
    QCOMPARE(recorder.requests.front().text,
             QStringLiteral("请输入 1 (包含) 到 100 (包含) 之间的整数！"));
    QVERIFY(m_hf->hasFocus());
    // The whole bad value is left selected, so the next typing replaces it.
    QCOMPARE(m_hf->selectedText(), QStringLiteral("101"));

    // Typing over the selection and leaving again passes.
    QTest::keyClicks(m_hf, QStringLiteral("100"));
    tab();
    // The count stays at 1 because 100 is allowed: the maximum is inclusive.
    QCOMPARE(recorder.requests.size(), 1);
    QVERIFY(m_lf->hasFocus());
}

void TestLxEditWindow::twoInvalidFieldsDoNotPingPong()
{
    // The length field got its "0" from the program; the thickness field is left with 0 too.
    m_lf->setText(QStringLiteral("0"));
    m_hf->setText(QStringLiteral("0"));
    msgbox::Recorder recorder;
    // Only one box may appear, for m_hf. Pulling focus back from m_lf, which also holds 0, must
    // not start a check of m_lf.
    tab();
    QCOMPARE(recorder.requests.size(), 1);
    QCOMPARE(recorder.requests.front().text,
             QStringLiteral("请输入 1 (包含) 到 100 (包含) 之间的整数！"));
    QVERIFY(m_hf->hasFocus());
}

void TestLxEditWindow::programFocusChangeChecks()
{
    msgbox::Recorder recorder;
    m_hf->setText(QStringLiteral("0"));
    // A focus change made by the program, not by a key, still runs the check and pulls focus back.
    m_other->setFocus();
    QCOMPARE(recorder.requests.size(), 1);
    QVERIFY(m_hf->hasFocus());
}

void TestLxEditWindow::deactivatingTheWindowDoesNotCheck()
{
    msgbox::Recorder recorder;
    QSignalSpy exits(m_hf, &TLxEdit::Exit);
    // 0 is invalid, yet losing focus to another window must neither show a box nor emit Exit.
    m_hf->setText(QStringLiteral("0"));

    QWidget elsewhere;
    elsewhere.resize(100, 50);
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!m_hf->hasFocus());

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Focus comes back to the field after activation is reported, so this retries rather than
    // checking once.
    QTRY_VERIFY(m_hf->hasFocus());
    QVERIFY(recorder.isEmpty());
    QCOMPARE(exits.size(), 0);
}

void TestLxEditWindow::ctrlZUndoesCtrlShiftZDoesNot()
{
    const msgbox::Recorder recorder;
    // Emptying first means one undo of the typed "12" goes back to an empty field.
    m_hf->setText(QString());
    QTest::keyClicks(m_hf, QStringLiteral("12"));
    QCOMPARE(m_hf->text(), QStringLiteral("12"));
    QTest::keyClick(m_hf, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_hf->text(), QString());
    // Ctrl+Shift+Z does not redo; the text stays empty.
    QTest::keyClick(m_hf, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_hf->text(), QString());

    QTest::keyClicks(m_hf, QStringLiteral("7"));
    // Ctrl+Alt+Z is not taken as undo either.
    QTest::keyClick(m_hf, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(m_hf->text(), QStringLiteral("7"));

    // Redo by the key the context menu names for it.
    QTest::keyClick(m_hf, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_hf->text(), QString());
    QTest::keyClick(m_hf, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_hf->text(), QStringLiteral("7"));
}

void TestLxEditWindow::realModalBoxOnTab()
{
    m_hf->selectAll();
    // 0 is below the minimum of 1.
    QTest::keyClicks(m_hf, QStringLiteral("0"));
    // Created after typing but before the Tab, because the Tab blocks inside the box's modal loop.
    const ModalCloser closer;
    tab(); // returns once the box has been closed
    QTRY_VERIFY(m_hf->hasFocus());
    QCOMPARE(m_hf->selectedText(), QStringLiteral("0"));
    // A second box, should the check run again, comes from the events the first one left
    // queued: once the closer has looked twice more and found none open, they are handled.
    const int looked = closer.looks;
    // Two further looks with no modal widget open mean any queued events have had their turn.
    QTRY_VERIFY(closer.looks >= looked + 2 && !QApplication::activeModalWidget());
    QCOMPARE(closer.boxes.size(), 1);
    const ModalCloser::Seen &box = closer.boxes.front();
    // The box is a warning with this title, the range text and a single button.
    QCOMPARE(box.title, QStringLiteral("提示信息"));
    QCOMPARE(box.text, QStringLiteral("请输入 1 (包含) 到 100 (包含) 之间的整数！"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons.size(), 1);
}

QTEST_MAIN(TestLxEditWindow)

#include "tst_lxedit_window.moc"
