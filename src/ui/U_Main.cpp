#include "ui/U_Main.h"

#include "calc/U_Class.h"
#include "calc/Weld.h"
#include "controls/LxEdit.h"
#include "platform/anchors/Anchors.h"
#include "platform/crashlog/CrashLog.h"
#include "platform/fonts/Fonts.h"
#include "platform/jpeg/Jpeg.h"
#include "platform/numtext/NumText.h"
#include "platform/panel/GroupBox.h"
#include "platform/panel/Panel.h"
#include "platform/resource/Resource.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinData.h"
#include "platform/skin/SkinForm.h"
#include "platform/skin/SkinLinks.h"
#include "platform/skin/SkinMessage.h"
#include "sheet/Sheet.h"
#include "ui/RichEdit.h"
#include "ui/U_CodeCheck.h"
#include "ui/U_WeldGroup.h"
#include "ui_TFRM_JOINTRIX.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>

#include <exception>
#include <stdexcept>

namespace {

using crashlog::guarded;

} // namespace

Tfrm_Jointrix::Tfrm_Jointrix(QWidget *parent)
    : QWidget(parent)
{
    fonts::installSubstitutes();
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    loadDescription();
    connectHandlers();
    FormCreate(this);
}

Tfrm_Jointrix::~Tfrm_Jointrix() = default;

void Tfrm_Jointrix::loadDescription()
{
    Ui_frm_Jointrix form;
    form.setupUi(this);
    bindComponents(form);
    // Links that a description can only make by name.
    const QStringList unresolved = skin::resolveLinks(this);
    if (!unresolved.isEmpty())
        throw std::runtime_error("the form description TFRM_JOINTRIX names unknown skin data: "
                                 + unresolved.join(QLatin1String(", ")).toStdString());
    anchors::Keeper::attachTree(this);
}

void Tfrm_Jointrix::bindComponents(const Ui_frm_Jointrix &form)
{
    // Each field takes the component of its name with the description's class: a description
    // without one, or with one of a class the field cannot hold, does not compile.
    GroupBox2 = form.GroupBox2;
    Label1 = form.Label1;
    Label2 = form.Label2;
    Label7 = form.Label7;
    Label8 = form.Label8;
    edt_hf = form.edt_hf;
    edt_Lf = form.edt_Lf;
    cbb_Grade = form.cbb_Grade;
    cbb_Style = form.cbb_Style;
    RxRichEdit1 = form.RxRichEdit1;
    Panel1 = form.Panel1;
    Image = form.Image;
    BtnOk = form.BtnOk;
    BitBtn2 = form.BitBtn2;
    BtnCheck = form.BtnCheck;
    bsSkinMessage1 = form.bsSkinMessage1;
    bsSkinData1 = form.bsSkinData1;
    bsBusinessSkinForm1 = form.bsBusinessSkinForm1;
    cbb_CalType = form.cbb_CalType;
    Label9 = form.Label9;
}

void Tfrm_Jointrix::connectHandlers()
{
    connect(cbb_CalType, &QComboBox::activated, this,
            [this] { guarded([this] { cbb_CalTypeSelect(cbb_CalType); }); });
    connect(cbb_Grade, &QComboBox::activated, this,
            [this] { guarded([this] { cbb_GradeSelect(cbb_Grade); }); });
    connect(cbb_Style, &QComboBox::activated, this,
            [this] { guarded([this] { cbb_StyleSelect(cbb_Style); }); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { guarded([this] { BtnOkClick(BtnOk); }); });
    BtnOk->installEventFilter(this);
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { guarded([this] { BitBtn2Click(BitBtn2); }); });
    const auto codeCheck = [this] { guarded([this] { BtnCheckClick(BtnCheck); }); };
    connect(BtnCheck, &QPushButton::clicked, this, codeCheck);
    connect(RxRichEdit1, &TRxRichEdit::codeCheckRequested, this, codeCheck);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this), &QShortcut::activated, this,
            codeCheck);
    const auto weldGroup = [this] { guarded([this] { openWeldGroup(); }); };
    connect(RxRichEdit1, &TRxRichEdit::weldGroupRequested, this, weldGroup);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this), &QShortcut::activated, this,
            weldGroup);
}

void Tfrm_Jointrix::FormCreate(QObject *)
{
    HostDir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QLatin1Char('/');
    const QString skinFile
        = HostDir + QStringLiteral("skin") + QDir::separator() + QStringLiteral("skin.ini");
    if (QFileInfo::exists(skinFile))
        bsSkinData1->loadFromFile(skinFile);
}

void Tfrm_Jointrix::FormShow(QObject *)
{
    // The lists open on their first entries, the starting choices.
    edt_hf->setText(QString::number(weld::StartingInput.hf));
    edt_Lf->setText(QString::number(weld::StartingInput.lf));
    cbb_CalTypeSelect(this);
}

void Tfrm_Jointrix::cbb_CalTypeSelect(QObject *)
{
    const int i = cbb_CalType->currentIndex();
    const QString name = QStringLiteral("jpg") + QString::number(i + 1);
    const std::optional<QByteArray> picture = resource::rawData(name);
    const jpeg::Decoded decoded = picture ? jpeg::decode(*picture) : jpeg::Decoded {};
    if (decoded.ok())
        Image->setPixmap(QPixmap::fromImage(decoded.image));
    else
        Image->clear();

    RxRichEdit1->clear();

    const std::optional<weld::Form> form = weld::fromCode<weld::Form>(i);
    const bool graded = form && weld::usesGrade(*form);
    Label1->setEnabled(graded);
    cbb_Grade->setEnabled(graded);
}

void Tfrm_Jointrix::cbb_GradeSelect(QObject *Sender)
{
    cbb_CalTypeSelect(Sender);
}

void Tfrm_Jointrix::cbb_StyleSelect(QObject *Sender)
{
    cbb_CalTypeSelect(Sender);
}

void Tfrm_Jointrix::BtnOkClick(QObject *)
{
    // Enter, Esc and the program press Calculate without moving the focus, and a field may
    // hold a value no check let through (the invalid-data check leaves "0" behind and lets the
    // focus go on): every field is checked now, and nothing is calculated from a value one
    // refuses.
    const QPointer<Tfrm_Jointrix> self(this);
    if (!fieldsPass()) {
        if (self)
            RxRichEdit1->clear();
        return;
    }
    const std::optional<weld::Input> input = chosenInput();
    if (!input) {
        RxRichEdit1->clear();
        return;
    }
    const std::optional<weld::Result> result = CalculateReport(*input, RxRichEdit1->reportView());
    // The report's context menu saves and prints the sheet of the calculation that wrote it.
    if (result)
        RxRichEdit1->setCalculation(
            sheet::Calculation {*input, *result, QDateTime::currentDateTime()});
    else
        RxRichEdit1->setCalculation(std::nullopt);
}

bool Tfrm_Jointrix::fieldsPass()
{
    // In the order Tab visits them: the first that fails has the user's attention.
    QList<QPointer<TLxEdit>> fields;
    for (QWidget *next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (auto *field = qobject_cast<TLxEdit *>(next); field && isAncestorOf(field))
            fields << field;
    }
    // A message box runs a modal loop; the window may go meanwhile.
    const QPointer<Tfrm_Jointrix> self(this);
    for (const QPointer<TLxEdit> &kept : fields) {
        if (!self)
            return false;
        TLxEdit *const field = kept.data();
        if (!field || !field->IsCheckDataValidatiy())
            continue;
        if (!field->CheckBeforeUse())
            return false;
    }
    return bool(self);
}

std::optional<weld::Input> Tfrm_Jointrix::chosenInput() const
{
    const auto form = weld::fromCode<weld::Form>(cbb_CalType->currentIndex());
    const auto grade = weld::fromCode<weld::Grade>(cbb_Grade->currentIndex());
    const auto electrode = weld::fromCode<weld::Electrode>(cbb_Style->currentIndex());
    if (!form || !grade || !electrode)
        return std::nullopt;
    const auto number = [](const QString &text) { return numtext::parseReal(text).value_or(-1.0); };
    return weld::Input {*form, *grade, *electrode, number(edt_hf->text()), number(edt_Lf->text())};
}

void Tfrm_Jointrix::BitBtn2Click(QObject *)
{
    close();
}

void Tfrm_Jointrix::FormClose(QObject *, TCloseAction &Action)
{
    Action = TCloseAction::caFree;
}

void Tfrm_Jointrix::BtnCheckClick(QObject *)
{
    openCodeCheck();
}

Tfrm_CodeCheck *Tfrm_Jointrix::openCodeCheck()
{
    if (!m_codeCheck) {
        // The dialog starts from what the window shows and then goes its own way.
        const auto electrode = weld::fromCode<weld::Electrode>(cbb_Style->currentIndex());
        m_codeCheck = new Tfrm_CodeCheck(this);
        m_codeCheck->setWindowValues(
            weld::fromCode<weld::Form>(cbb_CalType->currentIndex()).value_or(weld::Form {}),
            weld::fromCode<weld::Grade>(cbb_Grade->currentIndex()).value_or(weld::Grade {}),
            check::fromName<check::Electrode>(weld::name(electrode.value_or(weld::Electrode {})))
                .value_or(check::Electrode {}),
            edt_hf->text(), edt_Lf->text());
        connect(m_codeCheck, &Tfrm_CodeCheck::weldGroupRequested, this,
                [this] { guarded([this] { openWeldGroup(); }); });
    }
    m_codeCheck->show();
    m_codeCheck->raise();
    m_codeCheck->activateWindow();
    return m_codeCheck;
}

Tfrm_WeldGroup *Tfrm_Jointrix::openWeldGroup()
{
    // One at a time, a child of the window so that it goes with it; its own inputs from then on.
    if (!m_weldGroup)
        m_weldGroup = new Tfrm_WeldGroup(this);
    m_weldGroup->show();
    m_weldGroup->raise();
    m_weldGroup->activateWindow();
    return m_weldGroup;
}

void Tfrm_Jointrix::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is shown once: a host that hides and shows its container again must not
    // find the defaults back in place of what the user typed.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        guarded([this] { FormShow(this); });
    }
}

void Tfrm_Jointrix::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    guarded([&] { FormClose(this, action); });
    switch (action) {
    case TCloseAction::caNone:
        event->ignore();
        break;
    case TCloseAction::caHide:
    case TCloseAction::caMinimize:
        event->accept();
        break;
    case TCloseAction::caFree:
        // The code check goes with the window that opened it.
        if (m_codeCheck)
            m_codeCheck->close();
        // The release is posted: the window stays on screen, unchanged, until the event loop
        // processes it after the close call has returned.
        event->ignore();
        deleteLater();
        break;
    }
}

bool Tfrm_Jointrix::eventFilter(QObject *watched, QEvent *event)
{
    // A click gives the button the focus before the press reaches it, and leaving the field
    // runs its check; a check that failed has taken the focus back, and then the press is no
    // press of Calculate (the field's message has been shown once already).
    if (watched == BtnOk && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (BtnOk->focusPolicy() & Qt::ClickFocus) && qobject_cast<TLxEdit *>(focusWidget())) {
        RxRichEdit1->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tfrm_Jointrix::keyPressEvent(QKeyEvent *event)
{
    // The window's dialog keys: keys the focused control did not take arrive here.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        if (BtnOk->isEnabled() && (!focused || focused == BtnOk)) {
            BtnOk->click();
            return;
        }
    } else if (event->key() == Qt::Key_Escape && plain) {
        if (BtnOk->isVisible() && BtnOk->isEnabled()) {
            BtnOk->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
