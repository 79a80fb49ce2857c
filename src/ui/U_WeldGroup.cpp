/*
 * Computes the checking of a weld group in a non-modal dialog, which is deleted when it closes. On
 * the left is a list of templates, one per Kind. Beside it are that kind's fields, built from
 * Specs, and for the custom kind a table of welds. On the right are the drawing, the tables, the
 * verdict and the report. Every edit goes through inputChanged to update, and update runs check.
 * check gathers the fields the kind reads, range-checks each one, reads the welds, and only when
 * nothing failed calls the core check for the kind's family. shownOf turns the core's result into
 * a Shown, and showResult or showNoResult puts it on screen. The members share some state. m_texts
 * keeps each kind's field texts. m_filling silences recalculation while the program sets several
 * inputs. m_refused keeps what a validator refused. m_shown holds the last result, which saving,
 * printing and useRequired need.
 */
#include "ui/U_WeldGroup.h"

#include "group/Angle.h"
#include "group/Butt.h"
#include "group/GroupReport.h"
#include "group/Inputs.h"
#include "platform/crashlog/CrashLog.h"
#include "platform/dialogs/Dialogs.h"
#include "report/uBaseClass.h"
#include "sheet/GroupSheet.h"
#include "ui/GroupDrawingView.h"
#include "ui/GroupShown.h"
#include "ui/NumberField.h"
#include "ui/ReportText.h"
#include "ui/SheetFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

using crashlog::guarded;
using group::Kind;

namespace {

using weldgroup::RuleRow;
using weldgroup::Shown;
using weldgroup::shownOf;

// Passing green and failing red, used for the field messages, the rule table's verdict column, the
// verdict, the bar and the utilisation text.
const QColor Good(0, 128, 0);
const QColor Bad(255, 0, 0);

// The width of a reason beside its field, in Chinese characters; it has two lines.
constexpr int MessageChars = 12;
// The welds' table: its columns, as the CSV file has them.
constexpr int WeldColumns = 5;
// The column order matters elsewhere: readWelds takes cells[4] as hf, and useRequired writes hf
// into column WeldColumns - 1.
const char *const WeldHeader[WeldColumns] = {"x1", "y1", "x2", "y2", "hf"};

using Type = weldgroup::FieldType;

// Every field of every template, top to bottom, by the command line's name of its option; a
// template shows those its kind reads (group::info(kind) and group::commonOptions).
struct Spec
{
    // The option is the key of the field everywhere: in m_texts, in the Starting strings, in the
    // reasons that check returns, in the core's error.field, and, with '-' replaced by '_', in the
    // widget's object name.
    const char *option;
    // UTF-16 text so that QString::fromUtf16 takes it without conversion; buildInputs adds the
    // full-width colon after it.
    const char16_t *label;
    // The type decides the widget: Switch gives a check box in the conditions box, Choice a combo
    // box, and Number or Optional a validated line edit; only an Optional line edit may be left
    // blank.
    Type type;
};

// This order is the order of the grid and of the tab chain. Switch entries come last and get
// neither a label nor a message, so their Row keeps those pointers null.
constexpr Spec Specs[] = {
    {"layout", u"焊缝布置", Type::Choice},
    {"legs", u"角钢", Type::Choice},
    {"k1", u"肢背分配系数 k1", Type::Optional},
    {"angles", u"角钢数量", Type::Choice},
    {"l", u"板件高度 l (mm)", Type::Number},
    {"h", u"板宽 h (mm)", Type::Number},
    {"b", u"翼缘宽度 b (mm)", Type::Number},
    {"tf", u"翼缘厚度 tf (mm)", Type::Number},
    {"hw", u"腹板高度 hw (mm)", Type::Number},
    {"tw", u"腹板厚度 tw (mm)", Type::Number},
    {"t1", u"构件板厚 t1 (mm)", Type::Number},
    {"t2", u"被焊件板厚 t2 (mm)", Type::Number},
    {"theta", u"焊缝与力夹角 θ (°)", Type::Number},
    {"hf", u"焊脚尺寸 hf (mm)", Type::Number},
    {"hf1", u"肢背焊脚 hf1 (mm)", Type::Number},
    {"hf2", u"肢尖焊脚 hf2 (mm)", Type::Number},
    {"hf3", u"端焊缝焊脚 hf3 (mm)", Type::Number},
    {"l1", u"肢背焊缝长 l1 (mm)", Type::Optional},
    {"l2", u"肢尖焊缝长 l2 (mm)", Type::Optional},
    {"shear-to", u"剪力承担", Type::Choice},
    {"normal", u"法向力 Fz (kN)", Type::Number},
    {"shear", u"剪力 Fy (kN)", Type::Number},
    {"e", u"Fy 作用线 x=e (mm)", Type::Optional},
    {"shear-x", u"剪力 Fx (kN)", Type::Number},
    {"moment", u"弯矩 Mx (kN·m)", Type::Number},
    {"moment-y", u"弯矩 My (kN·m)", Type::Number},
    {"torsion", u"扭矩 Mz (kN·m)", Type::Number},
    {"steel", u"钢材", Type::Choice},
    {"electrode", u"焊条", Type::Choice},
    {"grade", u"焊缝质量等级", Type::Choice},
    {"dynamic", u"直接承受动力荷载", Type::Switch},
    {"low-hydrogen", u"低氢焊接", Type::Switch},
    {"site", u"现场高空施焊", Type::Switch},
    {"one-sided", u"单面焊无垫板", Type::Switch},
    {"runoff", u"设引弧板", Type::Switch},
    {"wrap", u"侧焊缝绕角焊", Type::Switch},
    {"lap", u"搭接连接", Type::Switch},
};

// Where a template names a field otherwise.
struct LabelOf
{
    // The template whose label differs; showFieldsOf compares it with the current kind.
    Kind kind;
    const char *option;
    const char16_t *label;
};

// showFieldsOf scans every entry for the kind and option, and falls back to the Specs label when
// none matches. So an option that a kind does not rename shows its generic label, for example "b"
// on ButtI.
constexpr LabelOf Labels[] = {
    {Kind::Plate, "t1", u"板厚 t1 (mm)"},       {Kind::ThreeSided, "b", u"搭接长度 b (mm)"},
    {Kind::FourSided, "b", u"搭接长度 b (mm)"}, {Kind::Angle, "b", u"连接肢宽 b (mm)"},
    {Kind::Angle, "t1", u"角钢肢厚 t1 (mm)"},   {Kind::Angle, "t2", u"节点板厚 t2 (mm)"},
    {Kind::Angle, "normal", u"轴力 N (kN)"},    {Kind::ButtI, "normal", u"轴力 N (kN)"},
    {Kind::ButtI, "shear", u"剪力 V (kN)"},     {Kind::ButtI, "moment", u"弯矩 M (kN·m)"},
    {Kind::ButtT, "normal", u"轴力 N (kN)"},    {Kind::ButtT, "shear", u"剪力 V (kN)"},
    {Kind::ButtT, "moment", u"弯矩 M (kN·m)"},  {Kind::Oblique, "b", u"板宽 b (mm)"},
    {Kind::Oblique, "t1", u"板厚 t1 (mm)"},     {Kind::Oblique, "t2", u"板厚 t2 (mm)"},
    {Kind::Oblique, "normal", u"轴力 N (kN)"},
};

// Each template's numbers when the dialog opens: a connection of its kind that an engineer
// might check, "option=text" apart by spaces; an empty text leaves an optional field empty.
constexpr const char *Starting[] = {
    "l=302 t1=10 t2=12 hf=6 normal=120 shear=90 moment=10.8",
    "b=200 tf=12 hw=376 tw=10 t2=20 hf=8 normal=0 shear=200 moment=100",
    "b=200 tf=12 hw=300 tw=10 t2=20 hf=8 normal=0 shear=150 moment=30",
    "h=300 b=200 t1=12 t2=14 hf=8 shear=200 e=350 shear-x=0 torsion=0",
    "h=300 b=200 t1=12 t2=14 hf=8 shear=200 e=350 shear-x=0 torsion=0",
    "t1=10 t2=12 normal=0 shear=100 e=250 shear-x=0 moment=0 moment-y=0 torsion=0",
    "k1= b=125 t1=10 t2=12 hf1=8 hf2=8 hf3=8 l1= l2= normal=1000",
    "b=200 tf=12 hw=376 tw=10 normal=0 shear=200 moment=100",
    "b=200 tf=12 hw=300 tw=10 normal=0 shear=100 moment=30",
    "b=300 t1=10 t2=10 theta=56.31 normal=500",
};

// The custom group's welds when the dialog opens: a bracket welded on three sides.
const std::vector<group::WeldLine> StartingWelds = {
    {0, -150, 0, 150, 8},
    {0, 150, 192, 150, 8},
    {0, -150, 192, -150, 8},
};

// The text of a number as check::valueText writes it, for the limits quoted in the messages.
QString num(double value)
{
    return check::valueText(value);
}

// A label's text that wraps only between its quantities: "A = 3830.4 mm²" stays on one line.
QString keptTogether(QString text)
{
    // A space becomes a no-break space when it comes before "=", "(", a digit, a minus, "mm", "kN"
    // or "N/", or when it comes after "=". In "A = 3830.4 mm²" all three spaces are replaced,
    // while a space before an ordinary word still allows a break. The second replacement inserts a
    // word joiner so that "N/mm" does not break after the slash.
    static const QRegularExpression inside(QStringLiteral(" (?=[=(\\d\\-]|mm|kN|N/)|(?<==) "));
    return text.replace(inside, QString(QChar(0x00A0)))
        .replace(QStringLiteral("N/mm"), QStringLiteral("N/\u2060mm"));
}

// An object name's part for an option: "shear-x" → "shear_x".
QString namePart(const QString &option)
{
    // Copies the option first, because QString::replace works in place.
    return QString(option).replace(u'-', u'_');
}

QStringList words(std::string_view text)
{
    // Option lists in the core's tables are space-separated; empty pieces from double spaces are
    // dropped.
    return check::tableText(text).split(u' ', Qt::SkipEmptyParts);
}

// The options a template reads: its own and those of its family.
QStringList optionsOf(Kind kind)
{
    // Geometry options, then load options, then the options common to the family. The result
    // decides both which rows are shown and which are read by check.
    const group::KindInfo &about = group::info(kind);
    return words(about.geometry) + words(about.loads) + words(group::commonOptions(about.family));
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    // WindowText colours a label and Text colours a check box's or editor's text, so one call
    // serves every kind of widget passed here.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

template<typename Table> QStringList namesOf(const Table &table)
{
    // The display names of a core table in table order, so a combo box index equals the table's
    // index.
    QStringList names;
    for (const auto &entry : table)
        names << check::tableText(entry.text);
    return names;
}

// --- What is wrong, in the dialog's words -----------------------------------------------------

// The number after `after` in `text`, as written there.
QString numberAfter(const std::string &text, std::string_view after)
{
    // Returns an empty string when `after` is absent.
    const std::size_t at = text.find(after);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + after.size();
    // The number ends at the first character that is not a digit, '.' or '-'; when none follows,
    // npos makes substr take the rest. For example, "is outside (0, 50]" after "is outside (0, "
    // gives "50".
    const std::size_t to = text.find_first_not_of("0123456789.-", from);
    return QString::fromStdString(text.substr(from, to - from));
}

// Lists the electrodes for which filletStrength has a value with this steel, in table order,
// joined by the Chinese enumeration comma.
QString electrodesOf(check::Steel steel)
{
    QStringList names;
    for (const auto &electrode : check::Electrodes) {
        if (check::filletStrength(steel, electrode.value))
            names << check::tableText(check::text(electrode.value));
    }
    return names.join(QStringLiteral("、"));
}

// The core's fault said beside its field, as the code check dialog says its own.
QString reasonOf(const group::Error &error, check::Steel steel)
{
    // The tests run in order and the first matching phrase wins. A message matching none is shown
    // as it stands, behind a fixed prefix.
    const std::string &m = error.message;
    const auto has = [&m](std::string_view part) { return m.find(part) != std::string::npos; };
    // For a range fault the bound is taken from the message itself, so the wording follows
    // whatever limit the core applied.
    if (has("is outside (0, ")) {
        const QString most = numberAfter(m, "is outside (0, ");
        // The unit follows the field: degrees for theta, none for the factor k1, and millimetres
        // for the rest.
        const QString unit = error.field == "theta" ? QStringLiteral("°")
            : error.field == "k1"                   ? QString()
                                                    : QStringLiteral(" mm");
        // A ")" with no "]" means an open upper bound, which is stated as "less than" without a
        // unit. Otherwise the bound is inclusive and the unit is appended; for example "t2 is
        // outside (0, 100]" gives the inclusive wording with 100 and " mm".
        return has(")") && !has("]") ? QStringLiteral("应大于 0 且小于 %1").arg(most)
                                     : QStringLiteral("应大于 0 且不大于 %1%2").arg(most, unit);
    }
    if (has("not a finite number"))
        return QStringLiteral("请输入有限的数值");
    if (has("too thin for Q345GJ"))
        return QStringLiteral("Q345GJ 的强度自板厚 %1 mm 以上起")
            .arg(num(check::Q345GJMinThickness));
    if (has("is not wider than tw"))
        return QStringLiteral("应大于腹板厚度 tw");
    if (has("without run-off plates"))
        return QStringLiteral("无引弧板时焊缝计算长度不大于 0");
    if (has("no calculated length"))
        return QStringLiteral("使焊缝计算长度不大于 0");
    // The message names the steel actually chosen and lists the electrodes that electrodesOf finds
    // for it.
    if (has("takes no electrode"))
        return QStringLiteral("表4.4.5 中 %1 钢只配 %2焊条")
            .arg(check::tableText(check::text(steel)), electrodesOf(steel));
    if (has("no bending stiffness"))
        return QStringLiteral("焊缝在一条直线上，不能承受绕该线的弯矩");
    if (has("no weld runs along x"))
        return QStringLiteral("没有沿 x 方向的焊缝承受此剪力");
    if (has("no weld runs along y"))
        return QStringLiteral("没有沿 y 方向的焊缝承受此剪力");
    if (has("go together"))
        return QStringLiteral("l1、l2 同时填写为验算，都不填为设计");
    if (has("has no toe weld"))
        return QStringLiteral("L形围焊没有肢尖焊缝");
    // The weld's number is read from the digits after "weld " in the message.
    if (has("zero length"))
        return QStringLiteral("焊缝 %1 的长度为 0").arg(numberAfter(m, "weld "));
    if (has("has no weld"))
        return QStringLiteral("焊缝群没有焊缝");
    return QStringLiteral("不能验算：") + QString::fromStdString(m);
}

// What is wrong with a line of a file of welds, in the dialog's words.
QString lineReason(const std::string &what)
{
    // Turns the message about one line of a welds file into the dialog's words; its first word is
    // the cell name, and the whole text is used when there is no space.
    const auto has
        = [&what](std::string_view part) { return what.find(part) != std::string::npos; };
    // "x2 'zz' is not a number": the cell's name first.
    const QString name = QString::fromStdString(what.substr(0, what.find(' ')));
    // "is not a finite number" is tested before "is not a number"; each phrase is a distinct
    // substring, and both put the cell's name first.
    if (has("is not a finite number"))
        return name + QStringLiteral(" 不是有限数值");
    if (has("is not a number"))
        return name + QStringLiteral(" 不是数值");
    if (has("cells"))
        return QStringLiteral("应有 5 个数");
    if (has("the header is not"))
        return QStringLiteral("表头应为 %1").arg(check::tableText(group::WeldsHeader));
    if (has("more than"))
        return QStringLiteral("焊缝最多 %1 条").arg(group::MaxWelds);
    if (has("zero length"))
        return QStringLiteral("焊缝长度为 0");
    // The only range a welds line is checked for here is the leg size, so any "is outside" becomes
    // the hf limit.
    if (has("is outside"))
        return QStringLiteral("hf 应大于 0 且不大于 %1 mm").arg(num(group::MaxHf));
    // An unmatched message passes through untranslated.
    return QString::fromStdString(what);
}

// A file of welds that could not be read, in the dialog's words.
QString fileReason(const group::Error &error)
{
    // Fixed phrases of a whole-file failure come first; anything that names a line is handled
    // after them.
    const std::string &m = error.message;
    const auto has = [&m](std::string_view part) { return m.find(part) != std::string::npos; };
    if (has("no such file"))
        return QStringLiteral("文件不存在");
    if (has("cannot be read"))
        return QStringLiteral("文件不能读取");
    if (has("no header"))
        return QStringLiteral("第一行应为 %1").arg(check::tableText(group::WeldsHeader));
    if (has("no weld after"))
        return QStringLiteral("文件中没有焊缝");
    const std::size_t line = m.find("line ");
    if (line != std::string::npos) {
        const std::size_t colon = m.find(": ", line);
        return QStringLiteral("第 %1 行 %2")
            .arg(numberAfter(m, "line "),
                 colon == std::string::npos ? QString() : lineReason(m.substr(colon + 2)));
    }
    // Anything else is shown as the core wrote it.
    return QString::fromStdString(m);
}

// --- The template list's pictures -------------------------------------------------------------

// The welds of a fillet template at its starting dimensions, as lines.
std::vector<QLineF> templateLines(Kind kind)
{
    // The custom kind draws its starting welds directly; every other kind rebuilds its group from
    // the Starting text for that kind.
    std::vector<QLineF> lines;
    if (kind == Kind::Custom) {
        for (const group::WeldLine &w : StartingWelds)
            lines.emplace_back(w.x1, w.y1, w.x2, w.y2);
        return lines;
    }
    group::FilletRequest request;
    request.kind = kind;
    // Starting is indexed by Kind, so its entries must keep the order of the Kind values. Only the
    // dimension options listed below are taken; loads and other options are skipped, and an empty
    // value such as "k1=" names no dimension here.
    for (const QString &pair : QString::fromLatin1(Starting[std::size_t(kind)]).split(u' ')) {
        const QString option = pair.section(u'=', 0, 0);
        const double value = pair.section(u'=', 1).toDouble();
        for (auto [name, field] :
             {std::pair {"l", &group::Dimensions::l}, std::pair {"b", &group::Dimensions::b},
              std::pair {"h", &group::Dimensions::h}, std::pair {"tf", &group::Dimensions::tf},
              std::pair {"hw", &group::Dimensions::hw}, std::pair {"tw", &group::Dimensions::tw},
              std::pair {"t1", &group::Dimensions::t1}, std::pair {"hf", &group::Dimensions::hf}}) {
            if (option == QLatin1String(name))
                request.dims.*field = value;
        }
    }
    const group::Outcome<group::FilletGroup> built = group::build(request);
    // When the core cannot build the group the list stays empty, and templateIcon leaves the
    // picture blank.
    if (built) {
        for (const group::FilletWeld &w : built->welds)
            lines.emplace_back(w.x1, -w.y1, w.x2, -w.y2);
    }
    return lines;
}

// The outline of a member that is not drawn by its welds, in a unit box.
QPolygonF outlineOf(Kind kind)
{
    // These four kinds are pictured by their member's shape. Any other kind returns an empty
    // polygon, which tells templateIcon to draw welds instead.
    switch (kind) {
    case Kind::Angle:
        return QPolygonF(
            {{0.2, 0.1}, {0.35, 0.1}, {0.35, 0.75}, {0.9, 0.75}, {0.9, 0.9}, {0.2, 0.9}});
    case Kind::ButtI:
        return QPolygonF({{0.15, 0.1},
                          {0.85, 0.1},
                          {0.85, 0.22},
                          {0.56, 0.22},
                          {0.56, 0.78},
                          {0.85, 0.78},
                          {0.85, 0.9},
                          {0.15, 0.9},
                          {0.15, 0.78},
                          {0.44, 0.78},
                          {0.44, 0.22},
                          {0.15, 0.22}});
    case Kind::ButtT:
        return QPolygonF({{0.15, 0.1},
                          {0.85, 0.1},
                          {0.85, 0.22},
                          {0.56, 0.22},
                          {0.56, 0.9},
                          {0.44, 0.9},
                          {0.44, 0.22},
                          {0.15, 0.22}});
    case Kind::Oblique:
        return QPolygonF({{0.1, 0.3}, {0.9, 0.3}, {0.9, 0.7}, {0.1, 0.7}});
    default:
        return {};
    }
}

// A small picture of a template: its welds in red, or its member's outline with the butt
// weld across it.
QIcon templateIcon(Kind kind)
{
    // A 48-pixel square, matching the icon size set on the template list.
    constexpr int Side = 48;
    QPixmap picture(Side, Side);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 4-pixel margin on each side leaves a 40 × 40 drawing box.
    const QRectF box(4, 4, Side - 8, Side - 8);
    const QPolygonF outline = outlineOf(kind);
    if (!outline.isEmpty()) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(200, 200, 200));
        // Maps the unit-box outline onto the drawing box by translating, then scaling each axis.
        QTransform toBox;
        toBox.translate(box.left(), box.top());
        toBox.scale(box.width(), box.height());
        painter.drawPolygon(toBox.map(outline));
        painter.setPen(QPen(Qt::red, 2.5));
        if (kind == Kind::Oblique)
            painter.drawLine(toBox.map(QLineF(0.4, 0.3, 0.6, 0.7)));
        else if (kind == Kind::Angle)
            painter.drawLine(toBox.map(QLineF(0.35, 0.1, 0.35, 0.6)));
        else
            painter.drawLine(toBox.map(QLineF(0.1, 0.5, 0.9, 0.5)));
        return QIcon(picture);
    }
    const std::vector<QLineF> lines = templateLines(kind);
    QRectF extent;
    // Each line's box is padded by one unit, so a vertical or horizontal weld still gives the
    // extent a width and a height.
    for (const QLineF &line : lines)
        extent |= QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1);
    if (extent.isEmpty())
        return QIcon(picture);
    // One scale for both axes keeps the proportions. The starting custom welds span x 0 to 192 and
    // y -150 to 150, an extent of 194 × 302, so the scale is min(40/194, 40/302) ≈ 0.132, and the
    // height fills the box.
    const double scale = std::min(box.width() / extent.width(), box.height() / extent.height());
    QTransform toBox;
    // Transforms apply last-added first: the extent's centre is moved to the origin, scaled, then
    // moved to the box's centre.
    toBox.translate(box.center().x(), box.center().y());
    toBox.scale(scale, scale);
    toBox.translate(-extent.center().x(), -extent.center().y());
    painter.setPen(QPen(Qt::red, 3, Qt::SolidLine, Qt::FlatCap));
    for (const QLineF &line : lines)
        painter.drawLine(toBox.map(line));
    return QIcon(picture);
}

// The welds' table's editor: a number field, so that a cell refuses what is no number.
class NumberDelegate final : public QStyledItemDelegate
{
public:
    // The delegate is parented to the table so that the table owns it.
    explicit NumberDelegate(QObject *parent = nullptr)
        : QStyledItemDelegate(parent)
    { }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Only a line-edit editor gets the number validator; any other editor the default delegate
        // creates is returned unchanged.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setValidator(new numberfield::Validator(line));
        return editor;
    }
};

} // namespace

// --- The dialog -------------------------------------------------------------------------------

Tfrm_WeldGroup::Tfrm_WeldGroup(QWidget *parent)
    : QDialog(parent)
{
    // The object name and the objects' names below identify the widgets by name.
    setObjectName(QStringLiteral("frm_WeldGroup"));
    setWindowTitle(QStringLiteral("焊缝群验算"));
    // Closing deletes the dialog. The main window's QPointer then becomes null, and the next
    // request builds a new dialog with fresh inputs.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(QFont(QStringLiteral("宋体"), 9));
    // Seeds every kind's texts from its Starting string. A pair such as "l1=" stores an empty
    // text, so that optional field opens blank.
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        for (const QString &pair : QString::fromLatin1(Starting[i]).split(u' '))
            m_texts[i].insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    }
    buildControls();
    connectInputs();
    // setWelds restores m_filling to its previous value, true here, so its update returns early
    // and nothing is checked before the fields hold their texts.
    m_filling = true;
    setWelds(StartingWelds);
    m_filling = false;
    // The list emits currentRowChanged here, but setKind returns at once because m_kind already
    // matches and the row is now current. The three calls below therefore load, show and check the
    // first kind explicitly.
    m_templates->setCurrentRow(int(m_kind));
    loadTexts(m_kind);
    showFieldsOf(m_kind);
    update();
}

// Breaks every connection from a child to this dialog before the members go.
Tfrm_WeldGroup::~Tfrm_WeldGroup()
{
    // QDialog hides the dialog after this: an editor of the welds' table then commits its
    // text, and nothing of this class is there to take it.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

// The m_templates, m_rows, m_welds, m_weldsBox and m_useRequired members used for the tab order
// are created by the build functions called first, so these calls must come before that code.
void Tfrm_WeldGroup::buildControls()
{
    m_report = new reporttext::View(this);
    m_report->setObjectName(QStringLiteral("txt_Report"));
    m_report->setMinimumHeight(120);
    m_report->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The report writer draws into the view's document; m_reportView owns the writer, not the
    // document.
    m_reportView = std::make_unique<TReportView>(m_report->document());

    // The inputs scroll where the dialog is lower than they are (a custom group's table under
    // its fields), so that it fits a laptop's screen; a field given the focus is scrolled into
    // view.
    auto *inputs = new QWidget(this);
    auto *inputsLayout = new QVBoxLayout(inputs);
    inputsLayout->setContentsMargins(0, 0, 0, 0);
    inputsLayout->addWidget(buildInputs());
    inputsLayout->addWidget(buildWelds());
    inputsLayout->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scr_Inputs"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inputs);
    // Wide enough for the inputs plus a vertical scroll bar, because horizontal scrolling is
    // turned off and a narrower area would clip the fields.
    scroll->setMinimumWidth(inputs->sizeHint().width()
                            + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    auto *top = new QHBoxLayout;
    top->addWidget(buildTemplates());
    top->addWidget(scroll);
    top->addWidget(buildResult(), 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbl_Status"));
    m_status->setWordWrap(true);
    setTextColour(m_status, Bad);
    // Auto-default is off so that Enter in a field does not press one of these buttons.
    const auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    m_saveAs = button(QStringLiteral("另存为(&A)…"), "BtnSaveAs");
    m_print = button(QStringLiteral("打印(&P)…"), "BtnPrint");
    m_preview = button(QStringLiteral("打印预览(&R)…"), "BtnPreview");
    m_close = button(QStringLiteral("关闭(&C)"), "BtnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    for (QPushButton *b : {m_saveAs, m_print, m_preview, m_close})
        buttons->addWidget(b);
    connect(m_saveAs, &QPushButton::clicked, this, [this] { guarded([this] { saveSheetAs(); }); });
    connect(m_print, &QPushButton::clicked, this,
            [this] { guarded([this] { printOrPreview(false); }); });
    connect(m_preview, &QPushButton::clicked, this,
            [this] { guarded([this] { printOrPreview(true); }); });
    // Close deletes the dialog because WA_DeleteOnClose is set.
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    // The inputs and the results first; the report takes what they leave, at least its least
    // height, and scrolls.
    layout->addLayout(top, 1);
    layout->addWidget(m_report);
    layout->addLayout(buttons);

    // Top to bottom: the template, its fields, the welds' table, the button that takes the
    // smallest passing leg, the report, the buttons.
    QList<QWidget *> order {m_templates};
    // m_rows holds the fields in Specs order, so the check boxes, whose entries come last in
    // Specs, follow the numeric and choice fields in the tab chain.
    for (const Row &row : m_rows)
        order << row.field;
    order << m_welds;
    // The welds' buttons in the order findChildren returns them.
    for (QPushButton *b : m_weldsBox->findChildren<QPushButton *>())
        order << b;
    order << m_useRequired << m_report << m_saveAs << m_print << m_preview << m_close;
    // Chains each widget to the next, so Tab from the first visits them in list order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    resize(1320, 880);
}

QWidget *Tfrm_WeldGroup::buildTemplates()
{
    // One row per entry of group::Kinds; the row index is cast straight to Kind in connectInputs,
    // so the table's order must match the enum's.
    m_templates = new QListWidget(this);
    m_templates->setObjectName(QStringLiteral("lst_Templates"));
    m_templates->setIconSize(QSize(48, 48));
    for (const auto &entry : group::Kinds) {
        auto *item = new QListWidgetItem(templateIcon(entry.value), check::tableText(entry.text),
                                         m_templates);
        // The kind's name is kept with each row under Qt::UserRole.
        item->setData(Qt::UserRole, check::tableText(entry.name));
    }
    // The width of the widest entry plus room for the frame and scroll bar, so the list does not
    // change width.
    m_templates->setFixedWidth(m_templates->sizeHintForColumn(0) + 24);
    return m_templates;
}

QWidget *Tfrm_WeldGroup::buildInputs()
{
    // The numeric and choice fields go into one grid, the switches into a separate box below it.
    m_inputs = new QGroupBox(QStringLiteral("已知参数"), this);
    m_inputs->setObjectName(QStringLiteral("grp_Inputs"));
    auto *grid = new QGridLayout(m_inputs);
    grid->setVerticalSpacing(1);
    m_conditions = new QGroupBox(QStringLiteral("条件"), this);
    m_conditions->setObjectName(QStringLiteral("grp_Conditions"));
    auto *conditions = new QVBoxLayout(m_conditions);
    conditions->setSpacing(2);

    // A reason beside its field has two lines of its own: whatever it says, no field moves.
    const QFontMetrics metrics(m_inputs->font());
    // The width of MessageChars Chinese characters by two lines; at a 12-pixel character that is
    // 144 pixels wide. The fixed size keeps the grid's columns in place whatever a message says.
    const QSize messageSize(MessageChars * metrics.horizontalAdvance(QChar(0x4E2D)),
                            2 * metrics.lineSpacing());
    int line = 0;
    for (const Spec &spec : Specs) {
        Row row;
        row.option = QLatin1String(spec.option);
        row.type = spec.type;
        const QString part = namePart(row.option);
        // A switch is added straight to the conditions box and skips the grid, so it has no label
        // or message, and `line` does not advance for it.
        switch (spec.type) {
        case Type::Switch: {
            auto *toggle = new QCheckBox(QString::fromUtf16(spec.label), m_conditions);
            toggle->setObjectName(QStringLiteral("chk_") + part);
            conditions->addWidget(toggle);
            row.field = toggle;
            m_rows.push_back(row);
            continue;
        }
        case Type::Choice: {
            auto *list = new QComboBox(m_inputs);
            list->setObjectName(QStringLiteral("cbb_") + part);
            row.field = list;
            break;
        }
        case Type::Number:
        case Type::Optional: {
            auto *field = new QLineEdit(m_inputs);
            field->setObjectName(QStringLiteral("edt_") + part);
            // Each numeric field is validated as the user types; a refused keystroke emits
            // inputRejected, which connectInputs sends to sayRefused.
            field->setValidator(new numberfield::Validator(field));
            if (spec.type == Type::Optional)
                field->setPlaceholderText(QStringLiteral("（可不填）"));
            row.field = field;
            break;
        }
        }
        row.field->setFixedWidth(130);
        row.label = new QLabel(QString::fromUtf16(spec.label) + QStringLiteral("："), m_inputs);
        // The buddy lets a mnemonic in the label move the focus to the field.
        row.label->setBuddy(row.field);
        row.message = new QLabel(m_inputs);
        row.message->setObjectName(QStringLiteral("msg_") + part);
        row.message->setWordWrap(true);
        row.message->setFixedSize(messageSize);
        setTextColour(row.message, Bad);
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.field, line, 1);
        grid->addWidget(row.message, line, 2);
        ++line;
        m_rows.push_back(row);
    }
    // Needs the combo boxes that the loop has just created. Their current index is set before
    // connectInputs, so no change is reported yet.
    fillChoices();

    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inputs);
    layout->addWidget(m_conditions);
    return box;
}

void Tfrm_WeldGroup::fillChoices()
{
    // row() must find the option, since its result is dereferenced; every option passed below is
    // in Specs.
    const auto fill = [this](const char *option, const QStringList &names, int current) {
        auto *list = qobject_cast<QComboBox *>(row(QLatin1String(option))->field);
        list->addItems(names);
        list->setCurrentIndex(current);
    };
    // The layout list opens on AngleLayout::Three, taken by index, so the list must keep the
    // enum's order.
    fill("layout", namesOf(group::AngleLayouts), int(group::AngleLayout::Three));
    fill("legs", namesOf(group::AngleLegsNames), 0);
    // Index 1 means two angles, because angleOf adds one to the index.
    fill("angles", {QStringLiteral("1（单角钢）"), QStringLiteral("2（双角钢）")}, 1);
    fill("shear-to", namesOf(group::ShearTos), 0);
    fill("steel", namesOf(check::Steels), 0);
    fill("electrode", namesOf(check::Electrodes), 0);
    // Steel, electrode and grade open on their first entries; inputChanged later narrows the
    // electrodes to those the chosen steel accepts.
    fill("grade", namesOf(weld::Grades), 0);
}

QWidget *Tfrm_WeldGroup::buildWelds()
{
    m_weldsBox = new QGroupBox(QStringLiteral("焊缝（计算长度两端坐标与焊脚，mm）"), this);
    m_weldsBox->setObjectName(QStringLiteral("grp_Welds"));
    // Five columns, named and ordered as in WeldHeader.
    m_welds = new QTableWidget(0, WeldColumns, m_weldsBox);
    m_welds->setObjectName(QStringLiteral("tbl_Welds"));
    QStringList header;
    for (const char *name : WeldHeader)
        header << QLatin1String(name);
    m_welds->setHorizontalHeaderLabels(header);
    m_welds->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_welds->verticalHeader()->setDefaultSectionSize(20);
    m_welds->setItemDelegate(new NumberDelegate(m_welds));
    m_welds->setMinimumHeight(110);
    // A widget-scoped Ctrl+V on the table pastes a whole block through pasteWelds, with the same
    // checks as the paste button.
    auto *paste = new QAction(m_welds);
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetShortcut);
    m_welds->addAction(paste);
    connect(paste, &QAction::triggered, this,
            [this] { guarded([this] { pasteWelds(QApplication::clipboard()->text()); }); });

    m_weldsMessage = new QLabel(m_weldsBox);
    m_weldsMessage->setObjectName(QStringLiteral("msg_welds"));
    m_weldsMessage->setWordWrap(true);
    // Two lines high whatever it says, so the table above it does not move.
    m_weldsMessage->setFixedHeight(2 * QFontMetrics(font()).lineSpacing());
    setTextColour(m_weldsMessage, Bad);

    const auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, m_weldsBox);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *add = button(QStringLiteral("添加"), "BtnAddWeld");
    QPushButton *remove = button(QStringLiteral("删除"), "BtnRemoveWeld");
    QPushButton *pasteButton = button(QStringLiteral("粘贴"), "BtnPasteWelds");
    QPushButton *load = button(QStringLiteral("读入…"), "BtnLoadWelds");
    QPushButton *save = button(QStringLiteral("保存…"), "BtnSaveWelds");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add, remove, pasteButton, load, save})
        buttons->addWidget(b);
    connect(add, &QPushButton::clicked, this, [this] {
        guarded([this] {
            // A new row is empty, so readWelds reports it as not a number until all five cells are
            // filled.
            m_welds->insertRow(m_welds->rowCount());
            inputChanged(QStringLiteral("welds"));
        });
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        guarded([this] {
            // Removes the current row only when there is one; the check runs either way.
            if (m_welds->currentRow() >= 0)
                m_welds->removeRow(m_welds->currentRow());
            inputChanged(QStringLiteral("welds"));
        });
    });
    connect(pasteButton, &QPushButton::clicked, this,
            [this] { guarded([this] { pasteWelds(QApplication::clipboard()->text()); }); });
    connect(load, &QPushButton::clicked, this, [this] { guarded([this] { loadWelds(); }); });
    connect(save, &QPushButton::clicked, this, [this] { guarded([this] { saveWelds(); }); });

    auto *layout = new QVBoxLayout(m_weldsBox);
    layout->addWidget(m_welds, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_weldsMessage);
    return m_weldsBox;
}

QWidget *Tfrm_WeldGroup::buildResult()
{
    auto *result = new QWidget(this);
    auto *layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);

    // The drawing of the group and the three selectable texts of numbers fill the head row, in
    // proportion 3 to 2.
    m_drawing = new GroupDrawingView(result);
    const auto text = [result](const char *name) {
        auto *label = new QLabel(result);
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_section = text("lbl_Section");
    m_actions = text("lbl_Actions");
    m_governing = text("lbl_Governing");
    // Long numbers wrap at the spaces between them rather than run out of the box.
    for (QLabel *label : {m_section, m_actions, m_governing})
        label->setWordWrap(true);
    auto *numbers = new QGroupBox(QStringLiteral("截面特性与形心处内力"), result);
    auto *numbersLayout = new QVBoxLayout(numbers);
    numbersLayout->addWidget(m_section);
    numbersLayout->addWidget(m_actions);
    numbersLayout->addWidget(new QLabel(QStringLiteral("控制点："), numbers));
    numbersLayout->addWidget(m_governing);
    numbersLayout->addStretch(1);
    auto *head = new QHBoxLayout;
    head->addWidget(m_drawing, 3);
    head->addWidget(numbers, 2);

    const auto table = [result](const char *name) {
        auto *tree = new QTreeWidget(result);
        tree->setObjectName(QLatin1String(name));
        tree->setRootIsDecorated(false);
        // The result tables take no focus and no selection; they only display.
        tree->setFocusPolicy(Qt::NoFocus);
        tree->setSelectionMode(QAbstractItemView::NoSelection);
        tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tree->header()->setStretchLastSection(true);
        return tree;
    };
    m_weldResults = table("tbl_WeldResults");
    m_rules = table("tbl_Rules");
    m_rules->setHeaderLabels({QStringLiteral("规则"), QStringLiteral("焊缝/位置"),
                              QStringLiteral("条文"), QStringLiteral("要求"),
                              QStringLiteral("实际"), QStringLiteral("结论")});

    m_verdict = new QLabel(result);
    m_verdict->setObjectName(QStringLiteral("lbl_Verdict"));
    QFont big(QStringLiteral("宋体"), 16);
    big.setBold(true);
    m_verdict->setFont(big);
    // The verdict label is at least as wide as the failing verdict, so switching between verdicts
    // does not shift the bar.
    m_verdict->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("不满足")));
    m_bar = new QProgressBar(result);
    m_bar->setObjectName(QStringLiteral("bar_Utilisation"));
    // A range of 0 to 1000 lets showResult show utilisation to a tenth of a percent; for example,
    // 0.8374 gives 837.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(16);
    m_utilisation = new QLabel(result);
    m_utilisation->setObjectName(QStringLiteral("lbl_Utilisation"));
    // Room for a sample width of the utilisation text, so the bar keeps its length.
    m_utilisation->setMinimumWidth(
        QFontMetrics(font()).horizontalAdvance(QStringLiteral("00.000 ")));
    auto *summary = new QHBoxLayout;
    summary->addWidget(m_verdict);
    summary->addWidget(new QLabel(QStringLiteral("利用率："), result));
    summary->addWidget(m_bar, 1);
    summary->addWidget(m_utilisation);

    m_required = text("lbl_Required");
    m_useRequired = new QPushButton(QStringLiteral("采用(&U)"), result);
    m_useRequired->setObjectName(QStringLiteral("BtnUseRequired"));
    m_useRequired->setAutoDefault(false);
    connect(m_useRequired, &QPushButton::clicked, this,
            [this] { guarded([this] { useRequired(); }); });
    auto *required = new QHBoxLayout;
    required->addWidget(m_required, 1);
    required->addWidget(m_useRequired);

    // The tables with room for a few rows each, scrolling beyond: the drawing takes the rest.
    for (auto [tree, rows] : {std::pair {m_weldResults, 5}, std::pair {m_rules, 7}}) {
        // A temporary item lets sizeHintForRow measure a real row; it is deleted at once.
        auto *sample = new QTreeWidgetItem(tree, {QStringLiteral("规则")});
        const int rowHeight = tree->sizeHintForRow(0);
        delete sample;
        // Header height plus the rows plus the frame on both sides. With a 24-pixel header,
        // 20-pixel rows and a 1-pixel frame, 5 rows give 24 + 100 + 2 = 126.
        tree->setFixedHeight(tree->header()->sizeHint().height() + rows * rowHeight
                             + 2 * tree->frameWidth());
    }
    layout->addLayout(head, 1);
    layout->addWidget(m_weldResults);
    layout->addWidget(m_rules);
    layout->addLayout(summary);
    layout->addLayout(required);
    return result;
}

void Tfrm_WeldGroup::connectInputs()
{
    // The row is -1 when the list has no current row, and that case is ignored.
    connect(m_templates, &QListWidget::currentRowChanged, this, [this](int current) {
        guarded([this, current] {
            if (current >= 0)
                setKind(Kind(current));
        });
    });
    for (const Row &r : m_rows) {
        const QString option = r.option;
        if (auto *field = qobject_cast<QLineEdit *>(r.field)) {
            // textChanged also fires when the program sets a text, which is why inputChanged
            // returns while m_filling is set.
            connect(field, &QLineEdit::textChanged, this,
                    [this, option] { guarded([this, option] { inputChanged(option); }); });
            connect(field, &QLineEdit::inputRejected, this,
                    [this, option] { guarded([this, option] { sayRefused(option); }); });
        } else if (auto *list = qobject_cast<QComboBox *>(r.field)) {
            connect(list, &QComboBox::currentIndexChanged, this,
                    [this, option] { guarded([this, option] { inputChanged(option); }); });
        } else if (auto *toggle = qobject_cast<QCheckBox *>(r.field)) {
            connect(toggle, &QCheckBox::toggled, this,
                    [this, option] { guarded([this, option] { inputChanged(option); }); });
        }
    }
    // Any cell's edit, or any item set while the dialog is not filling, is a change of the welds.
    connect(m_welds, &QTableWidget::itemChanged, this,
            [this] { guarded([this] { inputChanged(QStringLiteral("welds")); }); });
}

// A linear search over the rows by option; it returns null for an unknown option, such as a core
// error field that has no row.
Tfrm_WeldGroup::Row *Tfrm_WeldGroup::row(const QString &option)
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&option](const Row &r) { return r.option == option; });
    return found == m_rows.end() ? nullptr : &*found;
}

const Tfrm_WeldGroup::Row *Tfrm_WeldGroup::row(const QString &option) const
{
    // Shares the search with the non-const version; the row is returned as const.
    return const_cast<Tfrm_WeldGroup *>(this)->row(option);
}

void Tfrm_WeldGroup::setKind(Kind kind)
{
    // The same kind with its row already current leaves the dialog unchanged, which is how the
    // constructor's setCurrentRow passes through.
    if (kind == m_kind && m_templates->currentRow() == int(kind))
        return;
    // The texts are kept under the old kind before m_kind changes; the other order would file the
    // old kind's texts under the new one.
    keepTexts();
    m_kind = kind;
    // A refusal belongs to a field of the kind being left.
    m_refused.clear();
    {
        // The blocker stops setCurrentRow from emitting currentRowChanged and calling setKind
        // again.
        const QSignalBlocker quiet(m_templates);
        m_templates->setCurrentRow(int(kind));
    }
    loadTexts(kind);
    showFieldsOf(kind);
    update();
}

void Tfrm_WeldGroup::keepTexts()
{
    // Keeps every line edit's text, shown or not. Texts of options the kind does not read are
    // stored too, and come back when that kind returns.
    for (const Row &r : m_rows) {
        if (const auto *field = qobject_cast<const QLineEdit *>(r.field))
            m_texts[std::size_t(m_kind)][r.option] = field->text();
    }
}

void Tfrm_WeldGroup::loadTexts(Kind kind)
{
    // Setting each field fires textChanged; with m_filling set, none of them recalculates, and the
    // caller runs one update afterwards.
    m_filling = true;
    for (const Row &r : m_rows) {
        if (auto *field = qobject_cast<QLineEdit *>(r.field))
            field->setText(m_texts[std::size_t(kind)].value(r.option, QStringLiteral("0")));
    }
    m_filling = false;
}

bool Tfrm_WeldGroup::reads(const QString &option) const
{
    // Only the angle template leaves out fields depending on the choice of layout; every other
    // kind reads all of its options.
    if (m_kind != Kind::Angle)
        return true;
    const auto layout = group::AngleLayout(
        qobject_cast<const QComboBox *>(row(QStringLiteral("layout"))->field)->currentIndex());
    // The L layout has no toe weld, so hf2 and l2 are not read; the Side layout has no end weld,
    // so hf3 and b are not read.
    if (layout == group::AngleLayout::L && (option == u"hf2" || option == u"l2"))
        return false;
    return layout != group::AngleLayout::Side || (option != u"hf3" && option != u"b");
}

void Tfrm_WeldGroup::showFieldsOf(Kind kind)
{
    const QStringList options = optionsOf(kind);
    for (Row &r : m_rows) {
        const bool shown = options.contains(r.option);
        // A switch's label and message are null, so only its check box is shown or hidden.
        for (QWidget *w : std::initializer_list<QWidget *> {r.label, r.field, r.message}) {
            if (w)
                w->setVisible(shown);
        }
        if (!r.label)
            continue;
        QString label;
        for (const LabelOf &l : Labels) {
            // A label that the template renames wins; Specs gives the label otherwise. The
            // full-width colon is added again each time.
            if (l.kind == kind && r.option == QLatin1String(l.option))
                label = QString::fromUtf16(l.label);
        }
        if (label.isEmpty()) {
            for (const Spec &spec : Specs) {
                if (r.option == QLatin1String(spec.option))
                    label = QString::fromUtf16(spec.label);
            }
        }
        r.label->setText(label + QStringLiteral("："));
    }
    // The welds' table belongs to the custom kind only.
    m_weldsBox->setVisible(kind == Kind::Custom);
}

void Tfrm_WeldGroup::inputChanged(const QString &option)
{
    if (m_filling)
        return;
    // What a field refused is said while the user goes on typing in it.
    for (auto it = m_refused.begin(); it != m_refused.end();) {
        it = it.key() == option ? std::next(it) : m_refused.erase(it);
    }
    if (option == u"steel") {
        auto *steel = qobject_cast<QComboBox *>(row(QStringLiteral("steel"))->field);
        auto *electrode = qobject_cast<QComboBox *>(row(QStringLiteral("electrode"))->field);
        auto *model = qobject_cast<QStandardItemModel *>(electrode->model());
        // Steel and electrode indexes are cast to their enums, so their lists follow the tables'
        // order.
        const auto chosen = check::Steel(steel->currentIndex());
        // Electrodes that the chosen steel has no fillet strength with are greyed out in the list,
        // when the list's model is a QStandardItemModel.
        for (int i = 0; model && i < electrode->count(); ++i)
            model->item(i)->setEnabled(
                check::filletStrength(chosen, check::Electrode(i)).has_value());
        // An electrode that is no longer allowed is replaced by the steel's default. The blocker
        // prevents a second check; the update below covers both changes.
        if (!check::filletStrength(chosen, check::Electrode(electrode->currentIndex()))) {
            const QSignalBlocker quiet(electrode);
            electrode->setCurrentIndex(int(check::defaultElectrode(chosen)));
        }
    }
    update();
}

bool Tfrm_WeldGroup::hasResult() const
{
    // True after a successful check, until the next failing one.
    return m_shown != nullptr;
}

QString Tfrm_WeldGroup::fault(const QString &option) const
{
    // The fault that check found for the field, as showReasons recorded it. A refused keystroke is
    // not a fault and does not appear here.
    if (option == u"welds")
        return m_weldsMessage->property("reason").toString();
    const Row *r = row(option);
    return r && r->message ? r->message->property("reason").toString() : QString();
}

namespace {

// The fields' values as the core takes them.
struct Values
{
    // Only the options that check read are present. A number missing from numbers gives 0, a
    // choice gives index 0, and a switch gives false.
    QHash<QString, double> numbers;
    QHash<QString, int> choices;
    QHash<QString, bool> switches;

    double number(const char *option) const { return numbers.value(QLatin1String(option)); }
    // Unlike number, tells a blank optional field (nullopt) apart from one holding 0.
    std::optional<double> optional(const char *option) const
    {
        const auto found = numbers.constFind(QLatin1String(option));
        return found == numbers.constEnd() ? std::nullopt : std::optional<double>(*found);
    }
    int choice(const char *option) const { return choices.value(QLatin1String(option)); }
    bool on(const char *option) const { return switches.value(QLatin1String(option)); }
};

group::Settings settingsOf(const Values &v)
{
    group::Settings s;
    // Each index becomes the enum of the same position, which relies on fillChoices filling the
    // lists in table order.
    s.steel = check::Steel(v.choice("steel"));
    s.electrode = check::Electrode(v.choice("electrode"));
    s.grade = weld::Grade(v.choice("grade"));
    s.dynamic = v.on("dynamic");
    s.lowHydrogen = v.on("low-hydrogen");
    s.site = v.on("site");
    s.oneSided = v.on("one-sided");
    s.runoff = v.on("runoff");
    return s;
}

group::Dimensions dimensionsOf(const Values &v)
{
    group::Dimensions d;
    d.l = v.number("l");
    d.b = v.number("b");
    d.h = v.number("h");
    d.tf = v.number("tf");
    d.hw = v.number("hw");
    d.tw = v.number("tw");
    d.t1 = v.number("t1");
    d.t2 = v.number("t2");
    d.hf = v.number("hf");
    d.theta = v.number("theta");
    return d;
}

group::Loads loadsOf(const Values &v)
{
    group::Loads l;
    l.normal = v.number("normal");
    l.shear = v.number("shear");
    l.shearX = v.number("shear-x");
    l.moment = v.number("moment");
    l.momentY = v.number("moment-y");
    l.torsion = v.number("torsion");
    l.e = v.optional("e");
    return l;
}

group::AngleInput angleOf(const Values &v)
{
    group::AngleInput in;
    in.layout = group::AngleLayout(v.choice("layout"));
    in.legs = group::AngleLegs(v.choice("legs"));
    in.k1 = v.optional("k1");
    // The list's index 0 stands for one angle and index 1 for two.
    in.angles = v.choice("angles") + 1;
    in.b = v.number("b");
    in.t1 = v.number("t1");
    in.t2 = v.number("t2");
    in.hf1 = v.number("hf1");
    in.hf2 = v.number("hf2");
    in.hf3 = v.number("hf3");
    in.l1 = v.optional("l1");
    in.l2 = v.optional("l2");
    in.wrap = v.on("wrap");
    in.normal = v.number("normal");
    in.settings = settingsOf(v);
    return in;
}

// A range of a single field, checked apart so that every bad field is said at once.
std::optional<group::Error> rangeFault(const QString &option, double value, check::Steel steel)
{
    // Every option starting with "hf" (hf, hf1, hf2, hf3) is a leg size, checked against MaxHf.
    const std::string name = option.toStdString();
    if (option.startsWith(u"hf"))
        return group::checkLength(name, value, group::MaxHf);
    if (option == u"l1" || option == u"l2")
        return group::checkLength(name, value, group::MaxLength);
    // A dimension is checked on a Dimensions that holds only this one value, so its own limit is
    // tested apart from the other fields. Options not listed, such as loads, k1 or e, have no
    // range of their own here.
    group::Dimensions d;
    for (auto [field, member] :
         {std::pair {"l", &group::Dimensions::l}, std::pair {"b", &group::Dimensions::b},
          std::pair {"h", &group::Dimensions::h}, std::pair {"tf", &group::Dimensions::tf},
          std::pair {"hw", &group::Dimensions::hw}, std::pair {"tw", &group::Dimensions::tw},
          std::pair {"t1", &group::Dimensions::t1}, std::pair {"t2", &group::Dimensions::t2},
          std::pair {"theta", &group::Dimensions::theta}}) {
        if (option == QLatin1String(field)) {
            d.*member = value;
            return group::checkDimensions(field, d, steel);
        }
    }
    return std::nullopt;
}

} // namespace

// reason must be empty on entry: the function fails whenever reason is non-empty at the end, and
// it writes reason only on a fault.
std::optional<std::vector<group::WeldLine>> Tfrm_WeldGroup::readWelds(QString &reason) const
{
    std::vector<group::WeldLine> welds;
    // Stops at the first bad cell or leg, naming its row counted from 1 and its column.
    for (int r = 0; r < m_welds->rowCount(); ++r) {
        std::array<double, WeldColumns> cells {};
        for (int c = 0; c < WeldColumns; ++c) {
            const QTableWidgetItem *item = m_welds->item(r, c);
            const std::optional<double> value
                = numberfield::numberOf(item ? item->text() : QString());
            if (!value) {
                reason = QStringLiteral("第 %1 行 %2 不是数值")
                             .arg(r + 1)
                             .arg(QLatin1String(WeldHeader[c]));
                return std::nullopt;
            }
            cells[std::size_t(c)] = *value;
        }
        // checkLength returns an error only when the value is out of range, so a value here means
        // the leg fails.
        if (group::checkLength("hf", cells[4], group::MaxHf)) {
            reason = QStringLiteral("第 %1 行 hf 应大于 0 且不大于 %2 mm")
                         .arg(r + 1)
                         .arg(num(group::MaxHf));
            return std::nullopt;
        }
        welds.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    // An empty table and too many welds fail only after every row has passed.
    if (welds.empty())
        reason = QStringLiteral("焊缝群没有焊缝");
    else if (welds.size() > group::MaxWelds)
        reason = QStringLiteral("焊缝最多 %1 条").arg(group::MaxWelds);
    if (!reason.isEmpty())
        return std::nullopt;
    return welds;
}

// First gathers every field's own fault so that all of them are shown at once, and calls the core
// only when there is none. Otherwise the core's single error, if any, is filed under the field it
// names.
std::optional<Shown> Tfrm_WeldGroup::check(QHash<QString, QString> &reasons)
{
    const QStringList options = optionsOf(m_kind);
    Values values;
    // The steel is read first; the Q345GJ and electrode messages depend on it.
    const auto steel = check::Steel(
        qobject_cast<QComboBox *>(row(QStringLiteral("steel"))->field)->currentIndex());
    for (const Row &r : m_rows) {
        // Fields that the kind does not show, or that the angle layout does not read, are left out
        // of Values and so read as 0, nullopt or false in the core's input.
        if (!options.contains(r.option) || !reads(r.option))
            continue;
        if (auto *list = qobject_cast<QComboBox *>(r.field)) {
            values.choices.insert(r.option, list->currentIndex());
        } else if (auto *toggle = qobject_cast<QCheckBox *>(r.field)) {
            values.switches.insert(r.option, toggle->isChecked());
        } else if (auto *field = qobject_cast<QLineEdit *>(r.field)) {
            // A blank optional field is left out and reaches the core as nullopt.
            if (r.type == Type::Optional && field->text().trimmed().isEmpty())
                continue;
            const std::optional<double> value = numberfield::numberOf(field->text());
            if (!value) {
                reasons.insert(r.option, QStringLiteral("请输入数值"));
                continue;
            }
            // The value is stored even when its range fails; because reasons is then non-empty,
            // the core is not called with it.
            values.numbers.insert(r.option, *value);
            if (auto error = rangeFault(r.option, *value, steel))
                reasons.insert(r.option, reasonOf(*error, steel));
        }
    }
    std::vector<group::WeldLine> welds;
    if (m_kind == Kind::Custom) {
        QString why;
        if (auto read = readWelds(why))
            welds = std::move(*read);
        else
            reasons.insert(QStringLiteral("welds"), why);
    }
    if (!reasons.isEmpty())
        return std::nullopt;

    // The core's error is filed under its field. A field with no row ends up in the status line
    // through showReasons.
    const auto fail = [&reasons, steel](const group::Error &error) {
        reasons.insert(QString::fromStdString(error.field), reasonOf(error, steel));
        return std::nullopt;
    };
    switch (group::info(m_kind).family) {
    case group::Family::Fillet: {
        group::FilletRequest request;
        request.kind = m_kind;
        request.dims = dimensionsOf(values);
        request.welds = std::move(welds);
        request.shearTo = group::ShearTo(values.choice("shear-to"));
        request.lap = values.on("lap");
        request.settings = settingsOf(values);
        request.loads = loadsOf(values);
        const group::Outcome<group::FilletResult> result = group::checkFillet(request);
        if (!result)
            return fail(result.error);
        // Only the fillet family reports the welds' file name, which shownOf receives with the
        // result.
        return shownOf(request, *result, m_weldsFile);
    }
    case group::Family::Angle: {
        const group::AngleInput input = angleOf(values);
        const group::Outcome<group::AngleResult> result = group::checkAngle(input);
        if (!result)
            return fail(result.error);
        return shownOf(input, *result);
    }
    case group::Family::Butt:
    // Butt and oblique share one request; Oblique takes its own check and the others check a butt
    // section.
    case group::Family::Oblique: {
        group::ButtRequest request;
        request.kind = m_kind;
        request.dims = dimensionsOf(values);
        request.settings = settingsOf(values);
        request.loads = loadsOf(values);
        if (m_kind == Kind::Oblique) {
            const group::Outcome<group::ObliqueResult> result = group::checkOblique(request);
            if (!result)
                return fail(result.error);
            return shownOf(request, *result);
        }
        const group::Outcome<group::ButtResult> result = group::checkButtSection(request);
        if (!result)
            return fail(result.error);
        return shownOf(request, *result);
    }
    }
    // Reached only for a family value that no case handles.
    return std::nullopt;
}

void Tfrm_WeldGroup::update()
{
    // While the program is filling inputs, the single update comes from the caller afterwards.
    if (m_filling)
        return;
    for (const Row &r : m_rows) {
        // The layout list stays enabled because it is what decides which of the angle fields are
        // read.
        if (r.option == u"layout")
            continue;
        const bool used = reads(r.option);
        r.field->setEnabled(used);
        if (r.label)
            r.label->setEnabled(used);
    }
    QHash<QString, QString> reasons;
    const std::optional<Shown> shown = check(reasons);
    showReasons(reasons);
    if (shown)
        showResult(*shown);
    else
        showNoResult(reasons);
    // Saving, printing and preview follow m_shown, which showResult sets and showNoResult resets.
    for (QPushButton *b : {m_saveAs, m_print, m_preview})
        b->setEnabled(m_shown != nullptr);
}

void Tfrm_WeldGroup::showReasons(const QHash<QString, QString> &reasons)
{
    for (const Row &r : m_rows) {
        if (!r.message)
            continue;
        // The "reason" property holds only the fault. The visible text falls back to the field's
        // refusal, so a refusal shows only while the field has no fault.
        const QString why = reasons.value(r.option);
        r.message->setProperty("reason", why);
        r.message->setText(why.isEmpty() ? m_refused.value(r.option) : why);
    }
    const QString welds = reasons.value(QStringLiteral("welds"));
    m_weldsMessage->setProperty("reason", welds);
    // The welds' message shows the fault, or else the kept refusal or file message, and is cleared
    // only when there is neither.
    if (!welds.isEmpty() || m_refused.contains(QStringLiteral("welds")))
        m_weldsMessage->setText(welds.isEmpty() ? m_refused.value(QStringLiteral("welds")) : welds);
    else
        m_weldsMessage->clear();
    // A fault of the group as a whole, which no field shows.
    QStringList others;
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it) {
        if (it.key() != u"welds" && !row(it.key()))
            others << it.value();
    }
    // Overwrites any earlier saving or printing message on every update; the pieces are joined by
    // a full-width semicolon.
    m_status->setText(others.join(u'；'));
}

void Tfrm_WeldGroup::showNoResult(const QHash<QString, QString> &reasons)
{
    m_shown.reset();
    m_reportView->clear();
    m_reportView->appendLine(QStringLiteral("输入有误，没有验算结果。请改正红字所说的输入："));
    for (const Row &r : m_rows) {
        // Each label's text already ends in the full-width colon, so label and reason read as one
        // line. Switches have no label and are not listed; faults with no row are only in the
        // status line.
        const QString why = reasons.value(r.option);
        if (!why.isEmpty() && r.label)
            m_reportView->appendLine(r.label->text() + why);
    }
    if (reasons.contains(QStringLiteral("welds")))
        m_reportView->appendLine(QStringLiteral("焊缝：") + reasons.value(QStringLiteral("welds")));
    m_report->showFromTop();
    for (QLabel *label : {m_section, m_actions, m_governing, m_verdict, m_utilisation, m_required})
        label->clear();
    m_bar->setValue(0);
    m_drawing->clear();
    m_weldResults->clear();
    m_rules->clear();
    m_useRequired->setEnabled(false);
}

void Tfrm_WeldGroup::showResult(const Shown &shown)
{
    // A copy that outlives the Shown argument; save, print, preview and useRequired read it until
    // the next update.
    m_shown = std::make_unique<Shown>(shown);
    check::writeLines(m_reportView.get(), shown.report);
    m_report->showFromTop();
    m_drawing->setLayout(shown.scene);
    m_section->setText(keptTogether(shown.section));
    m_actions->setText(keptTogether(shown.actions));
    m_governing->setText(keptTogether(shown.governing));

    m_weldResults->clear();
    m_weldResults->setHeaderLabels(shown.weldHeader);
    for (const QStringList &cells : shown.weldRows)
        new QTreeWidgetItem(m_weldResults, cells);

    m_rules->clear();
    QTreeWidgetItem *firstFailing = nullptr;
    for (const RuleRow &rule : shown.rules) {
        auto *item = new QTreeWidgetItem(
            m_rules,
            {rule.name, rule.where, rule.clause, rule.required, rule.provided,
             rule.ok ? QStringLiteral("✓ 满足") : QStringLiteral("✗ 不满足")});
        // The verdict column is coloured; its ok flag is also stored under Qt::UserRole for that
        // column.
        item->setForeground(5, rule.ok ? Good : Bad);
        item->setData(5, Qt::UserRole, rule.ok);
        // The first rule that fails is in view, wherever it comes in the list.
        if (!rule.ok && !firstFailing)
            firstFailing = item;
    }
    if (firstFailing)
        m_rules->scrollToItem(firstFailing);

    m_verdict->setText(shown.ok ? QStringLiteral("满足") : QStringLiteral("不满足"));
    setTextColour(m_verdict, shown.ok ? Good : Bad);
    // A NaN utilisation compares false, so it counts as failing and is coloured red.
    const bool within = shown.utilisation <= 1;
    // The bar is capped at full. An infinite or NaN utilisation fills it too. A finite value of
    // 0.8374 gives 837 of 1000.
    m_bar->setValue(std::isfinite(shown.utilisation)
                        ? int(std::lround(std::min(shown.utilisation, 1.0) * 1000))
                        : 1000);
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Highlight, within ? Good : Bad);
    m_bar->setPalette(palette);
    // A strength rule built only so that the utilisation is formatted as the rule table's cells
    // format it.
    const check::Rule strength {
        .id = check::RuleId::Strength, .required = 1, .provided = shown.utilisation, .ok = within};
    m_utilisation->setText(check::ruleValues(strength, check::RuleStyle::Cell).provided);
    setTextColour(m_utilisation, within ? Good : Bad);

    m_required->setText(shown.required);
    // The adopt button is enabled only when the result offers values to fill in.
    m_useRequired->setEnabled(!shown.fill.isEmpty());
}

void Tfrm_WeldGroup::sayRefused(const QString &option)
{
    const Row *r = row(option);
    const auto *field = r ? qobject_cast<const QLineEdit *>(r->field) : nullptr;
    const auto *validator
        = field ? dynamic_cast<const numberfield::Validator *>(field->validator()) : nullptr;
    // Nothing is recorded when the field has no number validator or the validator gave no reason.
    if (!validator || validator->lastRefusal().isEmpty())
        return;
    // Kept so that the next showReasons still shows it; inputChanged drops it once another option
    // changes.
    m_refused.insert(option, validator->lastRefusal());
    // A fault already shown beside the field takes precedence over the refusal.
    if (r->message->property("reason").toString().isEmpty())
        r->message->setText(validator->lastRefusal());
}

void Tfrm_WeldGroup::useRequired()
{
    if (!m_shown || m_shown->fill.isEmpty())
        return;
    // A copy of the pairs, since update at the end replaces m_shown.
    const QList<QPair<QString, QString>> fill = m_shown->fill;
    m_filling = true;
    for (const auto &[option, text] : fill) {
        // For the custom kind a required leg is written into the hf column of every weld row.
        if (m_kind == Kind::Custom && option == u"hf") {
            for (int r = 0; r < m_welds->rowCount(); ++r)
                m_welds->setItem(r, WeldColumns - 1, new QTableWidgetItem(text));
        } else if (auto *field = qobject_cast<QLineEdit *>(row(option)->field)) {
            field->setText(text);
        }
    }
    // The filling flag keeps each setText and setItem from checking on its own; one update runs
    // after all of them.
    m_filling = false;
    update();
}

void Tfrm_WeldGroup::setWelds(const std::vector<group::WeldLine> &welds)
{
    // std::exchange restores the caller's flag afterwards, so during construction, with m_filling
    // set, the closing update stays silent.
    const bool filling = std::exchange(m_filling, true);
    m_welds->setRowCount(int(welds.size()));
    for (int r = 0; r < int(welds.size()); ++r) {
        const group::WeldLine &w = welds[std::size_t(r)];
        const double cells[WeldColumns] = {w.x1, w.y1, w.x2, w.y2, w.hf};
        for (int c = 0; c < WeldColumns; ++c)
            m_welds->setItem(r, c, new QTableWidgetItem(check::inputText(cells[c])));
    }
    m_filling = filling;
    update();
}

void Tfrm_WeldGroup::setWeldsMessage(const QString &text)
{
    // Stored as the welds' refusal, so it survives further edits of the table. inputChanged drops
    // it when another option changes; a successful paste, load or save removes it.
    m_refused.insert(QStringLiteral("welds"), text);
    m_weldsMessage->setText(text);
}

bool Tfrm_WeldGroup::pasteWelds(const QString &text)
{
    QList<QStringList> block;
    // Lines are split at '\n' with any '\r' removed, and cells at tabs, as a spreadsheet copies
    // them; blank lines are skipped.
    for (QString line : text.split(u'\n')) {
        line.remove(u'\r');
        if (line.trimmed().isEmpty())
            continue;
        block << line.split(u'\t');
    }
    // A header copied with the block is no weld.
    if (!block.isEmpty()
        && block.first().join(u',').trimmed() == check::tableText(group::WeldsHeader))
        block.removeFirst();
    // The block is placed at the current cell, or at the top-left corner when there is none.
    const int top = std::max(0, m_welds->currentRow());
    const int left = std::max(0, m_welds->currentColumn());
    // Every check runs before anything is written, so a refused paste leaves the table unchanged
    // and only sets the message.
    for (qsizetype r = 0; r < block.size(); ++r) {
        // A row too wide for the columns right of `left` is refused. Pasting 5 cells into column 1
        // fails, because 1 + 5 > 5.
        if (left + block[r].size() > WeldColumns) {
            setWeldsMessage(
                QStringLiteral("未粘贴：第 %1 行超出 %2 列").arg(r + 1).arg(WeldColumns));
            return false;
        }
        for (qsizetype c = 0; c < block[r].size(); ++c) {
            if (block[r][c].trimmed().size() > numberfield::MaxChars) {
                setWeldsMessage(QStringLiteral("未粘贴：第 %1 行第 %2 格超过 %3 个字符")
                                    .arg(r + 1)
                                    .arg(c + 1)
                                    .arg(numberfield::MaxChars));
                return false;
            }
            if (!numberfield::numberOf(block[r][c])) {
                setWeldsMessage(QStringLiteral("未粘贴：第 %1 行第 %2 格“%3”不是数值")
                                    .arg(r + 1)
                                    .arg(c + 1)
                                    .arg(block[r][c].left(numberfield::MaxChars)));
                return false;
            }
        }
    }
    // For example, a 3-row block at row 8 needs 11 rows, and is refused when MaxWelds is smaller.
    if (block.isEmpty() || top + block.size() > qsizetype(group::MaxWelds)) {
        setWeldsMessage(block.isEmpty()
                            ? QStringLiteral("未粘贴：剪贴板中没有数值")
                            : QStringLiteral("未粘贴：焊缝最多 %1 条").arg(group::MaxWelds));
        return false;
    }
    m_refused.remove(QStringLiteral("welds"));
    m_filling = true;
    // The table grows to hold the block and never shrinks. Two rows pasted at row 3 of a 2-row
    // table give 5 rows, with row 2 left empty.
    m_welds->setRowCount(std::max(m_welds->rowCount(), int(top + block.size())));
    for (qsizetype r = 0; r < block.size(); ++r) {
        for (qsizetype c = 0; c < block[r].size(); ++c)
            m_welds->setItem(int(top + r), int(left + c),
                             new QTableWidgetItem(block[r][c].trimmed()));
    }
    m_filling = false;
    // One check after all the cells; setItem's itemChanged signals returned early while m_filling
    // was set.
    update();
    // True when the block was pasted, false when a message has explained why not.
    return true;
}

void Tfrm_WeldGroup::loadWelds()
{
    // The save request structure is reused for an open dialog; its mode selects opening.
    dialogs::SaveRequest request;
    request.title = QStringLiteral("读入焊缝");
    request.filters = {QStringLiteral("CSV (*.csv)")};
    request.selectedFilter = request.filters.constFirst();
    request.owner = this;
    request.mode = dialogs::FileMode::Open;
    const std::optional<dialogs::SaveAnswer> answer = dialogs::askOpenFileName(request);
    if (!answer)
        return;
    const group::Outcome<std::vector<group::WeldLine>> welds
        = group::readWelds(QFile::encodeName(answer->fileName).toStdString());
    if (!welds) {
        // The message names the file and the reason; the table is left as it was.
        setWeldsMessage(QStringLiteral("未能读入 %1：%2")
                            .arg(QFileInfo(answer->fileName).fileName(), fileReason(welds.error)));
        return;
    }
    m_refused.remove(QStringLiteral("welds"));
    // Set before setWelds, so the update it runs already carries the new file name into shownOf.
    m_weldsFile = QFileInfo(answer->fileName).fileName();
    setWelds(*welds);
}

void Tfrm_WeldGroup::saveWelds()
{
    QString why;
    // The table is checked first, so a file is written only from welds that readWelds accepts, and
    // the dialog is skipped when they fail.
    const std::optional<std::vector<group::WeldLine>> welds = readWelds(why);
    if (!welds) {
        setWeldsMessage(QStringLiteral("未保存：") + why);
        return;
    }
    dialogs::SaveRequest request;
    request.title = QStringLiteral("保存焊缝");
    // Offers the name of the last file read or saved, or a default name.
    request.fileName = m_weldsFile.isEmpty() ? QStringLiteral("welds.csv") : m_weldsFile;
    request.filters = {QStringLiteral("CSV (*.csv)")};
    request.selectedFilter = request.filters.constFirst();
    request.owner = this;
    const std::optional<dialogs::SaveAnswer> answer = dialogs::askSaveFileName(request);
    if (!answer)
        return;
    // Numbers with "." whatever the locale, as the command line reads them.
    QByteArray text = QByteArray(group::WeldsHeader.data(), qsizetype(group::WeldsHeader.size()));
    text += '\n';
    for (const group::WeldLine &w : *welds) {
        QStringList cells;
        for (const double value : {w.x1, w.y1, w.x2, w.y2, w.hf})
            cells << QString::fromStdString(group::number(value));
        // The number texts are ASCII, so the Latin-1 conversion keeps them as they are.
        text += cells.join(u',').toLatin1() + '\n';
    }
    QFile file(answer->fileName);
    // A failure to open, a short write or a failed flush each count as not saved, and the message
    // quotes the file's error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()
        || !file.flush()) {
        setWeldsMessage(QStringLiteral("未能保存到 %1：%2")
                            .arg(QFileInfo(answer->fileName).fileName(), file.errorString()));
        return;
    }
    m_refused.remove(QStringLiteral("welds"));
    m_weldsFile = QFileInfo(answer->fileName).fileName();
    // A successful save clears the welds' message.
    m_weldsMessage->setText(QString());
}

const sheet::GroupCalculation *Tfrm_WeldGroup::calculation() const
{
    // Points into m_shown, so the pointer is valid only until the next update replaces or resets
    // the result.
    return m_shown ? &m_shown->calculation : nullptr;
}

void Tfrm_WeldGroup::saveSheetAs()
{
    if (!m_shown)
        return;
    // The lambda works on this copy, so the document is made from the result as it was when the
    // button was pressed, even if m_shown changes before the lambda runs.
    const sheet::GroupCalculation calculation = m_shown->calculation;
    // m_lastSave is passed to every save, so it carries from one save to the next; the status line
    // shows the text that saveAs returns.
    m_status->setText(sheetfile::saveAs(
        this, m_lastSave, QStringLiteral("Jointrix-group.pdf"), QStringLiteral("验算书"),
        [&calculation] { return sheet::makeGroupDocument(calculation); }));
}

void Tfrm_WeldGroup::printOrPreview(bool preview)
{
    if (!m_shown)
        return;
    // The document is built from the current result before printing or previewing starts.
    const auto document = sheet::makeGroupDocument(m_shown->calculation);
    // Success clears the status line; a failure says that the sheet was not printed.
    m_status->setText(sheetfile::print(*document, preview, this)
                          ? QString()
                          : QStringLiteral("验算书未能打印。"));
}
