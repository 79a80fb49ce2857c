/*
 * Turns the result of each weld group family (fillet group, angle, butt, oblique butt) into one
 * Shown, so the dialog can fill its texts, tables, verdict, fill button, report, drawing and sheet
 * the same way for all of them. Each shownOf() writes its numbers through num() and its rules
 * through ruleRow(). It also stores a lambda that holds copies of the request and result, so the
 * drawing can be laid out later for any frame size. The family decides the governing entry, the
 * value of utilisation and what the fill button can put into the fields.
 */
#include "ui/GroupShown.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace weldgroup {

namespace {

// Every number in the texts and table cells below is written by check::valueText, so they all
// share one form.
QString num(double value)
{
    return check::valueText(value);
}

RuleRow ruleRow(const group::Rule &rule, const QString &where)
{
    // The three strength ids become check's Strength and every other id becomes MinLength, so
    // check::ruleValues writes required and provided as it does for that kind of single check.
    const group::RuleInfo &about = group::info(rule.id);
    const bool strength = rule.id == group::RuleId::Strength
        || rule.id == group::RuleId::ShearStrength || rule.id == group::RuleId::CombinedStrength;
    const check::Rule written {.id = strength ? check::RuleId::Strength : check::RuleId::MinLength,
                               .required = rule.required,
                               .provided = rule.provided,
                               .ok = rule.ok,
                               .clause = rule.clause};
    const check::RuleValues values = check::ruleValues(written, check::RuleStyle::Cell);
    // The required column is the rule's relation sign, a space, then the required value.
    return {check::tableText(about.text),
            where,
            check::tableText(rule.clause),
            check::relationSign(about.relation) + u' ' + values.required,
            values.provided,
            rule.ok};
}

QString pointName(group::ButtPointName name)
{
    return check::tableText(group::ButtPointNames[std::size_t(name)].text);
}

} // namespace

Shown shownOf(const group::FilletRequest &request, const group::FilletResult &r,
              const QString &weldsFile)
{
    Shown shown;
    const group::Section &s = r.section;
    shown.section
        = QStringLiteral("A = %1 mm²    x0 = %2 mm    y0 = %3 mm\n"
                         "Ix = %4 mm⁴    Iy = %5 mm⁴\nIxy = %6 mm⁴    Ip = %7 mm⁴")
              .arg(num(s.area), num(s.x0), num(s.y0), num(s.ix), num(s.iy), num(s.ixy), num(s.ip));
    const group::Actions &a = r.actions;
    shown.actions = QStringLiteral("Fx = %1 kN    Fy = %2 kN    Fz = %3 kN\n"
                                   "Mx = %4 kN·m    My = %5 kN·m    Mz = %6 kN·m")
                        .arg(num(a.fx), num(a.fy), num(a.fz), num(a.mx), num(a.my), num(a.mz));
    // r.governing must be a valid index into r.points; it is used here without any check.
    const group::Point &g = r.points[r.governing];
    shown.governing = QStringLiteral("%1 的点 (%2, %3)：σf = %4 N/mm²，τf = %5 N/mm²，η = %6")
                          .arg(group::weldName(r, g.weld), num(g.x), num(g.y), num(g.sigmaF),
                               num(g.tauF), num(g.utilisation));
    shown.weldHeader
        = {QStringLiteral("焊缝"),    QStringLiteral("hf (mm)"), QStringLiteral("长度 lw (mm)"),
           QStringLiteral("he (mm)"), QStringLiteral("αf"),      QStringLiteral("最大 η")};
    // Each weld's largest η is found by scanning every point whose weld index matches. It starts
    // at 0, so a weld with no points shows 0.
    for (std::size_t i = 0; i < r.welds.size(); ++i) {
        const group::CheckedWeld &w = r.welds[i];
        double most = 0;
        for (const group::Point &p : r.points) {
            if (p.weld == int(i))
                most = std::max(most, p.utilisation);
        }
        shown.weldRows << QStringList {group::weldName(r, int(i)),
                                       num(w.weld.hf),
                                       num(w.lw),
                                       num(w.he),
                                       num(w.alphaF),
                                       num(most)};
    }
    // A rule with a negative weld index applies to the whole group and is placed at "焊缝群".
    for (const group::Rule &rule : r.rules)
        shown.rules << ruleRow(
            rule, rule.weld < 0 ? QStringLiteral("焊缝群") : group::weldName(r, rule.weld));
    shown.utilisation = r.utilisation;
    shown.ok = r.ok;
    // The fill pair uses QString::number rather than num(), so the field gets the leg size in
    // QString's default form.
    if (r.requiredHf) {
        shown.required = QStringLiteral("满足全部规定的最小焊脚尺寸 hf = %1 mm").arg(*r.requiredHf);
        shown.fill << qMakePair(QStringLiteral("hf"), QString::number(*r.requiredHf));
    } else {
        // When no leg in the searched range passes, the text names that range, and fill stays
        // empty, so the button has nothing to put into the fields.
        shown.required = QStringLiteral("焊脚尺寸 %1～%2 mm 均不能满足全部规定")
                             .arg(group::MinRequiredHf)
                             .arg(group::MaxRequiredHf);
    }
    shown.report = group::reportLines(request, r, weldsFile);
    // The request and result are captured by value, so the scene can still be laid out after the
    // caller's objects are gone.
    shown.scene = [request, r](const QRectF &frame) { return drawing::sceneOf(request, r, frame); };
    shown.calculation = {request.kind, request, weldsFile, r, QDateTime::currentDateTime()};
    return shown;
}

Shown shownOf(const group::AngleInput &input, const group::AngleResult &r)
{
    Shown shown;
    shown.section = QStringLiteral("k1 = %1    k2 = %2    角钢 %3 根\nff,w = %4 N/mm²    βf = %5")
                        .arg(num(r.k1), num(r.k2))
                        .arg(r.angles)
                        .arg(num(r.fw), num(r.betaF));
    shown.actions = QStringLiteral("N = %1 kN\nN1 = %2 kN    N2 = %3 kN    N3 = %4 kN")
                        .arg(num(input.normal), num(r.n1), num(r.n2), num(r.n3));
    shown.weldHeader
        = {QStringLiteral("焊缝"),        QStringLiteral("hf (mm)"), QStringLiteral("长度 l (mm)"),
           QStringLiteral("lw (mm)"),     QStringLiteral("αf"),      QStringLiteral("内力 (kN)"),
           QStringLiteral("承载力 (kN)"), QStringLiteral("η")};
    double most = 0;
    QString governing;
    QStringList lengths;
    bool lengthsFound = true;
    for (const group::AngleWeld &w : r.welds) {
        const QString name = check::tableText(group::AngleWeldNames[std::size_t(w.name)].text);
        // A weld with no capacity gets an infinite ratio. For example, force 10 and capacity 0
        // give η = ∞, which then becomes the governing weld and the shown utilisation.
        const double ratio = w.capacity > 0 ? w.force / w.capacity : INFINITY;
        // Because the test is >=, a tie goes to the later weld: ratios 0.8 then 0.8 leave the
        // second weld's text. The isEmpty() test makes the first weld govern even with a negative
        // ratio, and most never drops below 0.
        if (ratio >= most || governing.isEmpty()) {
            most = std::max(most, ratio);
            governing = QStringLiteral("%1：内力 %2 kN，承载力 %3 kN，η = %4")
                            .arg(name, num(w.force), num(w.capacity), num(ratio));
        }
        shown.weldRows << QStringList {name,          num(w.hf),    num(w.length),   num(w.lw),
                                       num(w.alphaF), num(w.force), num(w.capacity), num(ratio)};
        // The end weld has no length option. The back weld fills l1 and every other side weld
        // fills l2.
        if (w.name == group::AngleWeldName::End)
            continue;
        const QString option
            = w.name == group::AngleWeldName::Back ? QStringLiteral("l1") : QStringLiteral("l2");
        if (w.lengthRounded) {
            lengths << QStringLiteral("%1 %2 = %3 mm").arg(name, option).arg(*w.lengthRounded);
            shown.fill << qMakePair(option, QString::number(*w.lengthRounded));
        } else {
            lengthsFound = false;
        }
    }
    shown.governing = governing;
    // A rule's weld index points into r.welds, and its place is that weld's name; a negative index
    // leaves the place blank.
    for (const group::Rule &rule : r.rules) {
        const QString where = rule.weld < 0
            ? QString()
            : check::tableText(
                group::AngleWeldNames[std::size_t(r.welds[std::size_t(rule.weld)].name)].text);
        shown.rules << ruleRow(rule, where);
    }
    // Utilisation here is the largest per-weld ratio found above, not a value of the result.
    shown.utilisation = most;
    shown.ok = r.ok;
    // If any side weld has no rounded length, fill is cleared as well, so the button never puts in
    // only some of the lengths.
    if (lengthsFound) {
        shown.required = QStringLiteral("所需焊缝长度（取整到 10 mm）：") + lengths.join(u'，');
    } else {
        shown.required = QStringLiteral("此焊脚尺寸下没有能承受内力的焊缝长度");
        shown.fill.clear();
    }
    shown.report = group::reportLines(input, r);
    shown.scene = [input, r](const QRectF &frame) { return drawing::sceneOf(input, r, frame); };
    // The angle family always records Kind::Angle and no welds file.
    shown.calculation = {group::Kind::Angle, input, QString(), r, QDateTime::currentDateTime()};
    return shown;
}

Shown shownOf(const group::ButtRequest &request, const group::ButtResult &r)
{
    Shown shown;
    const group::ButtSection &s = r.section;
    shown.section
        = QStringLiteral("A = %1 mm²    I = %2 mm⁴\nS0 = %3 mm³    S1 = %4 mm³\n"
                         "上边缘 y = %5 mm    下边缘 y = %6 mm")
              .arg(num(s.area), num(s.i), num(s.s0), num(s.s1), num(s.yTop), num(s.yBottom));
    shown.actions
        = QStringLiteral("N = %1 kN    V = %2 kN    M = %3 kN·m")
              .arg(num(request.loads.normal), num(request.loads.shear), num(request.loads.moment));
    shown.weldHeader = {
        QStringLiteral("位置"),      QStringLiteral("y (mm)"),       QStringLiteral("σ (N/mm²)"),
        QStringLiteral("τ (N/mm²)"), QStringLiteral("折算 (N/mm²)"), QStringLiteral("限值 (N/mm²)"),
        QStringLiteral("η")};
    // The first point governs until a strictly larger η replaces it, so ties keep the earlier
    // point. With no points, the governing text stays empty.
    const group::ButtPoint *governing = nullptr;
    for (const group::ButtPoint &p : r.points) {
        if (!governing || p.utilisation > governing->utilisation)
            governing = &p;
        shown.weldRows << QStringList {pointName(p.name),
                                       num(p.y),
                                       num(p.sigma),
                                       num(p.tau),
                                       p.reduced ? num(*p.reduced) : QStringLiteral("—"),
                                       num(p.limit),
                                       num(p.utilisation)};
    }
    if (governing)
        shown.governing = QStringLiteral("%1：σ = %2 N/mm²，τ = %3 N/mm²，η = %4")
                              .arg(pointName(governing->name), num(governing->sigma),
                                   num(governing->tau), num(governing->utilisation));
    for (const group::Rule &rule : r.rules) {
        // A rule's point index points into r.points; a negative index leaves the place blank.
        const QString where
            = rule.point < 0 ? QString() : pointName(r.points[std::size_t(rule.point)].name);
        shown.rules << ruleRow(rule, where);
    }
    shown.utilisation = r.utilisation;
    shown.ok = r.ok;
    // Butt welds have no leg to find, so required is a fixed text and fill stays empty.
    shown.required = QStringLiteral("对接焊缝与母材等强，无焊脚尺寸");
    shown.report = group::reportLines(request, r);
    shown.scene = [request, r](const QRectF &frame) { return drawing::sceneOf(request, r, frame); };
    shown.calculation = {request.kind, request, QString(), r, QDateTime::currentDateTime()};
    return shown;
}

Shown shownOf(const group::ButtRequest &request, const group::ObliqueResult &r)
{
    Shown shown;
    shown.section = QStringLiteral("t = %1 mm    lw = %2 mm\nft = %3    fc = %4    fv = %5 N/mm²")
                        .arg(num(r.t), num(r.lw), num(r.strengths.ft), num(r.strengths.fc),
                             num(r.strengths.fv));
    shown.actions = QStringLiteral("N = %1 kN    θ = %2°")
                        .arg(num(request.loads.normal), num(request.dims.theta));
    shown.governing = QStringLiteral("σ = %1 N/mm²，τ = %2 N/mm²，η = %3")
                          .arg(num(r.sigma), num(r.tau), num(r.utilisation));
    shown.weldHeader
        = {QStringLiteral("焊缝"),      QStringLiteral("lw (mm)"),   QStringLiteral("t (mm)"),
           QStringLiteral("σ (N/mm²)"), QStringLiteral("τ (N/mm²)"), QStringLiteral("η")};
    // An oblique butt joint is one weld, so the table has a single row and every rule is placed at
    // it.
    shown.weldRows << QStringList {QStringLiteral("斜对接焊缝"),
                                   num(r.lw),
                                   num(r.t),
                                   num(r.sigma),
                                   num(r.tau),
                                   num(r.utilisation)};
    for (const group::Rule &rule : r.rules)
        shown.rules << ruleRow(rule, QStringLiteral("斜对接焊缝"));
    shown.utilisation = r.utilisation;
    shown.ok = r.ok;
    shown.required = QStringLiteral("对接焊缝与母材等强，无焊脚尺寸");
    shown.report = group::reportLines(request, r);
    shown.scene = [request, r](const QRectF &frame) { return drawing::sceneOf(request, r, frame); };
    shown.calculation = {request.kind, request, QString(), r, QDateTime::currentDateTime()};
    return shown;
}

} // namespace weldgroup
