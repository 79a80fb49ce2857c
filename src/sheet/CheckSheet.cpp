/*
 * Builds the weld-check sheet as a QTextDocument: title lines, an inputs table with the joint
 * diagram, the strength design values with their source, the calculation steps, a rules table and
 * a verdict. Tables, headings and plain lines go straight through Paragraphs. The strengths, steps
 * and verdict are written with TLxobj::WriteLine into separate documents held by ReportLines,
 * which Paragraphs::report then takes, so they get the report's styles and sub- and superscripts.
 * The step and verdict lines come from check::reportLines and are picked out by their position
 * relative to the rule count. The free functions below supply the text of each cell.
 */
#include "sheet/CheckSheet.h"

#include "check/CheckReport.h"
#include "platform/fonts/Fonts.h"
#include "platform/jpeg/Jpeg.h"
#include "platform/numtext/NumText.h"
#include "platform/resource/Resource.h"
#include "report/uBaseClass.h"
#include "sheet/SheetText.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace sheet {

namespace {

// Indexed by CheckField value in enum order; label() reads it, so its order must follow the
// enum's.
const char16_t *const Labels[CheckFieldCount] = {
    u"焊缝连接形式",        u"钢材牌号",          u"焊条型号",         u"焊缝质量等级",
    u"板件厚度 t1 (mm)",    u"板件厚度 t2 (mm)",  u"焊脚尺寸 hf (mm)", u"焊缝长度 lf (mm)",
    u"垂直焊缝的力 N (kN)", u"沿焊缝的力 V (kN)", u"直接承受动力荷载", u"低氢焊接或预热",
    u"高空施焊的现场焊缝",  u"单面焊且无垫板",    u"设引弧板",
};

// Foreground of the verdict cell in the rules table: Good for a rule that holds, Bad otherwise.
const QColor Good(0, 128, 0);
const QColor Bad(255, 0, 0);
constexpr double Body = 12; // points, as the nominal sheet's text
constexpr double InputsBody = 10.5;
constexpr int DiagramSide = 125; // the diagram's side in the document's pixels (1/96 inch)

QString yesNo(bool value)
{
    return value ? QStringLiteral("是") : QStringLiteral("否");
}

// Lines written by the report writer, in the report's styles and with its sub- and
// superscripts.
class ReportLines
{
public:
    // m_document is declared before m_view, so the view is built on a document that already exists
    // and is destroyed before it.
    ReportLines()
        : m_view(&m_document)
    { }

    // Each line goes through the report writer's style table and "$"/"#" markup.
    void add(const QString &line, quint8 style) { TLxobj::WriteLine(&m_view, line, style); }
    QTextDocument &document() { return m_document; }

private:
    QTextDocument m_document;
    TReportView m_view;
};

// The report's style of plain body text.
constexpr quint8 BodyStyle = 3;

QTextTableFormat tableFormat(double border)
{
    QTextTableFormat format;
    format.setBorder(border);
    format.setBorderStyle(border > 0 ? QTextFrameFormat::BorderStyle_Solid
                                     : QTextFrameFormat::BorderStyle_None);
    format.setBorderCollapse(true);
    // Borderless tables (border 0) get no border style and a padding of 1; bordered ones get
    // solid, collapsed lines with a padding of 3.
    format.setCellPadding(border > 0 ? 3 : 1);
    format.setCellSpacing(0);
    format.setAlignment(Qt::AlignLeft);
    format.setBorderBrush(Qt::black);
    format.setTopMargin(4);
    format.setBottomMargin(8);
    return format;
}

// The inputs the check reads, two to a row, with the diagram beside them.
void addInputs(Paragraphs &out, const CheckCalculation &calculation, QTextDocument *document)
{
    QList<CheckField> fields;
    // Filtering keeps the enum order, so labels fill the table left to right, then top to bottom.
    for (int i = 0; i < CheckFieldCount; ++i) {
        if (usedBy(CheckField(i), calculation.input.form))
            fields << CheckField(i);
    }
    // Two fields to a row, rounded up: a butt joint uses 14 of the 15 fields and needs 7 rows, any
    // other form uses 12 and needs 6.
    const int rows = int((fields.size() + 1) / 2);
    QTextTableFormat format = tableFormat(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Label, value, label, value and diagram; the five widths add up to 100%.
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 25),
                                      QTextLength(QTextLength::PercentageLength, 16),
                                      QTextLength(QTextLength::PercentageLength, 25),
                                      QTextLength(QTextLength::PercentageLength, 14),
                                      QTextLength(QTextLength::PercentageLength, 20)});
    QTextTable *table = out.table(rows, 5, format);
    // A size smaller than the text's keeps every label and value on one line.
    const QTextCharFormat body = textFormat(InputsBody);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int row = int(i / 2);
        // Field i goes to row i/2 and to column 0 or 2; for example, i = 5 goes to row 2, column
        // 2.
        const int column = int(i % 2) * 2;
        setCell(table, row, column, label(fields[i]) + QStringLiteral("："), body);
        setCell(table, row, column + 1, valueText(fields[i], calculation.input), body);
    }
    // The diagram column is merged over every row, so the picture sits beside the whole list.
    table->mergeCells(0, 4, rows, 1);
    const QImage picture = diagram(calculation.input.form);
    // A missing resource or a failed decode leaves the merged cell empty.
    if (!picture.isNull()) {
        // A data URL: the HTML file carries its picture, and every writer finds it by name.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString name
            = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        // The data URL serves as the resource's name, and the decoded image is registered under
        // it, so the document shows it without loading the URL.
        document->addResource(QTextDocument::ImageResource, QUrl(name), picture);
        QTextImageFormat image;
        image.setName(name);
        image.setWidth(DiagramSide);
        image.setHeight(DiagramSide);
        QTextCursor cell = table->cellAt(0, 4).firstCursorPosition();
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        // The alignment is set on the cell's first block before the image goes in, so the picture
        // sits against the right edge.
        cell.setBlockFormat(right);
        cell.insertImage(image);
    }
}

void addStrengths(Paragraphs &out, const CheckCalculation &calculation)
{
    const check::CheckStrengths &s = calculation.result.strengths;
    ReportLines lines;
    // In the markup, "f$t$#w#" gives f with subscript t and superscript w, and "#2#" gives the
    // squared unit.
    const auto line = [&lines](const QString &name, double value) {
        lines.add(name + QStringLiteral("=") + numberText(value) + QStringLiteral("N/mm#2#"),
                  BodyStyle);
    };
    // Butt welds list their tensile, compressive and shear strengths; every other form lists only
    // the fillet strength.
    if (calculation.input.form == weld::Form::Butt) {
        line(QStringLiteral("抗拉强度 f$t$#w#"), s.ft);
        line(QStringLiteral("抗压强度 f$c$#w#"), s.fc);
        line(QStringLiteral("抗剪强度 f$v$#w#"), s.fv);
    } else {
        line(QStringLiteral("角焊缝强度 f$f$#w#"), s.fw);
    }
    namespace gb = check::gb50017;
    // The factors as the standard writes them, with a full stop whatever the locale.
    QStringList factors;
    if (calculation.input.site)
        factors << QStringLiteral("高空施焊的现场焊缝 × ") + QString::number(gb::SiteFactor);
    if (calculation.input.form == weld::Form::Butt && calculation.input.oneSided)
        factors << QStringLiteral("单面焊且无垫板 × ") + QString::number(gb::OneSidedFactor);
    QString source = QStringLiteral("来源：") + check::tableText(gb::Code) + QStringLiteral(" 表")
        + check::tableText(gb::clause::StrengthTable) + QStringLiteral("（")
        + displayText(calculation.input.steel) + QStringLiteral(" 钢");
    // The electrode is named only for non-butt forms, matching the single fw line above.
    if (calculation.input.form != weld::Form::Butt)
        source += QStringLiteral("，") + displayText(calculation.input.electrode)
            + QStringLiteral("焊条");
    source += QStringLiteral("）");
    // The reduction clause and its factors are added only when at least one factor applies; two
    // factors, as for a one-sided butt site weld, are joined by "，".
    if (!factors.isEmpty())
        source += QStringLiteral("，已乘折减系数（") + check::tableText(gb::clause::Reduction)
            + QStringLiteral("）：") + factors.join(QStringLiteral("，"));
    lines.add(source, BodyStyle);
    out.report(lines.document());
}

void addRules(Paragraphs &out, const check::CheckResult &result)
{
    QTextTableFormat format = tableFormat(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // One header row plus one row per rule.
    QTextTable *table = out.table(int(result.rules.size()) + 1, 5, format);
    const QTextCharFormat body = textFormat(Body);
    const QString heads[] = {QStringLiteral("规则"), QStringLiteral("条文"), QStringLiteral("要求"),
                             QStringLiteral("实际"), QStringLiteral("结论")};
    for (int column = 0; column < 5; ++column)
        setCell(table, 0, column, heads[column], body);
    int row = 1;
    for (const check::Rule &rule : result.rules) {
        const RuleCells cells = ruleCells(rule);
        setCell(table, row, 0, cells.name, body);
        setCell(table, row, 1, check::tableText(check::Code) + QStringLiteral(" ") + cells.clause,
                body);
        setCell(table, row, 2, cells.required, body);
        setCell(table, row, 3, cells.provided, body);
        QTextCharFormat verdict = body;
        verdict.setForeground(rule.ok ? Good : Bad);
        setCell(table, row, 4, rule.ok ? QStringLiteral("满足") : QStringLiteral("不满足"),
                verdict);
        ++row;
    }
}

} // namespace

QString numberText(double value)
{
    // Unlike TLxobj::FormatNumber, this keeps the sign and does no rounding to decimals.
    return numtext::generalText(value, 15);
}

QString utilisationText(double utilisation)
{
    // The strength rule's provided value, in the cells' style.
    return check::ruleValues({.id = check::RuleId::Strength,
                              .required = 1,
                              .provided = utilisation,
                              .ok = utilisation <= 1},
                             check::RuleStyle::Cell)
        .provided;
}

RuleCells ruleCells(const check::Rule &rule)
{
    const check::RuleInfo &info = check::info(rule.id);
    // The relation sign and a space go in front of the required value, so that column reads like
    // "≤ 1".
    const QString relation = check::relationSign(info.relation) + u' ';
    const check::RuleValues values = check::ruleValues(rule, check::RuleStyle::Cell);
    // The rule text is UTF-16 and the clause is Latin-1, each read over its stated size, since
    // neither is taken as null-terminated.
    return {QString::fromUtf16(info.text.data(), qsizetype(info.text.size())),
            QString::fromLatin1(rule.clause.data(), qsizetype(rule.clause.size())),
            relation + values.required, values.provided};
}

QString label(CheckField field)
{
    return QString::fromUtf16(Labels[std::size_t(field)]);
}

bool usedBy(CheckField field, weld::Form form)
{
    const bool butt = form == weld::Form::Butt;
    switch (field) {
    case CheckField::Grade:
    case CheckField::OneSided:
    case CheckField::Runoff:
        // Grade, OneSided and Runoff apply to butt welds only and Hf to other forms only; every
        // other field applies to all forms.
        return butt;
    case CheckField::Hf:
        return !butt;
    default:
        return true;
    }
}

QString valueText(CheckField field, const check::CheckInput &input)
{
    switch (field) {
    case CheckField::Form:
        return weld::displayText(input.form);
    case CheckField::Steel:
        return displayText(input.steel);
    case CheckField::Electrode:
        return displayText(input.electrode);
    case CheckField::Grade:
        return weld::displayText(input.grade);
    case CheckField::T1:
        return check::inputText(input.t1);
    case CheckField::T2:
        return check::inputText(input.t2);
    case CheckField::Hf:
        return check::inputText(input.hf);
    case CheckField::Lf:
        return check::inputText(input.lf);
    case CheckField::Normal:
        return check::inputText(input.normal);
    case CheckField::Shear:
        return check::inputText(input.shear);
    case CheckField::Dynamic:
        return yesNo(input.dynamic);
    case CheckField::LowHydrogen:
        return yesNo(input.lowHydrogen);
    case CheckField::Site:
        return yesNo(input.site);
    case CheckField::OneSided:
        return yesNo(input.oneSided);
    case CheckField::Runoff:
        return yesNo(input.runoff);
    }
    // Reached only by a value outside the enum, which gives an empty cell.
    return {};
}

CheckCalculation checkCalculation(const check::CheckInput &input, const QDateTime &time)
{
    // Runs the check once and keeps its result next to its input and time, so the whole sheet
    // shows one result.
    return {input, check::check(input), time};
}

QImage diagram(weld::Form form)
{
    // The resource name is "jpg" followed by the form's code plus 1; for example, code 0 gives
    // "jpg1". A missing resource gives a null image.
    const QString name = QStringLiteral("jpg") + QString::number(weld::code(form) + 1);
    const std::optional<QByteArray> picture = resource::rawData(name);
    return picture ? jpeg::decode(*picture).image : QImage();
}

std::unique_ptr<QTextDocument> makeCheckDocument(const CheckCalculation &calculation)
{
    // Runs before any text is added, so the font substitutes are in place when the document first
    // resolves its fonts.
    fonts::installSubstitutes();
    const check::CheckInput &input = calculation.input;
    const check::CheckResult &result = calculation.result;
    auto document = std::make_unique<QTextDocument>();
    document->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Jointrix"));
    document->setDefaultFont(QFont(sheetFaces(), 12));

    Paragraphs out(document.get());
    out.add(QStringLiteral("Jointrix"), textFormat(22));
    out.add(QStringLiteral("焊缝连接验算书 — ") + QString::fromLatin1(check::Code.data())
                + QStringLiteral("（") + weld::displayText(input.form) + QStringLiteral("）"),
            textFormat(14));
    out.add(QStringLiteral("验算时间：")
                + calculation.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            textFormat(Body));

    out.heading(QStringLiteral("已知参数"));
    addInputs(out, calculation, document.get());

    out.heading(QStringLiteral("强度设计值"));
    addStrengths(out, calculation);

    // The report's lines: its heading and the inputs' line are above, the rules' lines are
    // the table; the steps, the shortest length that passes and the verdict are its own.
    const QVector<check::ReportLine> lines = check::reportLines(input, result);
    const qsizetype rulesStart = lines.size() - qsizetype(result.rules.size()) - 2;
    out.heading(QStringLiteral("验算过程"));
    ReportLines steps;
    for (qsizetype i = 2; i < rulesStart; ++i)
        steps.add(lines[i].text, lines[i].style);
    out.report(steps.document());

    out.heading(QStringLiteral("规则验算"));
    addRules(out, result);

    out.heading(QStringLiteral("结论"));
    ReportLines verdict;
    // With no utilisation in the result, NaN is passed, and utilisationText reports it as not ok.
    verdict.add(QStringLiteral("利用率：η=") + utilisationText(result.utilisation.value_or(NAN)),
                BodyStyle);
    for (qsizetype i = lines.size() - 2; i < lines.size(); ++i)
        verdict.add(lines[i].text, lines[i].style);
    out.report(verdict.document());
    // Runs last, so it reaches every block and table cell added above.
    useSheetFaces(*document);
    return document;
}

} // namespace sheet
