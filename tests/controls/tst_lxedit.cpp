/*
 * Tests TLxEdit, a numeric line edit, with Qt Test: its defaults and property metadata, loading
 * from a .ui form, reading and writing Numb, the Mydec and EditType setters, the key, paste, drop
 * and input-method filters, CheckDataValidity with its prompts, and the shared prompt box.
 * initTestCase shows one window for the whole run, holding a second QLineEdit, m_other, so focus
 * checks can move focus away and then see whether the field takes it back. Most slots are
 * data-driven: the _data twin adds rows and the slot fetches one row at a time. sep() lets each
 * row write '#' for the locale's decimal separator, so the same rows pass under comma and
 * full-stop locales. A hand-written main runs the suite and then checks that the shared prompt box
 * is destroyed while the QApplication still exists.
 */
#include "../common/ContextMenuPaste.h"
#include "controls/LxEdit.h"
#include "platform/msgbox/MsgBox.h"
#include "platform/numtext/NumText.h"
#include "platform/skin/SkinData.h"
#include "platform/skin/SkinLinks.h"
#include "platform/skin/SkinMessage.h"
#include "support/MsgBoxRecorder.h"
#include "ui/Components.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMetaProperty>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUiLoader>

#include <climits>
#include <cstdio>
#include <memory>

// Fails the build unless TNumEditType takes exactly one byte. The data columns and the property
// checks below carry it as its own type.
static_assert(sizeof(TNumEditType) == 1);

namespace {

// Test texts write the locale's decimal separator as '#'.
QString sep(const char *text)
{
    QString s = QString::fromUtf8(text);
    // Example: sep("2#5") gives "2,5" under a comma locale and "2.5" under a full-stop locale.
    s.replace(QLatin1Char('#'), numtext::decimalSeparator());
    return s;
}

// Qt's form loader with the project's components, as Designer's preview builds a form.
class FormLoader final : public QUiLoader
{
public:
    // Asks CreateComponent first. A null result means the class is not one of the project's
    // components, and Qt's own loader builds it instead, as it does for the enclosing QWidget in
    // the forms below.
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        QWidget *widget = CreateComponent(className, parent);
        if (!widget)
            return QUiLoader::createWidget(className, parent, name);
        // The name from the .ui file has to be set here, because this path bypasses
        // QUiLoader::createWidget. findChild in formSetsEveryProperty finds widgets by these
        // names.
        widget->setObjectName(name);
        return widget;
    }
};

bool commaLocale()
{
    // True for any separator that is not a full stop, not only a comma. Rows that rely on the full
    // stop being foreign to the locale are added only when this is true.
    return numtext::decimalSeparator() != QLatin1Char('.');
}

// One CheckDataValidity row's settings, which checkDataValidity applies field by field. The
// defaults match a fresh TLxEdit as defaults() asserts it, so a row's designated initialiser names
// only what it changes.
struct Config
{
    TNumEditType type = TLxEdit::EditFloat;
    double min = 0;
    double max = 0;
    bool setMax = true;
    bool lower = true;
    bool upper = true;
    int mydec = 2;
    bool formatNumPoint = false;
    bool canNegative = false;
    bool showError = true;
};

// The prompt expected whenever the text, a limit or Mydec cannot be converted or rounded. Rows
// compare against it after QString::fromUtf8.
const char *const InvalidData = "数据非法！";

} // namespace

// Registers Config so QTest::addColumn<Config> and QFETCH can carry it through QVariant.
Q_DECLARE_METATYPE(Config)

class TestLxEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void defaults();
    void propertiesInDeclaredOrder();
    void formSetsEveryProperty();

    void numbRead_data();
    void numbRead();
    void numbWrite_data();
    void numbWrite();

    void mydecSetter_data();
    void mydecSetter();
    void editTypeSetter_data();
    void editTypeSetter();

    void keystrokeFilter_data();
    void keystrokeFilter();
    void standardShortcutsWork_data();
    void standardShortcutsWork();
    void pasteAndDropAreTyped_data();
    void pasteAndDropAreTyped();
    void keysWithoutCharacterPass();
    void inputMethodCommitIsFiltered();

    void checkDataValidity_data();
    void checkDataValidity();

    void promptPlainOrSkinned();
    void promptBoxIsShared();

private:
    // Shown for the whole run. It owns m_other, parents the fields that must be visible, and is
    // the owner expected on every recorded prompt.
    std::unique_ptr<QWidget> m_window;
    // Given focus before each CheckDataValidity call, so the focusBack column can tell whether the
    // field pulled focus back.
    QLineEdit *m_other = nullptr;
};

void TestLxEdit::initTestCase()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 100);
    m_other = new QLineEdit(m_window.get());
    m_other->move(0, 40);
    // The window is shown and activated before any test, because focus checks, the context menu
    // and the drag events need an active window. qWaitForWindowActive fails initTestCase if
    // activation never comes.
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestLxEdit::cleanupTestCase()
{
    // Destroys the window, and m_other with it, while the QApplication still exists.
    m_window.reset();
}

void TestLxEdit::defaults()
{
    const TLxEdit edit;
    // The default text is "0.00" in the locale's separator, which matches the default Mydec of 2
    // for a real field.
    QCOMPARE(edit.text(), sep("0#00"));
    QCOMPARE(edit.Mydec(), 2);
    QCOMPARE(edit.EditType(), TLxEdit::EditFloat);
    QVERIFY(edit.ShowError());
    QVERIFY(edit.SetMaxValue());
    QVERIFY(edit.IncludeUpperLimitValue());
    QVERIFY(edit.IncludeLowerLimitValue());
    QCOMPARE(edit.MaxValue(), 0.0);
    QCOMPARE(edit.MinValue(), 0.0);
    QCOMPARE(edit.Skindate(), nullptr);
    QVERIFY(!edit.FormatNumPoint());
    QCOMPARE(edit.Version(), QStringLiteral("20070412"));
    QVERIFY(!edit.IsCheckDataValidatiy());
    QVERIFY(!edit.CanNegative());
    // Eight characters is the typing limit that the "ninth character" and "fills the field" rows
    // run into.
    QCOMPARE(edit.maxLength(), 8);
}

void TestLxEdit::propertiesInDeclaredOrder()
{
    // staticMetaObject describes the class as moc declared it, without building a widget.
    const QMetaObject &mo = TLxEdit::staticMetaObject;
    const QList<QPair<const char *, QMetaType>> expected = {
        {"Numb", QMetaType::fromType<float>()},
        {"Mydec", QMetaType::fromType<qint32>()},
        {"EditType", QMetaType::fromType<TNumEditType>()},
        {"ShowError", QMetaType::fromType<bool>()},
        {"SetMaxValue", QMetaType::fromType<bool>()},
        {"IncludeUpperLimitValue", QMetaType::fromType<bool>()},
        {"IncludeLowerLimitValue", QMetaType::fromType<bool>()},
        {"MaxValue", QMetaType::fromType<double>()},
        {"MinValue", QMetaType::fromType<double>()},
        {"Skindate", QMetaType::fromType<TbsSkinData *>()},
        {"FormatNumPoint", QMetaType::fromType<bool>()},
        {"Version", QMetaType::fromType<QString>()},
        {"IsCheckDataValidatiy", QMetaType::fromType<bool>()},
        {"CanNegative", QMetaType::fromType<bool>()},
    };
    // Properties declared by TLxEdit itself start at propertyOffset, so index i compares with
    // expected[i]. Order, type and writability all count: for example, Mydec must be second and of
    // type qint32.
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaProperty p = mo.property(mo.propertyOffset() + i);
        QCOMPARE(p.name(), expected[i].first);
        QCOMPARE(p.metaType(), expected[i].second);
        QVERIFY(p.isWritable());
    }
    const QMetaProperty editType = mo.property(mo.indexOfProperty("EditType"));
    QVERIFY(editType.isEnumType());
    // The values 0 and 1 are pinned because forms and setProperty pass the enum as a plain int, as
    // editTypeSetter does with -1.
    QCOMPARE(editType.enumerator().keyToValue("EditInt"), 0);
    QCOMPARE(editType.enumerator().keyToValue("EditFloat"), 1);
}

void TestLxEdit::formSetsEveryProperty()
{
    // Two fields. edt_hf sets every property to a value that is not its default and makes the
    // field EditInt. edt_Lf gives an enum key that does not exist and a skin name that matches no
    // object.
    const QByteArray ui = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <widget class="TLxEdit" name="edt_hf">
   <property name="Mydec"><number>3</number></property>
   <property name="EditType"><enum>TLxEdit::EditInt</enum></property>
   <property name="Numb"><double>42</double></property>
   <property name="ShowError"><bool>false</bool></property>
   <property name="SetMaxValue"><bool>false</bool></property>
   <property name="IncludeUpperLimitValue"><bool>false</bool></property>
   <property name="IncludeLowerLimitValue"><bool>false</bool></property>
   <property name="MaxValue"><double>100.5</double></property>
   <property name="MinValue"><double>1.25</double></property>
   <property name="SkindateName"><string>bsSkinData1</string></property>
   <property name="FormatNumPoint"><bool>true</bool></property>
   <property name="Version"><string>版本 2</string></property>
   <property name="IsCheckDataValidatiy"><bool>true</bool></property>
   <property name="CanNegative"><bool>true</bool></property>
   <property name="maxLength"><number>5</number></property>
  </widget>
  <widget class="TLxEdit" name="edt_Lf">
   <property name="EditType"><enum>EditInteger</enum></property>
   <property name="SkindateName"><string>noSuchSkin</string></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>TLxEdit</class>
   <extends>QLineEdit</extends>
   <header>controls/LxEdit.h</header>
  </customwidget>
 </customwidgets>
</ui>
)";
    QBuffer buffer;
    // The form is read from memory. loader.load returns null when parsing fails, and errorString
    // then explains the failure in the message.
    buffer.setData(ui);
    FormLoader loader;
    // The unique_ptr deletes the whole form at scope end, including the skin object that is
    // parented to it below.
    const std::unique_ptr<QWidget> form(loader.load(&buffer));
    QVERIFY2(form, qPrintable(loader.errorString()));

    auto *hf = form->findChild<TLxEdit *>(QStringLiteral("edt_hf"));
    auto *lf = form->findChild<TLxEdit *>(QStringLiteral("edt_Lf"));
    // QVERIFY stops the test before any dereference if either name is missing from the form.
    QVERIFY(hf && lf);
    QCOMPARE(hf->Mydec(), 3);
    QCOMPARE(hf->EditType(), TLxEdit::EditInt);
    // As an EditInt field, edt_hf is expected to show Numb's 42 with no decimals.
    QCOMPARE(hf->text(), QStringLiteral("42"));
    QCOMPARE(hf->Numb(), 42.0f);
    QVERIFY(!hf->ShowError());
    QVERIFY(!hf->SetMaxValue());
    QVERIFY(!hf->IncludeUpperLimitValue());
    QVERIFY(!hf->IncludeLowerLimitValue());
    QCOMPARE(hf->MaxValue(), 100.5);
    QCOMPARE(hf->MinValue(), 1.25);
    QVERIFY(hf->FormatNumPoint());
    QCOMPARE(hf->Version(), QStringLiteral("版本 2"));
    QVERIFY(hf->IsCheckDataValidatiy());
    QVERIFY(hf->CanNegative());
    QCOMPARE(hf->maxLength(), 5);
    // The typing limit never cuts text the program sets.
    hf->setText(QStringLiteral("123456789"));
    QCOMPARE(hf->text(), QStringLiteral("123456789"));

    // An unknown enum key reaches the setter as -1 and is ignored.
    QCOMPARE(lf->EditType(), TLxEdit::EditFloat);
    // Because the bad key is ignored, edt_Lf stays a real field with the default text.
    QCOMPARE(lf->text(), sep("0#00"));

    // SkindateName alone links nothing: the pointer stays null until resolveLinks walks the form.
    QCOMPARE(hf->Skindate(), nullptr);
    auto *skin = new TbsSkinData(form.get());
    skin->setObjectName(QStringLiteral("bsSkinData1"));
    // resolveLinks returns the names it could not match. Only noSuchSkin is left, because
    // bsSkinData1 now exists as a child of the form.
    QCOMPARE(skin::resolveLinks(form.get()), QStringList {QStringLiteral("noSuchSkin")});
    QCOMPARE(hf->Skindate(), skin);
    // An unmatched name leaves Skindate null instead of failing the load.
    QCOMPARE(lf->Skindate(), nullptr);
}

void TestLxEdit::numbRead_data()
{
    // Each row gives the kind, the text put in, the Numb expected and the text afterwards. An
    // empty textAfter means that reading Numb clears text it cannot convert.
    QTest::addColumn<TNumEditType>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("textAfter");

    const auto real = TLxEdit::EditFloat;
    const auto whole = TLxEdit::EditInt;
    QTest::newRow("real") << real << sep("2#5") << 2.5f << sep("2#5");
    QTest::newRow("real, blanks and exponent")
        << real << sep(" -1#5e2 ") << -150.0f << sep(" -1#5e2 ");
    QTest::newRow("real 0.1") << real << sep("0#1") << 0.1f << sep("0#1");
    // 99999999 needs more than float's 24-bit significand, so it reads as the nearest
    // single-precision value, 1.0e8. The text itself is left as typed.
    QTest::newRow("eight nines, whole")
        << whole << QStringLiteral("99999999") << 1.0e8f << QStringLiteral("99999999");
    QTest::newRow("lone minus") << real << QStringLiteral("-") << 0.0f << QString();
    QTest::newRow("letters") << real << QStringLiteral("abc") << 0.0f << QString();
    QTest::newRow("empty") << real << QString() << 0.0f << QString();
    QTest::newRow("real in a whole field") << whole << sep("1#5") << 0.0f << QString();
    // 2147483648 is one past INT_MAX, so a whole field refuses it even though a float could hold
    // it.
    QTest::newRow("beyond 32 bits") << whole << QStringLiteral("2147483648") << 0.0f << QString();
    // -2147483648 is INT_MIN and a power of two, so it is exact in a float and survives both the
    // read and the text.
    QTest::newRow("lowest 32-bit") << whole << QStringLiteral("-2147483648") << -2147483648.0f
                                   << QStringLiteral("-2147483648");
    // 1e39 exceeds float's largest finite value, about 3.4e38, so the read fails and the text is
    // cleared.
    QTest::newRow("beyond single range") << real << QStringLiteral("1e39") << 0.0f << QString();
    if (commaLocale()) {
        // The conversion knows the locale's separator only.
        QTest::newRow("full stop under a comma locale")
            << real << QStringLiteral("1.5") << 0.0f << QString();
    }
}

void TestLxEdit::numbRead()
{
    QFETCH(TNumEditType, type);
    QFETCH(QString, text);
    QFETCH(float, value);
    QFETCH(QString, textAfter);

    TLxEdit edit;
    edit.setEditType(type);
    edit.setText(text);
    // Reading Numb can change the text when conversion fails, so the text is compared right after
    // the read.
    QCOMPARE(edit.Numb(), value);
    QCOMPARE(edit.text(), textAfter);
    // Through the property system too, as a form's script would read it.
    edit.setText(text);
    // The text was set again just before, because the read above may have cleared it.
    QCOMPARE(edit.property("Numb").toFloat(), value);
}

void TestLxEdit::numbWrite_data()
{
    // Each row writes Numb and compares the text the field shows.
    QTest::addColumn<TNumEditType>("type");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    // 0.1f widened to double is 0.1000000014901161..., and the text shows it to 15 significant
    // digits rather than as the literal was written.
    QTest::newRow("0.1 shows its single value")
        << TLxEdit::EditFloat << 0.1f << sep("0#100000001490116");
    // Writing Numb into a whole field does not truncate: 2.5 shows as 2.5.
    QTest::newRow("2.5 into a whole field") << TLxEdit::EditInt << 2.5f << sep("2#5");
    QTest::newRow("zero") << TLxEdit::EditFloat << 0.0f << QStringLiteral("0");
    QTest::newRow("negative") << TLxEdit::EditFloat << -1.5f << sep("-1#5");
    QTest::newRow("hundred million") << TLxEdit::EditInt << 1.0e8f << QStringLiteral("100000000");
    // 1.0e20f is 100000002004087734272 as a double. At 15 significant digits in exponent form it
    // shows as 1.00000002004088E20.
    QTest::newRow("large, exponent form")
        << TLxEdit::EditFloat << 1.0e20f << sep("1#00000002004088E20");
}

void TestLxEdit::numbWrite()
{
    QFETCH(TNumEditType, type);
    QFETCH(float, value);
    QFETCH(QString, text);

    TLxEdit edit;
    edit.setEditType(type);
    edit.setNumb(value);
    QCOMPARE(edit.text(), text);
}

void TestLxEdit::mydecSetter_data()
{
    // Each row gives the kind, FormatNumPoint and the starting text, then the Mydec to set, then
    // the text and Mydec expected afterwards.
    QTest::addColumn<TNumEditType>("type");
    QTest::addColumn<bool>("formatNumPoint");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mydec");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("mydecAfter");

    const auto real = TLxEdit::EditFloat;
    const auto whole = TLxEdit::EditInt;
    // Padding only adds zeros: 1.5 with Mydec 3 becomes 1.500, while 1.2345 in the next row keeps
    // all four decimals.
    QTest::newRow("pads 1.5 to 3") << real << true << sep("1#5") << 3 << sep("1#500") << 3;
    QTest::newRow("never removes digits")
        << real << true << sep("1#2345") << 3 << sep("1#2345") << 3;
    QTest::newRow("whole text gets decimals")
        << real << true << QStringLiteral("7") << 2 << sep("7#00") << 2;
    // Empty text is treated as 0 and padded, giving 0.00. The row after shows that blanks are
    // trimmed before padding.
    QTest::newRow("empty text") << real << true << QString() << 2 << sep("0#00") << 2;
    QTest::newRow("trims first") << real << true << sep(" 1#5\t") << 2 << sep("1#50") << 2;
    // Mydec 0 or below is stored as 2, yet the text is left exactly as it was.
    QTest::newRow("zero means 2, text alone") << real << true << sep("1#5") << 0 << sep("1#5") << 2;
    QTest::newRow("negative means 2") << real << true << sep("1#5") << -4 << sep("1#5") << 2;
    // Without FormatNumPoint, or in a whole field, Mydec is stored but the text is never padded.
    QTest::newRow("without FormatNumPoint") << real << false << sep("1#5") << 3 << sep("1#5") << 3;
    QTest::newRow("whole field") << whole << true << QStringLiteral("1") << 3 << QStringLiteral("1")
                                 << 3;
    // The padding stops at 255 decimals; Mydec itself is kept.
    QTest::newRow("absurd Mydec") << real << true << sep("1#5") << INT_MAX
                                  << sep("1#5") + QString(254, QLatin1Char('0')) << INT_MAX;
}

void TestLxEdit::mydecSetter()
{
    QFETCH(TNumEditType, type);
    QFETCH(bool, formatNumPoint);
    QFETCH(QString, text);
    QFETCH(int, mydec);
    QFETCH(QString, textAfter);
    QFETCH(int, mydecAfter);

    TLxEdit edit;
    edit.setEditType(type);
    edit.setFormatNumPoint(formatNumPoint);
    // The text is set before Mydec so that the setter acts on the row's text and not on the
    // default.
    edit.setText(text);
    edit.setMydec(mydec);
    QCOMPARE(edit.text(), textAfter);
    QCOMPARE(edit.Mydec(), mydecAfter);
}

void TestLxEdit::editTypeSetter_data()
{
    // The target kind is an int column so that a value outside the enumeration, -1, can be passed
    // through the property system.
    QTest::addColumn<TNumEditType>("from");
    QTest::addColumn<int>("mydec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("textAfter");

    const auto real = TLxEdit::EditFloat;
    const auto whole = TLxEdit::EditInt;
    // Switching from real to whole replaces 12.5 with 0. It does not truncate it to 12.
    QTest::newRow("real to whole") << real << 2 << sep("12#5") << int(whole) << QStringLiteral("0");
    QTest::newRow("whole to real") << whole << 2 << QStringLiteral("0") << int(real) << sep("0#00");
    // Switching to real pads to Mydec decimals: 5 with Mydec 3 becomes 5.000.
    QTest::newRow("whole to real, 3 decimals")
        << whole << 3 << QStringLiteral("5") << int(real) << sep("5#000");
    // Setting the kind the field already has leaves even unconvertible text such as abc untouched.
    QTest::newRow("same kind, nothing happens")
        << real << 2 << QStringLiteral("abc") << int(real) << QStringLiteral("abc");
    QTest::newRow("outside the enumeration")
        << real << 2 << QStringLiteral("abc") << -1 << QStringLiteral("abc");
}

void TestLxEdit::editTypeSetter()
{
    QFETCH(TNumEditType, from);
    QFETCH(int, mydec);
    QFETCH(QString, text);
    QFETCH(int, to);
    QFETCH(QString, textAfter);

    TLxEdit edit;
    edit.setEditType(from);
    edit.setMydec(mydec);
    edit.setText(text);
    // Through the property system, the way a form sets it.
    edit.setProperty("EditType", to);
    QCOMPARE(edit.text(), textAfter);
    // For -1, the kind is expected to stay where it was.
    QCOMPARE(int(edit.EditType()), to == -1 ? int(from) : to);
}

void TestLxEdit::keystrokeFilter_data()
{
    // Each row presses one key and expects two things: the text afterwards, and the character
    // KeyPress reports. That character is the key itself when it passes and a null QChar when it
    // is refused.
    QTest::addColumn<TNumEditType>("type");
    QTest::addColumn<bool>("canNegative");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("textAfter");

    const auto real = TLxEdit::EditFloat;
    const auto whole = TLxEdit::EditInt;
    const QString dot = QStringLiteral(".");
    const QString separator = QString(numtext::decimalSeparator());
    // Rows shared by both kinds are added once per kind, named "real: ..." and "whole: ....".
    for (const TNumEditType type : {real, whole}) {
        const char *kind = type == real ? "real" : "whole";
        QTest::addRow("%s: %s", kind, "digit")
            << type << false << QStringLiteral("12") << false << QStringLiteral("3") << true
            << QStringLiteral("123");
        QTest::addRow("%s: %s", kind, "letter")
            << type << false << QStringLiteral("12") << false << QStringLiteral("a") << false
            << QStringLiteral("12");
        QTest::addRow("%s: %s", kind, "exponent letter")
            << type << false << QStringLiteral("12") << false << QStringLiteral("e") << false
            << QStringLiteral("12");
        QTest::addRow("%s: %s", kind, "plus")
            << type << false << QStringLiteral("12") << false << QStringLiteral("+") << false
            << QStringLiteral("12");
        QTest::addRow("%s: %s", kind, "blank")
            << type << false << QStringLiteral("12") << false << QStringLiteral(" ") << false
            << QStringLiteral("12");
        QTest::addRow("%s: %s", kind, "minus refused")
            << type << false << QStringLiteral("12") << false << QStringLiteral("-") << false
            << QStringLiteral("12");
        // With CanNegative set, a minus replaces the whole text with a lone minus instead of
        // inserting at the caret.
        QTest::addRow("%s: %s", kind, "minus starts over")
            << type << true << QStringLiteral("12") << false << QStringLiteral("-") << true
            << QStringLiteral("-");
        QTest::addRow("%s: %s", kind, "minus into empty")
            << type << true << QString() << false << QStringLiteral("-") << true
            << QStringLiteral("-");
        // The key passes the filter, but maxLength 8 still drops the ninth digit.
        QTest::addRow("%s: %s", kind, "ninth character")
            << type << false << QStringLiteral("12345678") << false << QStringLiteral("9") << true
            << QStringLiteral("12345678");
        // With everything selected, the ninth digit replaces the selection, so the text stays
        // within 8 characters.
        QTest::addRow("%s: %s", kind, "ninth over a selection")
            << type << false << QStringLiteral("12345678") << true << QStringLiteral("9") << true
            << QStringLiteral("9");
    }
    QTest::newRow("real: first full stop")
        << real << false << QStringLiteral("12") << false << dot << true << QStringLiteral("12.");
    QTest::newRow("real: second full stop")
        << real << false << QStringLiteral("1.2") << false << dot << false << QStringLiteral("1.2");
    // The filter counts the full stop already in the text even when it is selected and would be
    // replaced, so the key is refused.
    QTest::newRow("real: full stop over the selected full stop")
        << real << false << QStringLiteral("1.5") << true << dot << false << QStringLiteral("1.5");
    QTest::newRow("whole: full stop")
        << whole << false << QStringLiteral("12") << false << dot << false << QStringLiteral("12");
    QTest::newRow("real: separator")
        << real << false << QStringLiteral("12") << false << separator << true << sep("12#");
    QTest::newRow("real: second separator")
        << real << false << sep("1#2") << false << separator << false << sep("1#2");
    QTest::newRow("whole: separator") << whole << false << QStringLiteral("12") << false
                                      << separator << false << QStringLiteral("12");
    if (commaLocale()) {
        // The two rules count different characters.
        QTest::newRow("real: separator after a full stop")
            << real << false << QStringLiteral("1.2") << false << separator << true << sep("1.2#");
        // Under a comma locale, 1,2 still takes a full stop, giving a text that holds both marks.
        QTest::newRow("real: full stop after the separator")
            << real << false << sep("1#2") << false << dot << true << sep("1#2.");
    } else {
        // Under a full-stop locale, the comma is just another refused character.
        QTest::newRow("real: comma") << real << false << QStringLiteral("12") << false
                                     << QStringLiteral(",") << false << QStringLiteral("12");
    }
}

void TestLxEdit::keystrokeFilter()
{
    QFETCH(TNumEditType, type);
    QFETCH(bool, canNegative);
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(QString, key);
    QFETCH(bool, passes);
    QFETCH(QString, textAfter);

    TLxEdit edit;
    edit.setEditType(type);
    edit.setCanNegative(canNegative);
    edit.setText(text);
    if (selectAll)
        edit.selectAll();
    QSignalSpy pressed(&edit, &TLxEdit::KeyPress);
    // keyClick with a char sends its key code together with the character as text, as typing does.
    // Only the row's first character is used.
    QTest::keyClick(&edit, key.front().toLatin1());
    QCOMPARE(edit.text(), textAfter);
    // KeyPress fires once per typed character whether it passes or not, and its first argument
    // carries the outcome.
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.front().front().value<QChar>(), passes ? key.front() : QChar());
}

void TestLxEdit::standardShortcutsWork_data()
{
    // Each row gives a shortcut, the text afterwards and the clipboard afterwards.
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("clipboardAfter");

    // Each starts from "12" with "2" selected and "99" on the clipboard.
    QTest::newRow("Ctrl+C") << (Qt::ControlModifier | Qt::Key_C) << QStringLiteral("12")
                            << QStringLiteral("2");
    QTest::newRow("Ctrl+X") << (Qt::ControlModifier | Qt::Key_X) << QStringLiteral("1")
                            << QStringLiteral("2");
    // Ctrl+V replaces the selected 2 with 99, giving 199. Shift+Insert must do the same.
    QTest::newRow("Ctrl+V") << (Qt::ControlModifier | Qt::Key_V) << QStringLiteral("199")
                            << QStringLiteral("99");
    QTest::newRow("Shift+Insert") << (Qt::ShiftModifier | Qt::Key_Insert) << QStringLiteral("199")
                                  << QStringLiteral("99");
    // Ctrl+A leaves both text and clipboard alone. The digit typed afterwards proves the selection
    // covered all of "12".
    QTest::newRow("Ctrl+A, then a digit")
        << (Qt::ControlModifier | Qt::Key_A) << QStringLiteral("5") << QStringLiteral("99");
}

void TestLxEdit::standardShortcutsWork()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, textAfter);
    QFETCH(QString, clipboardAfter);

    TLxEdit edit;
    edit.setText(QStringLiteral("12"));
    // setSelection(1, 1) selects the "2" of "12".
    edit.setSelection(1, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QSignalSpy pressed(&edit, &TLxEdit::KeyPress);
    QTest::keyClick(&edit, key.key(), key.keyboardModifiers());
    // A command, not a typed character.
    QCOMPARE(pressed.size(), 0);
    if (key.key() == Qt::Key_A) {
        // Ctrl+A selected everything: the digit replaces it all.
        QTest::keyClick(&edit, '5');
    }
    QCOMPARE(edit.text(), textAfter);
    // Ctrl+C and Ctrl+X put the selection on the clipboard, while pastes leave the "99" that was
    // set above.
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
}

namespace {

// How text reaches the field other than key by key.
enum class Route : quint8 { CtrlV, ContextMenu, Drop };

// `taken` says whether the field is to take the text.
void deliver(TLxEdit &edit, Route route, const QString &text, bool taken)
{
    // Each route offers the text once. The caller then compares the field's text, so a refusal
    // shows up as unchanged text.
    switch (route) {
    case Route::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::ContextMenu:
        // The text goes through the real Paste entry of the context menu, so the field's own paste
        // handling runs.
        QVERIFY(pasteFromContextMenu(&edit, text));
        break;
    case Route::Drop: {
        // At the end of the text, which is short: the right end of the field. Refused text is
        // refused as the drag enters, so the pointer shows it before any drop.
        QMimeData data;
        data.setText(text);
        const QPoint end(edit.width() - 2, edit.height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &enter);
        // Whether the drag is accepted on enter must match `taken`. The drop is sent even when the
        // drag was refused, and the caller's text check shows it did nothing.
        QCOMPARE(enter.isAccepted(), taken);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &drop);
        break;
    }
    }
}

} // namespace

// Lets Route travel in a data column.
Q_DECLARE_METATYPE(Route)

void TestLxEdit::pasteAndDropAreTyped_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<TNumEditType>("type");
    QTest::addColumn<bool>("canNegative");
    QTest::addColumn<QString>("text"); // the caret after it
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("textAfter"); // the text unchanged when refused

    const auto real = TLxEdit::EditFloat;
    const auto whole = TLxEdit::EditInt;
    // Every row below is added three times, once per route, so inserted text is judged the same
    // way for the clipboard, the menu and a drag.
    const std::pair<Route, const char *> routes[]
        = {{Route::CtrlV, "Ctrl+V"}, {Route::ContextMenu, "menu"}, {Route::Drop, "drop"}};
    for (const auto &routeAndName : routes) {
        const Route route = routeAndName.first;
        const char *const name = routeAndName.second;
        // row captures route and name by reference from the current loop pass and is called only
        // within that pass.
        const auto row
            = [&](const char *what, TNumEditType type, bool canNegative, const QString &text,
                  const QString &inserted, const QString &textAfter) {
                  QTest::addRow("%s: %s", name, what)
                      << route << type << canNegative << text << inserted << textAfter;
              };
        row("digits", whole, false, QStringLiteral("1"), QStringLiteral("23"),
            QStringLiteral("123"));
        // One bad character refuses the whole insert: nothing of 10abc is kept, not even its
        // digits.
        row("digits and letters", whole, false, QStringLiteral("1"), QStringLiteral("10abc"),
            QStringLiteral("1"));
        // A blank or line break counts as a bad character too, even beside valid digits.
        row("a blank before digits", whole, false, QString(), QStringLiteral(" 12"), QString());
        row("a line break after digits", whole, false, QString(), QStringLiteral("12\n"),
            QString());
        row("a real into a whole-number field", whole, false, QString(), QStringLiteral("1.5"),
            QString());
        row("a real", real, false, QString(), sep("1#5"), sep("1#5"));
        // A second separator is refused for an insert just as it is for a typed key.
        row("a second separator", real, false, sep("1#5"), sep("2#5"), sep("1#5"));
        row("an exponent", real, false, QString(), QStringLiteral("1e3"), QString());
        row("a minus the field refuses", whole, false, QStringLiteral("12"), QStringLiteral("-5"),
            QStringLiteral("12"));
        // With CanNegative set, inserting -5 replaces the whole text, as a typed minus does.
        row("a minus starts over", whole, true, QStringLiteral("12"), QStringLiteral("-5"),
            QStringLiteral("-5"));
        // 3 plus 5 characters reaches the limit of 8 exactly. The next row's 6 would exceed it,
        // and the insert is refused whole, not cut.
        row("fills the field", whole, false, QStringLiteral("123"), QStringLiteral("45678"),
            QStringLiteral("12345678"));
        row("too long for the field", whole, false, QStringLiteral("123"), QStringLiteral("456789"),
            QStringLiteral("123"));
    }
}

void TestLxEdit::pasteAndDropAreTyped()
{
    QFETCH(Route, route);
    QFETCH(TNumEditType, type);
    QFETCH(bool, canNegative);
    QFETCH(QString, text);
    QFETCH(QString, inserted);
    QFETCH(QString, textAfter);

    // The field is parented to the shown window and shown, because the context menu and the drag
    // events need a visible field.
    TLxEdit edit(m_window.get());
    edit.setEditType(type);
    edit.setCanNegative(canNegative);
    edit.setText(text);
    edit.show();
    // `taken` is derived from the row: a row whose text would stay the same counts as refused, so
    // the drag-enter check then expects refusal.
    deliver(edit, route, inserted, textAfter != text);
    QCOMPARE(edit.text(), textAfter);
}

void TestLxEdit::keysWithoutCharacterPass()
{
    TLxEdit edit;
    edit.setText(QStringLiteral("123"));
    QSignalSpy pressed(&edit, &TLxEdit::KeyPress);
    QSignalSpy down(&edit, &TLxEdit::KeyDown);
    QSignalSpy up(&edit, &TLxEdit::KeyUp);
    // Home, then Delete removes the 1. End, then Left puts the caret before the 3. Backspace
    // removes the 2, so "123" becomes "3".
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("3"));
    // Only Backspace types a character.
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.front().front().value<QChar>(), QChar(u'\b'));
    // KeyDown and KeyUp fire for all five keys. The second KeyDown carries Key_Delete as an int.
    QCOMPARE(down.size(), 5);
    QCOMPARE(up.size(), 5);
    QCOMPARE(down.at(1).at(0).toInt(), int(Qt::Key_Delete));
}

void TestLxEdit::inputMethodCommitIsFiltered()
{
    TLxEdit edit;
    edit.setText(QString());
    // The preedit text "abc" carries no attributes. Only the commit string is inserted into the
    // text.
    QInputMethodEvent event(QStringLiteral("abc"), {});
    event.setCommitString(QStringLiteral("1a2.3.4"));
    QCoreApplication::sendEvent(&edit, &event);
    // The letter is dropped and the second full stop refused, so "1a2.3.4" yields "12.34" in the
    // default real field.
    QCOMPARE(edit.text(), QStringLiteral("12.34"));
}

void TestLxEdit::checkDataValidity_data()
{
    // Each row gives the settings and the text, then the result, the text afterwards, the prompt
    // expected (empty for none) and whether focus is pulled back into the field.
    QTest::addColumn<Config>("config");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("focusBack");

    const auto whole = TLxEdit::EditInt;
    const auto real = TLxEdit::EditFloat;
    // hf and lf are whole-number fields with inclusive limits of 1 to 100 and 1 to 10000.
    const Config hf {.type = whole, .min = 1, .max = 100};
    const Config lf {.type = whole, .min = 1, .max = 10000};
    const QString none;
    const QString invalid = QString::fromUtf8(InvalidData);
    const auto row = [](const char *name, const Config &c, const QString &text, bool result,
                        const QString &textAfter, const QString &message, bool focusBack) {
        QTest::newRow(name) << c << text << result << textAfter << message << focusBack;
    };
    const auto s = [](const char *t) { return sep(t); };

    // Whole-number fields, every template.
    const QString hfMessage = QStringLiteral("请输入 1 (包含) 到 100 (包含) 之间的整数！");
    // A value below the minimum is refused, a prompt naming both limits is shown, and focus
    // returns to the field.
    row("hf 0", hf, QStringLiteral("0"), false, QStringLiteral("0"), hfMessage, true);
    // Empty text is turned into 0, which is then refused by the 1 to 100 range.
    row("hf empty", hf, QString(), false, QStringLiteral("0"), hfMessage, true);
    row("hf 100", hf, QStringLiteral("100"), true, QStringLiteral("100"), none, false);
    row("hf 1", hf, QStringLiteral("1"), true, QStringLiteral("1"), none, false);
    row("hf 101", hf, QStringLiteral("101"), false, QStringLiteral("101"), hfMessage, true);
    // Blanks around a whole number still pass, and the text keeps them.
    row("hf blanks around", hf, QStringLiteral(" 5 "), true, QStringLiteral(" 5 "), none, false);
    row("Lf 0", lf, QStringLiteral("0"), false, QStringLiteral("0"),
        QStringLiteral("请输入 1 (包含) 到 10000 (包含) 之间的整数！"), true);
    row("whole, lower exclusive", Config {.type = whole, .min = 1, .max = 100, .lower = false},
        QStringLiteral("1"), false, QStringLiteral("1"),
        QStringLiteral("请输入 1 (不包含) 到 100 (包含) 之间的整数！"), true);
    row("whole, upper exclusive", Config {.type = whole, .min = 1, .max = 100, .upper = false},
        QStringLiteral("100"), false, QStringLiteral("100"),
        QStringLiteral("请输入 1 (包含) 到 100 (不包含) 之间的整数，包含最小值，不包含最大值！"),
        true);
    row("whole, both exclusive",
        Config {.type = whole, .min = 1, .max = 100, .lower = false, .upper = false},
        QStringLiteral("100"), false, QStringLiteral("100"),
        QStringLiteral("请输入 1 (不包含) 到 100 (不包含) 之间的整数！"), true);
    row("whole, no upper limit", Config {.type = whole, .min = 1, .max = 100, .setMax = false},
        QStringLiteral("1"), false, QStringLiteral("1"), QStringLiteral("请输入大于 1 的整数！"),
        true);
    row("whole, no upper limit, large",
        Config {.type = whole, .min = 1, .max = 100, .setMax = false}, QStringLiteral("100000"),
        true, QStringLiteral("100000"), none, false);
    // A fractional limit is compared truncated, so 1.5 acts as 1 and the text 1 passes, while the
    // next row's prompt names it rounded, as 2.
    row("whole, 1.5 truncated passes 1", Config {.type = whole, .min = 1.5, .max = 10},
        QStringLiteral("1"), true, QStringLiteral("1"), none, false);
    row("whole, 1.5 named 2", Config {.type = whole, .min = 1.5, .max = 10}, QStringLiteral("0"),
        false, QStringLiteral("0"), QStringLiteral("请输入 2 (包含) 到 10 (包含) 之间的整数！"),
        true);
    // A lone minus is reset to 0 with the invalid-data prompt, and focus stays away. Without
    // CanNegative, the reset 0 fails the range instead.
    row("whole, lone minus allowed",
        Config {.type = whole, .min = 1, .max = 100, .canNegative = true}, QStringLiteral("-"),
        false, QStringLiteral("0"), invalid, false);
    row("whole, lone minus not allowed", hf, QStringLiteral("-"), false, QStringLiteral("0"),
        hfMessage, true);
    // Text that cannot be converted is reset to 0, the invalid-data prompt is shown, and focus is
    // left where it was.
    row("whole, pasted real", hf, s("1#5"), false, QStringLiteral("0"), invalid, false);
    row("whole, pasted letters", hf, QStringLiteral("abc"), false, QStringLiteral("0"), invalid,
        false);
    row("whole, beyond 32 bits", hf, QStringLiteral("2147483648"), false, QStringLiteral("0"),
        invalid, false);
    // 1e19 is above the largest 64-bit integer, about 9.22e18, so the limit itself cannot be
    // converted.
    row("whole, limit beyond 64 bits", Config {.type = whole, .min = 1, .max = 1e19},
        QStringLiteral("5"), false, QStringLiteral("0"), invalid, false);
    // With both limits at 0, empty text becomes 0 and passes.
    row("whole, new control, empty", Config {.type = whole}, QString(), true, QStringLiteral("0"),
        none, false);
    // With equal limits, abc passes untouched in a whole field.
    row("whole, equal limits, letters", Config {.type = whole, .min = 5, .max = 5},
        QStringLiteral("abc"), true, QStringLiteral("abc"), none, false);

    // Real fields.
    const Config fixed2 {.type = real, .formatNumPoint = true};
    // fixed2 sets FormatNumPoint, so text is rewritten to 2 decimals: 3.14159 becomes 3.14 and 2.5
    // becomes 2.50.
    row("real, 3.14159 to 2 decimals", fixed2, s("3#14159"), true, s("3#14"), none, false);
    row("real, 2.5 to 2 decimals", fixed2, s("2#5"), true, s("2#50"), none, false);
    // 2.675 is expected to give 2.68, even though the nearest double to 2.675 lies just below it.
    row("real, 2.675 rounds up", fixed2, s("2#675"), true, s("2#68"), none, false);
    row("real, empty to 0.00", fixed2, QString(), true, s("0#00"), none, false);
    // Without FormatNumPoint, a lone point or empty text becomes 0.0 with one decimal.
    row("real, lone point", Config {.type = real}, QStringLiteral("."), true, s("0#0"), none,
        false);
    row("real, new control, empty", Config {.type = real}, QString(), true, s("0#0"), none, false);
    row("real, pasted letters, equal limits", fixed2, QStringLiteral("abc"), false,
        QStringLiteral("0"), invalid, false);
    // Equal limits keep a lone minus as typed. With FormatNumPoint, the next row resets it to 0 as
    // invalid.
    row("real, lone minus kept, equal limits", Config {.type = real, .canNegative = true},
        QStringLiteral("-"), true, QStringLiteral("-"), none, false);
    row("real, lone minus to fixed decimals",
        Config {.type = real, .formatNumPoint = true, .canNegative = true}, QStringLiteral("-"),
        false, QStringLiteral("0"), invalid, false);
    // aboveZero excludes 0. The value is checked after rounding to Mydec 2, but the text is left
    // as typed.
    const Config aboveZero {.type = real, .min = 0, .max = 10, .lower = false};
    // 0.004 rounds to 0.00, which the exclusive lower limit refuses. 0.006 rounds to 0.01 and
    // passes.
    row("real, 0.004 rounds to 0", aboveZero, s("0#004"), false, s("0#004"),
        QStringLiteral("请输入 0 (不包含) 到 10 (包含) 之间的实数！"), true);
    row("real, 0.006 rounds to 0.01", aboveZero, s("0#006"), true, s("0#006"), none, false);
    // The prompt shows limits rounded to Mydec, so 0.126 appears as 0.13.
    row("real, 0.126 named 0.13", Config {.type = real, .min = 0.126, .max = 10}, s("0#1"), false,
        s("0#1"), s("请输入 0#13 (包含) 到 10 (包含) 之间的实数！"), true);
    row("real, both inclusive", Config {.type = real, .min = 1, .max = 2.5}, QStringLiteral("3"),
        false, QStringLiteral("3"), s("请输入 1 (包含) 到 2#5 (包含) 之间的实数！"), true);
    row("real, upper exclusive", Config {.type = real, .min = 1, .max = 2.5, .upper = false},
        s("2#5"), false, s("2#5"), s("请输入 1 (包含) 到 2#5 (不包含) 之间的实数！"), true);
    row("real, both exclusive",
        Config {.type = real, .min = 1, .max = 2.5, .lower = false, .upper = false},
        QStringLiteral("1"), false, QStringLiteral("1"),
        s("请输入 1 (不包含) 到 2#5 (不包含) 之间的实数！"), true);
    // Without an upper limit, the lower limit acts as exclusive whatever IncludeLowerLimitValue
    // says, so 0 fails against 0.
    row("real, no upper limit, lower inclusive ignored",
        Config {.type = real, .min = 0, .max = 1, .setMax = false, .lower = true},
        QStringLiteral("0"), false, QStringLiteral("0"), QStringLiteral("请输入大于 0 的实数！"),
        true);
    // With FormatNumPoint, the text is rewritten to 3.00 before the range check refuses it.
    row("real, fixed text then range",
        Config {.type = real, .min = 1, .max = 2.5, .formatNumPoint = true}, QStringLiteral("3"),
        false, s("3#00"), s("请输入 1 (包含) 到 2#5 (包含) 之间的实数！"), true);
    // With ShowError off, empty text stays empty, passes and shows no prompt.
    row("real, ShowError off", Config {.type = real, .min = 1, .max = 10, .showError = false},
        QString(), true, QString(), none, false);
    row("real, equal limits", Config {.type = real, .min = 5, .max = 5}, QStringLiteral("100"),
        true, QStringLiteral("100"), none, false);
    // Mydec 40 cannot be used for rounding, so even 1 fails with the invalid-data prompt.
    row("real, Mydec 40", Config {.type = real, .min = 0, .max = 10, .mydec = 40},
        QStringLiteral("1"), false, QStringLiteral("0"), invalid, false);
    // The boundary lies between 37 and 38 decimals: with 38 even 0 fails, while 37 still rounds
    // and passes.
    row("real, Mydec 38 fails even for 0",
        Config {.type = real, .min = 0, .max = 1e-30, .mydec = 38}, QStringLiteral("0"), false,
        QStringLiteral("0"), invalid, false);
    row("real, Mydec 37 still rounds", Config {.type = real, .min = 0, .max = 1e-30, .mydec = 37},
        QStringLiteral("0"), true, QStringLiteral("0"), none, false);
    row("real, absurd Mydec",
        Config {.type = real, .min = 0, .max = 10, .mydec = INT_MAX, .formatNumPoint = true},
        QStringLiteral("1"), false, QStringLiteral("0"), invalid, false);
    // A limit of -1e300 is expected to fail rounding, so the field resets to 0 with the
    // invalid-data prompt.
    row("real, limit that cannot be rounded", Config {.type = real, .min = -1e300, .max = 1},
        QStringLiteral("0"), false, QStringLiteral("0"), invalid, false);
    if (commaLocale()) {
        // Under a comma locale, a full stop makes the text unconvertible.
        row("real, full stop under a comma locale", Config {.type = real, .min = 0, .max = 10},
            QStringLiteral("1.5"), false, QStringLiteral("0"), invalid, false);
    }
}

void TestLxEdit::checkDataValidity()
{
    QFETCH(Config, config);
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(QString, textAfter);
    QFETCH(QString, message);
    QFETCH(bool, focusBack);

    // The field is parented to the window so that prompts find it as their owner, while the
    // unique_ptr deletes it at the end of each row.
    auto *edit = new TLxEdit(m_window.get());
    const std::unique_ptr<TLxEdit> owner(edit);
    edit->show();
    // Settings go in before the text, so the row's text reaches CheckDataValidity as written, not
    // reformatted by the setters.
    edit->setEditType(config.type);
    edit->setMinValue(config.min);
    edit->setMaxValue(config.max);
    edit->setSetMaxValue(config.setMax);
    edit->setIncludeLowerLimitValue(config.lower);
    edit->setIncludeUpperLimitValue(config.upper);
    edit->setMydec(config.mydec);
    edit->setFormatNumPoint(config.formatNumPoint);
    edit->setCanNegative(config.canNegative);
    edit->setShowError(config.showError);
    edit->setText(text);
    // Focus moves away so that focusBack can only be true if CheckDataValidity takes focus back.
    m_other->setFocus();
    QVERIFY(m_other->hasFocus());

    // Collects every message-box request made while it lives, so the prompt's text, title, kind
    // and owner can be compared.
    msgbox::Recorder recorder;
    QCOMPARE(edit->CheckDataValidity(), result);
    QCOMPARE(edit->text(), textAfter);
    if (message.isEmpty()) {
        QVERIFY(recorder.isEmpty());
    } else {
        QCOMPARE(recorder.requests.size(), 1);
        const msgbox::Request &shown = recorder.requests.front();
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.title, QStringLiteral("提示信息"));
        QCOMPARE(shown.kind, msgbox::Kind::Exclamation);
        QVERIFY(!shown.skinned);
        // The owner expected on the prompt is the field's window, m_window.
        QCOMPARE(shown.owner.data(), m_window.get());
    }
    QCOMPARE(edit->hasFocus(), focusBack);
    // When focus returns, the whole text is selected for retyping.
    if (focusBack)
        QCOMPARE(edit->selectedText(), edit->text());
}

void TestLxEdit::promptPlainOrSkinned()
{
    // The skin file is written into a temporary directory that is removed when dir goes out of
    // scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TLxEdit edit;
    msgbox::Recorder recorder;

    // Four prompts in four states: no skin, an empty linked skin, a loaded skin, and the skin
    // deleted.
    edit.ShowPrompt(QStringLiteral("甲"));
    auto skin = std::make_unique<TbsSkinData>();
    edit.setSkindate(skin.get());
    edit.ShowPrompt(QStringLiteral("乙"));
    QCOMPARE(recorder.requests.back().skinData.data(), skin.get());
    QFile file(dir.filePath(QStringLiteral("skin.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One colour per entry. The [Message] face and the [Button] face are checked on the third
    // prompt.
    file.write("[Skin]\nVersion=1\n[Frame]\nCaption=#000\nCaptionText=#fff\nInactiveCaption=#111\n"
               "InactiveCaptionText=#eee\nBorder=#222\nFace=#ddd\n[Button]\nFace=#ccc\n"
               "Text=#333\nBorder=#444\nHotFace=#bbb\nDownFace=#aaa\nDisabledText=#999\n"
               "[Message]\nFace=#fafafa\nText=#050505\n");
    file.close();
    QVERIFY(skin->loadFromFile(file.fileName()));
    edit.ShowPrompt(QStringLiteral("丙"));
    // Destroying the skin clears Skindate, so the fourth prompt is plain again.
    skin.reset();
    QCOMPARE(edit.Skindate(), nullptr);
    edit.ShowPrompt(QStringLiteral("丁"));

    QCOMPARE(recorder.requests.size(), 4);
    const QList<msgbox::Request> &r = recorder.requests;
    for (const msgbox::Request &request : r)
        QCOMPARE(request.title, QStringLiteral("提示信息"));
    QCOMPARE(r[0].text, QStringLiteral("甲"));
    QVERIFY(!r[0].skinned);
    QCOMPARE(r[0].kind, msgbox::Kind::Exclamation);
    QCOMPARE(r[1].text, QStringLiteral("乙"));
    QVERIFY(r[1].skinned);
    // Skinned prompts use the information kind, and plain ones the exclamation kind.
    QCOMPARE(r[1].kind, msgbox::Kind::Information);
    QVERIFY(!r[1].appearance); // linked, but the store is empty: plain look
    QVERIFY(r[2].skinned);
    QVERIFY(r[2].appearance);
    QCOMPARE(r[2].appearance->face, QColor(QStringLiteral("#fafafa")));
    QCOMPARE(r[2].appearance->buttonFace, QColor(QStringLiteral("#ccc")));
    QVERIFY(!r[3].skinned);
    QCOMPARE(r[3].kind, msgbox::Kind::Exclamation);
}

void TestLxEdit::promptBoxIsShared()
{
    // Released first so the check does not depend on earlier tests having created the box.
    releasePromptBox();
    QCOMPARE(PromptBox(), nullptr);
    TLxEdit first;
    // Building a TLxEdit brought the box into being. It has no parent, so it outlives any single
    // field.
    TbsSkinMessage *box = PromptBox();
    QVERIFY(box);
    QCOMPARE(box->parent(), nullptr);
    const TLxEdit second;
    // A second field reuses the same box.
    QCOMPARE(PromptBox(), box);

    TbsSkinData skin;
    first.setSkindate(&skin);
    const msgbox::Recorder recorder;
    first.ShowPrompt(QStringLiteral("x"));
    // Prompting hands the field's skin to the box as both SkinData and CtrlSkinData.
    QCOMPARE(box->SkinData(), &skin);
    QCOMPARE(box->CtrlSkinData(), &skin);

    // Released early, the next prompt brings it back.
    releasePromptBox();
    QCOMPARE(PromptBox(), nullptr);
    first.ShowPrompt(QStringLiteral("y"));
    QVERIFY(PromptBox());
    // Both prompts reach the recorder, the second one after the box was recreated.
    QCOMPARE(recorder.requests.size(), 2);
}

namespace {
// Set from the destroyed signal, which can fire as the inner scope of main closes. Globals are
// still alive when main reads them afterwards.
bool g_boxDestroyed = false;
bool g_appAliveAtDestruction = false;
} // namespace

// Runs the suite by hand so that, after the QApplication scope closes, main can check when the
// shared prompt box went away.
int main(int argc, char **argv)
{
    int status = 0;
    {
        QApplication app(argc, argv);
        TestLxEdit test;
        // status keeps the suite's result. The check below can only turn it into a failure.
        status = QTest::qExec(&test, argc, argv);
        // The shared box must go with the application, not after it.
        const TLxEdit keepsABox;
        // keepsABox makes sure the box exists after the tests, which may have released it. The
        // handler records whether a QCoreApplication still existed at the box's destruction.
        QObject::connect(PromptBox(), &QObject::destroyed, [] {
            g_boxDestroyed = true;
            g_appAliveAtDestruction = QCoreApplication::instance() != nullptr;
        });
    }
    // Either flag being false means the box was never destroyed, or was destroyed after the
    // application.
    if (!g_boxDestroyed || !g_appAliveAtDestruction) {
        std::fprintf(stderr,
                     "FAIL: the shared prompt box was not released with the QApplication\n");
        return 1;
    }
    return status;
}

#include "tst_lxedit.moc"
