#include "group/Templates.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>

using group::FilletRequest;
using group::Kind;

namespace {

using Change = std::function<void(FilletRequest &)>;

// Compares against an absolute tolerance; callers scale the tolerance themselves where the values
// are large.
bool near(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance;
}

// Converts through data and size, so the view needs no terminating null.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// These defaults are shared by every test: t1 = t2 = 10 and hf 8, plus per-kind dimensions; Custom
// and the butt kinds receive only the shared values.
FilletRequest request(Kind kind)
{
    FilletRequest r;
    r.kind = kind;
    r.dims.t1 = 10;
    r.dims.t2 = 10;
    r.dims.hf = 8;
    switch (kind) {
    case Kind::Plate:
        r.dims.l = 300;
        break;
    case Kind::ISection:
    case Kind::TSection:
        r.dims.b = 200;
        r.dims.tf = 12;
        r.dims.hw = 376;
        r.dims.tw = 10;
        break;
    case Kind::ThreeSided:
    case Kind::FourSided:
        r.dims.h = 200;
        r.dims.b = 100;
        break;
    default:
        break;
    }
    return r;
}

// Starts from the shared defaults, so a custom group still carries t1, t2 and hf 8 in its
// dimensions.
FilletRequest custom(std::vector<group::WeldLine> welds)
{
    FilletRequest r = request(Kind::Custom);
    r.welds = std::move(welds);
    return r;
}

// The first worked example: a plate welded on both sides, hf 6, welds 302 long, under an
// inclined force P of 0.8P along the plate, 0.6P along the welds and 0.6P × 0.120 m.
FilletRequest workedPlate(double p)
{
    // p is in kN and the moment in kN·m: 0.6p kN times a 0.120 m lever arm.
    FilletRequest r = request(Kind::Plate);
    r.dims.l = 302;
    r.dims.hf = 6;
    r.loads.normal = 0.8 * p;
    r.loads.shear = 0.6 * p;
    r.loads.moment = 0.6 * p * 0.120;
    return r;
}

group::FilletResult checked(const FilletRequest &r)
{
    // On failure this logs the field and message and returns a default result, so the following
    // comparisons fail instead of reading an empty outcome.
    const group::Outcome<group::FilletResult> result = group::checkFillet(r);
    if (!result)
        qWarning("%s: %s", result.error.field.c_str(), result.error.message.c_str());
    return result ? *result : group::FilletResult {};
}

QString failingRules(const group::FilletResult &result)
{
    // The std::set sorts the names and removes duplicates, so a rule failing on several welds
    // appears once and the joined names come out in alphabetical order.
    std::set<std::string_view> ids;
    for (const group::Rule &rule : result.rules) {
        if (!rule.ok)
            ids.insert(group::info(rule.id).name);
    }
    QStringList names;
    for (std::string_view id : ids)
        names << qs(id);
    return names.join(QLatin1Char(','));
}

// This is a brute-force reference: it tries each whole hf from 3 to 30 on the dimensions and on
// every custom weld, rebuilds the group so that lengths depending on hf change too, and returns
// the first hf that passes every rule; an hf whose group fails to build is skipped.
std::optional<int> scanRequiredHf(FilletRequest r)
{
    for (int hf = 3; hf <= 30; ++hf) {
        r.dims.hf = hf;
        for (group::WeldLine &w : r.welds)
            w.hf = hf;
        const auto built = group::build(r);
        if (!built)
            continue;
        const auto result = group::evaluate(*built, r.settings, r.loads);
        if (result && result->ok)
            return hf;
    }
    return std::nullopt;
}

// Two welds meeting at a corner, 100 along x and 200 along y, hf 10: no axis of symmetry.
const std::vector<group::WeldLine> LWelds = {{0, 0, 100, 0, 10}, {0, 0, 0, 200, 10}};

} // namespace

// The metatypes let data columns carry change functions, requests, and vectors of expected numbers
// or rule ids.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(FilletRequest)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<group::RuleId>)

class TestGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plateExample();
    void iSectionExample();
    void sectionProperties_data();
    void sectionProperties();
    void productOfInertia();
    void templateLengths_data();
    void templateLengths();
    void eccentricShear();
    void parallelShear();
    void governingAndRules_data();
    void governingAndRules();
    // reusedResult runs over the same rows as governingAndRules.
    void reusedResult_data() { governingAndRules_data(); }
    void reusedResult();
    void straightWeld_data();
    void straightWeld();
    void strengthFactors_data();
    void strengthFactors();
    void ruleFailing_data();
    void ruleFailing();
    void requiredHf_data();
    void requiredHf();
    void badInput_data();
    void badInput();
    void csv_data();
    void csv();
    void csvFiles();
};

void TestGroup::plateExample()
{
    // η is linear in P: η = 1 at P = 1 / η(1 kN).
    const group::FilletResult unit = checked(workedPlate(1));
    // p = 1 / η(1 kN), compared with the hand value of 197.8 to within 0.05.
    const double p = 1 / unit.utilisation;
    QVERIFY2(near(p, 197.8, 0.05), qPrintable(QString::number(p)));
    const group::FilletResult r = checked(workedPlate(p));
    QVERIFY(near(r.utilisation, 1, 1e-12));
    // lw = 302 − 2 · 6 = 290 and he = 0.7 · 6 = 4.2.
    QCOMPARE(r.welds[0].lw, 290.0);
    QCOMPARE(r.welds[0].he, 4.2);
    // The governing point is at the top of a weld: σf and τf as the note writes them.
    const group::Point &top = r.points[r.governing];
    // The top of a weld lies half of lw = 290 above the centroid, which is 145.
    QCOMPARE(top.y, 145.0);
    const double area = 2 * 4.2 * 290;
    // σf adds N/A for the two welds to the bending term 6M / (2 · he · lw²); the factor 1000 turns
    // kN into N and 1e6 turns kN·m into N·mm.
    const double sigma = 0.8 * p * 1000 / area + 6 * 0.6 * p * 0.120 * 1e6 / (2 * 4.2 * 290 * 290);
    QVERIFY(near(top.sigmaF, sigma, 1e-9));
    QVERIFY(near(top.tauF, 0.6 * p * 1000 / area, 1e-9));
    // The last rule is the strength rule, and it must hold at exactly η = 1.
    QVERIFY(r.rules.back().ok);
}

void TestGroup::iSectionExample()
{
    FilletRequest in = request(Kind::ISection);
    in.dims.hf = 5;
    // Only build and sectionOf are exercised here; no loads are evaluated.
    const auto built = group::build(in);
    QVERIFY(built);
    QList<double> lengths;
    for (const group::FilletWeld &w : built->welds)
        lengths << w.lw();
    // Eight welds: outer flange welds of 200 − 2 · 5 = 190, inner flange welds of (200 − 10)/2 − 5
    // = 90, and web welds the full hw of 376.
    QCOMPARE(lengths, (QList<double> {190, 90, 90, 376, 376, 190, 90, 90}));
    // The first weld's name is compared with a fixed string, which pins down both the naming and
    // the weld order.
    QCOMPARE(built->welds[0].name, std::u16string_view(u"上翼缘外侧焊缝"));
    const group::Section s = group::sectionOf(*built);
    // Dividing ix by 3.5 removes he = 0.7 · 5, leaving the lines' own second moment, compared to
    // within 0.5.
    QVERIFY2(near(s.ix / 3.5, 36783403, 0.5), qPrintable(QString::number(s.ix / 3.5, 'f', 3)));
    // The group is symmetric about x, so y0 and Ixy are exactly zero.
    QCOMPARE(s.y0, 0.0);
    QCOMPARE(s.ixy, 0.0);
}

void TestGroup::sectionProperties_data()
{
    QTest::addColumn<FilletRequest>("input");
    QTest::addColumn<std::vector<double>>("expected"); // A, x0, y0, Ix, Iy, Ixy

    // A closed 100 × 200 rectangle, hf 10 (he 7): Ix = 7 (2·200³/12 + 2·100·100²),
    // Iy = 7 (2·200·50² + 2·100³/12).
    FilletRequest box = request(Kind::FourSided);
    box.dims.hf = 10;
    // A = 7 · (200 + 200 + 100 + 100) = 4200, and x0 = 50 places the centroid midway across the
    // 100 side.
    QTest::newRow("four-sided, symmetric")
        << box
        << std::vector<double> {
               4200, 50, 0, 7 * (2 * 200 * 200 * 200 / 12.0 + 2e6), 7 * (1e6 + 2e6 / 12), 0};
    // The corner: A = 2100, x0 = 50/3, y0 = 200/3; Ix = 7·(100·y0² + 200·(100 − y0)² + 200³/12)
    // = 28e6/3, Iy = 7·(100·(50 − x0)² + 100³/12 + 200·x0²) = 1.75e6,
    // Ixy = 7·(100·(50 − x0)(−y0) + 200·(−x0)(100 − y0)) = −7e6/3.
    QTest::newRow("corner, unsymmetric")
        << custom(LWelds)
        << std::vector<double> {2100, 50 / 3.0, 200 / 3.0, 28e6 / 3, 1.75e6, -7e6 / 3};
}

void TestGroup::sectionProperties()
{
    QFETCH(FilletRequest, input);
    QFETCH(std::vector<double>, expected);
    const auto built = group::build(input);
    QVERIFY(built);
    const group::Section s = group::sectionOf(*built);
    // The values are listed in the column's order: A, x0, y0, Ix, Iy, Ixy.
    const double got[] = {s.area, s.x0, s.y0, s.ix, s.iy, s.ixy};
    // The tolerance is relative, 1e-9 · (1 + |expected|), so second moments near 1e7 are held to
    // about 0.01.
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(near(got[i], expected[i], 1e-9 * (1 + std::fabs(expected[i]))),
                 qPrintable(QStringLiteral("%1: %2 != %3").arg(i).arg(got[i]).arg(expected[i])));
    // The polar moment must equal Ix + Iy exactly.
    QCOMPARE(s.ip, s.ix + s.iy);
}

// Mx = 1 kN·m on the corner: at the top of the vertical weld (dx = −50/3, dy = 400/3),
// σ = Mx (Iy dy − Ixy dx) / (Ix Iy − Ixy²) = 125/7 N/mm², where Mx dy / Ix would give 100/7.
void TestGroup::productOfInertia()
{
    FilletRequest in = custom(LWelds);
    in.loads.moment = 1;
    const group::FilletResult r = checked(in);
    // Two welds with two ends each give four points; index 3 is the second weld's far end at (0,
    // 200).
    QCOMPARE(r.points.size(), std::size_t(4));
    const group::Point &top = r.points[3];
    QCOMPARE(top.y, 200.0);
    QVERIFY2(near(top.sigmaF, 125.0 / 7, 1e-9), qPrintable(QString::number(top.sigmaF)));
    // A bending moment produces no shear stress along the weld.
    QCOMPARE(top.tauF, 0.0);
}

void TestGroup::templateLengths_data()
{
    QTest::addColumn<FilletRequest>("input");
    QTest::addColumn<std::vector<double>>("lengths");
    QTest::addColumn<bool>("lap");

    // l 300 − 2 · 8 = 284 for each of the two welds; a plate is not lapped.
    QTest::newRow("plate: l - 2hf")
        << request(Kind::Plate) << std::vector<double> {284, 284} << false;
    // The T's web foot is free: hw - hf.
    QTest::newRow("t-section") << request(Kind::TSection)
                               << std::vector<double> {184, 87, 87, 368, 368} << false;
    // h 200 along the end weld, sides of 100 − 8 = 92; the group is lapped.
    QTest::newRow("three-sided: sides b - hf")
        << request(Kind::ThreeSided) << std::vector<double> {200, 92, 92} << true;
    // A closed rectangle with no free ends, so no length is reduced.
    QTest::newRow("four-sided: no free ends")
        << request(Kind::FourSided) << std::vector<double> {200, 200, 100, 100} << true;
}

void TestGroup::templateLengths()
{
    QFETCH(FilletRequest, input);
    QFETCH(std::vector<double>, lengths);
    QFETCH(bool, lap);
    const auto built = group::build(input);
    QVERIFY(built);
    std::vector<double> got;
    for (const group::FilletWeld &w : built->welds) {
        got.push_back(w.lw());
        // Every weld carries the group's lap flag and the request's hf.
        QCOMPARE(w.lapEdge, lap);
        QCOMPARE(w.hf, input.dims.hf);
    }
    QCOMPARE(got, lengths);
    QCOMPARE(built->lap, lap);
}

// Three sides, h 200, b 100, hf 8, Fy 100 kN at x = 300: the torsion Fy (e − x0) about the
// centroid x0 = 5.6·2·92·46 / 2150.4, and the governing point at the free tip of a side weld.
void TestGroup::eccentricShear()
{
    FilletRequest in = request(Kind::ThreeSided);
    in.loads.shear = 100;
    in.loads.e = 300;
    const group::FilletResult r = checked(in);
    // A = 0.7 · 8 · (200 + 2 · 92) = 5.6 · 384 = 2150.4; the end weld sits at x 0, and the two
    // side welds of length 92 have their midpoints at x 46.
    const double x0 = 5.6 * 2 * 92 * 46 / 2150.4;
    QVERIFY(near(r.section.x0, x0, 1e-12));
    // Mz in kN·m is 100 kN × (300 − x0) mm / 1000.
    QVERIFY(near(r.actions.mz, 100 * (300 - x0) / 1000, 1e-12));
    const group::Point &g = r.points[r.governing];
    // The governing point is a side weld's free tip at x 92, with y at ±100.
    QCOMPARE(g.x, 92.0);
    QCOMPARE(std::fabs(g.y), 100.0);
    // Hand: τx = −Mz dy / Ip, τy = Fy/A + Mz dx / Ip; along x σf = |τy|, τf = |τx|.
    const double ip = r.section.ip;
    const double mz = r.actions.mz * 1e6;
    const double tauX = -mz * 100 / ip;
    const double tauY = 100e3 / 2150.4 + mz * (92 - x0) / ip;
    QVERIFY(near(g.tauF, std::fabs(tauX), 1e-9));
    QVERIFY(near(g.sigmaF, std::fabs(tauY), 1e-9));
    // η = √((τy/βf)² + τx²) / fw, with βf = 1.22 and fw = 160; it comes to about 1.393, so the
    // check fails.
    QVERIFY(near(g.utilisation, std::hypot(tauY / 1.22, tauX) / 160, 1e-12));
    QVERIFY(near(r.utilisation, 1.39344, 1e-5));
    QVERIFY(!r.ok);
}

// An I welded all round: the web welds take Fy, the flange welds none of it.
void TestGroup::parallelShear()
{
    FilletRequest in = request(Kind::ISection);
    in.dims.hf = 5;
    in.loads.shear = 200;
    const group::FilletResult r = checked(in);
    for (const group::Point &p : r.points) {
        // Welds 3 and 4 are the webs, 376 long with he 3.5, so τf = 200 kN / (2 · 3.5 · 376).
        const bool web = p.weld == 3 || p.weld == 4;
        QCOMPARE(p.tauF, web ? 200e3 / (2 * 3.5 * 376) : 0.0);
        QCOMPARE(p.sigmaF, 0.0);
    }
}

void TestGroup::governingAndRules_data()
{
    QTest::addColumn<FilletRequest>("input");
    QTest::addColumn<std::vector<group::RuleId>>("perWeld"); // each weld's size rules, in order

    using group::RuleId;
    // These are the size rules a weld gets when neither lapping nor dynamic loading applies.
    const std::vector<RuleId> two = {RuleId::MinLength, RuleId::MinSize};
    FilletRequest in = request(Kind::FourSided);
    in.loads.torsion = 5;
    // The four-sided group is lapped, which adds a lap-edge rule; torsion alone loads the four
    // corners alike, which tests how ties are broken.
    QTest::newRow("four-sided under torsion: corners alike, lap edges")
        << in << std::vector<RuleId> {RuleId::MinLength, RuleId::MinSize, RuleId::LapEdgeSize};
    // Every point carries N / A and nothing else: all tie, and the first governs.
    in = custom({{0, 0, 200, 0, 8}, {250, 0, 400, 0, 8}});
    in.loads.normal = 300;
    QTest::newRow("one line under a normal force: all equal") << in << two;
    in = custom(LWelds);
    in.lap = true;
    in.settings.dynamic = true;
    in.loads.shear = 80;
    in.loads.e = 150;
    QTest::newRow("lapped, dynamic: four size rules a weld")
        << in
        << std::vector<RuleId> {RuleId::MinLength, RuleId::MinSize, RuleId::DynamicSize,
                                RuleId::LapEdgeSize};
}

// The governing point is the first of the largest, as std::max_element finds it, and the rules
// are each weld's size rules in weld order and then strength, each as makeRule makes it.
void TestGroup::governingAndRules()
{
    QFETCH(FilletRequest, input);
    QFETCH(std::vector<group::RuleId>, perWeld);
    const group::FilletResult r = checked(input);
    QVERIFY(!r.points.empty());
    // With a strict < comparison, std::max_element returns the first of several equal maxima.
    const auto most = std::max_element(
        r.points.begin(), r.points.end(),
        [](const group::Point &a, const group::Point &b) { return a.utilisation < b.utilisation; });
    QCOMPARE(r.governing, std::size_t(most - r.points.begin()));
    QCOMPARE(r.utilisation, most->utilisation);

    // The rule count is the per-weld size rules times the number of welds, plus one strength rule
    // at the end.
    QCOMPARE(r.rules.size(), perWeld.size() * r.welds.size() + 1);
    for (std::size_t i = 0; i < r.rules.size(); ++i) {
        const group::Rule &rule = r.rules[i];
        const bool last = i + 1 == r.rules.size();
        // i % perWeld.size() cycles through the rule kinds, and i / perWeld.size() gives the weld
        // index.
        QCOMPARE(rule.id, last ? group::RuleId::Strength : perWeld[i % perWeld.size()]);
        QCOMPARE(rule.weld, last ? most->weld : int(i / perWeld.size()));
        // Remaking each rule from its id, weld, required and provided values must reproduce its
        // clause, point and pass flag.
        const group::Rule made = group::makeRule(rule.id, rule.weld, rule.required, rule.provided);
        QCOMPARE(rule.clause, made.clause);
        QCOMPARE(rule.point, made.point);
        QCOMPARE(rule.ok, made.ok);
    }
}

// A result checked into again holds that check alone: nothing of the larger group checked into
// it before (its points, rules or smallest leg) stays behind.
void TestGroup::reusedResult()
{
    QFETCH(FilletRequest, input);
    // Six welds: more points and rules than any row's group.
    const FilletRequest six = custom({{0, 0, 300, 0, 8},
                                      {300, 0, 300, 200, 8},
                                      {300, 200, 0, 200, 8},
                                      {0, 200, 0, 0, 8},
                                      {100, 50, 200, 50, 8},
                                      {100, 150, 200, 150, 8}});
    const group::Outcome<group::FilletGroup> large = group::build(six);
    const group::Outcome<group::FilletGroup> welds = group::build(input);
    QVERIFY(large && welds);
    // A full check of the six welds fills points, rules and requiredHf, so there is plenty of old
    // content that could linger.
    group::FilletResult reused = checked(six);
    QVERIFY(reused.requiredHf);
    // The result is checked into twice, first as the large group again and then as the row's
    // smaller group; afterwards it must match a fresh evaluate of the smaller group.
    QVERIFY(!group::evaluateInto(*large, input.settings, input.loads, reused));
    QVERIFY(!group::evaluateInto(*welds, input.settings, input.loads, reused));

    const group::Outcome<group::FilletResult> fresh
        = group::evaluate(*welds, input.settings, input.loads);
    QVERIFY(fresh);
    // The requiredHf left by the earlier full check must not survive.
    QVERIFY(!reused.requiredHf);
    QCOMPARE(reused.points.size(), fresh->points.size());
    for (std::size_t i = 0; i < fresh->points.size(); ++i)
        QCOMPARE(reused.points[i].utilisation, fresh->points[i].utilisation);
    QCOMPARE(reused.rules.size(), fresh->rules.size());
    for (std::size_t i = 0; i < fresh->rules.size(); ++i) {
        QCOMPARE(reused.rules[i].id, fresh->rules[i].id);
        QCOMPARE(reused.rules[i].provided, fresh->rules[i].provided);
    }
    QCOMPARE(reused.governing, fresh->governing);
    QCOMPARE(reused.ok, fresh->ok);
    QCOMPARE(reused.section.ip, fresh->section.ip);
}

void TestGroup::straightWeld_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("field"); // empty: a result
    QTest::addColumn<double>("sigma"); // at the top end, N/mm²

    // One weld along y from (0, −100) to (0, 100), hf 10: Ix = 7·200³/12 = 4 666 666.7.
    QTest::newRow("Mx: bends about its normal")
        << Change([](FilletRequest &r) { r.loads.moment = 5; }) << ""
        << 5e6 * 100 / (7 * 200.0 * 200 * 200 / 12);
    // My acts about the weld's own line and is rejected on field moment-y, with a message
    // containing "one line".
    QTest::newRow("My: about its own line")
        << Change([](FilletRequest &r) { r.loads.momentY = 5; }) << "moment-y" << 0.0;
    // A zero My counts as no My at all, and torsion of 2 kN·m gives the same σ as Mx would: 2e6 ·
    // 100 / Ix.
    QTest::newRow("zero My: not there, torsion carried") << Change([](FilletRequest &r) {
        r.loads.momentY = 0;
        r.loads.torsion = 2;
    }) << "" << 2e6 * 100 / (7 * 200.0 * 200 * 200 / 12);
    // For a horizontal weld, Mx acts about its own line and is rejected on field moment.
    QTest::newRow("along x: Mx about its line") << Change([](FilletRequest &r) {
        r.welds = {{-100, 0, 100, 0, 10}};
        r.loads.moment = 1;
    }) << "moment" << 0.0;
    // At 45°, Mx = My bends about the normal; Mx alone has a part about the line.
    QTest::newRow("at 45 degrees: Mx = My") << Change([](FilletRequest &r) {
        r.welds = {{0, 0, 100, 100, 10}};
        r.loads.moment = 1;
        r.loads.momentY = 1;
    }) << ""
                                            << std::sqrt(2.0) * 1e6 * 50 * std::sqrt(2.0)
            / (7 * std::pow(100 * std::sqrt(2.0), 3) / 12);
    QTest::newRow("at 45 degrees: Mx alone") << Change([](FilletRequest &r) {
        r.welds = {{0, 0, 100, 100, 10}};
        r.loads.moment = 1;
    }) << "moment" << 0.0;
    // Two collinear welds with a gap between them still lie on one line, so My about that line is
    // rejected.
    QTest::newRow("two welds on one line") << Change([](FilletRequest &r) {
        r.welds = {{0, -100, 0, -20, 10}, {0, 20, 0, 100, 10}};
        r.loads.momentY = -3;
    }) << "moment-y" << 0.0;
}

void TestGroup::straightWeld()
{
    QFETCH(Change, change);
    QFETCH(QString, field);
    QFETCH(double, sigma);
    FilletRequest in = custom({{0, -100, 0, 100, 10}});
    change(in);
    const auto result = group::checkFillet(in);
    if (!field.isEmpty()) {
        QVERIFY(!result);
        QCOMPARE(qs(result.error.field), field);
        const QString message = qs(result.error.message);
        QVERIFY2(message.contains(QLatin1String("one line")), qPrintable(message));
        return;
    }
    QVERIFY2(result, result.error.message.c_str());
    // The last point is the last weld's second end, which is the top end in every row that
    // produces a result.
    const group::Point &top = result->points[result->welds.size() * 2 - 1];
    QVERIFY2(near(top.sigmaF, sigma, 1e-9), qPrintable(QString::number(top.sigmaF)));
}

void TestGroup::strengthFactors_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("fw");
    QTest::addColumn<double>("betaF");

    // The defaults, named Q235 with E43 in the row, give fw = 160 and βf = 1.22.
    QTest::newRow("Q235 E43") << Change([](FilletRequest &) {}) << 160.0 << 1.22;
    // Site welding multiplies fw by 0.9, giving 144.
    QTest::newRow("site: 0.9") << Change([](FilletRequest &r) { r.settings.site = true; }) << 144.0
                               << 1.22;
    // Dynamic loading lowers βf to 1.0.
    QTest::newRow("dynamic: βf 1.0")
        << Change([](FilletRequest &r) { r.settings.dynamic = true; }) << 160.0 << 1.0;
    // Q420 with E60 gives fw = 240.
    QTest::newRow("Q420 E60") << Change([](FilletRequest &r) {
        r.settings.steel = check::Steel::Q420;
        r.settings.electrode = check::Electrode::E60;
    }) << 240.0 << 1.22;
}

void TestGroup::strengthFactors()
{
    QFETCH(Change, change);
    QFETCH(double, fw);
    QFETCH(double, betaF);
    FilletRequest in = request(Kind::Plate);
    in.loads.normal = 100;
    change(in);
    const group::FilletResult r = checked(in);
    QVERIFY(near(r.fw, fw, 1e-12));
    QCOMPARE(r.betaF, betaF);
    const group::Point &p = r.points[r.governing];
    // Under a normal force alone τf is zero, so η reduces to σf / βf / fw.
    QVERIFY(near(p.utilisation, p.sigmaF / betaF / fw, 1e-12));
}

void TestGroup::ruleFailing_data()
{
    QTest::addColumn<FilletRequest>("input");
    QTest::addColumn<QString>("failing");

    FilletRequest plate = request(Kind::Plate);
    plate.loads.shear = 50;
    QTest::newRow("nothing") << plate << "";
    FilletRequest in = plate;
    in.dims.l = 70; // lw 54 < 64
    QTest::newRow("min_length 11.3.5-1") << in << "min_length";
    in = plate;
    in.dims.t2 = 25; // thicker 25 needs 8
    in.dims.hf = 7;
    QTest::newRow("min_size 11.3.5-3") << in << "min_size";
    in = plate;
    in.settings.lowHydrogen = true; // the thinner 10 needs 5 only
    in.dims.t2 = 25;
    in.dims.hf = 7;
    QTest::newRow("min_size, low hydrogen: holds") << in << "";
    in = plate;
    in.dims.t1 = in.dims.t2 = 6;
    in.dims.hf = 4;
    in.settings.dynamic = true;
    // With t = 6 and hf = 4 under dynamic loading, only the dynamic size rule fails.
    QTest::newRow("dynamic_size 11.3.4-2") << in << "dynamic_size";
    in = request(Kind::ThreeSided);
    in.dims.hf = 10; // t1 10 allows 9 along the lapped plate's edge
    in.loads.shear = 50;
    QTest::newRow("lap_edge_size 11.3.6-4") << in << "lap_edge_size";
    in = plate;
    // A shear of 1000 overloads the welds, so only the strength rule fails.
    in.loads.shear = 1000;
    QTest::newRow("strength 11.2.2") << in << "strength";
}

void TestGroup::ruleFailing()
{
    QFETCH(FilletRequest, input);
    QFETCH(QString, failing);
    const group::FilletResult r = checked(input);
    QCOMPARE(failingRules(r), failing);
    QCOMPARE(r.ok, failing.isEmpty());
    // Each weld's rules name it and their clause; the strength rule the governing weld.
    for (const group::Rule &rule : r.rules) {
        QCOMPARE(rule.clause, group::info(rule.id).clause);
        QVERIFY(rule.weld >= 0 && rule.weld < int(r.welds.size()));
    }
    // The strength rule comes last and names the governing point's weld.
    QCOMPARE(r.rules.back().weld, r.points[r.governing].weld);
}

void TestGroup::requiredHf_data()
{
    QTest::addColumn<FilletRequest>("input");
    QTest::addColumn<int>("known"); // 0: none; -1: only against the scan

    // Plate l 200, t 20: τ = Fy / (1.4 hf (200 − 2hf)) ≤ 160. 440 kN needs hf (200 − 2hf) ≥
    // 1964.3: 11 × 178 fails, 12 × 176 holds. Kept at lw = 200 − 2·6 it would take 11.
    FilletRequest plate = request(Kind::Plate);
    plate.dims.l = 200;
    plate.dims.t1 = plate.dims.t2 = 20;
    plate.loads.shear = 440;
    QTest::newRow("plate: strength, geometry rebuilt") << plate << 12;
    plate.loads.shear = 200; // 5 × 190 holds, but t 20 needs 6
    QTest::newRow("plate: min size") << plate << 6;
    plate.loads.shear = 5000;
    QTest::newRow("plate: none") << plate << 0;
    FilletRequest in = request(Kind::ISection);
    // The loads are initialised in Loads' declaration order, ending with an empty e.
    in.loads = {50, 150, 0, 50, 0, 0, {}};
    // A row marked −1 is compared only with the scan, and some hf must be found.
    QTest::newRow("i-section") << in << -1;
    in.kind = Kind::TSection;
    QTest::newRow("t-section") << in << -1;
    in = request(Kind::ThreeSided);
    in.dims.t1 = 16;
    in.loads.shear = 80;
    in.loads.e = 250;
    QTest::newRow("three-sided: edge limit and αf") << in << -1;
    in.kind = Kind::FourSided;
    QTest::newRow("four-sided") << in << -1;
    FilletRequest corner = custom(LWelds);
    corner.loads = {10, 15, 5, 4, 2, 1.5, {}};
    QTest::newRow("custom") << corner << -1;
}

void TestGroup::requiredHf()
{
    QFETCH(FilletRequest, input);
    QFETCH(int, known);
    const std::optional<int> found = group::requiredHf(input);
    // The result must match the brute-force scan exactly, including when no hf is found.
    QCOMPARE(found, scanRequiredHf(input));
    if (known >= 0)
        QCOMPARE(found.value_or(0), known);
    else
        QVERIFY(found);
    // checkFillet's result must report the same requiredHf that requiredHf returns.
    QCOMPARE(checked(input).requiredHf, found);
}

void TestGroup::badInput_data()
{
    QTest::addColumn<FilletRequest>("input");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    FilletRequest in = request(Kind::Plate);
    // The default steel paired with E50 is rejected, and the message names E43.
    in.settings.electrode = check::Electrode::E50;
    QTest::newRow("pair") << in << "electrode"
                          << "takes E43";
    in = request(Kind::Plate);
    // l must lie in (0, 10000], and the message quotes both the value and that range.
    in.dims.l = 0;
    QTest::newRow("l 0") << in << "l"
                         << "l = 0 mm is outside (0, 10000]";
    in = request(Kind::Plate);
    in.dims.t1 = 101;
    QTest::newRow("t1 101") << in << "t1"
                            << "outside (0, 100]";
    in = request(Kind::Plate);
    in.dims.t2 = -1;
    QTest::newRow("t2 negative") << in << "t2"
                                 << "outside";
    in = request(Kind::Plate);
    // NaN is rejected as not a finite number rather than as out of range.
    in.dims.hf = std::nan("");
    QTest::newRow("hf NaN") << in << "hf"
                            << "not a finite number";
    in = request(Kind::Plate);
    // With l = 16 and hf = 8, lw = 16 − 2 · 8 = 0.
    in.dims.l = 16; // lw = 0
    QTest::newRow("plate: lw 0") << in << "l"
                                 << "lw = l - 2hf = 0 mm";
    in = request(Kind::ISection);
    // The inner flange welds come to (200 − 10)/2 − 96 = −1; the error is reported against b, and
    // the message names weld 1.
    in.dims.hf = 96; // (200 − 10)/2 − 96 < 0
    QTest::newRow("i-section: inner lw < 0") << in << "b"
                                             << "weld 1";
    in = request(Kind::ISection);
    in.dims.b = 10;
    QTest::newRow("b not above tw") << in << "b"
                                    << "not wider than tw = 10 mm";
    in = request(Kind::TSection);
    // Q345GJ with E50, and with tf and t2 raised to 20, reports tw = 10 as too thin.
    in.settings.steel = check::Steel::Q345GJ;
    in.settings.electrode = check::Electrode::E50;
    in.dims.tf = 20;
    in.dims.t2 = 20;
    QTest::newRow("Q345GJ tw 10") << in << "tw"
                                  << "too thin for Q345GJ";
    in = request(Kind::Plate);
    // Infinite loads are reported under their own field, and the message shows the value as inf or
    // −inf.
    in.loads.moment = INFINITY;
    QTest::newRow("moment infinite") << in << "moment"
                                     << "moment = inf";
    in = request(Kind::ThreeSided);
    in.loads.e = -INFINITY;
    QTest::newRow("e infinite") << in << "e"
                                << "e = -inf";
    in = custom({});
    QTest::newRow("custom: no weld") << in << "welds"
                                     << "no weld";
    in = custom({{0, 0, 0, 0, 6}});
    QTest::newRow("custom: zero length") << in << "welds"
                                         << "zero length";
    in = custom({{0, 0, 100, 0, 0}});
    QTest::newRow("custom: hf 0") << in << "hf"
                                  << "weld 0: hf = 0 mm";
    in = custom(LWelds);
    // Moving the second weld's x2 to 50 makes it diagonal, so no weld runs along y for the
    // parallel shear to be carried by.
    in.welds[1].x2 = 50;
    in.shearTo = group::ShearTo::Parallel;
    in.loads.shear = 10;
    QTest::newRow("parallel shear, no weld along y") << in << "shear"
                                                     << "no weld runs along y";
    in = request(Kind::ButtI);
    QTest::newRow("no fillet kind") << in << "group"
                                    << "butt-i is not a fillet group";
}

void TestGroup::badInput()
{
    QFETCH(FilletRequest, input);
    QFETCH(QString, field);
    QFETCH(QString, message);
    const auto result = group::checkFillet(input);
    QVERIFY(!result);
    QCOMPARE(qs(result.error.field), field);
    QVERIFY2(qs(result.error.message).contains(message), result.error.message.c_str());
}

void TestGroup::csv_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("welds");
    QTest::addColumn<QString>("message"); // empty: read

    // Two data rows, one with a fractional hf of 6.5.
    QTest::newRow("two welds") << QByteArray("x1,y1,x2,y2,hf\n0,0,100,0,8\n0,0,0,200,6.5\n") << 2
                               << "";
    // A byte order mark, CRLF line ends, blank lines and spaces around cells are all accepted.
    QTest::newRow("byte order mark, CRLF, blanks, spaces")
        << QByteArray("\xEF\xBB\xBFx1,y1,x2,y2,hf\r\n\r\n 0 , 0 ,100, 0 , 8 \r\n") << 1 << "";
    // Weld i runs from (i, 0) to (i, 50), so the first weld's x2 is 0.
    QByteArray thousand = "x1,y1,x2,y2,hf\n";
    for (int i = 0; i < 1000; ++i)
        thousand += QByteArray::number(i) + ",0," + QByteArray::number(i) + ",50,6\n";
    QTest::newRow("1000 welds") << thousand << 1000 << "";
    QTest::newRow("1001 welds") << thousand + "0,0,1,1,6\n"
                                << 0 << "line 1002: more than 1000 welds";
    QTest::newRow("empty") << QByteArray() << 0 << "no header";
    QTest::newRow("header only") << QByteArray("x1,y1,x2,y2,hf\n") << 0 << "no weld";
    QTest::newRow("other header") << QByteArray("x1,y1,x2,y2\n0,0,1,1\n") << 0
                                  << "line 1: the header is not x1,y1,x2,y2,hf";
    QTest::newRow("no header") << QByteArray("0,0,100,0,8\n") << 0 << "line 1: the header";
    QTest::newRow("four cells") << QByteArray("x1,y1,x2,y2,hf\n0,0,100,0\n") << 0
                                << "line 2: has 4 cells, not 5";
    QTest::newRow("six cells") << QByteArray("x1,y1,x2,y2,hf\n0,0,100,0,8,1\n") << 0
                               << "line 2: has more than 5 cells";
    QTest::newRow("text") << QByteArray("x1,y1,x2,y2,hf\n\n0,0,abc,0,8\n") << 0
                          << "line 3: x2 'abc' is not a number";
    QTest::newRow("empty cell") << QByteArray("x1,y1,x2,y2,hf\n0,,100,0,8\n") << 0
                                << "line 2: y1 '' is not a number";
    // A semicolon is not taken as a decimal separator.
    QTest::newRow("comma decimal")
        << QByteArray("x1,y1,x2,y2,hf\n0,0,100,0,8;5\n") << 0 << "hf '8;5' is not a number";
    QTest::newRow("nan") << QByteArray("x1,y1,x2,y2,hf\n0,0,nan,0,8\n") << 0
                         << "x2 'nan' is not a finite number";
    QTest::newRow("inf") << QByteArray("x1,y1,x2,y2,hf\n-inf,0,100,0,8\n") << 0
                         << "x1 '-inf' is not a finite number";
    // 1e999 overflows a double and is reported as not a finite number.
    QTest::newRow("overflow") << QByteArray("x1,y1,x2,y2,hf\n0,0,1e999,0,8\n") << 0
                              << "x2 '1e999' is not a finite number";
    QTest::newRow("zero length") << QByteArray("x1,y1,x2,y2,hf\n0,0,100,0,8\n5,5,5,5,8\n") << 0
                                 << "line 3: the weld has zero length";
    QTest::newRow("hf 0") << QByteArray("x1,y1,x2,y2,hf\n0,0,100,0,0\n") << 0
                          << "line 2: hf = 0 mm is outside (0, 100]";
}

void TestGroup::csv()
{
    QFETCH(QByteArray, text);
    QFETCH(int, welds);
    QFETCH(QString, message);
    const auto read = group::parseWelds(std::string_view(text.constData(), text.size()));
    if (!message.isEmpty()) {
        QVERIFY(!read);
        QCOMPARE(qs(read.error.field), QStringLiteral("welds"));
        QVERIFY2(qs(read.error.message).contains(message), read.error.message.c_str());
        return;
    }
    QVERIFY2(read, read.error.message.c_str());
    QCOMPARE(int(read->size()), welds);
    // Every readable row has a first weld with x2 = 100, except the thousand-weld text, whose
    // first weld has x2 = 0.
    QCOMPARE(read->front().x2, 100.0 * (welds != 1000));
}

void TestGroup::csvFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string good = dir.filePath(QStringLiteral("welds.csv")).toStdString();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(good) << "x1,y1,x2,y2,hf\n0,0,100,0,8\n";
    const auto read = group::readWelds(good);
    QVERIFY(read);
    QCOMPARE(read->front().hf, 8.0);

    const std::string missing = dir.filePath(QStringLiteral("none.csv")).toStdString();
    QCOMPARE(group::readWelds(missing).error.message, missing + ": no such file");
    const std::string folder = dir.path().toStdString();
    // The directory's path exists but cannot be read as a file, which produces a different message
    // from a missing file.
    QCOMPARE(group::readWelds(folder).error.message, folder + ": cannot be read");
    const std::string bad = dir.filePath(QStringLiteral("bad.csv")).toStdString();
    std::ofstream(bad) << "x1,y1,x2,y2,hf\n0,0,100,0\n";
    // A file error prefixes the parser's message with the path.
    QCOMPARE(group::readWelds(bad).error.message, bad + ": line 2: has 4 cells, not 5");
}

QTEST_GUILESS_MAIN(TestGroup)
#include "tst_group.moc"
