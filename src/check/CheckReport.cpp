/*
 * Turns a check's input and result into the report's lines of Chinese text, each with a style: a
 * heading, the given values, the worked steps of the fillet or butt calculation, one line per
 * rule, the smallest length that passes and the verdict. reportLines builds the lines. writeLines
 * puts them into a report view inside one edit block, and plainText writes them into a scratch
 * document and reads them back. Computed values go through valueText, given values through
 * inputText, and a rule's two values through ruleValues. Each of these passes exponent notation
 * through plainNotation.
 */
#include "check/CheckReport.h"

#include "platform/numtext/NumText.h"
#include "report/uBaseClass.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>

#include <charconv>
#include <cmath>

namespace check {

namespace gb = gb50017;
namespace clause = gb50017::clause;

namespace {

// The rounding of every computed value in the report. It is also the number of decimals a strength
// rule's utilisation keeps in a table cell.
constexpr qint8 Decimals = weld::ReportDecimals;

const QString Stress = QStringLiteral("N/mm#2#");

// The most decimals a rule's value is written with to tell it from its limit: enough for any
// two doubles of a length's or a utilisation's magnitude.
constexpr int MostDecimals = 18;

// `text`, a number as generalText or std::to_chars writes it, with the system's decimal
// separator, in plain notation: "4.85E15" as "4850000000000000", "1e-05" as "0.00001".
QString plainNotation(const QString &text)
{
    // Case is ignored because generalText can write "E" and std::to_chars writes "e"; text without
    // an exponent is returned unchanged.
    const qsizetype e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return text;
    const QChar separator = numtext::decimalSeparator();
    const QStringView mantissa = QStringView(text).left(e);
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    const QStringView unsignedPart = mantissa.mid(negative ? 1 : 0);
    // The point is looked for as the system separator, so a caller holding '.' text must replace
    // it first, as inputText does.
    const qsizetype point = unsignedPart.indexOf(separator);
    QString digits = unsignedPart.toString();
    digits.remove(separator);
    // The position of the point in `digits`, counted from their start.
    const qsizetype shift = QStringView(text).mid(e + 1).toInt();
    // For "4.85E15", point 1 plus shift 15 puts the point at 16 in "485". For "1e-05", there is no
    // point, so the position is 1 − 5 = −4.
    const qsizetype at = (point < 0 ? unsignedPart.size() : point) + shift;
    QString out;
    // A point at or before the first digit needs "0", the separator and −at zeros: −4 gives
    // "0.00001".
    if (at <= 0) {
        out = QStringLiteral("0") + separator + QString(-at, QLatin1Char('0')) + digits;
    } else if (at >= digits.size()) {
        out = digits + QString(at - digits.size(), QLatin1Char('0'));
    } else {
        out = digits.left(at) + separator + digits.mid(at);
    }
    // The sign was taken off before the digits were moved, so it is put back in front of the whole
    // result.
    return negative ? QStringLiteral("-") + out : out;
}

// `value` with `decimals` decimals, trailing zeros dropped down to `kept` decimals.
QString decimalText(double value, int decimals, int kept)
{
    // fixedText is asked for 17 significant digits, so the decimals requested are not cut short by
    // a lower precision.
    QString text = plainNotation(numtext::fixedText(value, decimals, 17));
    const qsizetype point = text.indexOf(numtext::decimalSeparator());
    if (point < 0)
        return text;
    qsizetype end = text.size();
    // Zeros are dropped only past the kept decimals. For 1.5000 with kept 3 this gives "1.500",
    // and with kept 0 it gives "1.5".
    while (end > point + 1 + kept && text[end - 1] == QLatin1Char('0'))
        --end;
    // A separator with no digits left after it is dropped too: "2.0000" becomes "2".
    if (end == point + 1)
        --end;
    return text.left(end);
}

QString num(double value)
{
    // Every computed number in the steps goes through valueText, so the steps and the rule lines
    // round alike.
    return valueText(value);
}

// A number about to be squared: a negative one in parentheses.
QString squared(double value)
{
    const QString text = num(value);
    // Without the parentheses, "-3#2#" would read as minus the square; "(-3)" squares the negative
    // value.
    return text.startsWith(QLatin1Char('-')) ? QStringLiteral("(%1)").arg(text) : text;
}

// The utilisation as its strength rule writes it, so that the step that works it out and the
// rule that judges it read alike (1.0002 in both, never 1 in one and 1.0002 in the other).
QString utilisationText(const CheckResult &r)
{
    // Only a strength rule carries the utilisation; its text comes from ruleValues, which may have
    // widened the decimals.
    for (const Rule &rule : r.rules) {
        if (rule.id == RuleId::Strength)
            return ruleValues(rule, RuleStyle::Report).provided;
    }
    // Reached only from the branches where the result has a utilisation, so the dereference has a
    // value.
    return num(*r.utilisation);
}

QString mm(double value)
{
    // Plain number with the unit attached, for lengths in the steps.
    return num(value) + QStringLiteral("mm");
}

// A clause as a step cites it after its formula: "（11.2.2）".
QString cited(std::string_view clause)
{
    // Full-width brackets match the Chinese text around them.
    return QStringLiteral("（") + tableText(clause) + QStringLiteral("）");
}

// A table of the standard by its number: "表4.4.5".
QString tableOf(std::string_view number)
{
    return QStringLiteral("表") + tableText(number);
}

// The symbol and unit a rule line writes before its required and provided values.
struct RuleText
{
    const char16_t *symbol; // the quantity compared
    const char16_t *unit;
};

// Indexed by RuleId.
constexpr RuleText RuleTexts[7] = {
    {u"l$w$", u"mm"}, {u"h$f$", u"mm"}, {u"h$f$", u"mm"}, {u"l$f$", u"mm"},
    {u"h$f$", u"mm"}, {u"l$w$", u"mm"}, {u"η", u""},
};

// How a rule's required value comes about, written before the value.
QString requiredBasis(const CheckInput &input, const Rule &rule)
{
    // The thinner part is t for the lap rules and the capped value for the leg rule.
    const double thinner = std::min(input.t1, input.t2);
    switch (rule.id) {
    case RuleId::MinLength:
        // The arguments fill the formula's factor, its floor and then hf. The same text is written
        // once symbolically and once with hf put in.
        return QStringLiteral("max(%1h$f$，%2)=max(%1×%3，%2)=")
            .arg(num(gb::MinLengthLegs), num(gb::MinLengthFloor), num(input.hf));
    case RuleId::MinSize: {
        // Which part's thickness the table is read at, and why.
        QString basis = tableOf(clause::LegTable)
            + (input.lowHydrogen
                   ? QStringLiteral("（低氢焊接取较薄件t=%1mm）").arg(num(thinner))
                   : QStringLiteral("（较厚件t=%1mm）").arg(num(std::max(input.t1, input.t2))));
        // Note 2 of the table: a leg need not exceed the thinner part.
        if (rule.required == thinner)
            basis += QStringLiteral("且不超过较薄件厚度");
        return basis + QStringLiteral("=");
    }
    // t of the lap rules is the thinner part.
    case RuleId::LapOverlap:
        return QStringLiteral("max(%1t，%2)=max(%1×%3，%2)=")
            .arg(num(gb::LapOverlapThicknesses), num(gb::LapOverlapFloor), num(thinner));
    case RuleId::LapEdgeSize:
        // Up to LapEdgeThin the limit is t itself, so only "t=" comes before the value. Beyond it,
        // the margin is subtracted and shown with the thinner part put in.
        return thinner <= gb::LapEdgeThin
            ? QStringLiteral("t=")
            : QStringLiteral("t-%1=%2-%1=").arg(num(gb::LapEdgeMargin), num(thinner));
    case RuleId::DynamicSize:
    case RuleId::PositiveLength:
    case RuleId::Strength:
        // These rules have no formula to show, so the relation sign is followed directly by the
        // required value.
        break;
    }
    return {};
}

ReportLine ruleLine(const CheckInput &input, const Rule &rule)
{
    const RuleInfo &about = info(rule.id);
    const RuleText &text = RuleTexts[std::size_t(rule.id)];
    const QString symbol = QString::fromUtf16(text.symbol);
    const QString unit = QString::fromUtf16(text.unit);
    const RuleValues values = ruleValues(rule, RuleStyle::Report);
    // rule.clause rather than about.clause is used, so a butt weld's strength rule cites its own
    // clause.
    QString line = tableText(about.text) + QStringLiteral("（") + tableText(rule.clause)
        + QStringLiteral("）：要求") + symbol + relationSign(about.relation)
        + requiredBasis(input, rule) + values.required + unit + QStringLiteral("，实际");
    // A NaN provided value marks a strength rule without area, which has no value to show.
    if (std::isnan(rule.provided))
        line += QStringLiteral("无有效面积");
    else
        line += symbol + QStringLiteral("=") + values.provided + unit;
    line += rule.ok ? QStringLiteral("，满足；") : QStringLiteral("，不满足；");
    // The line's colour follows the rule alone; the verdict line at the end covers the whole
    // check.
    return {line, rule.ok ? GreenStyle : RedStyle};
}

QString inputLine(const CheckInput &in)
{
    // A butt weld has no leg size, so hf is left out. The grade applies only to butt welds.
    const bool butt = in.form == weld::Form::Butt;
    QString line = QStringLiteral("已知：钢材") + tableText(name(in.steel)) + QStringLiteral("，")
        + tableText(text(in.electrode)) + QStringLiteral("焊条，");
    if (butt)
        line += QStringLiteral("焊缝质量等级") + weld::displayText(in.grade) + QStringLiteral("，");
    // Given values go through inputText, not valueText, so the user's numbers appear exactly as
    // entered rather than rounded.
    const auto given = [](double value, const char16_t *unit) -> QString {
        return inputText(value) + QString::fromUtf16(unit);
    };
    line += QStringLiteral("t$1$=") + given(in.t1, u"mm") + QStringLiteral("，t$2$=")
        + given(in.t2, u"mm");
    if (!butt)
        line += QStringLiteral("，h$f$=") + given(in.hf, u"mm");
    line += QStringLiteral("，l$f$=") + given(in.lf, u"mm") + QStringLiteral("，N=")
        + given(in.normal, u"kN") + QStringLiteral("，V=") + given(in.shear, u"kN");
    // oneSided and runoff are masked by butt because fillet forms ignore them; showing them would
    // list switches that changed nothing.
    const std::pair<bool, const char16_t *> switches[] = {
        {in.dynamic, u"直接承受动力荷载"}, {in.lowHydrogen, u"低氢焊接"},
        {in.site, u"现场高空施焊"},        {butt && in.oneSided, u"单面焊无垫板"},
        {butt && in.runoff, u"设引弧板"},
    };
    for (const auto &[on, label] : switches) {
        if (on)
            line += QStringLiteral("，") + QString::fromUtf16(label);
    }
    return line + QStringLiteral("；");
}

// The reduction factors of 4.4.5-4 as written before a strength, and their note.
struct Factors
{
    QString product; // "0.9×", "0.9×0.85×" or empty
    QString note;
};

Factors factors(const CheckInput &in)
{
    // Factors are collected in the order site, then one-sided. With both set, the product reads
    // "0.9×0.85×" style text before the table value.
    Factors f;
    const bool oneSided = in.form == weld::Form::Butt && in.oneSided;
    if (in.site) {
        f.product += num(gb::SiteFactor) + QStringLiteral("×");
        f.note += QStringLiteral("；现场高空施焊乘") + num(gb::SiteFactor);
    }
    if (oneSided) {
        f.product += num(gb::OneSidedFactor) + QStringLiteral("×");
        f.note += QStringLiteral("；单面焊无垫板乘") + num(gb::OneSidedFactor);
    }
    // The clause is cited once, after all the factors that apply, and only when at least one does.
    if (!f.note.isEmpty())
        f.note += QStringLiteral("，") + tableText(clause::Reduction);
    return f;
}

QString factored(const Factors &f, double base, double value)
{
    // With no factor applied, the table value is the design value and is written once.
    if (f.product.isEmpty())
        return num(value) + Stress;
    // Otherwise the base value is shown times the factors, then the reduced value: for example
    // product, base, "=" and the value, followed by the stress unit.
    return f.product + num(base) + QStringLiteral("=") + num(value) + Stress;
}

void filletSteps(const CheckInput &in, const CheckResult &r, QVector<ReportLine> &lines)
{
    const auto step = [&](const QString &text) { lines.append({text, StepStyle}); };
    // The count of welds is written as a prefix only when there are more than one, so a single
    // weld's area reads as he·lw.
    const QString welds = r.welds > 1 ? QString::number(r.welds) + QStringLiteral("×") : QString();

    step(QStringLiteral("焊缝有效厚度：h$e$=%1h$f$=%1×%2=%3（%4，两焊件间隙不大于%5mm）；")
             .arg(num(gb::ThroatFactor), num(in.hf), mm(r.he), tableText(clause::Fillet),
                  num(gb::MaxGap)));
    step(QStringLiteral("焊缝计算长度：l$w$=l$f$-2h$f$=") + num(in.lf) + QStringLiteral("-2×")
         + num(in.hf) + QStringLiteral("=") + mm(r.lw) + cited(clause::Fillet)
         + QStringLiteral("；"));
    // When lw ≤ 0 the area is 0, and writing the product would show a negative area.
    if (r.area > 0) {
        step(QStringLiteral("焊缝有效面积：A$w$=") + welds + QStringLiteral("h$e$·l$w$=") + welds
             + num(r.he) + QStringLiteral("×") + num(r.lw) + QStringLiteral("=") + num(r.area)
             + QStringLiteral("mm#2#；"));
    } else {
        step(QStringLiteral("焊缝有效面积：l$w$≤0，A$w$=0；"));
    }

    const Factors f = factors(in);
    step(QStringLiteral("角焊缝强度设计值：f$f$#w#=")
         + factored(f, baseStrengths(in).fw, r.strengths.fw) + QStringLiteral("（")
         + tableOf(clause::StrengthTable) + QStringLiteral("，") + tableText(name(in.steel))
         + QStringLiteral("，") + tableText(text(in.electrode)) + QStringLiteral("焊条") + f.note
         + QStringLiteral("）；"));
    // A result without βf or αf falls back to 1 so the formulas still print.
    const double beta = r.betaF.value_or(1);
    const double alpha = r.alphaF.value_or(1);
    step(QStringLiteral("正面角焊缝强度增大系数：β$f$=") + num(beta)
         + (in.dynamic ? QStringLiteral("（直接承受动力荷载，") : QStringLiteral("（静力荷载，"))
         + tableText(clause::Fillet) + QStringLiteral("）；"));
    if (in.form == weld::Form::Lap) {
        // The length from which a lap weld is long: LapLongLegs times hf.
        const double longFrom = gb::LapLongLegs * in.hf;
        const QString limit = num(gb::LapLongLegs) + QStringLiteral("h$f$=") + mm(longFrom);
        if (r.lw > longFrom) {
            // QString::arg with several arguments fills %1 to %9 in order, so the eighth argument
            // is the legs factor even though %8 appears before %5 in the text. Changing either the
            // text or the order of arguments means keeping them paired.
            step(QStringLiteral("搭接长焊缝折减系数：l$w$=%1>%2，α$f$=max(%3，%4-l$w$/(%8h$f$))"
                                "=max(%3，%4-%5/(%8×%6))=%7%9；")
                     .arg(mm(r.lw), limit, num(gb::LapAlphaMin), num(gb::LapAlphaStart), num(r.lw),
                          num(in.hf), num(alpha), num(gb::LapAlphaLegs), cited(clause::LapLong)));
        } else {
            step(QStringLiteral("搭接长焊缝折减系数：l$w$=") + mm(r.lw) + QStringLiteral("≤")
                 + limit + QStringLiteral("，α$f$=1") + cited(clause::LapLong)
                 + QStringLiteral("；"));
        }
    }

    // Stresses and utilisation are present together only when the weld has area. Otherwise the
    // else branch writes one line in their place.
    if (r.sigma && r.tau && r.utilisation) {
        // The loads are in kN and the area in mm², so ×1000 gives N/mm². The absolute loads are
        // shown because a fillet weld takes either sign alike.
        step(QStringLiteral("垂直于焊缝长度方向的应力：σ$f$=|N|/A$w$=") + num(std::fabs(in.normal))
             + QStringLiteral("×1000/") + num(r.area) + QStringLiteral("=") + num(*r.sigma) + Stress
             + cited(clause::FilletNormal) + QStringLiteral("；"));
        step(QStringLiteral("沿焊缝长度方向的剪应力：τ$f$=|V|/A$w$=") + num(std::fabs(in.shear))
             + QStringLiteral("×1000/") + num(r.area) + QStringLiteral("=") + num(*r.tau) + Stress
             + cited(clause::FilletShear) + QStringLiteral("；"));
        step(QStringLiteral("验算比：η=√((σ$f$/β$f$)#2#+τ$f$#2#)/(α$f$·f$f$#w#)=√((")
             + num(*r.sigma) + QStringLiteral("/") + num(beta) + QStringLiteral(")#2#+")
             + num(*r.tau) + QStringLiteral("#2#)/(") + num(alpha) + QStringLiteral("×")
             + num(r.strengths.fw) + QStringLiteral(")=") + utilisationText(r)
             + cited(clause::FilletCombined) + QStringLiteral("；"));
    } else {
        step(QStringLiteral("焊缝无有效面积，应力与验算比无值") + cited(clause::Fillet)
             + QStringLiteral("；"));
    }
    // Dividing by 1000 turns N into kN. The capacities are written even without area, where they
    // come out as 0.
    step(QStringLiteral("承载力设计值：N$u$=β$f$·α$f$·f$f$#w#·A$w$=") + num(beta)
         + QStringLiteral("×") + num(alpha) + QStringLiteral("×") + num(r.strengths.fw)
         + QStringLiteral("×") + num(r.area) + QStringLiteral("/1000=") + num(r.capacity.normal)
         + QStringLiteral("kN，V$u$=α$f$·f$f$#w#·A$w$=") + num(alpha) + QStringLiteral("×")
         + num(r.strengths.fw) + QStringLiteral("×") + num(r.area) + QStringLiteral("/1000=")
         + num(r.capacity.shear) + QStringLiteral("kN；"));
}

void buttSteps(const CheckInput &in, const CheckResult &r, QVector<ReportLine> &lines)
{
    const auto step = [&](const QString &text) { lines.append({text, StepStyle}); };

    // A full-penetration butt weld's throat is the thinner part, and that thickness is also the t
    // in the length formula below.
    step(QStringLiteral("焊缝计算厚度：h$e$=min(t$1$，t$2$)=min(") + num(in.t1)
         + QStringLiteral("，") + num(in.t2) + QStringLiteral(")=") + mm(r.he)
         + QStringLiteral("（全熔透，") + tableText(clause::Butt) + QStringLiteral("）；"));
    // Run-off plates keep the whole lf. Without them, 2t is taken off, e.g. lf 200 with t 10 gives
    // lw 180.
    if (in.runoff) {
        step(QStringLiteral("焊缝计算长度：l$w$=l$f$=") + mm(r.lw) + QStringLiteral("（")
             + tableText(clause::Butt) + QStringLiteral("，设引弧板）；"));
    } else {
        step(QStringLiteral("焊缝计算长度：l$w$=l$f$-2t=") + num(in.lf) + QStringLiteral("-2×")
             + num(r.he) + QStringLiteral("=") + mm(r.lw) + QStringLiteral("（")
             + tableText(clause::Butt) + QStringLiteral("条文说明，无引弧板）；"));
    }
    if (r.area > 0) {
        step(QStringLiteral("焊缝有效面积：A$w$=h$e$·l$w$=") + num(r.he) + QStringLiteral("×")
             + num(r.lw) + QStringLiteral("=") + num(r.area) + QStringLiteral("mm#2#；"));
    } else {
        step(QStringLiteral("焊缝有效面积：l$w$≤0，A$w$=0；"));
    }

    const Factors f = factors(in);
    const CheckStrengths base = baseStrengths(in);
    step(QStringLiteral("对接焊缝强度设计值（") + tableOf(clause::StrengthTable)
         + QStringLiteral("，") + tableText(name(in.steel)) + QStringLiteral("，t=") + mm(r.he)
         + QStringLiteral("，") + weld::displayText(in.grade) + f.note
         + QStringLiteral("）：f$c$#w#=") + factored(f, base.fc, r.strengths.fc)
         + QStringLiteral("，f$t$#w#=") + factored(f, base.ft, r.strengths.ft)
         + QStringLiteral("，f$v$#w#=") + factored(f, base.fv, r.strengths.fv)
         + QStringLiteral("；"));

    if (r.sigma && r.tau && r.utilisation) {
        const double sigma = *r.sigma;
        const double tau = *r.tau;
        // The kind is left blank at σ = 0, which is neither tension nor compression.
        const QString kind = sigma > 0 ? QStringLiteral("受拉，")
            : sigma < 0                ? QStringLiteral("受压，")
                                       : QString();
        step(QStringLiteral("正应力：σ=N/A$w$=") + num(in.normal) + QStringLiteral("×1000/")
             + num(r.area) + QStringLiteral("=") + num(sigma) + Stress + QStringLiteral("（") + kind
             + tableText(clause::ButtNormal) + QStringLiteral("）；"));
        step(QStringLiteral("剪应力：τ=|V|/A$w$=") + num(std::fabs(in.shear))
             + QStringLiteral("×1000/") + num(r.area) + QStringLiteral("=") + num(tau) + Stress
             + cited(clause::Butt) + QStringLiteral("；"));
        QString ratios;
        // Tension, and zero, are compared with ft; compression is compared with fc using |σ|.
        if (sigma >= 0) {
            ratios = QStringLiteral("σ/f$t$#w#=") + num(sigma) + QStringLiteral("/")
                + num(r.strengths.ft) + QStringLiteral("=") + num(sigma / r.strengths.ft);
        } else {
            ratios = QStringLiteral("|σ|/f$c$#w#=") + num(-sigma) + QStringLiteral("/")
                + num(r.strengths.fc) + QStringLiteral("=") + num(-sigma / r.strengths.fc);
        }
        ratios += QStringLiteral("，τ/f$v$#w#=") + num(tau) + QStringLiteral("/")
            + num(r.strengths.fv) + QStringLiteral("=") + num(tau / r.strengths.fv);
        // The combined ratio is listed only when both stresses are nonzero. With one of them zero
        // it adds nothing beyond the single ratio already listed.
        if (sigma != 0 && tau != 0) {
            // The arguments fill %1 to %5 in order: the allowance, the signed σ in parentheses, τ,
            // ft, and the shear factor that %5 puts twice.
            ratios += QStringLiteral("，√(σ#2#+%5τ#2#)/(%1f$t$#w#)=√(%2#2#+%5×%3#2#)/(%1×%4)=")
                          .arg(num(gb::CombinedAllowance), squared(sigma), num(tau),
                               num(r.strengths.ft), num(gb::CombinedShearFactor))
                + num(combinedRatio(sigma, tau, r.strengths.ft)) + cited(clause::ButtCombined);
        }
        // η is the largest of the ratios listed, and it is taken from the strength rule so that it
        // reads as the rule line does.
        step(QStringLiteral("验算比：") + ratios + QStringLiteral("，η取其最大值=")
             + utilisationText(r) + cited(clause::Butt) + QStringLiteral("；"));
    } else {
        step(QStringLiteral("焊缝无有效面积，应力与验算比无值") + cited(clause::Butt)
             + QStringLiteral("；"));
    }
    step(QStringLiteral("承载力设计值：N$t$=f$t$#w#·A$w$=") + num(r.strengths.ft)
         + QStringLiteral("×") + num(r.area) + QStringLiteral("/1000=") + num(r.capacity.tension)
         + QStringLiteral("kN，N$c$=f$c$#w#·A$w$=") + num(r.strengths.fc) + QStringLiteral("×")
         + num(r.area) + QStringLiteral("/1000=") + num(r.capacity.compression)
         + QStringLiteral("kN，V$u$=f$v$#w#·A$w$=") + num(r.strengths.fv) + QStringLiteral("×")
         + num(r.area) + QStringLiteral("/1000=") + num(r.capacity.shear) + QStringLiteral("kN；"));
}

} // namespace

QVector<ReportLine> reportLines(const CheckInput &input, const CheckResult &result)
{
    QVector<ReportLine> lines;
    // The lines come in a fixed order: heading, given values, steps, one line per rule, required
    // length, verdict.
    lines.append({weld::displayText(input.form) + QStringLiteral("按") + tableText(Code)
                      + QStringLiteral("验算："),
                  HeadingStyle});
    lines.append({inputLine(input), StepStyle});
    if (input.form == weld::Form::Butt)
        buttSteps(input, result, lines);
    else
        filletSteps(input, result, lines);
    for (const Rule &rule : result.rules)
        lines.append(ruleLine(input, rule));
    // The result is expected from check(). A result from evaluate() has no requiredLf and would
    // print the line saying that no length passes.
    if (result.requiredLf) {
        lines.append({QStringLiteral("满足全部规定的最小焊缝长度：l$f$=") + mm(*result.requiredLf)
                          + QStringLiteral("；"),
                      StepStyle});
    } else {
        lines.append({QStringLiteral("焊缝长度l$f$取1～10000mm均不能满足全部规定；"), StepStyle});
    }
    if (result.ok) {
        lines.append(
            {QStringLiteral("验算结论：满足") + tableText(Code) + QStringLiteral("的规定。"),
             GreenStyle});
    } else {
        lines.append(
            {QStringLiteral("验算结论：不满足") + tableText(Code) + QStringLiteral("的规定！"),
             FailVerdictStyle});
    }
    return lines;
}

void writeReport(TReportView *view, const CheckInput &input, const CheckResult &result)
{
    // A null view writes nothing, and the lines are not even built.
    if (view)
        writeLines(view, reportLines(input, result));
}

void writeLines(TReportView *view, const QVector<ReportLine> &lines)
{
    if (!view)
        return;
    // The view is cleared first, so each call replaces the report rather than appending to it.
    view->clear();
    view->setParagraphAlignment(Qt::AlignLeft);
    view->beginEditBlock();
    // The guard closes the edit block on every way out of the loop, so the view never stays inside
    // an open block.
    const auto endEdit = qScopeGuard([view] { view->endEditBlock(); });
    for (const ReportLine &line : lines)
        TLxobj::WriteLine(view, line.text, line.style);
}

QString plainText(const CheckInput &input, const CheckResult &result)
{
    return plainText(reportLines(input, result));
}

QString plainText(const QVector<ReportLine> &lines)
{
    // The lines are written through the same view code into a scratch document. The plain text
    // therefore follows the same formatting as the shown report.
    QTextDocument document;
    TReportView view(&document);
    writeLines(&view, lines);
    QStringList plain;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        plain << plainLine(block);
    // The view ends each line with a paragraph break, which leaves an empty block last.
    if (!plain.isEmpty() && plain.constLast().isEmpty())
        plain.removeLast();
    return plain.join(QLatin1Char('\n'));
}

QString plainLine(const QTextBlock &block)
{
    // Plain text has no raised or lowered letters, but digits have raised and lowered
    // characters of their own.
    static constexpr char16_t Raised[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    // The two tables are indexed by the digit's value, 0 to 9.
    static constexpr char16_t Lowered[] = u"₀₁₂₃₄₅₆₇₈₉";
    QString line;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat::VerticalAlignment place = fragment.charFormat().verticalAlignment();
        const bool raised = place == QTextCharFormat::AlignSuperScript;
        const bool lowered = place == QTextCharFormat::AlignSubScript;
        // This is judged before the fragment is appended. A lowered digit right after a letter,
        // such as the 1 of t₁, stays a plain digit ("t1").
        const bool afterLetter = !line.isEmpty() && line.back().isLetter();
        QString text = fragment.text();
        for (QChar &c : text) {
            // isDigit also accepts non-ASCII digits, which the ten-entry tables cannot index.
            // Those are left as they are.
            if (!c.isDigit() || c.unicode() > u'9')
                continue;
            // A raised digit is always converted: "mm" followed by a raised 2 gives "mm²".
            if (raised)
                c = QChar(Raised[c.unicode() - u'0']);
            else if (lowered && !afterLetter)
                c = QChar(Lowered[c.unicode() - u'0']);
        }
        line += text;
    }
    return line;
}

QString valueText(double value)
{
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
    // If rounding to Decimals fails, the value falls back to 15 significant digits of its
    // magnitude.
    const std::optional<double> rounded = numtext::tryRoundToDecimals(value, Decimals);
    // A value too large to round to the decimals (a huge load on a tiny weld) has none to
    // round: its 15 digits are written as they are.
    const QString text = rounded ? TLxobj::FormatNumber(value, Decimals)
                                 : numtext::generalText(std::fabs(value), 15);
    // FormatNumber leaves the sign off.
    const bool negative = rounded ? *rounded < 0 : value < 0;
    return (negative ? QStringLiteral("-") : QString()) + plainNotation(text);
}

QString inputText(double value)
{
    // NaN and infinities cannot go through to_chars' numeric path, so generalText writes them.
    if (!std::isfinite(value))
        return numtext::generalText(value);
    char buffer[32];
    // Adding 0 writes -0 as 0.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0);
    QString text = QString::fromLatin1(buffer, end - buffer);
    // to_chars always writes '.', and plainNotation looks for the system separator, so the swap
    // must come first.
    text.replace(QLatin1Char('.'), numtext::decimalSeparator());
    return plainNotation(text);
}

QString relationSign(Relation relation)
{
    switch (relation) {
    case Relation::AtLeast:
        return QStringLiteral("≥");
    case Relation::AtMost:
        return QStringLiteral("≤");
    case Relation::Above:
        return QStringLiteral(">");
    }
    // Reached only for a value outside the three relations; it writes no sign.
    return {};
}

RuleValues ruleValues(const Rule &rule, RuleStyle style)
{
    const bool strength = rule.id == RuleId::Strength;
    // The utilisation's cell keeps its three decimals; everything else drops trailing zeros.
    const int keptDecimals = style == RuleStyle::Cell && strength ? Decimals : 0;
    const auto write = [&](double value) {
        // A strength rule without area has NaN provided. A cell shows a dash, and the report
        // writes nothing because ruleLine writes its own words.
        if (std::isnan(value))
            return style == RuleStyle::Cell ? QStringLiteral("—") : QString();
        if (style == RuleStyle::Report)
            return valueText(value);
        return plainNotation(strength ? numtext::fixedText(value, Decimals, 15)
                                      : numtext::generalText(value, 6));
    };
    RuleValues values {write(rule.required), write(rule.provided)};
    // Widening is needed only when two different values print alike. Equal values, or a missing
    // provided value, keep the first texts.
    if (values.required != values.provided || rule.required == rule.provided
        || std::isnan(rule.provided))
        return values;
    // Decimals grow until the texts differ. For a cell with required 1 and provided 1.0002, kept
    // 3: up to 3 decimals both read "1.000", and at 4 they read "1.000" and "1.0002".
    for (int decimals = 1; decimals <= MostDecimals; ++decimals) {
        const QString required = decimalText(rule.required, decimals, keptDecimals);
        const QString provided = decimalText(rule.provided, decimals, keptDecimals);
        if (required != provided)
            return {required, provided};
    }
    // If 18 decimals still print alike, the shortest round-trip texts are used. These differ for
    // any two different doubles.
    return {inputText(rule.required), inputText(rule.provided)};
}

} // namespace check
