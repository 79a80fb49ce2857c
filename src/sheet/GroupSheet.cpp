/*
 * Builds the group sheet as one QTextDocument from a GroupCalculation. makeGroupDocument fetches
 * the group's report lines through reportOf, then cuts them with partsOf, using the rule count,
 * into the inputs, the steps and the closing lines. It writes the title block, the inputs, the
 * embedded drawing, the steps, the tables of the result's kind and the verdict, in that order.
 * Each section goes through one Paragraphs writer that appends to the document, and ReportText
 * documents hold the report's lines at one size. Each std::visit pairs the result alternative with
 * its matching request alternative, so the two must belong to the same family.
 */
#include "sheet/GroupSheet.h"

#include "check/CheckReport.h"
#include "drawing/GroupDrawing.h"
#include "group/GroupReport.h"
#include "platform/fonts/Fonts.h"
#include "report/uBaseClass.h"
#include "sheet/CheckSheet.h"
#include "sheet/SheetText.h"

#include <QBuffer>
#include <QPainter>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>

namespace sheet {

namespace {

// Verdict colours: green for a held rule or 满足, red otherwise.
const QColor Good(0, 128, 0);
const QColor Bad(255, 0, 0);
constexpr double Body = 9; // points: the report's steps
constexpr double Cells = 8.5; // the tables', so that a template's sheet keeps to one page
// The drawing's frame, and its size on the page in the document's pixels (1/96 inch).
const QRectF DrawingFrame(0, 0, 420, 160);
constexpr double DrawingWidth = 560;

// Lines written by the report writer, in the report's styles and with its sub- and
// superscripts, at one size.
class ReportText
{
public:
    // m_view is built on m_document, which is declared first and so already exists when the view
    // is constructed.
    ReportText()
        : m_view(&m_document)
    { }

    // Hands one report line and its style number to the report writer through the view, which
    // writes into m_document.
    void add(const QString &line, quint8 style) { TLxobj::WriteLine(&m_view, line, style); }
    // Sets every character in the document to `points` and returns the document, ready to hand to
    // Paragraphs::report.
    QTextDocument &document(double points)
    {
        QTextCursor all(&m_document);
        all.select(QTextCursor::Document);
        QTextCharFormat size;
        size.setFontPointSize(points);
        // Merging changes only the size, so each line keeps the other character properties the
        // report writer gave it, such as sub- and superscripts.
        all.mergeCharFormat(size);
        return m_document;
    }

private:
    QTextDocument m_document;
    TReportView m_view;
};

// Report style number given to the utilisation line of the verdict.
constexpr quint8 BodyStyle = 3;

// A heading smaller and closer than the other sheets': a group has more to show on its page.
void heading(Paragraphs &out, const QString &text)
{
    out.add(text, textFormat(12), spacedBlock(4));
}

// Collapsed solid black 1-pixel borders, full page width, left aligned and tight padding; every
// table of this sheet uses this format.
QTextTableFormat tableFormat()
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(1);
    format.setCellSpacing(0);
    format.setAlignment(Qt::AlignLeft);
    format.setBorderBrush(Qt::black);
    format.setTopMargin(3);
    format.setBottomMargin(6);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // A table carried over to the next page takes its header with it.
    format.setHeaderRowCount(1);
    return format;
}

// A table with its header row and one row a list of cells.
void addTable(Paragraphs &out, const QStringList &heads, const QList<QStringList> &rows,
              const QList<int> &verdictRows = {})
{
    // One row more than `rows` for the header. A row with fewer cells than `heads` leaves its last
    // cells empty.
    QTextTable *table = out.table(int(rows.size()) + 1, int(heads.size()), tableFormat());
    const QTextCharFormat body = textFormat(Cells);
    for (int column = 0; column < heads.size(); ++column)
        setCell(table, 0, column, heads[column], body);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            QTextCharFormat format = body;
            // Only the rows listed in verdictRows colour their last cell: green when it reads
            // exactly 满足, red for anything else.
            if (verdictRows.contains(row) && column == rows[row].size() - 1)
                format.setForeground(rows[row][column] == QStringLiteral("满足") ? Good : Bad);
            setCell(table, row + 1, column, rows[row][column], format);
        }
    }
}

QString v(double value)
{
    // Numbers are written as the check sheet writes them, so the same value reads the same on both
    // sheets.
    return check::valueText(value);
}

bool isStrength(group::RuleId id)
{
    // For these three rules the provided value is a utilisation, written by utilisationText and
    // not as a plain number.
    return id == group::RuleId::Strength || id == group::RuleId::ShearStrength
        || id == group::RuleId::CombinedStrength;
}

// The rules' rows: the rule, what it applies to, its clause, what it requires and what is
// provided, 满足 or 不满足.
QList<QStringList> ruleRows(const std::vector<group::Rule> &rules,
                            const std::function<QString(const group::Rule &)> &subject)
{
    // Builds six cells per rule. addRuleMatrix reads cells 3, 4 and 5 by index, so their order
    // must stay.
    QList<QStringList> rows;
    for (const group::Rule &rule : rules) {
        const group::RuleInfo &info = group::info(rule.id);
        // The relation sign and a space go before the required value, as in "≥ 64".
        const QString relation = check::relationSign(info.relation) + u' ';
        const bool strength = isStrength(rule.id);
        rows << QStringList {
            check::tableText(info.text),
            subject(rule),
            QStringLiteral("GB 50017-2017 ")
                + QString::fromLatin1(rule.clause.data(), qsizetype(rule.clause.size())),
            relation + v(rule.required),
            strength ? utilisationText(rule.provided) : v(rule.provided),
            rule.ok ? QStringLiteral("满足") : QStringLiteral("不满足")};
    }
    return rows;
}

// The rules of welds that each have several, as a table a weld a row and a rule a column:
// each cell what the rule requires, what the weld provides, and 满足 or 不满足 (in red when
// not), so that a template's sheet keeps to one page.
void addRuleMatrix(Paragraphs &out, const std::vector<group::Rule> &rules,
                   const std::function<QString(int)> &weldName)
{
    // Columns and welds keep the order in which they first appear, without duplicates. Rules (weld
    // 0, A), (weld 0, B), (weld 1, A) give columns A, B and weld rows 0, 1.
    std::vector<group::RuleId> columns;
    std::vector<int> welds;
    for (const group::Rule &rule : rules) {
        if (std::find(columns.begin(), columns.end(), rule.id) == columns.end())
            columns.push_back(rule.id);
        if (std::find(welds.begin(), welds.end(), rule.weld) == welds.end())
            welds.push_back(rule.weld);
    }
    // The subject is left empty because only the required, provided and verdict cells are used
    // here.
    const QList<QStringList> cells = ruleRows(rules, [](const group::Rule &) { return QString(); });
    QStringList heads {QStringLiteral("焊缝")};
    for (const group::RuleId id : columns) {
        const group::RuleInfo &info = group::info(id);
        // The header takes its clause from the first rule with this id; the id came from the
        // rules, so one is always found.
        QString clause;
        for (const group::Rule &rule : rules) {
            if (rule.id == id) {
                clause = QString::fromLatin1(rule.clause.data(), qsizetype(rule.clause.size()));
                break;
            }
        }
        heads << check::tableText(info.text) + QStringLiteral(" ") + clause;
    }
    // One row per weld and one column per rule id, each plus one, for the header and the weld name
    // column.
    QTextTable *table = out.table(int(welds.size()) + 1, int(heads.size()), tableFormat());
    const QTextCharFormat body = textFormat(Cells);
    for (int column = 0; column < heads.size(); ++column)
        setCell(table, 0, column, heads[column], body);
    // An empty cell would take the document's larger size, and its row with it.
    for (int row = 1; row <= int(welds.size()); ++row) {
        for (int column = 1; column < heads.size(); ++column)
            table->cellAt(row, column).firstCursorPosition().setBlockCharFormat(body);
    }
    // Each rule of this weld goes into its id's column, as "≥ 64 / 184 满足", coloured by its own ok
    // flag.
    for (std::size_t row = 0; row < welds.size(); ++row) {
        setCell(table, int(row) + 1, 0, weldName(welds[row]), body);
        for (std::size_t k = 0; k < rules.size(); ++k) {
            if (rules[k].weld != welds[row])
                continue;
            // The id is always in `columns` because the columns were collected from these same
            // rules.
            const auto column = std::find(columns.begin(), columns.end(), rules[k].id);
            const QStringList &c = cells[qsizetype(k)];
            QTextCharFormat format = body;
            format.setForeground(rules[k].ok ? Good : Bad);
            setCell(table, int(row) + 1, int(column - columns.begin()) + 1,
                    c[3] + QStringLiteral(" / ") + c[4] + QStringLiteral(" ") + c[5], format);
        }
    }
}

// The indices 0 to count − 1, so addTable colours the verdict of every row.
QList<int> allRows(qsizetype count)
{
    QList<int> rows;
    for (int i = 0; i < int(count); ++i)
        rows << i;
    return rows;
}

// The report's lines cut into the sheet's parts: the inputs' line, the steps, the rules' lines
// (which the rules' table shows), the summary (the smallest passing leg or the angle's
// lengths) and the verdict.
struct Parts
{
    // The inputs' line, which is the report's second line.
    QVector<check::ReportLine> inputs;
    // The calculation steps, without the welds' one-by-one lines of a fillet group.
    QVector<check::ReportLine> steps;
    // The summary line, when the report has one, and the last line.
    QVector<check::ReportLine> closing;
};

Parts partsOf(const QVector<check::ReportLine> &lines, std::size_t rules)
{
    Parts parts;
    const qsizetype n = lines.size();
    // A rule's line ends in its verdict; the summary's does not.
    const bool summary = n >= 2 && !lines[n - 2].text.endsWith(QStringLiteral("满足；"));
    const qsizetype rulesEnd = n - 1 - (summary ? 1 : 0);
    // Clamped at 2 so that the steps never take in the title or the inputs' line.
    const qsizetype rulesStart = std::max<qsizetype>(2, rulesEnd - qsizetype(rules));
    if (n > 1)
        parts.inputs << lines[1];
    // A fillet group's welds one by one are the welds' table.
    bool inWelds = false;
    // Lines from one starting 焊缝（ up to the section properties' line are skipped. The section
    // properties' line itself is kept, because the flag is cleared before the test.
    for (qsizetype i = 2; i < rulesStart; ++i) {
        if (lines[i].text.startsWith(QStringLiteral("焊缝（")))
            inWelds = true;
        else if (lines[i].text.startsWith(QStringLiteral("焊缝群截面特性")))
            inWelds = false;
        if (!inWelds)
            parts.steps << lines[i];
    }
    for (qsizetype i = rulesEnd; i < n; ++i)
        parts.closing << lines[i];
    return parts;
}

// The lines go into their own ReportText at `points` and are then added to the sheet as one report
// part.
void addLines(Paragraphs &out, const QVector<check::ReportLine> &lines, double points)
{
    ReportText text;
    for (const check::ReportLine &line : lines)
        text.add(line.text, line.style);
    out.report(text.document(points));
}

QString point(double x, double y)
{
    // Writes a point as "(x, y)" with each coordinate in the valueText style.
    return QStringLiteral("(") + v(x) + QStringLiteral(", ") + v(y) + QStringLiteral(")");
}

// A fillet group: each weld's ends, leg, lw, αf and its larger end's η.
void filletTables(Paragraphs &out, const group::FilletResult &r)
{
    QList<QStringList> rows;
    for (std::size_t i = 0; i < r.welds.size(); ++i) {
        const group::CheckedWeld &w = r.welds[i];
        // A weld's η is the largest utilisation among the checked points that belong to it. It
        // stays 0 when no point belongs to it.
        double eta = 0;
        for (const group::Point &p : r.points) {
            // A negative p.weld turns into a very large size_t and matches no weld.
            if (std::size_t(p.weld) == i)
                eta = std::max(eta, p.utilisation);
        }
        rows << QStringList {group::weldName(r, int(i)),
                             point(w.weld.x1, w.weld.y1),
                             point(w.weld.x2, w.weld.y2),
                             v(w.weld.hf),
                             v(w.he),
                             v(w.lw),
                             v(w.alphaF),
                             utilisationText(eta)};
    }
    heading(out, QStringLiteral("焊缝"));
    addTable(out,
             {QStringLiteral("焊缝"), QStringLiteral("起点 (mm)"), QStringLiteral("终点 (mm)"),
              QStringLiteral("hf (mm)"), QStringLiteral("he (mm)"), QStringLiteral("lw (mm)"),
              QStringLiteral("αf"), QStringLiteral("最大η")},
             rows);
    heading(out, QStringLiteral("规则验算（要求 / 实际）"));
    // Rules with a negative weld index belong to the whole group and get the row 焊缝群.
    addRuleMatrix(out, r.rules, [&r](int weld) {
        return weld >= 0 ? group::weldName(r, weld) : QStringLiteral("焊缝群");
    });
}

void angleTables(Paragraphs &out, const group::AngleResult &r)
{
    QList<QStringList> rows;
    for (const group::AngleWeld &w : r.welds) {
        // One row per angle weld. The required lw shows "—" when the result has none.
        rows << QStringList {check::tableText(group::AngleWeldNames[std::size_t(w.name)].text),
                             v(w.hf),
                             v(w.force),
                             w.requiredLw ? v(*w.requiredLw) : QStringLiteral("—"),
                             v(w.length),
                             v(w.lw),
                             v(w.alphaF),
                             v(w.capacity),
                             utilisationText(w.capacity > 0 ? w.force / w.capacity : NAN)};
    }
    heading(out, QStringLiteral("焊缝"));
    addTable(out,
             {QStringLiteral("焊缝"), QStringLiteral("hf (mm)"), QStringLiteral("N (kN)"),
              QStringLiteral("所需lw (mm)"), QStringLiteral("长度 (mm)"), QStringLiteral("lw (mm)"),
              QStringLiteral("αf"), QStringLiteral("Nu (kN)"), QStringLiteral("N/Nu")},
             rows);
    heading(out, QStringLiteral("规则验算（要求 / 实际）"));
    addRuleMatrix(out, r.rules, [&r](int weld) {
        // An index outside the welds names the row "—".
        return weld >= 0 && std::size_t(weld) < r.welds.size() ? check::tableText(
                   group::AngleWeldNames[std::size_t(r.welds[std::size_t(weld)].name)].text)
                                                               : QStringLiteral("—");
    });
}

void buttTables(Paragraphs &out, const group::ButtResult &r)
{
    QList<QStringList> rows;
    // One row per checked point of the butt group; the reduced stress shows "—" when the point has
    // none.
    for (const group::ButtPoint &p : r.points) {
        rows << QStringList {check::tableText(group::ButtPointNames[std::size_t(p.name)].text),
                             v(p.y),
                             v(p.sigma),
                             v(p.tau),
                             p.reduced ? v(*p.reduced) : QStringLiteral("—"),
                             v(p.limit),
                             utilisationText(p.utilisation)};
    }
    heading(out, QStringLiteral("验算点"));
    addTable(out,
             {QStringLiteral("位置"), QStringLiteral("y (mm)"), QStringLiteral("σ (N/mm²)"),
              QStringLiteral("τ (N/mm²)"), QStringLiteral("折算应力 (N/mm²)"),
              QStringLiteral("限值 (N/mm²)"), QStringLiteral("η")},
             rows);
    heading(out, QStringLiteral("规则验算"));
    // The rules table names each rule's point as its subject, or "—" when the index is outside the
    // points, and colours every verdict.
    addTable(
        out,
        {QStringLiteral("规则"), QStringLiteral("位置"), QStringLiteral("条文"),
         QStringLiteral("要求"), QStringLiteral("实际"), QStringLiteral("结论")},
        ruleRows(
            r.rules,
            [&r](const group::Rule &rule) {
                return rule.point >= 0 && std::size_t(rule.point) < r.points.size()
                    ? check::tableText(
                        group::ButtPointNames[std::size_t(r.points[std::size_t(rule.point)].name)]
                            .text)
                    : QStringLiteral("—");
            }),
        allRows(qsizetype(r.rules.size())));
}

void obliqueTables(Paragraphs &out, const group::ObliqueResult &r)
{
    // An oblique weld has no welds or points table, only the rules, each with the fixed subject
    // 斜对接焊缝.
    heading(out, QStringLiteral("规则验算"));
    addTable(out,
             {QStringLiteral("规则"), QStringLiteral("焊缝"), QStringLiteral("条文"),
              QStringLiteral("要求"), QStringLiteral("实际"), QStringLiteral("结论")},
             ruleRows(r.rules, [](const group::Rule &) { return QStringLiteral("斜对接焊缝"); }),
             allRows(qsizetype(r.rules.size())));
}

// Overall utilisation for the verdict line. The other kinds carry it in their result.
double utilisationOf(const GroupCalculation &calculation)
{
    return std::visit(
        [](const auto &result) {
            using Result = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Result, group::AngleResult>) {
                // An angle result gives the largest force / capacity over its welds. A weld with
                // non-positive capacity counts as 0, and with no welds the value is 0.
                double worst = 0;
                for (const group::AngleWeld &w : result.welds)
                    worst = std::max(worst, w.capacity > 0 ? w.force / w.capacity : 0.0);
                return worst;
            } else {
                return result.utilisation;
            }
        },
        calculation.result);
}

// Takes the request alternative that matches the result. std::get throws std::bad_variant_access
// if the request holds another one. An ObliqueResult takes the last branch with its ButtRequest.
drawing::GroupScene sceneOf(const GroupCalculation &c, const QRectF &frame)
{
    return std::visit(
        [&c, &frame](const auto &result) {
            using Result = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Result, group::FilletResult>)
                return drawing::sceneOf(std::get<group::FilletRequest>(c.request), result, frame);
            else if constexpr (std::is_same_v<Result, group::AngleResult>)
                return drawing::sceneOf(std::get<group::AngleInput>(c.request), result, frame);
            else
                return drawing::sceneOf(std::get<group::ButtRequest>(c.request), result, frame);
        },
        c.result);
}

QVector<check::ReportLine> reportOf(const GroupCalculation &c)
{
    return std::visit(
        [&c](const auto &result) {
            using Result = std::decay_t<decltype(result)>;
            // Only a fillet group's report is given the file its welds were read from.
            if constexpr (std::is_same_v<Result, group::FilletResult>)
                return group::reportLines(std::get<group::FilletRequest>(c.request), result,
                                          c.weldsFile);
            else if constexpr (std::is_same_v<Result, group::AngleResult>)
                return group::reportLines(std::get<group::AngleInput>(c.request), result);
            else
                return group::reportLines(std::get<group::ButtRequest>(c.request), result);
        },
        c.result);
}

std::size_t ruleCount(const GroupCalculation &c)
{
    // The number of rules. partsOf uses it to find where the rules' lines start.
    return std::visit([](const auto &result) { return result.rules.size(); }, c.result);
}

void addDrawing(Paragraphs &out, const GroupCalculation &calculation, QTextDocument *document)
{
    // Painted at twice the frame, 840 × 320 pixels, then shown at 560 × 213.3, so the picture is
    // denser than its place on the page.
    const QSize pixels = (DrawingFrame.size() * 2).toSize();
    const QImage picture = groupPicture(calculation, pixels);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // A data URL: the HTML file carries its picture, and every writer finds it by name.
    const QString name
        = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    document->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(DrawingWidth);
    image.setHeight(DrawingWidth * DrawingFrame.height() / DrawingFrame.width());
    QTextBlockFormat centred = spacedBlock(4);
    centred.setAlignment(Qt::AlignHCenter);
    // The empty centred paragraph added first is the one the image goes into, since the cursor
    // goes to the document's end after it.
    out.add(QString(), textFormat(Cells), centred);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertImage(image);
}

} // namespace

bool groupOk(const GroupCalculation &calculation)
{
    // True only when the result of whichever kind reports ok.
    return std::visit([](const auto &result) { return result.ok; }, calculation.result);
}

QImage groupPicture(const GroupCalculation &calculation, const QSize &size)
{
    // Painted on an opaque white ground of exactly `size` pixels.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const QRectF frame(QPointF(0, 0), QSizeF(size));
    // The scene laid out in a frame of the picture's shape at the drawing's own scale, so that
    // the texts keep their size whatever the picture's.
    const double side = std::min(DrawingFrame.width(), DrawingFrame.height());
    // The scene's shorter side is always 160, the frame's shorter side, and its longer side
    // follows the picture's shape. An 840 × 320 picture gives a 420 × 160 scene, the frame itself,
    // and a 1000 × 1000 picture gives 160 × 160. drawing::paint then fits the scene to the
    // picture.
    const QRectF scene(0, 0, side * frame.width() / std::min(frame.width(), frame.height()),
                       side * frame.height() / std::min(frame.width(), frame.height()));
    drawing::paint(painter, frame, sceneOf(calculation, scene));
    return picture;
}

std::unique_ptr<QTextDocument> makeGroupDocument(const GroupCalculation &calculation)
{
    // Font substitutes are installed before any font is set on the document.
    fonts::installSubstitutes();
    auto document = std::make_unique<QTextDocument>();
    document->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Jointrix"));
    document->setDefaultFont(QFont(sheetFaces(), 12));
    // The report is built once. Both the parts and the tables are written from this one
    // calculation.
    const QVector<check::ReportLine> lines = reportOf(calculation);
    const Parts parts = partsOf(lines, ruleCount(calculation));

    Paragraphs out(document.get());
    out.add(QStringLiteral("Jointrix"), textFormat(16));
    out.add(QStringLiteral("焊缝群验算书 — ") + QString::fromLatin1(check::Code.data())
                + QStringLiteral("（") + check::tableText(group::text(calculation.kind))
                + QStringLiteral("）"),
            textFormat(13));
    out.add(QStringLiteral("验算时间：")
                + calculation.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            textFormat(Body));

    heading(out, QStringLiteral("已知参数"));
    addLines(out, parts.inputs, Body);
    addDrawing(out, calculation, document.get());

    heading(out, QStringLiteral("验算过程"));
    addLines(out, parts.steps, Body);

    // Each kind adds its own tables after the steps, and any other result is taken as oblique.
    std::visit(
        [&out](const auto &result) {
            using Result = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Result, group::FilletResult>)
                filletTables(out, result);
            else if constexpr (std::is_same_v<Result, group::AngleResult>)
                angleTables(out, result);
            else if constexpr (std::is_same_v<Result, group::ButtResult>)
                buttTables(out, result);
            else
                obliqueTables(out, result);
        },
        calculation.result);

    heading(out, QStringLiteral("结论"));
    ReportText verdict;
    // The verdict starts with the overall utilisation, then the summary line if there is one and
    // the final line, all at the body size.
    verdict.add(QStringLiteral("利用率：η=") + utilisationText(utilisationOf(calculation)),
                BodyStyle);
    for (const check::ReportLine &line : parts.closing)
        verdict.add(line.text, line.style);
    out.report(verdict.document(Body));
    // Runs last, once every part is in the document.
    useSheetFaces(*document);
    return document;
}

} // namespace sheet
