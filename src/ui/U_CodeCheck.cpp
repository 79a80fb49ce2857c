/*
 * Builds and runs the non-modal code check dialog: inputs and their reasons on the left, the
 * conditions, diagram and verdict on the right, and the rules table and report below. Every change
 * of an input goes through inputChanged to update, which reads all fields in readInput and writes
 * each field's reason beside it. It then shows either the check from sheet::checkCalculation or,
 * through showNoResult, the list of faults. m_filling and signal blockers let setInput and
 * setWindowValues set many fields with a single update at the end. The last good calculation is
 * kept in m_checked, and the sheet can be saved, printed or previewed only while it is there.
 */
#include "ui/U_CodeCheck.h"

#include "check/CheckReport.h"
#include "platform/crashlog/CrashLog.h"
#include "platform/panel/Panel.h"
#include "report/uBaseClass.h"
#include "sheet/Sheet.h"
#include "ui/NumberField.h"
#include "ui/ReportText.h"
#include "ui/SheetFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

using sheet::CheckField;

namespace {

// Good marks a satisfied verdict, rule or utilisation of at most 1; Bad marks a failure, a reason
// beside a field and the status line.
const QColor Good(0, 128, 0);
const QColor Bad(255, 0, 0);

// The most rules a check has: the rules' table has room for them all.
constexpr int MostRules = 6;
// The width of a reason beside its field, in Chinese characters; it has two lines.
constexpr int MessageChars = 12;

// The mnemonic of each field's label, in CheckField order.
constexpr char Mnemonics[sheet::CheckFieldCount + 1] = "FSEG12HLNVDWTOB";

// The check field of each number box by its index in m_numbers: index i in NumberNames, m_numbers
// and the number lists of setInput and readInput all mean NumberFields[i].
constexpr CheckField NumberFields[] = {CheckField::T1, CheckField::T2,     CheckField::Hf,
                                       CheckField::Lf, CheckField::Normal, CheckField::Shear};

// Object names of the number boxes and, below, of the switches, in the order of m_numbers and
// m_switches; buildInputs derives each message label's name from these.
const char *const NumberNames[] = {"edt_t1", "edt_t2", "edt_hf", "edt_lf", "edt_N", "edt_V"};
const char *const SwitchNames[]
    = {"chk_Dynamic", "chk_LowHydrogen", "chk_Site", "chk_OneSided", "chk_Runoff"};

// Setting both roles colours a label's text and an editable widget's text alike; the rest of the
// widget's palette is kept.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// The electrodes the table gives for `steel`, by name.
QString electrodesOf(check::Steel steel)
{
    // Names only the electrodes the table gives a fillet strength for with this steel, in the
    // table's order, joined by an ideographic comma; none gives an empty string.
    QStringList names;
    for (const auto &electrode : check::Electrodes) {
        if (check::filletStrength(steel, electrode.value))
            names << sheet::displayText(electrode.value);
    }
    return names.join(QStringLiteral("、"));
}

// A field's label with its mnemonic: on the letter of its symbol where the label has it
// ("焊脚尺寸 &hf (mm)"), else after it, as Qt writes a mnemonic after a Chinese caption.
QString caption(CheckField field)
{
    QString text = sheet::label(field);
    // The key is the field's character in Mnemonics, so that string needs one character for each
    // CheckField, in enum order.
    const QChar key = QLatin1Char(Mnemonics[std::size_t(field)]);
    // The search ignores case, so a key 'H' finds the first 'h' of the label, and only that first
    // match gets the ampersand.
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at >= 0)
        return text.insert(at, u'&');
    // Without the letter, a key F gives the label followed by "(&F)".
    return text + QStringLiteral("(&") + key + u')';
}

CheckField fieldOf(check::Field field)
{
    // Maps the check's fields to the sheet's, so a fault from check::faults lands in the row of
    // its own field.
    switch (field) {
    case check::Field::Electrode:
        return CheckField::Electrode;
    case check::Field::T1:
        return CheckField::T1;
    case check::Field::T2:
        return CheckField::T2;
    case check::Field::Hf:
        return CheckField::Hf;
    case check::Field::Lf:
        return CheckField::Lf;
    case check::Field::Normal:
        return CheckField::Normal;
    case check::Field::Shear:
        return CheckField::Shear;
    }
    // A value outside the cases falls back to Form, and its reason then shows beside the form
    // list.
    return CheckField::Form;
}

// What is wrong with a value, said beside its field.
QString faultText(const check::InputError &error, const check::CheckInput &input)
{
    // PairMissing and OutOfRange get texts built from the input; the other faults use the check's
    // own text below.
    switch (error.fault) {
    case check::Fault::PairMissing:
        return QStringLiteral("表4.4.5 中 %1 钢只配 %2焊条")
            .arg(sheet::displayText(input.steel), electrodesOf(input.steel));
    case check::Fault::OutOfRange: {
        // The upper bound depends on the field: Lf and hf have limits of their own, and any other
        // field out of range is held to the thickness limit.
        const double most = error.field == check::Field::Lf ? check::MaxLf
            : error.field == check::Field::Hf               ? check::MaxHf
                                                            : check::MaxThickness;
        return QStringLiteral("应大于 0 且不大于 %1 mm").arg(sheet::numberText(most));
    }
    case check::Fault::ThinnerTooThin:
    case check::Fault::NotFinite:
        break;
    }
    // check::text gives UTF-16, which is copied here with its explicit length.
    const std::u16string_view why = check::text(error.fault);
    return QString::fromUtf16(why.data(), qsizetype(why.size()));
}

using crashlog::guarded;

} // namespace

Tfrm_CodeCheck::Tfrm_CodeCheck(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_CodeCheck"));
    setWindowTitle(QStringLiteral("规范验算 — GB 50017-2017"));
    // The dialog is deleted when closed and is not modal, so the calculator window stays usable
    // beside it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(QFont(QStringLiteral("宋体"), 9));
    // The widgets must exist before connectInputs wires them; setInput then shows the default
    // input's result with a single update.
    buildControls();
    connectInputs();
    setInput(check::CheckInput {});
}

Tfrm_CodeCheck::~Tfrm_CodeCheck() = default;

void Tfrm_CodeCheck::buildControls()
{
    // buildInputs runs before buildResult because it creates m_conditions through buildConditions,
    // and buildResult places that group beside the diagram.
    auto *top = new QHBoxLayout;
    top->addWidget(buildInputs());
    top->addWidget(buildResult(), 1);

    m_report = new reporttext::View(this);
    m_report->setObjectName(QStringLiteral("txt_Report"));
    m_report->setMinimumHeight(90);
    // The report view writes into m_report's document; the dialog owns the view through this
    // pointer, and Qt parenting owns the text widget.
    m_reportView = std::make_unique<TReportView>(m_report->document());

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbl_Status"));
    m_status->setWordWrap(true);
    // The status line only ever carries a failed save or print, or nothing, so it is red from the
    // start.
    setTextColour(m_status, Bad);
    const auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Enter in a field must neither save nor close: no button is a default one.
        b->setAutoDefault(false);
        return b;
    };
    m_saveAs = button(QStringLiteral("另存为(&A)…"), "BtnSaveAs");
    m_print = button(QStringLiteral("打印(&P)…"), "BtnPrint");
    m_preview = button(QStringLiteral("打印预览(&R)…"), "BtnPreview");
    m_close = button(QStringLiteral("关闭(&C)"), "BtnClose");
    m_weldGroup = button(QStringLiteral("焊缝群…"), "BtnWeldGroup");
    // Ctrl+G as in the window, for the window's shortcut does not reach this dialog.
    m_weldGroup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_weldGroup);
    buttons->addWidget(m_status, 1);
    for (QPushButton *b : {m_saveAs, m_print, m_preview, m_close})
        buttons->addWidget(b);

    // The rules across the whole width, so that a number of any length has room in its cell.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildRules());
    layout->addWidget(m_report, 1);
    layout->addLayout(buttons);

    connect(m_saveAs, &QPushButton::clicked, this, [this] { guarded([this] { saveSheetAs(); }); });
    connect(m_print, &QPushButton::clicked, this, [this] { guarded([this] { printSheet(); }); });
    connect(m_preview, &QPushButton::clicked, this,
            [this] { guarded([this] { previewSheet(); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // The dialog does not open the weld group itself; it only emits the signal.
    connect(m_weldGroup, &QPushButton::clicked, this, &Tfrm_CodeCheck::weldGroupRequested);

    // Inputs first, then the report, then the buttons; the result shows and takes no input.
    QList<QWidget *> order {m_form, m_steel, m_electrode, m_grade};
    // The number boxes and switches join in array order, so tabbing runs t1 to V and then down the
    // conditions.
    order.append(QList<QWidget *>(m_numbers.begin(), m_numbers.end()));
    order.append(QList<QWidget *>(m_switches.begin(), m_switches.end()));
    order << m_report << m_weldGroup << m_saveAs << m_print << m_preview << m_close;
    // Each widget is chained after the one before it, so this list fixes the whole tab order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    resize(780, 560);
}

QWidget *Tfrm_CodeCheck::buildInputs()
{
    auto *box = new QGroupBox(QStringLiteral("已知参数"), this);
    box->setObjectName(QStringLiteral("grp_Inputs"));
    auto *grid = new QGridLayout(box);
    grid->setVerticalSpacing(1);

    const auto combo = [box](const char *name) {
        auto *list = new QComboBox(box);
        list->setObjectName(QLatin1String(name));
        return list;
    };
    m_form = combo("cbb_Form");
    // Each list is filled in its table's order, so a combo's index equals the enum value; the
    // casts in setInput, readInput, fillElectrodes and steelChanged rely on that.
    for (const auto &entry : weld::Forms)
        m_form->addItem(weld::displayText(entry.value));
    m_steel = combo("cbb_Steel");
    for (const auto &entry : check::Steels)
        m_steel->addItem(sheet::displayText(entry.value));
    m_electrode = combo("cbb_Electrode");
    for (const auto &entry : check::Electrodes)
        m_electrode->addItem(sheet::displayText(entry.value));
    m_grade = combo("cbb_Grade");
    for (const auto &entry : weld::Grades)
        m_grade->addItem(weld::displayText(entry.value));

    std::size_t n = 0;
    for (QLineEdit *&field : m_numbers) {
        field = new QLineEdit(box);
        field->setObjectName(QLatin1String(NumberNames[n++]));
        // The validator both checks typing and keeps the text of what it refused, which sayRefused
        // reads after inputRejected.
        field->setValidator(new numberfield::Validator(field));
    }
    // Every field as wide as the longest choice or the longest number, so they line up and a
    // number of numberfield::MaxChars characters shows whole.
    m_form->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // AdjustToContents makes the form list's size hint as wide as its widest entry; the shared
    // width is that or the width for MaxChars digits, whichever is larger.
    const int width
        = std::max(m_form->sizeHint().width(), fieldWidthFor(*m_numbers[0], numberfield::MaxChars));
    for (QWidget *field : std::initializer_list<QWidget *> {m_form, m_steel, m_electrode, m_grade})
        field->setFixedWidth(width);
    for (QWidget *field : m_numbers)
        field->setFixedWidth(width);
    // Built here so that the switches exist before the row loop below looks them up through
    // fieldWidget.
    buildConditions();

    // A reason beside its field has two lines of its own, wrapped inside them: whatever it
    // says, no row grows and no field moves.
    const QFontMetrics metrics(box->font());
    // Twelve advances of one CJK character by two line spacings; an advance of 12 px and a spacing
    // of 14 px give 144 by 28.
    const QSize messageSize(MessageChars * metrics.horizontalAdvance(QChar(0x4E2D)),
                            2 * metrics.lineSpacing());
    // Every row gets at least the taller of the two-line message and a number box, so a message
    // that appears never changes a row's height.
    const int rowHeight = std::max(messageSize.height(), m_numbers[0]->sizeHint().height());
    int line = 0;
    for (int i = 0; i < sheet::CheckFieldCount; ++i) {
        const auto field = CheckField(i);
        Row &row = m_rows[std::size_t(i)];
        row.field = fieldWidget(field);
        // A switch carries its caption itself and sits in the conditions group, so its Row keeps
        // no label or message and takes no grid line; line counts only the rows that are placed.
        if (auto *toggle = qobject_cast<QCheckBox *>(row.field)) {
            toggle->setText(caption(field));
            continue;
        }
        row.label = new QLabel(caption(field) + QStringLiteral("："), box);
        // The buddy makes the label's mnemonic move focus to the field.
        row.label->setBuddy(row.field);
        row.message = new QLabel(box);
        // The message label takes the field's name after its four-character prefix: "edt_t1" gives
        // "msg_t1" and "cbb_Form" gives "msg_Form".
        row.message->setObjectName(QStringLiteral("msg_") + row.field->objectName().mid(4));
        row.message->setWordWrap(true);
        row.message->setFixedSize(messageSize);
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.field, line, 1);
        grid->addWidget(row.message, line, 2);
        grid->setRowMinimumHeight(line, rowHeight);
        ++line;
    }
    return box;
}

int Tfrm_CodeCheck::fieldWidthFor(const QLineEdit &field, int chars)
{
    // As QLineEdit sizes itself: the text, its margins of two pixels, and the style's frame.
    const QFontMetrics metrics(field.font());
    int widest = 0;
    // The widest of the characters a number may hold, so that any chars of them fit; digits of 7
    // px with no wider sign or separator give 7.
    for (const char c : std::string_view("0123456789-+.,"))
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(c)));
    const QMargins margins = field.textMargins();
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    // For example, 10 characters of 7 px with no text margins give 70 + 4 + 1 = 75 px of content,
    // and the style then adds its frame.
    const QSize text(chars * widest + 4 + margins.left() + margins.right() + 1,
                     field.sizeHint().height());
    return field.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &field).width();
}

void Tfrm_CodeCheck::buildConditions()
{
    // The switches in a group of their own beside the diagram, where the result's summary
    // leaves room, so the report below gets the height.
    m_conditions = new QGroupBox(QStringLiteral("条件"), this);
    m_conditions->setObjectName(QStringLiteral("grp_Conditions"));
    auto *conditions = new QVBoxLayout(m_conditions);
    conditions->setSpacing(2);
    std::size_t n = 0;
    for (QCheckBox *&toggle : m_switches) {
        toggle = new QCheckBox(m_conditions);
        toggle->setObjectName(QLatin1String(SwitchNames[n++]));
        conditions->addWidget(toggle);
    }
}

QWidget *Tfrm_CodeCheck::fieldWidget(CheckField field) const
{
    switch (field) {
    case CheckField::Form:
        return m_form;
    case CheckField::Steel:
        return m_steel;
    case CheckField::Electrode:
        return m_electrode;
    case CheckField::Grade:
        return m_grade;
    default:
        break;
    }
    // This relies on the enum order: the four lists, then T1 to Shear matching m_numbers, then
    // Dynamic onwards matching m_switches.
    if (field >= CheckField::Dynamic)
        return m_switches[std::size_t(field) - std::size_t(CheckField::Dynamic)];
    return m_numbers[std::size_t(field) - std::size_t(CheckField::T1)];
}

QWidget *Tfrm_CodeCheck::buildResult()
{
    auto *result = new QWidget(this);
    auto *layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);

    m_verdict = new QLabel(result);
    m_verdict->setObjectName(QStringLiteral("lbl_Verdict"));
    QFont big(QStringLiteral("宋体"), 16);
    big.setBold(true);
    m_verdict->setFont(big);
    // The same room with a verdict or without one, so that the bar does not move.
    m_verdict->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("不满足")));

    m_bar = new QProgressBar(result);
    m_bar->setObjectName(QStringLiteral("bar_Utilisation"));
    // The bar counts in thousandths of the utilisation; showResult caps it at 1.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(16);
    m_bar->setMinimumWidth(40);
    // The value takes the room its text needs, the bar gives it up; a usual value leaves the
    // bar as it is.
    m_utilisation = new QLabel(result);
    m_utilisation->setObjectName(QStringLiteral("lbl_Utilisation"));
    // Room for a value such as "00.000" plus a space, measured in the dialog's font.
    m_utilisationRoom = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00.000 "));
    m_utilisation->setMinimumWidth(m_utilisationRoom);
    auto *bar = new QHBoxLayout;
    auto *barLabel = new QLabel(QStringLiteral("利用率："), result);
    bar->addWidget(barLabel);
    bar->addWidget(m_bar, 1);
    bar->addWidget(m_utilisation);

    auto *summary = new QHBoxLayout;
    summary->addWidget(m_verdict);
    summary->addLayout(bar, 1);

    // The diagram at the top right, in a panel as in the window.
    m_diagramPanel = new TPanel(result);
    m_diagramPanel->setObjectName(QStringLiteral("Panel1"));
    m_diagramPanel->setBevelOuter(TPanel::bvRaised);
    m_diagramPanel->setBevelInner(TPanel::bvLowered);
    m_diagramPanel->setBorderWidth(1);
    m_diagram = new QLabel(m_diagramPanel);
    m_diagram->setObjectName(QStringLiteral("Image"));
    m_diagram->setScaledContents(true);
    // The Ignored policy lets the scaled picture fill the fixed panel instead of setting its size.
    m_diagram->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *panelLayout = new QVBoxLayout(m_diagramPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_diagram);
    // The picture gets 140 by 140 pixels inside the panel's frame.
    const int side = 140 + 2 * m_diagramPanel->frameWidth();
    m_diagramPanel->setFixedSize(side, side);

    auto *head = new QHBoxLayout;
    head->addWidget(m_conditions, 1, Qt::AlignTop);
    head->addWidget(m_diagramPanel, 0, Qt::AlignTop | Qt::AlignRight);

    layout->addLayout(head);
    layout->addLayout(summary);
    layout->addStretch(1);
    return result;
}

QWidget *Tfrm_CodeCheck::buildRules()
{
    m_rules = new QTreeWidget(this);
    m_rules->setObjectName(QStringLiteral("tbl_Rules"));
    m_rules->setHeaderLabels({QStringLiteral("规则"), QStringLiteral("条文"),
                              QStringLiteral("要求"), QStringLiteral("实际"),
                              QStringLiteral("结论")});
    m_rules->setRootIsDecorated(false);
    m_rules->setFocusPolicy(Qt::NoFocus);
    m_rules->setSelectionMode(QAbstractItemView::NoSelection);
    m_rules->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_rules->header()->setStretchLastSection(true);
    // Room for the most rules a check has, and no more: the report below takes the rest.
    auto *sample = new QTreeWidgetItem(m_rules, {QStringLiteral("规则")});
    const int rowHeight = m_rules->sizeHintForRow(0);
    delete sample;
    // For example, a header of 20 px, rows of 18 px and a frame of 1 px give 20 + 108 + 2 = 130
    // px.
    m_rules->setFixedHeight(m_rules->header()->sizeHint().height() + MostRules * rowHeight
                            + 2 * m_rules->frameWidth());
    return m_rules;
}

void Tfrm_CodeCheck::connectInputs()
{
    // formChanged runs first, so the fields the new form does not use are disabled before
    // readInput skips them.
    connect(m_form, &QComboBox::currentIndexChanged, this, [this] {
        guarded([this] {
            formChanged();
            inputChanged();
        });
    });
    // steelChanged may already have replaced an electrode the new steel has no strength for, so
    // the check reads the pair as it now stands.
    connect(m_steel, &QComboBox::currentIndexChanged, this, [this] {
        guarded([this] {
            steelChanged();
            inputChanged();
        });
    });
    for (QComboBox *list : {m_electrode, m_grade})
        connect(list, &QComboBox::currentIndexChanged, this,
                [this] { guarded([this] { inputChanged(); }); });
    // Typing passes the box's index, so a refusal in that same box stays shown; a rejected key or
    // paste goes to sayRefused and starts no check.
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        connect(m_numbers[i], &QLineEdit::textChanged, this,
                [this, i] { guarded([this, i] { inputChanged(i); }); });
        connect(m_numbers[i], &QLineEdit::inputRejected, this,
                [this, i] { guarded([this, i] { sayRefused(i); }); });
    }
    for (QCheckBox *toggle : m_switches)
        connect(toggle, &QCheckBox::toggled, this, [this] { guarded([this] { inputChanged(); }); });
}

void Tfrm_CodeCheck::inputChanged(std::optional<std::size_t> number)
{
    // What a field refused is said while the user goes on typing in it.
    if (m_refused && m_refused->number != number)
        m_refused.reset();
    // A refusal from any other input has been dropped by now; this class's update then reads and
    // checks every field again.
    update();
}

void Tfrm_CodeCheck::fillElectrodes()
{
    // Every electrode stays listed; those the table gives no strength for with this steel
    // cannot be picked.
    auto *model = qobject_cast<QStandardItemModel *>(m_electrode->model());
    // The steel's index is its enum value, since the lists are filled in table order.
    const auto steel = check::Steel(m_steel->currentIndex());
    for (int i = 0; i < m_electrode->count(); ++i) {
        const bool paired = check::filletStrength(steel, check::Electrode(i)).has_value();
        // Disabling an item keeps it listed but unpickable; with a model other than
        // QStandardItemModel every entry stays enabled.
        if (model)
            model->item(i)->setEnabled(paired);
    }
}

void Tfrm_CodeCheck::steelChanged()
{
    fillElectrodes();
    const auto steel = check::Steel(m_steel->currentIndex());
    // While setInput fills the fields, the given electrode stays even when unpaired; only a change
    // of steel by the user replaces it with the steel's default.
    if (!m_filling
        && !check::filletStrength(steel, check::Electrode(m_electrode->currentIndex()))) {
        // Blocked so that the electrode list does not start a check of its own; the steel's
        // handler calls inputChanged right after this.
        const QSignalBlocker quiet(m_electrode);
        m_electrode->setCurrentIndex(int(check::defaultElectrode(steel)));
    }
}

void Tfrm_CodeCheck::formChanged()
{
    const auto form = weld::Form(m_form->currentIndex());
    for (int i = 0; i < sheet::CheckFieldCount; ++i) {
        const Row &row = m_rows[std::size_t(i)];
        // A field the form does not use is greyed along with its label; only the switch rows have
        // no label. readInput skips disabled number boxes.
        const bool used = sheet::usedBy(CheckField(i), form);
        row.field->setEnabled(used);
        if (row.label)
            row.label->setEnabled(used);
    }
    const QImage picture = sheet::diagram(form);
    // A form with no diagram empties the picture instead of keeping the previous form's.
    if (!picture.isNull())
        m_diagram->setPixmap(QPixmap::fromImage(picture));
    else
        m_diagram->clear();
}

void Tfrm_CodeCheck::setInput(const check::CheckInput &input)
{
    // A refusal from earlier typing does not apply to the new values.
    m_refused.reset();
    {
        // m_filling makes update return at once and keeps steelChanged from replacing the
        // electrode; the blockers stop each widget's own signal.
        m_filling = true;
        const QSignalBlocker quietForm(m_form);
        const QSignalBlocker quietSteel(m_steel);
        const QSignalBlocker quietElectrode(m_electrode);
        const QSignalBlocker quietGrade(m_grade);
        m_form->setCurrentIndex(int(input.form));
        m_steel->setCurrentIndex(int(input.steel));
        m_electrode->setCurrentIndex(int(input.electrode));
        m_grade->setCurrentIndex(int(input.grade));
        const double numbers[]
            = {input.t1, input.t2, input.hf, input.lf, input.normal, input.shear};
        for (std::size_t i = 0; i < m_numbers.size(); ++i) {
            const QSignalBlocker quiet(m_numbers[i]);
            m_numbers[i]->setText(sheet::numberText(numbers[i]));
        }
        const bool switches[]
            = {input.dynamic, input.lowHydrogen, input.site, input.oneSided, input.runoff};
        for (std::size_t i = 0; i < m_switches.size(); ++i) {
            const QSignalBlocker quiet(m_switches[i]);
            m_switches[i]->setChecked(switches[i]);
        }
        // With signals blocked the usual handlers did not run, so the electrode states and the
        // enabled fields are set here, steel first.
        steelChanged();
        formChanged();
        m_filling = false;
    }
    // A single check of the whole new input, made after m_filling is cleared.
    update();
}

void Tfrm_CodeCheck::setWindowValues(weld::Form form, weld::Grade grade, check::Electrode electrode,
                                     const QString &hf, const QString &lf)
{
    check::CheckInput input;
    input.form = form;
    input.grade = grade;
    input.electrode = electrode;
    // The steel is the default for the window's electrode; every other value keeps the CheckInput
    // default.
    input.steel = check::defaultSteel(electrode);
    setInput(input);
    // One pass over the fields, so that no result of a half-set input is shown on the way.
    m_filling = true;
    // Indices follow m_numbers: 2 is hf, 0 and 1 are t1 and t2, and 3 is Lf. Each setText still
    // signals, but update returns while m_filling is set. A text that does not parse shows as a
    // fault.
    m_numbers[2]->setText(hf);
    if (form == weld::Form::Butt) {
        m_numbers[0]->setText(hf);
        m_numbers[1]->setText(hf);
    }
    m_numbers[3]->setText(lf);
    m_filling = false;
    update();
}

QString Tfrm_CodeCheck::fault(CheckField field) const
{
    const QLabel *message = m_rows[std::size_t(field)].message;
    // Switch rows have no message and so never a reason. The text comes from the property
    // readInput stores, not from the label, which may show a refusal or a note instead.
    return message ? message->property("reason").toString() : QString();
}

std::optional<check::CheckInput> Tfrm_CodeCheck::readInput()
{
    check::CheckInput input;
    input.form = weld::Form(m_form->currentIndex());
    input.steel = check::Steel(m_steel->currentIndex());
    input.electrode = check::Electrode(m_electrode->currentIndex());
    input.grade = weld::Grade(m_grade->currentIndex());
    // The one-sided and run-off switches and the sign note for N apply only to a butt weld.
    const bool butt = input.form == weld::Form::Butt;

    std::array<QString, sheet::CheckFieldCount> reasons;
    const auto reason
        = [&reasons](CheckField field) -> QString & { return reasons[std::size_t(field)]; };
    double *numbers[] = {&input.t1, &input.t2, &input.hf, &input.lf, &input.normal, &input.shear};
    // A disabled box is not read and keeps CheckInput's default, so an unused field is never a
    // fault; an enabled box that does not parse is.
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        if (!m_numbers[i]->isEnabled())
            continue;
        const std::optional<double> value = numberfield::numberOf(m_numbers[i]->text());
        if (value)
            *numbers[i] = *value;
        else
            reason(NumberFields[i]) = QStringLiteral("请输入数值");
    }
    input.dynamic = m_switches[0]->isChecked();
    input.lowHydrogen = m_switches[1]->isChecked();
    input.site = m_switches[2]->isChecked();
    // For any other form these two are false, whatever the boxes show.
    input.oneSided = butt && m_switches[3]->isChecked();
    input.runoff = butt && m_switches[4]->isChecked();

    // Only the first reason for each field is kept, so a box that would not parse keeps "请输入数值"
    // over anything the check says about it.
    for (const check::InputError &error : check::faults(input)) {
        QString &why = reason(fieldOf(error.field));
        if (why.isEmpty())
            why = faultText(error, input);
    }

    bool good = true;
    // Reasons for rows without a message are neither shown nor counted; fieldOf maps no fault to a
    // switch.
    for (int i = 0; i < sheet::CheckFieldCount; ++i) {
        QLabel *message = m_rows[std::size_t(i)].message;
        if (!message)
            continue;
        const QString &why = reasons[std::size_t(i)];
        const bool fault = !why.isEmpty();
        good = good && !fault;
        // Stored even when empty, so fault() always reads the latest pass; showNoResult reads it
        // back after this loop.
        message->setProperty("reason", why);
        // A fault takes the place of a refusal; the refusal shows only beside a field whose value
        // is otherwise good.
        const bool refused = m_refused && NumberFields[m_refused->number] == CheckField(i);
        if (fault || refused) {
            message->setText(fault ? why : m_refused->text);
            setTextColour(message, Bad);
        } else if (CheckField(i) == CheckField::Normal && butt) {
            message->setText(QStringLiteral("拉为正，压为负"));
            // An empty palette returns the note to the dialog's usual colours after a red reason.
            message->setPalette(QPalette());
        } else {
            message->clear();
        }
    }
    // Any reason means no input, so nothing is checked while a field on screen is bad.
    if (!good)
        return std::nullopt;
    return input;
}

void Tfrm_CodeCheck::update()
{
    // setInput and setWindowValues call this once themselves after all fields are set.
    if (m_filling)
        return;
    // readInput also writes every field's message, which showNoResult then reads.
    const std::optional<check::CheckInput> input = readInput();
    if (input)
        showResult(sheet::checkCalculation(*input));
    else
        showNoResult();
    // Save, print and preview follow m_checked, so they are disabled while the fields are bad.
    for (QPushButton *b : {m_saveAs, m_print, m_preview})
        b->setEnabled(m_checked.has_value());
}

void Tfrm_CodeCheck::showNoResult()
{
    // Dropped so that no older result can be saved or printed.
    m_checked.reset();
    m_reportView->clear();
    m_reportView->appendLine(QStringLiteral("输入有误，没有验算结果。请改正红字所说的输入："));
    // Fields in enum order, each with its label and the reason readInput stored.
    for (int i = 0; i < sheet::CheckFieldCount; ++i) {
        const QString why = fault(CheckField(i));
        if (!why.isEmpty())
            m_reportView->appendLine(sheet::label(CheckField(i)) + QStringLiteral("：") + why);
    }
    m_report->showFromTop();
    m_verdict->clear();
    m_bar->setValue(0);
    m_utilisation->clear();
    m_rules->clear();
}

void Tfrm_CodeCheck::sayRefused(std::size_t number)
{
    // Only a numberfield::Validator can explain a refusal; without one, or without a text, nothing
    // is shown.
    const auto *validator
        = dynamic_cast<const numberfield::Validator *>(m_numbers[number]->validator());
    if (!validator || validator->lastRefusal().isEmpty())
        return;
    // Kept so that readInput goes on showing it while that box is typed in and has no fault.
    m_refused = Refusal {number, validator->lastRefusal()};
    QLabel *message = m_rows[std::size_t(NumberFields[number])].message;
    // Shown at once, without a new check, because the box's text did not change.
    message->setText(m_refused->text);
    setTextColour(message, Bad);
}

void Tfrm_CodeCheck::showResult(const sheet::CheckCalculation &calculation)
{
    // Kept whole so that the sheet can be written from it later without reading the fields again.
    m_checked = calculation;
    const check::CheckResult &result = calculation.result;
    check::writeReport(m_reportView.get(), calculation.input, result);
    m_report->showFromTop();

    m_verdict->setText(result.ok ? QStringLiteral("满足") : QStringLiteral("不满足"));
    setTextColour(m_verdict, result.ok ? Good : Bad);

    // An absent utilisation becomes NaN: the bar fills completely and is red, and utilisationText
    // is given NaN.
    const double utilisation = result.utilisation.value_or(NAN);
    // A present 1.0 is still within and green; anything above 1 is red.
    const bool within = result.utilisation && *result.utilisation <= 1;
    // Thousandths, capped at 1: 0.8374 gives lround(837.4) = 837, and 1.6 gives 1000.
    m_bar->setValue(std::isnan(utilisation) ? 1000
                                            : int(std::lround(std::min(utilisation, 1.0) * 1000)));
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Highlight, within ? Good : Bad);
    m_bar->setPalette(palette);
    m_utilisation->setText(sheet::utilisationText(utilisation));
    // Never narrower than its text: an absurd input's utilisation has many digits, and the
    // dialog widens rather than cut them.
    m_utilisation->setMinimumWidth(std::max(m_utilisationRoom, m_utilisation->sizeHint().width()));
    setTextColour(m_utilisation, within ? Good : Bad);

    m_rules->clear();
    for (const check::Rule &rule : result.rules) {
        const sheet::RuleCells cells = sheet::ruleCells(rule);
        auto *item = new QTreeWidgetItem(m_rules);
        item->setText(0, cells.name);
        item->setText(1, cells.clause);
        item->setText(2, cells.required);
        item->setText(3, cells.provided);
        item->setText(4, rule.ok ? QStringLiteral("✓ 满足") : QStringLiteral("✗ 不满足"));
        item->setForeground(4, rule.ok ? Good : Bad);
        // The rule's verdict as a bool, stored beside the text of the last column.
        item->setData(4, Qt::UserRole, rule.ok);
    }
}

void Tfrm_CodeCheck::setStatus(const QString &text)
{
    m_status->setText(text);
}

void Tfrm_CodeCheck::saveSheetAs()
{
    // This also guards a direct call, since the button is already disabled without a result.
    if (!m_checked)
        return;
    // An empty message on success or cancel clears an earlier failure from the status line; the
    // lambda builds the document from m_checked when saveAs calls it.
    setStatus(sheetfile::saveAs(this, m_lastSave, QStringLiteral("Jointrix-GB50017.pdf"),
                                QStringLiteral("验算书"),
                                [this] { return sheet::makeCheckDocument(*m_checked); }));
}

void Tfrm_CodeCheck::printSheet()
{
    printOrPreview(false);
}

void Tfrm_CodeCheck::previewSheet()
{
    printOrPreview(true);
}

void Tfrm_CodeCheck::printOrPreview(bool preview)
{
    if (!m_checked)
        return;
    // A new document each time, made from the kept calculation; it lives until the dialog returns.
    const auto document = sheet::makeCheckDocument(*m_checked);
    // Success, or a cancelled dialog, clears the status line.
    setStatus(sheetfile::print(*document, preview, this) ? QString()
                                                         : QStringLiteral("验算书未能打印。"));
}
