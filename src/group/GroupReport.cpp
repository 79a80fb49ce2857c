/*
 * Writes the report lines for fillet groups, angle welds, butt sections and oblique butt welds.
 * Each reportLines overload starts with a heading and a line of the given inputs. It then writes
 * the strength steps and the formulas with their numbers filled in, one coloured line per rule,
 * and a verdict. A Lines object gathers the styled lines in order and hands them over once through
 * take. The printed values are the ones stored in the results; only the formula text is rebuilt
 * here. Given inputs go through check::inputText and computed numbers through check::valueText.
 */
#include "group/GroupReport.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace group {

namespace {

using check::ReportLine;

// Appended after every stress. It uses the same #…# marking as the mm#2# and mm#4# units written
// below.
const QString Stress = QStringLiteral("N/mm#2#");

QString num(double value)
{
    return check::valueText(value);
}

// A number inside a product or after a minus sign: a negative one in parentheses.
QString term(double value)
{
    // For example, -12.5 becomes "(-12.5)", so a product reads "3×(-12.5)" rather than "3×-12.5".
    // A positive number is left bare.
    const QString text = num(value);
    return text.startsWith(QLatin1Char('-')) ? QStringLiteral("(%1)").arg(text) : text;
}

QString mm(double value)
{
    return num(value) + QStringLiteral("mm");
}

QString given(double value, const char16_t *unit)
{
    // Used for values the user supplied, so they appear through inputText rather than the
    // computed-number formatting of num.
    return check::inputText(value) + QString::fromUtf16(unit);
}

// The lines as they are written, each in its style.
class Lines
{
public:
    void heading(Kind kind)
    {
        // Writes "<kind's text>按<code>验算：" in the heading style. It comes first in every report.
        m_lines.append({check::tableText(text(kind)) + QStringLiteral("按")
                            + check::tableText(check::Code) + QStringLiteral("验算："),
                        check::HeadingStyle});
    }
    void step(const QString &text) { m_lines.append({text, check::StepStyle}); }
    void rule(const QString &text, bool ok)
    {
        // Green when the rule holds, red when it fails, so a failing rule stands out among the
        // steps.
        m_lines.append({text, ok ? check::GreenStyle : check::RedStyle});
    }
    void verdict(bool ok)
    {
        if (ok) {
            m_lines.append({QStringLiteral("验算结论：满足") + check::tableText(check::Code)
                                + QStringLiteral("的规定。"),
                            check::GreenStyle});
        } else {
            m_lines.append({QStringLiteral("验算结论：不满足") + check::tableText(check::Code)
                                + QStringLiteral("的规定！"),
                            check::FailVerdictStyle});
        }
    }
    // Moves the list out rather than copying it. It is meant to be called once, at the end of a
    // report.
    ReportLines take() { return std::move(m_lines); }

private:
    ReportLines m_lines;
};

// The inputs: how each dimension and load is written in the line of what is known.
struct Symbol
{
    std::string_view option;
    const char16_t *symbol;
    const char16_t *unit;
};

// Each entry gives the command-line option name, the symbol with its subscript marking, and the
// unit. dimension() pairs this array entry by entry with its own list of member pointers.
constexpr std::array<Symbol, 10> DimensionSymbols = {{
    {"l", u"l", u"mm"},
    {"b", u"b", u"mm"},
    {"h", u"h", u"mm"},
    {"tf", u"t$f$", u"mm"},
    {"hw", u"h$w$", u"mm"},
    {"tw", u"t$w$", u"mm"},
    {"t1", u"t$1$", u"mm"},
    {"t2", u"t$2$", u"mm"},
    {"hf", u"h$f$", u"mm"},
    {"theta", u"θ", u"°"},
}};

double dimension(const Dimensions &d, std::string_view option)
{
    // Parallel to DimensionSymbols. The i-th pointer belongs to the i-th option, so both arrays
    // must keep the same order and count.
    static constexpr std::array<double Dimensions::*, 10> Fields = {
        &Dimensions::l,  &Dimensions::b,  &Dimensions::h,  &Dimensions::tf, &Dimensions::hw,
        &Dimensions::tw, &Dimensions::t1, &Dimensions::t2, &Dimensions::hf, &Dimensions::theta,
    };
    for (std::size_t i = 0; i < DimensionSymbols.size(); ++i) {
        if (DimensionSymbols[i].option == option)
            return d.*Fields[i];
    }
    // An option not in the table reads as 0.
    return 0;
}

QStringList words(std::string_view text)
{
    // Splits a space-separated option list. Empty pieces are dropped, so a doubled space gives no
    // blank option.
    return check::tableText(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// "b=200mm，t$f$=12mm，…" for the dimensions among `options` (space-separated option names).
QString dimensionsText(const Dimensions &d, std::string_view options)
{
    QStringList parts;
    // The output follows the order of `options`, not of the table. "b tf" gives "b=…mm，t$f$=…mm".
    // When no option matches, the text is empty.
    for (const QString &option : words(options)) {
        for (const Symbol &s : DimensionSymbols) {
            if (check::tableText(s.option) == option)
                parts << QString::fromUtf16(s.symbol) + QStringLiteral("=")
                        + given(dimension(d, s.option), s.unit);
        }
    }
    return parts.join(QStringLiteral("，"));
}

struct LoadSymbol
{
    std::string_view option;
    const char16_t *group; // in a fillet group's plane
    const char16_t *member; // on a member: an angle's or a section's
    const char16_t *unit;
    double Loads::*value;
};

// Each load has two symbols: `group` for the axes of a fillet group's plane, and `member` for an
// angle or section (N, V, M, T). The member pointer reads the value from Loads.
constexpr std::array<LoadSymbol, 6> LoadSymbols = {{
    {"normal", u"F$z$", u"N", u"kN", &Loads::normal},
    {"shear", u"F$y$", u"V", u"kN", &Loads::shear},
    {"shear-x", u"F$x$", u"V$x$", u"kN", &Loads::shearX},
    {"moment", u"M$x$", u"M", u"kN·m", &Loads::moment},
    {"moment-y", u"M$y$", u"M$y$", u"kN·m", &Loads::momentY},
    {"torsion", u"M$z$", u"T", u"kN·m", &Loads::torsion},
}};

// `member` picks which symbol column is written. The value and unit are the same either way.
QString loadsText(const Loads &loads, std::string_view options, bool member)
{
    QStringList parts;
    for (const QString &option : words(options)) {
        for (const LoadSymbol &s : LoadSymbols) {
            if (check::tableText(s.option) == option)
                parts << QString::fromUtf16(member ? s.member : s.group) + QStringLiteral("=")
                        + given(loads.*s.value, s.unit);
        }
    }
    // The line of action is written only when e was given and the kind's load list names "e". A
    // kind without eccentricity therefore never shows it, even when set.
    if (loads.e && words(options).contains(QStringLiteral("e")))
        parts << QStringLiteral("F$y$的作用线x=e=") + given(*loads.e, u"mm");
    return parts.join(QStringLiteral("，"));
}

QString settingsText(const Settings &s, bool butt)
{
    // Butt sections show the quality grade and fillet groups show the electrode. dynamic and
    // lowHydrogen appear only for fillets, oneSided and runoff only for butts, and site for both.
    QString line = QStringLiteral("钢材") + check::tableText(check::name(s.steel));
    if (butt)
        line += QStringLiteral("，焊缝质量等级") + weld::displayText(s.grade);
    else
        line += QStringLiteral("，") + check::tableText(check::text(s.electrode))
            + QStringLiteral("焊条");
    // Each pair is a condition and its label. Labels whose condition is true are appended in this
    // order, each after a full-width comma.
    const std::pair<bool, const char16_t *> switches[] = {
        {!butt && s.dynamic, u"直接承受动力荷载"},
        {!butt && s.lowHydrogen, u"低氢焊接"},
        {s.site, u"现场高空施焊"},
        {butt && s.oneSided, u"单面焊无垫板"},
        {butt && s.runoff, u"设引弧板"},
    };
    for (const auto &[on, label] : switches) {
        if (on)
            line += QStringLiteral("，") + QString::fromUtf16(label);
    }
    return line;
}

// The reduction factors of 4.4.5-4 before a strength, "0.9×0.85×", and their note.
struct Factors
{
    QString product;
    QString note;
};

Factors factors(const Settings &s, bool butt)
{
    // With site and oneSided both set on a butt weld, product is "0.9×0.85×" and note is
    // "；现场高空施焊乘0.9；单面焊无垫板乘0.85，4.4.5-4". With neither set, both are empty. Fillet callers pass
    // butt=false, so oneSided never counts for them.
    Factors f;
    if (s.site) {
        f.product += num(0.9) + QStringLiteral("×");
        f.note += QStringLiteral("；现场高空施焊乘") + num(0.9);
    }
    if (butt && s.oneSided) {
        f.product += num(0.85) + QStringLiteral("×");
        f.note += QStringLiteral("；单面焊无垫板乘") + num(0.85);
    }
    if (!f.note.isEmpty())
        f.note += QStringLiteral("，4.4.5-4");
    return f;
}

QString filletStrengthLine(const Settings &s, double base, double fw)
{
    // fw is the result's own value rather than base times the factors recomputed here, so the line
    // agrees with the check's numbers. With site set it reads "0.9×<base>=<fw>"; without factors,
    // just fw.
    const Factors f = factors(s, false);
    QString value = num(fw) + Stress;
    if (!f.product.isEmpty())
        value = f.product + num(base) + QStringLiteral("=") + value;
    return QStringLiteral("角焊缝强度设计值：f$f$#w#=") + value + QStringLiteral("（表4.4.5，")
        + check::tableText(check::name(s.steel)) + QStringLiteral("，")
        + check::tableText(check::text(s.electrode)) + QStringLiteral("焊条") + f.note
        + QStringLiteral("）；");
}

QString betaLine(const Settings &s, double betaF)
{
    // βf is the result's value. The dynamic setting only chooses which explanation follows it.
    return QStringLiteral("正面角焊缝强度增大系数：β$f$=") + num(betaF)
        + (s.dynamic ? QStringLiteral("（直接承受动力荷载，11.2.2）；")
                     : QStringLiteral("（静力荷载，11.2.2）；"));
}

QString alphaText(double lw, double hf, double alpha)
{
    // Shows the 11.2.6 reduction for long welds. For lw=900, hf=10: 900>600, and
    // 1.5−900/(120×10)=0.75, so αf=max(0.5, 0.75)=0.75. alpha comes from the check; the formula is
    // only displayed.
    if (lw > 60 * hf) {
        return QStringLiteral(
                   "l$w$>60h$f$，α$f$=max(%1，%2-l$w$/(120h$f$))=max(%1，%2-%3/(120×%4))=%5"
                   "（11.2.6）")
            .arg(num(0.5), num(1.5), num(lw), num(hf), num(alpha));
    }
    return QStringLiteral("l$w$≤60h$f$，α$f$=1（11.2.6）");
}

// How a rule is written: the quantity compared, its unit and how its required value comes
// about.
struct RuleText
{
    const char16_t *symbol;
    const char16_t *unit;
};

// Indexed by RuleId.
constexpr std::array<RuleText, 8> RuleTexts = {{
    {u"l$w$", u"mm"},
    {u"h$f$", u"mm"},
    {u"h$f$", u"mm"},
    {u"h$f$", u"mm"},
    {u"η", u""},
    {u"η", u""},
    {u"η", u""},
    {u"N$u$", u"kN"},
}};

// The parts at a fillet weld whose thicknesses its size rules read.
struct Parts
{
    double t = 0; // the member's plate at the weld
    double t2 = 0;
    double hf = 0;
    bool lowHydrogen = false;
};

QString requiredBasis(const Rule &rule, const Parts &p)
{
    // The text written between the relation sign and the required value. It ends in "=" so
    // ruleText can append the number directly.
    const double thinner = std::min(p.t, p.t2);
    switch (rule.id) {
    case RuleId::MinLength:
        return QStringLiteral("max(8h$f$，40)=max(8×%1，40)=").arg(num(p.hf));
    case RuleId::MinSize: {
        // With low-hydrogen welding the table leg is read at the thinner part. Otherwise it is
        // read at the thicker one, and the line names the thickness used.
        QString basis = p.lowHydrogen
            ? QStringLiteral("表11.3.5（低氢焊接取较薄件t=%1mm）").arg(num(thinner))
            : QStringLiteral("表11.3.5（较厚件t=%1mm）").arg(num(std::max(p.t, p.t2)));
        // Notes the cap when the required leg is exactly the thinner part's thickness. An exact
        // comparison is enough because both values come from the same thicknesses.
        if (rule.required == thinner)
            basis += QStringLiteral("且不超过较薄件厚度");
        return basis + QStringLiteral("=");
    }
    case RuleId::LapEdgeSize:
        // Up to 6 mm the line reads "t=". Above that it reads "t-1=", so t=8 gives "t-1=8-1="
        // before the rule's required value.
        return p.t <= 6 ? QStringLiteral("t=") : QStringLiteral("t-1=%1-1=").arg(num(p.t));
    case RuleId::DynamicSize:
    case RuleId::Strength:
    case RuleId::ShearStrength:
    case RuleId::CombinedStrength:
    case RuleId::WeldForce:
        // These rules need no derivation, so their required value is written bare.
        break;
    }
    return {};
}

// "名称（条文）：要求…，实际…，满足；" with the single check's writing of the two values.
QString ruleText(const QString &prefix, const Rule &rule, const QString &basis)
{
    const RuleInfo &about = info(rule.id);
    const RuleText &text = RuleTexts[std::size_t(rule.id)];
    const QString symbol = QString::fromUtf16(text.symbol);
    const QString unit = QString::fromUtf16(text.unit);
    const bool strength = rule.id == RuleId::Strength || rule.id == RuleId::ShearStrength
        || rule.id == RuleId::CombinedStrength;
    // The single check's RuleId only chooses how the two values are formatted. The three
    // utilisation rules use Strength's writing and every other rule uses MinLength's, including
    // the kN force rule.
    const check::Rule written {strength ? check::RuleId::Strength : check::RuleId::MinLength,
                               rule.required,
                               rule.provided,
                               rule.ok,
                               rule.weld,
                               rule.clause};
    const check::RuleValues values = check::ruleValues(written, check::RuleStyle::Report);
    // Reads
    // "<prefix><name>（<clause>）：要求<symbol><sign><basis><required><unit>，实际<symbol>=<provided><unit>，满足；".
    // The sign comes from the rule's relation in the table.
    return prefix + check::tableText(about.text) + QStringLiteral("（")
        + check::tableText(rule.clause) + QStringLiteral("）：要求") + symbol
        + check::relationSign(about.relation) + basis + values.required + unit
        + QStringLiteral("，实际") + symbol + QStringLiteral("=") + values.provided + unit
        + (rule.ok ? QStringLiteral("，满足；") : QStringLiteral("，不满足；"));
}

// A utilisation in a step, written as its strength rule writes it against the limit of 1, so
// that a step never shows 1 where the rule below it shows 0.9999 or 1.0002.
QString ratio(double utilisation)
{
    const check::Rule rule {.id = check::RuleId::Strength,
                            .required = 1,
                            .provided = utilisation,
                            .ok = utilisation <= 1};
    return check::ruleValues(rule, check::RuleStyle::Report).provided;
}

// --- Fillet groups -------------------------------------------------------------------------

QString pointText(double x, double y)
{
    // Writes "(x，y)" with a full-width comma. It is used for weld ends and the governing point.
    return QStringLiteral("(%1，%2)").arg(num(x), num(y));
}

QString filletInputLine(const FilletRequest &in, const FilletResult &r, const QString &file)
{
    const KindInfo &kind = info(in.kind);
    QString line
        = QStringLiteral("已知：") + settingsText(in.settings, false) + QStringLiteral("，");
    // Only a custom group names its weld file, weld count, shear distribution and lap joint.
    // Template kinds are described by their dimensions alone.
    if (in.kind == Kind::Custom) {
        line += QStringLiteral("焊缝文件") + file + QStringLiteral("（")
            + QString::number(r.welds.size()) + QStringLiteral("条焊缝），剪力由")
            + check::tableText(ShearTos[std::size_t(in.shearTo)].text) + QStringLiteral("承担")
            + (in.lap ? QStringLiteral("，搭接连接，") : QStringLiteral("，"));
    }
    line += dimensionsText(in.dims, kind.geometry);
    // t2 is written for every kind, after whatever geometry the kind lists.
    line += QStringLiteral("，") + dimensionsText(in.dims, "t2");
    const QString loads = loadsText(in.loads, kind.loads, false);
    // When the kind has no loads to write, the comma before them is left out.
    return line + (loads.isEmpty() ? QString() : QStringLiteral("，") + loads)
        + QStringLiteral("；");
}

void filletWelds(const FilletResult &r, bool lap, Lines &out)
{
    out.step(
        QStringLiteral("焊缝（计算长度的两端坐标，mm；计算长度已减去自由端各h$f$，11.2.2）："));
    // One step per weld in weld order. The weld's index in weldName matches the numbers used by
    // the rules and the governing point.
    for (std::size_t i = 0; i < r.welds.size(); ++i) {
        const CheckedWeld &w = r.welds[i];
        QString line = weldName(r, int(i)) + QStringLiteral("：") + pointText(w.weld.x1, w.weld.y1)
            + QStringLiteral("～") + pointText(w.weld.x2, w.weld.y2) + QStringLiteral("，h$f$=")
            + mm(w.weld.hf) + QStringLiteral("，h$e$=%1h$f$=").arg(num(0.7)) + mm(w.he)
            + QStringLiteral("，l$w$=") + mm(w.lw);
        // αf is shown only for lap joints, which are the only joints where 11.2.6's reduction
        // enters the result.
        if (lap)
            line += QStringLiteral("，") + alphaText(w.lw, w.weld.hf, w.alphaF);
        out.step(line + QStringLiteral("；"));
    }
}

void filletSection(const FilletResult &r, Lines &out)
{
    const Section &s = r.section;
    out.step(QStringLiteral("焊缝群截面特性（各焊缝为宽h$e$的线，对形心）：A=Σh$e$l$w$=")
             + num(s.area) + QStringLiteral("mm#2#，x$0$=") + mm(s.x0) + QStringLiteral("，y$0$=")
             + mm(s.y0) + QStringLiteral("，I$x$=") + num(s.ix) + QStringLiteral("mm#4#，I$y$=")
             + num(s.iy) + QStringLiteral("mm#4#，I$xy$=") + num(s.ixy)
             + QStringLiteral("mm#4#，I$p$=I$x$+I$y$=") + num(s.ip) + QStringLiteral("mm#4#；"));
}

void filletActions(const FilletRequest &in, const FilletResult &r, Lines &out)
{
    const Actions &a = r.actions;
    // The torsion from eccentric Fy is shown only when e was given. With T=0, Fy=100 kN, e=150 mm
    // and x0=50 mm: 100×100/1000=10 kN·m. The /1000 turns kN·mm into kN·m, and the value printed
    // is the result's mz.
    if (in.loads.e) {
        out.step(QStringLiteral("F$y$偏心产生的扭矩：M$z$=T+F$y$·(e-x$0$)/1000=")
                 + term(in.loads.torsion) + QStringLiteral("+") + term(in.loads.shear)
                 + QStringLiteral("×(") + num(*in.loads.e) + QStringLiteral("-")
                 + term(r.section.x0) + QStringLiteral(")/1000=") + num(a.mz)
                 + QStringLiteral("kN·m；"));
    }
    out.step(
        QStringLiteral("形心处的内力：F$x$=%1kN，F$y$=%2kN，F$z$=%3kN，M$x$=%4kN·m，M$y$=%5kN·m，"
                       "M$z$=%6kN·m；")
            .arg(num(a.fx), num(a.fy), num(a.fz), num(a.mx), num(a.my), num(a.mz)));
}

// The direct shear's part of τx or τy at a weld: its formula and its numbers.
struct ShearTerm
{
    QString formula;
    QString numbers;
};

ShearTerm shearTerm(ShearTo shearTo, Direction d, bool xAxis, double force, double area)
{
    const QString f = xAxis ? QStringLiteral("F$x$") : QStringLiteral("F$y$");
    // When every weld takes the shear, each gets F over the group's area. ×1000 turns kN into N,
    // giving N/mm².
    if (shearTo == ShearTo::All)
        return {f + QStringLiteral("/A"), term(force) + QStringLiteral("×1000/") + num(area)};
    const bool parallel = xAxis ? alongX(d) : alongY(d);
    // With the shear going to parallel welds, a weld not along this axis takes none of it. This
    // matches how the check uses alongX and alongY.
    if (!parallel)
        return {QStringLiteral("0"), QStringLiteral("0")};
    const QString a = xAxis ? QStringLiteral("A$x$") : QStringLiteral("A$y$");
    // Ax or Ay here is the result's shearAreaX or shearAreaY, the throat area of the welds along
    // that axis.
    return {f + QStringLiteral("/") + a, term(force) + QStringLiteral("×1000/") + num(area)};
}

QString bendingText(const FilletResult &r, Direction d, double dx, double dy)
{
    const Section &s = r.section;
    const Actions &a = r.actions;
    const QString fz = QStringLiteral("F$z$/A");
    const QString fzNumbers = term(a.fz) + QStringLiteral("×1000/") + num(s.area);
    // On one line the group bends only about the line's normal. The stress uses Ip and the
    // components of Mx and My across the line, with the offset projected on the weld's direction.
    // 10^6 turns kN·m into N·mm.
    if (onOneLine(s)) {
        return fz
            + QStringLiteral("+(M$x$·sinφ+M$y$·cosφ)·(dx·cosφ+dy·sinφ)/I$p$（焊缝在同一直线上）=")
            + fzNumbers
            + QStringLiteral("+(%1×%2+%3×%4)×10#6#×(%5×%6+%7×%2)/%8")
                  .arg(term(a.mx), term(d.s), term(a.my), term(d.c), term(dx), term(d.c), term(dy),
                       num(s.ip));
    }
    // An exact zero selects the uncoupled form. A tiny nonzero Ixy from rounding takes the general
    // form below, which tends to this one as Ixy goes to 0.
    if (s.ixy == 0) {
        return fz + QStringLiteral("+M$x$·dy/I$x$+M$y$·dx/I$y$=") + fzNumbers
            + QStringLiteral("+%1×10#6#×%2/%3+%4×10#6#×%5/%6")
                  .arg(term(a.mx), term(dy), num(s.ix), term(a.my), term(dx), num(s.iy));
    }
    // The unsymmetric bending formula. %6 (Ix) and %2 (Iy) are reused in the denominator
    // Ix·Iy−Ixy².
    return fz
        + QStringLiteral("+((M$x$I$y$-M$y$I$xy$)dy+(M$y$I$x$-M$x$I$xy$)dx)/(I$x$I$y$-I$xy$#2#)=")
        + fzNumbers
        + QStringLiteral("+((%1×%2-%3×%4)×%5+(%3×%6-%1×%4)×%7)×10#6#/(%6×%2-%8#2#)")
              .arg(term(a.mx), num(s.iy), term(a.my), term(s.ixy), term(dy), num(s.ix), term(dx),
                   term(s.ixy));
}

void governingSteps(const FilletResult &r, Lines &out)
{
    // Rebuilds the working for the point with the largest utilisation only. Every stress printed
    // is the one stored in the Point; only the substituted formulas are written here.
    const Point &p = r.points[r.governing];
    const CheckedWeld &w = r.welds[std::size_t(p.weld)];
    const Direction d = directionOf(w.weld);
    const Section &s = r.section;
    const Actions &a = r.actions;
    // The offsets from the centroid, in mm, that the torsion and bending terms multiply.
    const double dx = p.x - s.x0;
    const double dy = p.y - s.y0;
    out.step(QStringLiteral("控制点（验算比最大）：") + weldName(r, p.weld)
             + (p.end == 0 ? QStringLiteral("起点") : QStringLiteral("终点")) + pointText(p.x, p.y)
             + QStringLiteral("，dx=x-x$0$=") + mm(dx) + QStringLiteral("，dy=y-y$0$=") + mm(dy)
             + QStringLiteral("，焊缝方向cosφ=") + num(d.c) + QStringLiteral("，sinφ=") + num(d.s)
             + QStringLiteral("；"));
    const ShearTerm tx = shearTerm(r.shearTo, d, true, a.fx, r.shearAreaX);
    const ShearTerm ty = shearTerm(r.shearTo, d, false, a.fy, r.shearAreaY);
    // Counter-clockwise torsion gives −Mz·dy/Ip along x and +Mz·dx/Ip along y. With Mz=10 kN·m,
    // dy=100 mm and Ip=10^7 mm⁴, the τx part is −10×10^6×100/10^7=−100 N/mm².
    out.step(QStringLiteral("τ$x$=") + tx.formula + QStringLiteral("-M$z$·dy/I$p$=") + tx.numbers
             + QStringLiteral("-%1×10#6#×%2/%3=").arg(term(a.mz), term(dy), num(s.ip)) + num(p.tauX)
             + Stress + QStringLiteral("；"));
    out.step(QStringLiteral("τ$y$=") + ty.formula + QStringLiteral("+M$z$·dx/I$p$=") + ty.numbers
             + QStringLiteral("+%1×10#6#×%2/%3=").arg(term(a.mz), term(dx), num(s.ip)) + num(p.tauY)
             + Stress + QStringLiteral("；"));
    out.step(QStringLiteral("σ$z$=") + bendingText(r, d, dx, dy) + QStringLiteral("=")
             + num(p.sigmaZ) + Stress + QStringLiteral("；"));
    // τf is the in-plane stress projected on the weld's direction. For a weld along x (cosφ=1,
    // sinφ=0), τf=|τx| and σf=√(σz²+τy²).
    out.step(QStringLiteral("沿焊缝长度方向的剪应力：τ$f$=|τ$x$·cosφ+τ$y$·sinφ|=|%1×%2+%3×%4|=")
                 .arg(term(p.tauX), term(d.c), term(p.tauY), term(d.s))
             + num(p.tauF) + Stress + QStringLiteral("（11.2.2）；"));
    out.step(QStringLiteral("垂直于焊缝长度方向的应力：σ$f$=√(σ$z$#2#+(τ$y$·cosφ-τ$x$·sinφ)#2#)"
                            "=√(%1#2#+(%2×%3-%4×%5)#2#)=")
                 .arg(term(p.sigmaZ), term(p.tauY), term(d.c), term(p.tauX), term(d.s))
             + num(p.sigmaF) + Stress + QStringLiteral("（11.2.2）；"));
    // Written through ratio, so the step and the strength rule below it show the same digits.
    out.step(
        QStringLiteral("验算比：η=√((σ$f$/β$f$)#2#+τ$f$#2#)/(α$f$·f$f$#w#)=√((%1/%2)#2#+%3#2#)/"
                       "(%4×%5)=")
            .arg(num(p.sigmaF), num(r.betaF), num(p.tauF), num(w.alphaF), num(r.fw))
        + ratio(p.utilisation) + QStringLiteral("（11.2.2-3）；"));
}

// --- Angles ----------------------------------------------------------------------------------

QString angleWeldText(AngleWeldName name)
{
    // Indexes AngleWeldNames by the name's value, so that table must follow AngleWeldName's order.
    return check::tableText(AngleWeldNames[std::size_t(name)].text);
}

// N1, N2 or N3: the force of the back, toe or end weld.
QString forceSymbol(AngleWeldName name)
{
    // The subscript is the enum's value plus one, so the enum's order sets which weld is N1, N2 or
    // N3.
    return QStringLiteral("N$%1$").arg(int(name) + 1);
}

QString angleInputLine(const AngleInput &in, const AngleResult &r)
{
    // With k1 given, the angle is written plainly and k1 follows. Without it, the leg arrangement
    // whose shares apply is named.
    QString line = QStringLiteral("已知：") + settingsText(in.settings, false)
        + QStringLiteral("，") + QString::number(r.angles) + QStringLiteral("个")
        + (in.k1 ? QStringLiteral("角钢")
                 : check::tableText(AngleLegsNames[std::size_t(in.legs)].text))
        + QStringLiteral("，") + check::tableText(AngleLayouts[std::size_t(in.layout)].text);
    if (in.wrap && in.layout == AngleLayout::Side)
        line += QStringLiteral("（侧焊缝绕角钢端部连续施焊）");
    if (in.k1)
        line += QStringLiteral("，k$1$=") + given(*in.k1, u"");
    // b and hf3 belong to the end weld, so they are skipped for the side-only layout. hf2 belongs
    // to the toe weld, which the L layout lacks.
    if (in.layout != AngleLayout::Side)
        line += QStringLiteral("，b=") + given(in.b, u"mm");
    line += QStringLiteral("，t$1$=") + given(in.t1, u"mm") + QStringLiteral("，t$2$=")
        + given(in.t2, u"mm") + QStringLiteral("，h$f1$=") + given(in.hf1, u"mm");
    if (in.layout != AngleLayout::L)
        line += QStringLiteral("，h$f2$=") + given(in.hf2, u"mm");
    if (in.layout != AngleLayout::Side)
        line += QStringLiteral("，h$f3$=") + given(in.hf3, u"mm");
    // l1 and l2 are written only when the user fixed those lengths.
    if (in.l1)
        line += QStringLiteral("，l$1$=") + given(*in.l1, u"mm");
    if (in.l2)
        line += QStringLiteral("，l$2$=") + given(*in.l2, u"mm");
    return line + QStringLiteral("，N=") + given(in.normal, u"kN") + QStringLiteral("；");
}

void angleForces(const AngleInput &in, const AngleResult &r, Lines &out)
{
    // The split is written with |N|, so a compressive N shows the same weld forces as a tensile
    // one.
    const QString n = num(std::fabs(in.normal));
    // The shares as they are used: a given k1 of 2/3 written 0.667 would make k1·N read 667.
    const QString k1 = check::inputText(r.k1);
    const QString k2 = check::inputText(r.k2);
    out.step(QStringLiteral("内力分配系数：k$1$=") + k1 + QStringLiteral("，k$2$=") + k2
             + (in.k1 ? QStringLiteral("（给定k$1$，k$2$=1-k$1$）；")
                      : QStringLiteral("（")
                        + check::tableText(AngleLegsNames[std::size_t(in.legs)].text)
                        + QStringLiteral("）；")));
    switch (in.layout) {
    case AngleLayout::Side:
        out.step(
            QStringLiteral("肢背焊缝：N$1$=k$1$N=%1×%2=%3kN；肢尖焊缝：N$2$=k$2$N=%4×%2=%5kN；")
                .arg(k1, n, num(r.n1), k2, num(r.n2)));
        break;
    // The end weld's force comes first. Half of it is taken off each side weld's share.
    case AngleLayout::Three:
        out.step(
            QStringLiteral("端焊缝：N$3$=n·0.7h$f3$·b·β$f$·f$f$#w#=%1×0.7×%2×%3×%4×%5/1000=%6kN；")
                .arg(QString::number(r.angles), num(in.hf3), num(in.b), num(r.betaF), num(r.fw),
                     num(r.n3)));
        out.step(QStringLiteral(
                     "肢背焊缝：N$1$=k$1$N-N$3$/2=%1×%2-%3/2=%4kN；肢尖焊缝：N$2$=k$2$N-N$3$/2="
                     "%5×%2-%3/2=%6kN；")
                     .arg(k1, n, num(r.n3), num(r.n1), k2, num(r.n2)));
        break;
    // The L layout has no toe weld. The end weld takes 2k2N and the back weld the rest.
    case AngleLayout::L:
        out.step(
            QStringLiteral("端焊缝：N$3$=2k$2$N=2×%1×%2=%3kN；肢背焊缝：N$1$=N-N$3$=%2-%3=%4kN；")
                .arg(k2, n, num(r.n3), num(r.n1)));
        break;
    }
}

void angleWeldSteps(const AngleResult &r, Lines &out)
{
    for (const AngleWeld &w : r.welds) {
        const QString name = angleWeldText(w.name);
        const QString force = forceSymbol(w.name);
        // The end weld's length is b and is not chosen, so only its capacity is shown.
        if (w.name == AngleWeldName::End) {
            out.step(
                name + QStringLiteral("：l$w$=b=") + mm(w.lw) + QStringLiteral("，h$e$=") + mm(w.he)
                + QStringLiteral("，承载力N$u$=n·h$e$·l$w$·β$f$·f$f$#w#=%1×%2×%3×%4×%5/1000=")
                      .arg(QString::number(r.angles), num(w.he), num(w.lw), num(r.betaF), num(r.fw))
                + num(w.capacity) + QStringLiteral("kN（正面角焊缝，11.2.2）；"));
            continue;
        }
        // "h$f$" for one free end, "2h$f$" for two.
        const QString ends = w.freeEnds == 1 ? QString() : QString::number(w.freeEnds);
        QString need;
        // A required length exists only when some lw can carry the force at this leg. The steps
        // then show lw, the length with its free ends added, and its rounding up to 10 mm.
        if (w.requiredLw) {
            need = QStringLiteral(
                       "所需计算长度l$w$≥%1/(n·h$e$·α$f$·f$f$#w#)，且不小于max(8h$f$，40)，得")
                       .arg(force)
                + mm(*w.requiredLw)
                + QStringLiteral("（11.2.2，11.2.6，11.3.5-1），焊缝长度l=l$w$+") + ends
                + QStringLiteral("h$f$=") + num(*w.requiredLw) + QStringLiteral("+")
                + (ends.isEmpty() ? QString() : ends + QStringLiteral("×")) + num(w.hf)
                + QStringLiteral("，取整") + mm(*w.requiredLength) + QStringLiteral("，按10mm取")
                + mm(*w.lengthRounded) + QStringLiteral("；");
        } else {
            // αf·lw=max(0.5, 1.5−lw/(120hf))·lw is largest at lw=90hf, where it equals 67.5hf. A
            // force beyond that capacity cannot be reached by any length, only by a larger leg.
            need = QStringLiteral("h$f$=") + mm(w.hf) + QStringLiteral("时任何长度均不能承受")
                + force + QStringLiteral("=") + num(w.force)
                + QStringLiteral("kN（α$f$·l$w$在l$w$=90h$f$时最大，11.2.6），应加大焊脚尺寸；");
        }
        out.step(name + QStringLiteral("：") + force + QStringLiteral("=") + num(w.force)
                 + QStringLiteral("kN，h$e$=") + mm(w.he) + QStringLiteral("，") + need);
        // The second step checks the length actually used, w.length. With αf applied, this may
        // differ from the rounded length found above.
        out.step(
            name + QStringLiteral("按l=") + mm(w.length) + QStringLiteral("验算：l$w$=l-") + ends
            + QStringLiteral("h$f$=") + mm(w.lw) + QStringLiteral("，")
            + alphaText(w.lw, w.hf, w.alphaF)
            + QStringLiteral("，N$u$=n·h$e$·l$w$·α$f$·f$f$#w#=%1×%2×%3×%4×%5/1000=")
                  .arg(QString::number(r.angles), num(w.he), num(w.lw), num(w.alphaF), num(r.fw))
            + num(w.capacity) + QStringLiteral("kN；"));
    }
}

void angleLengths(const AngleResult &r, Lines &out)
{
    QStringList parts;
    // A closing summary of the side welds' lengths. The end weld is skipped because its length is
    // fixed at b.
    for (const AngleWeld &w : r.welds) {
        if (w.name == AngleWeldName::End)
            continue;
        if (w.requiredLw) {
            parts << angleWeldText(w.name) + QStringLiteral("l$w$≥") + mm(*w.requiredLw)
                    + QStringLiteral("，焊缝长度") + mm(*w.requiredLength) + QStringLiteral("，取")
                    + mm(*w.lengthRounded);
        } else {
            parts << angleWeldText(w.name) + QStringLiteral("无满足的长度");
        }
    }
    out.step(QStringLiteral("满足承载力与最小长度的焊缝长度：") + parts.join(QStringLiteral("；"))
             + QStringLiteral("；"));
}

// --- Butt welds ------------------------------------------------------------------------------

QString strengthsText(const check::CheckStrengths &f)
{
    return QStringLiteral("f$c$#w#=%1，f$t$#w#=%2，f$v$#w#=%3").arg(num(f.fc), num(f.ft), num(f.fv))
        + Stress;
}

QString buttInputLine(const ButtRequest &in)
{
    const KindInfo &kind = info(in.kind);
    return QStringLiteral("已知：") + settingsText(in.settings, true) + QStringLiteral("，")
        + dimensionsText(in.dims, kind.geometry) + QStringLiteral("，")
        + loadsText(in.loads, kind.loads, true) + QStringLiteral("；");
}

void buttPlates(const ButtRequest &in, const ButtResult &r, Lines &out)
{
    const bool runoff = in.settings.runoff;
    const Factors f = factors(in.settings, true);
    // The web uses hw as its width and the flanges use b. Without run-off plates, lw is width−2t,
    // so b=200, t=12 gives 200−2×12=176.
    for (const ButtPlate &plate : r.plates) {
        const bool web = plate.name == ButtPlateName::Web;
        const QString width = web ? QStringLiteral("h$w$") : QStringLiteral("b");
        const double whole = web ? in.dims.hw : in.dims.b;
        QString line = check::tableText(ButtPlateNames[std::size_t(plate.name)].text)
            + QStringLiteral("：t=") + mm(plate.t) + QStringLiteral("，l$w$=") + width;
        if (runoff) {
            line += QStringLiteral("=") + mm(plate.lw) + QStringLiteral("（设引弧板）");
        } else {
            line += QStringLiteral("-2t=") + num(whole) + QStringLiteral("-2×") + num(plate.t)
                + QStringLiteral("=") + mm(plate.lw)
                + QStringLiteral("（无引弧板，11.2.1条文说明）");
        }
        line += QStringLiteral("，强度设计值（表4.4.5，t=") + mm(plate.t) + f.note
            + QStringLiteral("）：") + f.product + strengthsText(plate.strengths);
        out.step(line + QStringLiteral("；"));
    }
}

void buttSectionLine(const ButtResult &r, Lines &out)
{
    const ButtSection &s = r.section;
    QString line = QStringLiteral("焊缝截面特性（对中和轴）：A=") + num(s.area)
        + QStringLiteral("mm#2#，I=") + num(s.i) + QStringLiteral("mm#4#，y$上$=") + mm(s.yTop)
        + QStringLiteral("，y$下$=") + mm(s.yBottom) + QStringLiteral("，S$0$=") + num(s.s0)
        + QStringLiteral("mm#3#（中和轴以上），S$1$=") + num(s.s1)
        + QStringLiteral("mm#3#（上翼缘）");
    // Only a three-plate section has a bottom flange, and so an S2.
    if (r.plates.size() == 3)
        line += QStringLiteral("，S$2$=") + num(s.s2) + QStringLiteral("mm#3#（下翼缘）");
    out.step(line + QStringLiteral("；"));
}

QString sigmaText(const ButtRequest &in, const ButtResult &r, double y)
{
    // σ=N/A+M·y/I with y signed from the neutral axis. ×1000 and ×10^6 turn kN and kN·m into N and
    // N·mm.
    return QStringLiteral("N/A+M·y/I=%1×1000/%2+%3×10#6#×%4/%5=")
        .arg(term(in.loads.normal), num(r.section.area), term(in.loads.moment), term(y),
             num(r.section.i));
}

// The strength a normal stress is held to: ft in tension, fc in compression.
QString limitSymbol(double sigma)
{
    // Zero stress is written against ft.
    return sigma >= 0 ? QStringLiteral("f$t$#w#") : QStringLiteral("f$c$#w#");
}

void buttPointSteps(const ButtRequest &in, const ButtResult &r, Lines &out)
{
    const ButtSection &s = r.section;
    // Every shear stress is written with |V| and the web's thickness. plates[1] is read as the
    // web, so the result must hold at least two plates with the web second.
    const double v = std::fabs(in.loads.shear);
    const double tw = r.plates[1].t;
    const check::CheckStrengths &web = r.plates[1].strengths;
    for (const ButtPoint &p : r.points) {
        QString line = check::tableText(ButtPointNames[std::size_t(p.name)].text)
            + QStringLiteral("（y=") + mm(p.y) + QStringLiteral("）：");
        // No tension or compression label is written at zero stress.
        const QString kind = p.sigma > 0 ? QStringLiteral("受拉")
            : p.sigma < 0                ? QStringLiteral("受压")
                                         : QString();
        switch (p.name) {
        case ButtPointName::Top:
        case ButtPointName::Bottom:
            line += QStringLiteral("σ=") + sigmaText(in, r, p.y) + num(p.sigma) + Stress + kind
                + QStringLiteral("，|σ|/") + limitSymbol(p.sigma) + QStringLiteral("=")
                + num(std::fabs(p.sigma)) + QStringLiteral("/") + num(p.limit) + QStringLiteral("=")
                + ratio(p.utilisation) + QStringLiteral("（11.2.1-1）；");
            break;
        case ButtPointName::Neutral:
            line += QStringLiteral("τ=|V|·S$0$/(I·t$w$)=%1×1000×%2/(%3×%4)=")
                        .arg(num(v), num(s.s0), num(s.i), num(tw))
                + num(p.tau) + Stress + QStringLiteral("，τ/f$v$#w#=") + num(p.tau)
                + QStringLiteral("/") + num(p.limit) + QStringLiteral("=") + ratio(p.utilisation)
                + QStringLiteral("（11.2.1）；");
            break;
        case ButtPointName::TopJunction:
        case ButtPointName::BottomJunction: {
            const bool top = p.name == ButtPointName::TopJunction;
            const QString sName = top ? QStringLiteral("S$1$") : QStringLiteral("S$2$");
            // At a flange-to-web junction both stresses act together. With σ=150 and τ=50:
            // √(150²+3×50²)=√30000≈173.2, held against 1.1 times ft in tension or fc in
            // compression. The reduced stress prints as 0 when the point stores none.
            line += QStringLiteral("σ$1$=") + sigmaText(in, r, p.y) + num(p.sigma) + Stress + kind
                + QStringLiteral("，τ$1$=|V|·") + sName
                + QStringLiteral("/(I·t$w$)=%1×1000×%2/(%3×%4)=")
                      .arg(num(v), num(top ? s.s1 : s.s2), num(s.i), num(tw))
                + num(p.tau) + Stress
                + QStringLiteral("，√(σ$1$#2#+3τ$1$#2#)=√(%1#2#+3×%2#2#)=")
                      .arg(term(p.sigma), num(p.tau))
                + num(p.reduced.value_or(0)) + Stress + QStringLiteral("，η=√(σ$1$#2#+3τ$1$#2#)/(")
                + num(1.1) + limitSymbol(p.sigma) + QStringLiteral(")=")
                + num(p.reduced.value_or(0)) + QStringLiteral("/(") + num(1.1) + QStringLiteral("×")
                + num(p.sigma >= 0 ? web.ft : web.fc) + QStringLiteral(")=") + ratio(p.utilisation)
                + QStringLiteral("（11.2.1-2）；");
            break;
        }
        }
        out.step(line);
    }
}

} // namespace

QString weldName(const FilletResult &result, int weld)
{
    const std::u16string_view name = result.welds[std::size_t(weld)].weld.name;
    // Welds are numbered from 0, matching Rule::weld and Point::weld. A weld index outside the
    // result's welds is not allowed here.
    QString text = QStringLiteral("焊缝") + QString::number(weld);
    if (!name.empty())
        text += QStringLiteral("（") + check::tableText(name) + QStringLiteral("）");
    return text;
}

ReportLines reportLines(const FilletRequest &request, const FilletResult &result,
                        const QString &weldsFile)
{
    // The order of the steps is the order of the report: inputs, strength, βf, welds, section,
    // actions, governing point, rules, required leg, verdict.
    Lines out;
    out.heading(request.kind);
    out.step(filletInputLine(request, result, weldsFile));
    out.step(filletStrengthLine(request.settings, result.fwBase, result.fw));
    out.step(betaLine(request.settings, result.betaF));
    filletWelds(result, result.lap, out);
    filletSection(result, out);
    filletActions(request, result, out);
    governingSteps(result, out);
    for (const Rule &rule : result.rules) {
        const FilletWeld &w = result.welds[std::size_t(rule.weld)].weld;
        // The size rules' basis reads the weld's own plate t with the request's t2 and leg.
        const Parts parts {w.t, request.dims.t2, w.hf, request.settings.lowHydrogen};
        out.rule(ruleText(weldName(result, rule.weld), rule, requiredBasis(rule, parts)), rule.ok);
    }
    // Absent, the line says that no leg in the searched range meets every rule.
    if (result.requiredHf) {
        out.step(QStringLiteral("满足全部规定的最小焊脚尺寸（各焊缝按此重算）：h$f$=")
                 + mm(*result.requiredHf) + QStringLiteral("；"));
    } else {
        out.step(QStringLiteral("焊脚尺寸h$f$取%1～%2mm均不能满足全部规定；")
                     .arg(MinRequiredHf)
                     .arg(MaxRequiredHf));
    }
    out.verdict(result.ok);
    return out.take();
}

ReportLines reportLines(const AngleInput &input, const AngleResult &result)
{
    Lines out;
    out.heading(Kind::Angle);
    out.step(angleInputLine(input, result));
    out.step(filletStrengthLine(input.settings, result.fwBase, result.fw));
    out.step(betaLine(input.settings, result.betaF));
    angleForces(input, result, out);
    angleWeldSteps(result, out);
    for (const Rule &rule : result.rules) {
        // Each angle rule names its weld by index into the result's welds. The parts come from the
        // input's t1 and t2.
        const AngleWeld &w = result.welds[std::size_t(rule.weld)];
        const Parts parts {input.t1, input.t2, w.hf, input.settings.lowHydrogen};
        out.rule(ruleText(angleWeldText(w.name), rule, requiredBasis(rule, parts)), rule.ok);
    }
    angleLengths(result, out);
    out.verdict(result.ok);
    return out.take();
}

ReportLines reportLines(const ButtRequest &request, const ButtResult &result)
{
    Lines out;
    out.heading(request.kind);
    out.step(buttInputLine(request));
    buttPlates(request, result, out);
    buttSectionLine(result, out);
    buttPointSteps(request, result, out);
    for (const Rule &rule : result.rules) {
        // Butt rules are named by the section point they were checked at, so rule.point must index
        // the result's points. These rules carry no basis text.
        const ButtPointName point = result.points[std::size_t(rule.point)].name;
        out.rule(
            ruleText(check::tableText(ButtPointNames[std::size_t(point)].text), rule, QString()),
            rule.ok);
    }
    out.verdict(result.ok);
    return out.take();
}

ReportLines reportLines(const ButtRequest &request, const ObliqueResult &result)
{
    const Dimensions &d = request.dims;
    const double n = request.loads.normal;
    Lines out;
    out.heading(Kind::Oblique);
    out.step(buttInputLine(request));
    out.step(
        QStringLiteral("焊缝计算厚度：t=min(t$1$，t$2$)=min(%1，%2)=").arg(num(d.t1), num(d.t2))
        + mm(result.t) + QStringLiteral("（11.2.1）；"));
    if (request.settings.runoff) {
        out.step(QStringLiteral("焊缝计算长度：l$w$=b/sinθ=%1/sin%2°=").arg(num(d.b), num(d.theta))
                 + mm(result.lw) + QStringLiteral("（设引弧板）；"));
    } else {
        // With b=200, θ=60° and t=10: 200/sin60°≈230.9, less 2×10, gives lw≈210.9 mm.
        out.step(QStringLiteral("焊缝计算长度：l$w$=b/sinθ-2t=%1/sin%2°-2×%3=")
                     .arg(num(d.b), num(d.theta), num(result.t))
                 + mm(result.lw) + QStringLiteral("（无引弧板，11.2.1条文说明）；"));
    }
    const Factors f = factors(request.settings, true);
    out.step(QStringLiteral("对接焊缝强度设计值（表4.4.5，t=") + mm(result.t) + f.note
             + QStringLiteral("）：") + f.product + strengthsText(result.strengths)
             + QStringLiteral("；"));
    // The limit follows the sign of σ: ft in tension (zero included), fc in compression.
    const double sigmaLimit = result.sigma >= 0 ? result.strengths.ft : result.strengths.fc;
    // The utilisations are read from rules[0] and rules[1], so the oblique result must list the
    // normal-stress rule first and the shear rule second.
    out.step(QStringLiteral("正应力：σ=N·sinθ/(l$w$·t)=%1×1000×sin%2°/(%3×%4)=")
                 .arg(term(n), num(d.theta), num(result.lw), num(result.t))
             + num(result.sigma) + Stress + QStringLiteral("，|σ|/") + limitSymbol(result.sigma)
             + QStringLiteral("=") + num(std::fabs(result.sigma)) + QStringLiteral("/")
             + num(sigmaLimit) + QStringLiteral("=") + num(result.rules[0].provided)
             + QStringLiteral("（11.2.1-1）；"));
    out.step(QStringLiteral("剪应力：τ=|N|·cosθ/(l$w$·t)=%1×1000×cos%2°/(%3×%4)=")
                 .arg(num(std::fabs(n)), num(d.theta), num(result.lw), num(result.t))
             + num(result.tau) + Stress + QStringLiteral("，τ/f$v$#w#=") + num(result.tau)
             + QStringLiteral("/") + num(result.strengths.fv) + QStringLiteral("=")
             + num(result.rules[1].provided) + QStringLiteral("（11.2.1）；"));
    // No prefix is written because the oblique weld is a single weld. Each rule is named by its
    // table text alone.
    for (const Rule &rule : result.rules)
        out.rule(ruleText(QString(), rule, QString()), rule.ok);
    out.verdict(result.ok);
    return out.take();
}

} // namespace group
