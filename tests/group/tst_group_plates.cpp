#include "group/Angle.h"
#include "group/Butt.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <set>

using group::AngleInput;
using group::AngleLayout;
using group::ButtRequest;
using group::Kind;

namespace {

// Uses an absolute, inclusive tolerance, so callers scale it themselves for large values; a NaN on
// either side always compares false.
bool near(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance;
}

QString qs(std::string_view text)
{
    // The size is passed explicitly because a string_view need not be null-terminated.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

template<typename Result> QString failingRules(const Result &result)
{
    // The set removes duplicates and sorts names lexicographically. So weld_force failing on two
    // welds shows once, and expected strings such as "min_length,weld_force" must be written in
    // sorted order, whatever order the rules come in.
    std::set<std::string_view> ids;
    for (const group::Rule &rule : result.rules) {
        if (!rule.ok)
            ids.insert(group::info(rule.id).name);
    }
    QStringList names;
    for (std::string_view id : ids)
        names << qs(id);
    // Gives an empty string when every rule passes, which matches the "" in the data rows.
    return names.join(QLatin1Char(','));
}

// The third worked example: two equal angles, three sides, N 1000 kN, b 125, hf 8, k1 2/3.
AngleInput workedAngles()
{
    AngleInput in;
    in.layout = AngleLayout::Three;
    in.k1 = 2.0 / 3;
    in.angles = 2;
    in.b = 125;
    in.t1 = 10;
    in.t2 = 12;
    in.hf1 = in.hf2 = in.hf3 = 8;
    in.normal = 1000;
    return in;
}

// Two-sided welds only. Resetting k1 makes checkAngle choose the split itself, 0.7/0.3 for these
// equal legs according to the angleDesign_data rows, and the toe leg drops to 6.
AngleInput sideAngles()
{
    AngleInput in = workedAngles();
    in.layout = AngleLayout::Side;
    in.k1.reset();
    in.hf2 = 6;
    in.normal = 500;
    return in;
}

// A weld's expected design: required lw, the length laid, rounded; lw NaN for none.
struct Design
{
    // The expected lw before any free-end allowance, compared within 5e-5 to match the four
    // decimals given in the rows.
    double requiredLw;
    // lw plus the free-end allowance, rounded up to a whole millimetre: 195.3125 + 2·8 = 211.3
    // gives 212.
    int requiredLength;
    // The length raised to the next multiple of 10 in every row: 212 gives 220, 118 gives 120, 492
    // gives 500, and 80 stays 80.
    int rounded;
};

// An I-section butt joint under shear and moment only. Without run-off plates each plate's weld
// loses twice its thickness (flanges 200 to 180, web 300 to 284), as the buttSection rows show.
ButtRequest buttI(bool runoff)
{
    ButtRequest r;
    r.kind = Kind::ButtI;
    r.dims.b = 200;
    r.dims.tf = 10;
    r.dims.hw = 300;
    r.dims.tw = 8;
    r.settings.runoff = runoff;
    r.loads.shear = 200;
    r.loads.moment = 100;
    return r;
}

// A T-section with negative normal force and moment, so the flange top is in compression and the
// web foot in tension.
ButtRequest buttT(bool runoff)
{
    ButtRequest r;
    r.kind = Kind::ButtT;
    r.dims.b = 150;
    r.dims.tf = 12;
    r.dims.hw = 200;
    r.dims.tw = 10;
    r.settings.runoff = runoff;
    r.loads.normal = -100;
    r.loads.shear = 80;
    r.loads.moment = -30;
    return r;
}

ButtRequest obliquePlate(bool runoff)
{
    ButtRequest r;
    r.kind = Kind::Oblique;
    r.dims.b = 200;
    r.dims.t1 = 10;
    r.dims.t2 = 12;
    // theta is given in degrees: atan(1.5) is about 56.31°, so sin θ = 1.5/√3.25 ≈ 0.83205.
    r.dims.theta = std::atan(1.5) * 180 / std::numbers::pi; // tan θ = 1.5
    r.settings.runoff = runoff;
    r.loads.normal = 500;
    return r;
}

} // namespace

// The custom column types must be registered as metatypes before QTest::addColumn and QFETCH can
// carry them.
Q_DECLARE_METATYPE(AngleInput)
Q_DECLARE_METATYPE(ButtRequest)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<Design>)

class TestGroupPlates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each name_data slot fills the rows that QTest feeds, one at a time, to the slot of the same
    // name without the suffix.
    void angleExample();
    void angleDesign_data();
    void angleDesign();
    void angleCheck_data();
    void angleCheck();
    void angleBadInput_data();
    void angleBadInput();
    void buttSection_data();
    void buttSection();
    void buttStrengths();
    void obliqueWeld_data();
    void obliqueWeld();
    void buttBadInput_data();
    void buttBadInput();
};

void TestGroupPlates::angleExample()
{
    // No l1 or l2 is set, so checkAngle sizes the welds, which is why the mode checked below is
    // Design.
    const auto result = group::checkAngle(workedAngles());
    QVERIFY(result);
    const group::AngleResult &r = *result;
    QCOMPARE(r.mode, group::AngleMode::Design);
    // n3 = 2·0.7·8·125·1.22·160 N = 273.28 kN, which is exact to within rounding, hence the tight
    // tolerance.
    QVERIFY(near(r.n3, 273.28, 1e-9));
    // n1 = k1·N − n3/2 = 666.67 − 136.64 = 530.03, and n2 = 333.33 − 136.64 = 196.69 on the next
    // line.
    QVERIFY(near(r.n1, 530.03, 0.005));
    QVERIFY(near(r.n2, 196.69, 0.005));
    QCOMPARE(r.welds.size(), std::size_t(3));
    const group::AngleWeld &back = r.welds[0];
    const group::AngleWeld &toe = r.welds[1];
    // The back weld is 530 030 / (2·5.6·160) = 295.8, plus one free end of 8 gives 304, rounded to
    // 310. The end weld across the angle supplies the other end.
    QVERIFY(near(*back.requiredLw, 295.8, 0.05));
    QCOMPARE(*back.requiredLength, 304);
    QCOMPARE(*back.lengthRounded, 310);
    QVERIFY(near(*toe.requiredLw, 109.8, 0.05));
    QCOMPARE(*toe.requiredLength, 118);
    QCOMPARE(*toe.lengthRounded, 120);
    // The welds come in the order back, toe, end, and the end weld's lw is the full width b.
    QCOMPARE(r.welds[2].name, group::AngleWeldName::End);
    QCOMPARE(r.welds[2].lw, 125.0);
    QVERIFY(r.ok);
}

void TestGroupPlates::angleDesign_data()
{
    QTest::addColumn<AngleInput>("input");
    QTest::addColumn<std::vector<Design>>("designs"); // back, toe
    QTest::addColumn<QString>("failing");

    // Equal legs, 0.7 and 0.3 of 500 kN on two angles: back 350 000 / (2·5.6·160) = 195.31
    // with two free ends of 8; toe 150 000 / (2·4.2·160) = 111.61 with two of 6.
    AngleInput in = sideAngles();
    // In these rows back is 195.3125 + 16 = 211.3, so 212, and toe is 111.6071 + 12 = 123.6, so
    // 124: two free ends, each of hf.
    QTest::newRow("side welds") << in
                                << std::vector<Design> {{195.3125, 212, 220}, {111.6071, 124, 130}}
                                << "";
    // Wrapping the weld round the end leaves one free end, so only one hf is added: 204 and 118.
    in.wrap = true;
    QTest::newRow("side welds wrapped: one free end")
        << in << std::vector<Design> {{195.3125, 204, 210}, {111.6071, 118, 120}} << "";
    // Short leg connected: N3 = 2·0.25·300 = 150 within the end weld's 2·5.6·100·1.22·160;
    // N1 = 150: 150 000 / 1792 = 83.71, one free end.
    in = workedAngles();
    in.layout = AngleLayout::L;
    in.k1.reset();
    in.legs = group::AngleLegs::Short;
    in.b = 100;
    in.normal = 300;
    QTest::newRow("L-shaped") << in << std::vector<Design> {{83.7054, 92, 100}} << "";
    in.normal = 500; // N3 = 250 > 218.624
    QTest::newRow("L-shaped: end weld overloaded")
        << in << std::vector<Design> {{139.5089, 148, 150}} << "weld_force";
    // One angle, hf 6, k1 0.5: a share of 268.8 kN needs lw·αf = 400 > 60 hf, so
    // lw = 360 (1.5 − √(2.25 − 400/180)) = 480 with αf 2/3.
    in = sideAngles();
    in.angles = 1;
    in.k1 = 0.5;
    in.hf1 = in.hf2 = 6;
    in.normal = 2 * 268.8;
    QTest::newRow("long weld: αf")
        << in << std::vector<Design> {{480, 492, 500}, {480, 492, 500}} << "";
    // 410 > 67.5 hf = 405: no length carries it.
    in.normal = 2 * 410 * 4.2 * 160 / 1000;
    QTest::newRow("beyond αf's peak")
        << in << std::vector<Design> {{NAN, 0, 0}, {NAN, 0, 0}} << "weld_force";
    in = sideAngles();
    in.normal = 20; // the lengths 11.3.5-1 asks for: 64 and 48
    // The required lw equals 8·hf in both cases (64 = 8·8, 48 = 8·6), and adding two free ends
    // gives 80 and 60.
    QTest::newRow("light: min length")
        << in << std::vector<Design> {{64, 80, 80}, {48, 60, 60}} << "";
    in.t1 = 8; // a toe leg of 6 along an 8 mm leg: at most 7; hf 8 at the back is no edge
    in.hf2 = 8;
    // The design is still produced in full even though a rule fails; the rule only reports the
    // failure.
    QTest::newRow("toe at the edge")
        << in << std::vector<Design> {{64, 80, 80}, {64, 80, 80}} << "lap_edge_size";
}

void TestGroupPlates::angleDesign()
{
    QFETCH(AngleInput, input);
    QFETCH(std::vector<Design>, designs);
    QFETCH(QString, failing);
    const auto result = group::checkAngle(input);
    QVERIFY2(result, result.error.message.c_str());
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const group::AngleWeld &w = result->welds[i];
        // A NaN row means the design must be absent entirely, not just zero.
        if (std::isnan(designs[i].requiredLw)) {
            QVERIFY(!w.requiredLw && !w.requiredLength && !w.lengthRounded);
            continue;
        }
        QVERIFY2(near(*w.requiredLw, designs[i].requiredLw, 5e-5),
                 qPrintable(QString::number(*w.requiredLw, 'f', 6)));
        QCOMPARE(*w.requiredLength, designs[i].requiredLength);
        QCOMPARE(*w.lengthRounded, designs[i].rounded);
        // In design mode the length used for the weld is the rounded length.
        QCOMPARE(w.length, double(designs[i].rounded));
    }
    QCOMPARE(failingRules(*result), failing);
}

void TestGroupPlates::angleCheck_data()
{
    QTest::addColumn<double>("l1");
    QTest::addColumn<double>("l2");
    QTest::addColumn<std::vector<double>>("capacities");
    QTest::addColumn<QString>("failing");

    // The worked example laid at 304 and 118: lw 296 and 110, 2·5.6·lw·160.
    QTest::newRow("as designed") << 304.0 << 118.0 << std::vector<double> {530.432, 197.12} << "";
    // One millimetre less gives 295·1792 N = 528.64 kN, which is below n1 = 530.03, so weld_force
    // fails.
    QTest::newRow("back 1 mm short")
        << 303.0 << 118.0 << std::vector<double> {528.64, 197.12} << "weld_force";
    // The toe lw of 62 falls under the 64 minimum for hf 8, and 62·1792 N = 111.104 kN falls under
    // n2 = 196.69. Both rules fail.
    QTest::newRow("toe below 11.3.5-1")
        << 304.0 << 70.0 << std::vector<double> {530.432, 111.104} << "min_length,weld_force";
}

void TestGroupPlates::angleCheck()
{
    QFETCH(double, l1);
    QFETCH(double, l2);
    QFETCH(std::vector<double>, capacities);
    QFETCH(QString, failing);
    AngleInput in = workedAngles();
    in.l1 = l1;
    in.l2 = l2;
    const auto result = group::checkAngle(in);
    QVERIFY(result);
    QCOMPARE(result->mode, group::AngleMode::Check);
    for (std::size_t i = 0; i < capacities.size(); ++i) {
        // In check mode, lw is the laid length less one hf of 8.
        QCOMPARE(result->welds[i].lw, (i == 0 ? l1 : l2) - 8);
        QVERIFY(near(result->welds[i].capacity, capacities[i], 1e-9));
    }
    QCOMPARE(failingRules(*result), failing);
}

void TestGroupPlates::angleBadInput_data()
{
    QTest::addColumn<AngleInput>("input");
    QTest::addColumn<QString>("field");

    AngleInput in = workedAngles();
    // A k1 of 1 would leave the toe weld no share, and the input is rejected on k1.
    in.k1 = 1;
    QTest::newRow("k1 1") << in << "k1";
    in = workedAngles();
    in.angles = 3;
    QTest::newRow("3 angles") << in << "angles";
    in = workedAngles();
    in.b = 0;
    QTest::newRow("b 0") << in << "b";
    in = workedAngles();
    in.hf3 = 0;
    QTest::newRow("hf3 0") << in << "hf3";
    in = workedAngles();
    in.t2 = 120;
    QTest::newRow("t2 120") << in << "t2";
    in = workedAngles();
    in.l1 = 300;
    // l1 alone is rejected on l2: a three-sided layout needs both lengths. An L layout instead
    // rejects any l2.
    QTest::newRow("l1 without l2") << in << "l2";
    in.layout = AngleLayout::L;
    in.l2 = 100;
    QTest::newRow("L with l2") << in << "l2";
    in = sideAngles();
    // With hf1 8 and two free ends, 16 − 2·8 leaves an lw of 0.
    in.l1 = 16;
    in.l2 = 100;
    QTest::newRow("l1 leaves no lw") << in << "l1";
    in = workedAngles();
    // Raising the steel to Q390 while keeping the workedAngles electrode is rejected on the
    // electrode field, not on the steel.
    in.settings.steel = check::Steel::Q390;
    QTest::newRow("Q390 with E43") << in << "electrode";
    in = workedAngles();
    in.normal = NAN;
    QTest::newRow("N NaN") << in << "normal";
}

void TestGroupPlates::angleBadInput()
{
    QFETCH(AngleInput, input);
    QFETCH(QString, field);
    const auto result = group::checkAngle(input);
    // A failed check still exposes error, with the field name and a non-empty message.
    QVERIFY(!result);
    QCOMPARE(qs(result.error.field), field);
    QVERIFY(!result.error.message.empty());
}

void TestGroupPlates::buttSection_data()
{
    QTest::addColumn<ButtRequest>("input");
    QTest::addColumn<std::vector<double>>("section"); // area, I, S0, S1, y top, y bottom
    // σ, τ, utilisation at top, bottom, neutral, top and bottom junction
    QTest::addColumn<std::vector<double>>("points");
    QTest::addColumn<QString>("failing");

    // Flanges 200 × 10 at ±155, web 8 × 300; V 200, M 100, Q235 up to 16 mm: 215, 215, 125.
    // I = 2 (200·10³/12 + 2000·155²) + 8·300³/12; S1 = 2000·155; S0 = S1 + 8·150²/2.
    QTest::newRow("I with run-off plates")
        << buttI(true) << std::vector<double> {6400, 114133333.3333333, 400000, 310000, 160, -160}
        << std::vector<double> {140.186916, 0,        0.652032,    -140.186916, 0,
                                0.652032,   0,        87.616822,   0.700935,    131.425234,
                                67.903037,  0.745735, -131.425234, 67.903037,   0.745735}
        << "";
    // Without: flanges 180 wide, the web 284 (±142). S0 = 1800·155 + 8·142²/2.
    QTest::newRow("I without run-off plates")
        << buttI(false) << std::vector<double> {5872, 101790869.3333333, 359656, 279000, 160, -160}
        << std::vector<double> {157.185022, 0,        0.731093,    -157.185022, 0,
                                0.731093,   0,        88.332088,   0.706657,    139.501707,
                                68.522845,  0.774453, -139.501707, 68.522845,   0.774453}
        << "";
    // A T, flange 150 × 12 on a web 200 × 10, N −100, V 80, M −30: the web's foot in tension
    // beyond ft 215 (the web's own strength decides at the bottom fibre).
    QTest::newRow("T with run-off plates")
        << buttT(true) << std::vector<double> {3800,          17332898.245614, 112816.011080,
                                               100421.052632, 61.789474,       -150.210526}
        << std::vector<double> {-133.261794, 0,         0.619822, 233.670494,  0,         1.086840,
                                -26.315789,  52.070235, 0.416562, -112.492042, 46.349342, 0.584355}
        << "strength";
    QTest::newRow("T without run-off plates")
        << buttT(false) << std::vector<double> {3312,         14111204.869565, 95760.765595,
                                                87104.347826, 63.608696,       -138.391304}
        << std::vector<double> {-165.423423, 0,         0.769411, 264.022542,  0,         1.228012,
                                -30.193237,  54.289207, 0.434314, -118.652081, 49.381664, 0.618464}
        << "strength";
}

void TestGroupPlates::buttSection()
{
    QFETCH(ButtRequest, input);
    QFETCH(std::vector<double>, section);
    QFETCH(std::vector<double>, points);
    QFETCH(QString, failing);
    const auto result = group::checkButtSection(input);
    QVERIFY2(result, result.error.message.c_str());
    const group::ButtSection &s = result->section;
    const double got[] = {s.area, s.i, s.s0, s.s1, s.yTop, s.yBottom};
    for (std::size_t i = 0; i < section.size(); ++i)
        QVERIFY2(near(got[i], section[i], 1e-6 * (1 + std::fabs(section[i]))),
                 qPrintable(QStringLiteral("%1: %2").arg(i).arg(got[i], 0, 'f', 6)));
    // Each point is checked on three values, in the order top, bottom, neutral, top junction,
    // bottom junction.
    QCOMPARE(result->points.size() * 3, points.size());
    for (std::size_t i = 0; i < result->points.size(); ++i) {
        const group::ButtPoint &p = result->points[i];
        const double values[] = {p.sigma, p.tau, p.utilisation};
        for (std::size_t k = 0; k < 3; ++k)
            QVERIFY2(near(values[k], points[3 * i + k], 1e-6),
                     qPrintable(QStringLiteral("point %1 value %2: %3")
                                    .arg(i)
                                    .arg(k)
                                    .arg(values[k], 0, 'f', 6)));
        // Only the flange-web junctions carry a combined (reduced) stress.
        QCOMPARE(p.reduced.has_value(),
                 p.name == group::ButtPointName::TopJunction
                     || p.name == group::ButtPointName::BottomJunction);
        // The first rules line up with the points, one rule per point, in the same order.
        QCOMPARE(result->rules[i].point, int(i));
    }
    QCOMPARE(failingRules(*result), failing);
}

// Site (0.9) and one-sided (0.85) welds of a 20 mm flange and a 10 mm web, third grade:
// each plate its own band of Table 4.4.5.
void TestGroupPlates::buttStrengths()
{
    ButtRequest in = buttI(true);
    in.dims.tf = 20;
    in.settings.site = true;
    in.settings.oneSided = true;
    in.settings.grade = weld::Grade::Third;
    const auto result = group::checkButtSection(in);
    QVERIFY(result);
    // The reduction factor is the product 0.9·0.85 = 0.765, and it scales every strength of both
    // plates.
    QVERIFY(near(result->factor, 0.765, 1e-15));
    const check::CheckStrengths &flange = result->plates[0].strengths;
    const check::CheckStrengths &web = result->plates[1].strengths;
    QVERIFY(near(flange.ft, 175 * 0.765, 1e-12));
    QVERIFY(near(flange.fc, 205 * 0.765, 1e-12));
    QVERIFY(near(web.ft, 185 * 0.765, 1e-12));
    QVERIFY(near(web.fv, 125 * 0.765, 1e-12));
    // The neutral point is limited by the web's fv. The top junction is limited by 1.1 times the
    // web's ft, which is the bound used for the reduced stress.
    QCOMPARE(result->points[2].limit, web.fv);
    QCOMPARE(result->points[3].limit, 1.1 * web.ft);
}

void TestGroupPlates::obliqueWeld_data()
{
    QTest::addColumn<ButtRequest>("input");
    QTest::addColumn<std::vector<double>>("expected"); // lw, σ, τ, utilisation
    QTest::addColumn<QString>("failing");

    // b 200 at tan θ = 1.5, t 10: lw = 200 / sin θ = 240.37; σ = 500 000 sin θ / (lw·10),
    // τ = 500 000 cos θ / (lw·10).
    QTest::newRow("with run-off plates")
        << obliquePlate(true) << std::vector<double> {240.370085, 173.076923, 115.384615, 0.923077}
        << "";
    // lw = 240.37 − 2·10 = 220.37, which raises τ to 125.86. That is above 125, and 125.86/125 =
    // 1.0069.
    QTest::newRow("without: lw less 2t, τ above fv")
        << obliquePlate(false) << std::vector<double> {220.370085, 188.784765, 125.856510, 1.006852}
        << "shear_strength";
    ButtRequest square = obliquePlate(true);
    square.dims.theta = 90;
    square.loads.normal = -400;
    // At 90° the weld length is b and all the force is normal: −400 000/(200·10) = −200.
    // Utilisation is 200/215.
    QTest::newRow("square, in compression")
        << square << std::vector<double> {200, -200, 0, 200.0 / 215} << "";
}

void TestGroupPlates::obliqueWeld()
{
    QFETCH(ButtRequest, input);
    QFETCH(std::vector<double>, expected);
    QFETCH(QString, failing);
    const auto result = group::checkOblique(input);
    QVERIFY2(result, result.error.message.c_str());
    const double got[] = {result->lw, result->sigma, result->tau, result->utilisation};
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(near(got[i], expected[i], 1e-6),
                 qPrintable(QStringLiteral("%1: %2").arg(i).arg(got[i], 0, 'f', 6)));
    // t is 10, the value of t1, not t2's 12, for this input.
    QCOMPARE(result->t, 10.0);
    QCOMPARE(failingRules(*result), failing);
}

void TestGroupPlates::buttBadInput_data()
{
    QTest::addColumn<ButtRequest>("input");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    ButtRequest in = buttI(true);
    in.dims.b = 8;
    // A flange only as wide as the web (8) is rejected.
    QTest::newRow("b not above tw") << in << "b"
                                    << "not wider than tw";
    in = buttI(false);
    // Without run-off plates, 16 − 2·8 leaves no effective web weld.
    in.dims.hw = 16;
    QTest::newRow("web counts 0") << in << "hw"
                                  << "hw - 2tw = 0 mm";
    in = buttI(false);
    in.dims.b = 20;
    // tw is lowered to 6 so that b still exceeds tw and the zero flange length is what triggers
    // the error: 20 − 2·10 = 0.
    in.dims.tw = 6;
    QTest::newRow("flange counts 0") << in << "b"
                                     << "b - 2tf = 0 mm";
    in = buttT(true);
    in.settings.steel = check::Steel::Q345GJ;
    QTest::newRow("Q345GJ tf 12") << in << "tf"
                                  << "too thin for Q345GJ";
    in = buttT(true);
    in.loads.moment = INFINITY;
    QTest::newRow("M infinite") << in << "moment"
                                << "not a finite number";
    in = obliquePlate(true);
    in.dims.theta = 0;
    QTest::newRow("theta 0") << in << "theta"
                             << "outside (0, 90]";
    in.dims.theta = 95;
    QTest::newRow("theta 95") << in << "theta"
                              << "outside (0, 90]";
    in = obliquePlate(false);
    // b/sin 90° − 2·10 = 15 − 20 = −5, and the message reports the negative value.
    in.dims.b = 15;
    in.dims.theta = 90;
    QTest::newRow("oblique counts below 0") << in << "b"
                                            << "b / sin theta - 2t = -5 mm";
    in = obliquePlate(true);
    in.dims.t2 = 0;
    QTest::newRow("t2 0") << in << "t2"
                          << "outside (0, 100]";
}

void TestGroupPlates::buttBadInput()
{
    QFETCH(ButtRequest, input);
    QFETCH(QString, field);
    QFETCH(QString, message);
    // Each kind goes to its own checker, because oblique plates do not go through
    // checkButtSection.
    const group::Error error = input.kind == Kind::Oblique ? group::checkOblique(input).error
                                                           : group::checkButtSection(input).error;
    QCOMPARE(qs(error.field), field);
    // Only part of the message is compared, so the surrounding wording can change without breaking
    // the test.
    QVERIFY2(qs(error.message).contains(message), error.message.c_str());
}

// A main without a GUI application is enough, and the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestGroupPlates)
#include "tst_group_plates.moc"
