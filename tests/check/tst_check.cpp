/*
 * Qt Test suite for the weld check. Each test builds a CheckInput, runs it through
 * check::evaluate, check::check, check::run, validate or faults, and compares the rules,
 * strengths, stresses, required length and report text with values worked out by hand. Helpers in
 * the anonymous namespace do four jobs: build a butt input, join rule names into comparable
 * strings, find the required lf by brute force, and generate seeded random inputs so that
 * check::requiredLf can be compared with that search. Most tests pair a _data slot that fills
 * columns with a slot of the same name that QFETCHes them. Change lambdas edit a base input,
 * usually workedExample(). Report texts use markup in which $…$ lowers and #…# raises the text
 * between.
 */
#include "../common/CheckExample.h"
#include "../common/LocaleText.h"
#include "check/Check.h"
#include "check/CheckReport.h"
#include "report/uBaseClass.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using check::CheckInput;
using check::CheckResult;
using check::Electrode;
using check::Fault;
using check::Field;
using check::RuleId;
using check::Steel;
using weld::Form;

namespace {

// Builds a butt weld of 10 and 12 mm parts, 300 mm long with run-off plates and no load. Every
// other field keeps CheckInput's defaults, and the tests below expect those defaults to give ft =
// fc = 215 and fv = 125.
CheckInput buttInput()
{
    CheckInput in;
    in.form = Form::Butt;
    in.t1 = 10;
    in.t2 = 12;
    in.lf = 300;
    // With run-off plates lw is lf itself (300). Without them factors expects lf - 2t, so 300 - 2
    // × 10 = 280.
    in.runoff = true;
    return in;
}

using Change = std::function<void(CheckInput &)>;

// Collects the names of rules whose ok is false, in the result's order, joined by commas. When
// every rule holds the result is the empty string, which ruleFailing's "nothing" rows expect.
QString failingRules(const CheckResult &result)
{
    QStringList ids;
    for (const check::Rule &rule : result.rules) {
        if (!rule.ok)
            ids << QString::fromLatin1(check::info(rule.id).name.data(),
                                       qsizetype(check::info(rule.id).name.size()));
    }
    return ids.join(QLatin1Char(','));
}

// Writes each rule as its name, a space and its clause, such as "min_length 11.3.5-1". Comparing
// the joined string checks which rules appear, their order and their clauses all at once.
QString ruleIds(const CheckResult &result)
{
    QStringList ids;
    for (const check::Rule &rule : result.rules) {
        const std::string_view name = check::info(rule.id).name;
        ids << QString::fromLatin1(name.data(), qsizetype(name.size())) + QLatin1Char(' ')
                + QString::fromLatin1(rule.clause.data(), qsizetype(rule.clause.size()));
    }
    return ids.join(QLatin1Char(','));
}

// Reference search for the required length. It tries every whole lf from 1 to 10000 mm and returns
// the first one that evaluate() passes, or nullopt if none does. The input is taken by value, so
// the caller's lf is left untouched. On a lap weld whose capacity dips, this finds the first
// passing length even when a longer one would fail.
std::optional<int> scanRequiredLf(CheckInput in)
{
    for (int lf = 1; lf <= 10000; ++lf) {
        in.lf = lf;
        if (check::evaluate(in).ok)
            return lf;
    }
    return std::nullopt;
}

// A small deterministic generator, so a failing input can be replayed.
class Generator
{
public:
    // The seed is the whole state, so the same seed replays the same sequence of inputs.
    explicit Generator(std::uint64_t seed)
        : m_state(seed)
    { }
    std::uint32_t next()
    {
        // One linear congruential step. Unsigned 64-bit arithmetic wraps modulo 2^64, so overflow
        // here is defined behaviour.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Returns the upper half of the state, because the low bits of a power-of-two congruential
        // generator repeat with short periods.
        return std::uint32_t(m_state >> 32);
    }
    // Gives a value from 0 to n - 1, and n must be positive. The modulo bias is negligible for the
    // small n used here.
    int below(int n) { return int(next() % std::uint32_t(n)); }
    // next() / 2^32 lies in [0, 1), so the result lies in [lo, hi). For example, between(17, 60)
    // never returns 60.
    double between(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

private:
    std::uint64_t m_state;
};

// The six steels in enum order, so that g.below(6) picks any of them.
const Steel AllSteels[]
    = {Steel::Q235, Steel::Q345, Steel::Q390, Steel::Q420, Steel::Q460, Steel::Q345GJ};

// Builds a random input that validate() accepts, so requiredLfMatchesScan can compare
// check::requiredLf with scanRequiredLf over many forms, grades, flags and loads.
CheckInput generated(Generator &g)
{
    CheckInput in;
    // Picks one of the first four entries of weld::Forms.
    in.form = weld::Forms[std::size_t(g.below(4))].value;
    // Lap welds get the most: their capacity falls and rises with the length.
    if (g.below(3) == 0)
        in.form = Form::Lap;
    // Pairing the steel with its default electrode keeps Table 4.4.5 from rejecting the pair.
    in.steel = AllSteels[g.below(6)];
    in.electrode = check::defaultElectrode(in.steel);
    in.grade = weld::Grades[std::size_t(g.below(3))].value;
    // Gives t1 in half millimetres from 17 up to 60. Staying above 16 mm keeps Q345GJ clear of its
    // ThinnerTooThin fault.
    in.t1 = std::round(g.between(17, 60) * 2) / 2;
    // Half the time both parts are equally thick; otherwise t2 is a whole millimetre in the same
    // range.
    in.t2 = g.below(2) ? in.t1 : std::round(g.between(17, 60));
    // The leg is either a whole size from 3 to 16 mm or any real value from 0.5 up to 30 mm. Some
    // of these fall below the size tables, so the generator also produces inputs that have no
    // required length.
    in.hf = g.below(2) ? double(3 + g.below(14)) : g.between(0.5, 30);
    // Half the lap welds get legs of 8 to 15 mm, where the loads below bring them to the stretch
    // around the capacity peak.
    if (in.form == Form::Lap && g.below(2))
        in.hf = g.between(8, 15);
    in.dynamic = g.below(4) == 0;
    in.lowHydrogen = g.below(3) == 0;
    in.site = g.below(3) == 0;
    in.oneSided = g.below(3) == 0;
    in.runoff = g.below(2) == 0;
    // Loads around what lengths of 10 to 5000 mm carry, so that the answer lies inside the
    // range most of the time, and sometimes on a lap weld's falling stretch.
    const double fw = 200;
    // A butt weld's throat is the thinner part; a fillet's is 0.7 hf.
    const double throat = in.form == Form::Butt ? std::min(in.t1, in.t2) : 0.7 * in.hf;
    // Single fillets and butt welds count one weld; double fillets and lap welds count two.
    const double welds = in.form == Form::SingleFillet || in.form == Form::Butt ? 1 : 2;
    // Estimates, in kN, the load a length drawn from 10 up to 5000 mm (up to 100 hf for a lap
    // weld) would carry. For example, a double fillet with hf 10 at 1000 mm gives 2 × 200 × 7 ×
    // 1000 / 1000 = 2800 kN.
    const double reach
        = welds * fw * throat * g.between(10, in.form == Form::Lap ? 100 * in.hf : 5000) / 1000;
    // Two times in three a shear of up to 1.5 times that estimate is drawn, otherwise no shear.
    // The normal load below is drawn either way, with either sign, half the time.
    in.shear = g.below(3) ? reach * g.between(0, 1.5) : 0;
    in.normal = g.below(2) ? reach * g.between(-1.5, 1.5) : 0;
    if (in.form == Form::Lap && g.below(2)) {
        // Around the capacity at the peak, 67.5 hf of αf × lw.
        const double fwUsed = check::baseStrengths(in).fw * check::reductionFactor(in);
        // Two welds of throat 0.7 hf times 67.5 hf, times the reduced strength, in kN, scaled by
        // ±20 %. For hf 5 and 160 N/mm² this is 2 × 3.5 × 337.5 × 160 / 1000 = 378 kN. Loads just
        // above the peak force the search past the dip.
        in.shear = 2 * 0.7 * in.hf * 67.5 * in.hf * fwUsed / 1000 * g.between(0.8, 1.2);
        in.normal = 0;
    }
    return in;
}

// Reads the document back one block at a time, so each report line can be compared with its
// written text.
QStringList documentLines(QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    // A final empty block is dropped so that it does not count as a report line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Registering these types lets QTest::addColumn and QFETCH carry them through QVariant.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Steel)
Q_DECLARE_METATYPE(CheckInput)
Q_DECLARE_METATYPE(check::RuleStyle)

class TestCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs each private slot as a test. A slot ending in _data fills the rows for the slot
    // of the same name.
    void workedExample_();
    void throatAndAreaAsWritten_data();
    void throatAndAreaAsWritten();
    void rulesInOrder_data();
    void rulesInOrder();
    void rulesKeepEveryRuleAdded();
    void ruleFailing_data();
    void ruleFailing();
    void buttBands_data();
    void buttBands();
    void filletStrengths();
    void factors_data();
    void factors();
    void buttStresses_data();
    void buttStresses();
    void lapAlpha_data();
    void lapAlpha();
    void requiredLfKnown_data();
    void requiredLfKnown();
    void requiredLfMatchesScan();
    void badInput_data();
    void badInput();
    void everyFault();
    void reportOfWorkedExample();
    void reportOfFailingButt();
    void reportOfLap_data();
    void reportOfLap();
    void writtenReport();
    void hugeLoads_data();
    void hugeLoads();
    void inputLineAsGiven_data();
    void inputLineAsGiven();
    void ruleValuesTellTheSide_data();
    void ruleValuesTellTheSide();
    void plainNumbersAtAnyMagnitude_data();
    void plainNumbersAtAnyMagnitude();
    void plainLineScripts_data();
    void plainLineScripts();
    void choiceTables();
};

// Checks the worked example end to end through run(), which yields either an error or a result,
// never both here. The expected values are he = 0.7 × 8 = 5.6, lw = 200 - 16 = 184, Aw = 2 × 5.6 ×
// 184 = 2060.8, τ = 300 × 1000 / 2060.8 = 145.57 and η = 145.57 / 160 = 0.910.
void TestCheck::workedExample_()
{
    const check::Checked checked = check::run(workedExample());
    QVERIFY(!checked.error);
    QVERIFY(checked.result);
    const CheckResult &r = *checked.result;
    QCOMPARE(r.welds, 2);
    QVERIFY(qFuzzyCompare(r.he, 5.6));
    QCOMPARE(r.lw, 184.0);
    QVERIFY(qFuzzyCompare(r.area, 2060.8));
    QCOMPARE(r.strengths.fw, 160.0);
    // A fillet result carries βf and αf as values; a butt result leaves them empty, as factors
    // checks.
    QCOMPARE(*r.betaF, 1.22);
    QCOMPARE(*r.alphaF, 1.0);
    QCOMPARE(*r.sigma, 0.0);
    QVERIFY(r.tau && std::fabs(*r.tau - 145.57) < 0.005);
    QVERIFY(r.utilisation && std::fabs(*r.utilisation - 0.910) < 0.0005);
    // The shear capacity is fw × Aw = 160 × 2060.8 / 1000 = 329.728 kN, and the normal capacity
    // multiplies that by βf = 1.22 to give 402.268 kN.
    QVERIFY(qFuzzyCompare(r.capacity.shear, 329.728));
    QVERIFY(std::fabs(r.capacity.normal - 402.268) < 0.0005);
    QVERIFY(r.ok);
    // At lf 184, lw is 168 and τ = 300000 / 1881.6 = 159.4 ≤ 160. At lf 183, lw is 167 and τ =
    // 160.4 > 160, so 184 is the shortest length that passes.
    QCOMPARE(r.requiredLf.value_or(-1), 184);
    // The first rule is min_length, requiring max(8 × 8, 40) = 64 against lw 184. The second is
    // min_size, requiring 5 against hf 8.
    QCOMPARE(r.rules[0].required, 64.0);
    QCOMPARE(r.rules[0].provided, 184.0);
    QCOMPARE(r.rules[1].required, 5.0);
    QCOMPARE(r.rules[1].provided, 8.0);
}

// A throat and an area written with few decimals come out as the double of that decimal,
// which the JSON then prints as written: 0.7 × 6 taken as a product would be 4.199999999999999.
void TestCheck::throatAndAreaAsWritten_data()
{
    QTest::addColumn<CheckInput>("input");
    QTest::addColumn<double>("he");
    QTest::addColumn<double>("area");

    CheckInput in = workedExample();
    QTest::newRow("worked example") << in << 5.6 << 2060.8;
    in.hf = 6;
    // With hf 6, he = 4.2 and lw = 200 - 12 = 188, so Aw = 2 × 4.2 × 188 = 1579.2. The row keeps
    // the worked example's double fillet.
    QTest::newRow("hf 6") << in << 4.2 << 1579.2;
    in.hf = 5.5;
    in.form = Form::SingleFillet;
    // A single fillet has one weld, so hf 5.5 gives he = 3.85, lw = 189 and Aw = 3.85 × 189 =
    // 727.65.
    QTest::newRow("hf 5.5 single") << in << 3.85 << 727.65;
}

void TestCheck::throatAndAreaAsWritten()
{
    QFETCH(CheckInput, input);
    QFETCH(double, he);
    QFETCH(double, area);
    const CheckResult r = check::evaluate(input);
    QCOMPARE(r.he, he);
    QCOMPARE(r.area, area);
}

// The rows build on one another: each row's change to in is kept in the next. The expected lists
// show that dynamic_size comes after min_size, the lap rules come after that, and strength is
// always last.
void TestCheck::rulesInOrder_data()
{
    QTest::addColumn<CheckInput>("input");
    QTest::addColumn<QString>("rules");

    CheckInput in = workedExample();
    in.form = Form::SingleFillet;
    QTest::newRow("single") << in << "min_length 11.3.5-1,min_size 11.3.5-3,strength 11.2.2";
    in.dynamic = true;
    QTest::newRow("single, dynamic")
        << in << "min_length 11.3.5-1,min_size 11.3.5-3,dynamic_size 11.3.4-2,strength 11.2.2";
    // This row keeps dynamic from the row before and only turns the weld into a lap.
    in.form = Form::Lap;
    QTest::newRow("lap, dynamic")
        << in
        << "min_length 11.3.5-1,min_size 11.3.5-3,dynamic_size 11.3.4-2,lap_overlap 11.3.6-1,"
           "lap_edge_size 11.3.6-4,strength 11.2.2";
    in.dynamic = false;
    QTest::newRow("lap")
        << in
        << "min_length 11.3.5-1,min_size 11.3.5-3,lap_overlap 11.3.6-1,lap_edge_size 11.3.6-4,"
           "strength 11.2.2";
    in.form = Form::DoubleFillet;
    QTest::newRow("double") << in << "min_length 11.3.5-1,min_size 11.3.5-3,strength 11.2.2";
    CheckInput butt = buttInput();
    butt.dynamic = true;
    // A butt weld gets only positive_length and strength, even when dynamic is set.
    QTest::newRow("butt, dynamic") << butt << "positive_length 11.2.1,strength 11.2.1";
}

void TestCheck::rulesInOrder()
{
    QFETCH(CheckInput, input);
    QFETCH(QString, rules);
    const CheckResult result = check::evaluate(input);
    QCOMPARE(ruleIds(result), rules);
    // A single check has one weld, weld 0.
    for (const check::Rule &rule : result.rules)
        QCOMPARE(rule.weld, 0);
}

// A list of rules keeps every rule added, in order, past the six of a single weld and through a
// copy: a check of several welds adds rules for each.
void TestCheck::rulesKeepEveryRuleAdded()
{
    // The two add overloads take the clause and the weld index in different orders. Alternating
    // between them over nine welds tests both, and runs past the six rules a single lap weld can
    // have.
    check::Rules rules;
    for (int weld = 0; weld < 9; ++weld) {
        if (weld % 2 == 0)
            rules.add({RuleId::MinLength, 40, 40.5 + weld, true, weld, "11.3.5-1"});
        else
            rules.add(RuleId::MinLength, 40, 40.5 + weld, true, "11.3.5-1", weld);
    }
    const check::Rules &added = rules;
    const check::Rules copy = rules;
    // Both the original, through a reference, and the copy must hold all nine rules in order.
    for (const check::Rules *list : {&added, &copy}) {
        QCOMPARE(list->size(), std::size_t(9));
        int weld = 0;
        for (const check::Rule &rule : *list) {
            QCOMPARE(rule.weld, weld);
            QCOMPARE(rule.provided, 40.5 + weld);
            ++weld;
        }
        QCOMPARE((*list)[8].weld, 8);
    }
}

void TestCheck::ruleFailing_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("failing");

    // From the worked example with a load that every length here carries.
    QTest::newRow("nothing") << Change([](CheckInput &) {}) << "";
    // lf 70 leaves lw = 70 - 2 × 8 = 54.
    QTest::newRow("min_length: lw 54 < 64")
        << Change([](CheckInput &in) { in.lf = 70; }) << "min_length";
    // With hf 4 the limit is max(32, 40) = 40, and lf 47 leaves lw 39. The shear of 5 keeps the
    // strength rule passing on this short weld.
    QTest::newRow("min_length: lw 39 < 40") << Change([](CheckInput &in) {
        in.t1 = in.t2 = 6;
        in.hf = 4;
        in.lf = 47;
        in.shear = 5;
    }) << "min_length";
    QTest::newRow("min_size: thicker 25 needs 8") << Change([](CheckInput &in) {
        in.t2 = 25;
        in.hf = 7;
    }) << "min_size";
    QTest::newRow("dynamic_size: hf 4 < 5") << Change([](CheckInput &in) {
        in.dynamic = true;
        in.t1 = in.t2 = 6;
        in.hf = 4;
    }) << "dynamic_size";
    // With both parts 20 mm, the overlap needs 5 × 20 = 100 mm.
    QTest::newRow("lap_overlap: 90 < 5 × 20") << Change([](CheckInput &in) {
        in.form = Form::Lap;
        in.t1 = in.t2 = 20;
        in.hf = 6;
        in.lf = 90;
    }) << "lap_overlap";
    QTest::newRow("lap_edge_size: hf 7 > t 6") << Change([](CheckInput &in) {
        in.form = Form::Lap;
        in.t1 = in.t2 = 6;
        in.hf = 7;
    }) << "lap_edge_size";
    QTest::newRow("lap_edge_size: hf 10 > t - 1 = 9") << Change([](CheckInput &in) {
        in.form = Form::Lap;
        in.t1 = 10;
        in.t2 = 14;
        in.hf = 10;
    }) << "lap_edge_size";
    QTest::newRow("strength: 400 kN")
        << Change([](CheckInput &in) { in.shear = 400; }) << "strength";
    // lf 16 with hf 8 gives lw 0, so there is no area, and strength fails along with min_length.
    QTest::newRow("no area: strength fails too")
        << Change([](CheckInput &in) { in.lf = 16; }) << "min_length,strength";
    QTest::newRow("butt: nothing") << Change([](CheckInput &in) { in = buttInput(); }) << "";
    // Without run-off plates, lf 20 gives lw = 20 - 2 × 10 = 0.
    QTest::newRow("butt: lw 0 leaves no area") << Change([](CheckInput &in) {
        in = buttInput();
        in.runoff = false;
        in.lf = 20;
    }) << "positive_length,strength";
    // 700 kN over 10 × 300 = 3000 mm² gives σ = 233.3, above 215.
    QTest::newRow("butt: strength") << Change([](CheckInput &in) {
        in = buttInput();
        in.normal = 700;
    }) << "strength";
}

void TestCheck::ruleFailing()
{
    QFETCH(Change, change);
    QFETCH(QString, failing);
    CheckInput in = workedExample();
    // A shear of 50 kN lets every length used in these rows pass strength, so only the rule named
    // in a row fails.
    in.shear = 50;
    change(in);
    // Each row must be valid input, so any failure comes from a rule and not from an input fault.
    QVERIFY(!check::validate(in));
    const CheckResult result = check::evaluate(in);
    QCOMPARE(failingRules(result), failing);
    QCOMPARE(result.ok, failing.isEmpty());
}

// Produces three kinds of rows for each steel: just above the smallest thickness, exactly on each
// band's upper limit, and just above each limit, where the next band's strengths apply. Together
// these check that each limit belongs to the band below it.
void TestCheck::buttBands_data()
{
    QTest::addColumn<Steel>("steel");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("fc");
    QTest::addColumn<double>("ftGood");
    QTest::addColumn<double>("ftThird");
    QTest::addColumn<double>("fv");

    // A band runs up to and including upTo. In this table fc always equals ftGood, and the third
    // grade takes the lower ftThird.
    struct Band
    {
        double upTo, fc, ftGood, ftThird, fv;
    };
    struct SteelBands
    {
        Steel steel;
        double from; // the smallest thickness a check takes
        std::vector<Band> bands;
    };
    const SteelBands table[] = {
        {Steel::Q235,
         0,
         {{16, 215, 215, 185, 125}, {40, 205, 205, 175, 120}, {100, 200, 200, 170, 115}}},
        {Steel::Q345,
         0,
         {{16, 305, 305, 260, 175},
          {40, 295, 295, 250, 170},
          {63, 290, 290, 245, 165},
          {80, 280, 280, 240, 160},
          {100, 270, 270, 230, 155}}},
        {Steel::Q390,
         0,
         {{16, 345, 345, 295, 200},
          {40, 330, 330, 280, 190},
          {63, 310, 310, 265, 180},
          {100, 295, 295, 250, 170}}},
        {Steel::Q420,
         0,
         {{16, 375, 375, 320, 215},
          {40, 355, 355, 300, 205},
          {63, 320, 320, 270, 185},
          {100, 305, 305, 260, 175}}},
        {Steel::Q460,
         0,
         {{16, 410, 410, 350, 235},
          {40, 390, 390, 330, 225},
          {63, 355, 355, 300, 205},
          {100, 340, 340, 290, 195}}},
        {Steel::Q345GJ,
         16,
         {{35, 310, 310, 265, 180}, {50, 290, 290, 245, 170}, {100, 285, 285, 240, 165}}},
    };
    for (const SteelBands &steel : table) {
        const std::string_view name = check::name(steel.steel);
        const Band &first = steel.bands.front();
        // std::nextafter toward 1000 gives the next double above the limit. For Q345GJ this is the
        // thinnest part it accepts, since 16 itself is rejected.
        QTest::addRow("%s, just above %g", name.data(), steel.from)
            << steel.steel << std::nextafter(steel.from, 1000.0) << first.fc << first.ftGood
            << first.ftThird << first.fv;
        for (std::size_t i = 0; i < steel.bands.size(); ++i) {
            const Band &band = steel.bands[i];
            QTest::addRow("%s, on %g", name.data(), band.upTo)
                << steel.steel << band.upTo << band.fc << band.ftGood << band.ftThird << band.fv;
            if (i + 1 < steel.bands.size()) {
                const Band &next = steel.bands[i + 1];
                // Just above a limit the next band applies. For example, Q235 just above 16 mm
                // drops from 215 to 205.
                QTest::addRow("%s, just above %g", name.data(), band.upTo)
                    << steel.steel << std::nextafter(band.upTo, 1000.0) << next.fc << next.ftGood
                    << next.ftThird << next.fv;
            }
        }
    }
}

void TestCheck::buttBands()
{
    QFETCH(Steel, steel);
    QFETCH(double, t);
    QFETCH(double, fc);
    QFETCH(double, ftGood);
    QFETCH(double, ftThird);
    QFETCH(double, fv);
    CheckInput in = buttInput();
    in.steel = steel;
    in.electrode = check::defaultElectrode(steel);
    // The thinner part decides; the other is as thick as the table goes.
    in.t1 = 100;
    in.t2 = t;
    // The row's thickness must pass validation; only the slightest excess over Q345GJ's 16 mm
    // does.
    QVERIFY(!check::validate(in));
    // Only ft depends on the grade: the third grade takes ftThird, and the first and second take
    // ftGood.
    for (const weld::Grade grade : {weld::Grade::First, weld::Grade::Second, weld::Grade::Third}) {
        in.grade = grade;
        const CheckResult r = check::evaluate(in);
        QCOMPARE(r.strengths.fc, fc);
        QCOMPARE(r.strengths.ft, grade == weld::Grade::Third ? ftThird : ftGood);
        QCOMPARE(r.strengths.fv, fv);
    }
}

// Gives the fillet strength for each steel and electrode, indexed by enum value; 0 marks a pair
// the table lacks. Rows follow the order Q235 to Q345GJ, and columns the order of Electrodes.
// choiceTables checks that the enum values match these positions.
void TestCheck::filletStrengths()
{
    const double expected[6][4] = {
        {160, 0, 0, 0},   {0, 200, 200, 0}, {0, 200, 220, 0},
        {0, 0, 220, 240}, {0, 0, 220, 240}, {0, 200, 200, 0},
    };
    for (const auto &steel : check::Steels) {
        for (const auto &electrode : check::Electrodes) {
            const double value = expected[std::size_t(steel.value)][std::size_t(electrode.value)];
            const std::optional<double> strength
                = check::filletStrength(steel.value, electrode.value);
            // A pair has a strength exactly when the table holds a nonzero value.
            QCOMPARE(strength.has_value(), value != 0);
            if (strength)
                QCOMPARE(*strength, value);
        }
        // The default electrode of every steel is one the table gives.
        QVERIFY(check::filletStrength(steel.value, check::defaultElectrode(steel.value)));
    }
    // Every electrode's default steel also forms a pair the table has.
    for (const auto &electrode : check::Electrodes)
        QVERIFY(check::filletStrength(check::defaultSteel(electrode.value), electrode.value));
}

// The strength column holds fw for fillets and ft for butt welds. beta and minSize are used only
// for fillets, so butt rows set them to 0.
void TestCheck::factors_data()
{
    QTest::addColumn<CheckInput>("input");
    QTest::addColumn<double>("strength"); // fw, or ft of a butt weld
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("lw");
    QTest::addColumn<double>("minSize");

    CheckInput in = workedExample();
    QTest::newRow("fillet, none") << in << 160.0 << 1.22 << 184.0 << 5.0;
    in.site = true;
    // Site welding scales fw by 0.9: 160 × 0.9 = 144.
    QTest::newRow("fillet, site") << in << 144.0 << 1.22 << 184.0 << 5.0;
    in.oneSided = true;
    in.runoff = true;
    // site stays set from the row before; one-sided and run-off leave a fillet weld unchanged.
    QTest::newRow("fillet ignores one-sided and run-off") << in << 144.0 << 1.22 << 184.0 << 5.0;
    in = workedExample();
    in.dynamic = true;
    // A dynamic load drops βf from 1.22 to 1.0.
    QTest::newRow("fillet, dynamic") << in << 160.0 << 1.0 << 184.0 << 5.0;
    in = workedExample();
    in.t1 = 6;
    in.t2 = 25;
    // The table gives 8 mm for the 25 mm part, but the 6 mm thinner part caps the requirement at
    // 6.
    QTest::newRow("min size by the thicker part, capped by the thinner")
        << in << 160.0 << 1.22 << 184.0 << 6.0;
    in.lowHydrogen = true;
    // With low hydrogen, the thinner 6 mm part decides, giving 3 mm.
    QTest::newRow("low hydrogen: by the thinner part") << in << 160.0 << 1.22 << 184.0 << 3.0;
    in.t1 = 14;
    in.lowHydrogen = false;
    QTest::newRow("thicker 25 needs 8") << in << 160.0 << 1.22 << 184.0 << 8.0;
    in.lowHydrogen = true;
    QTest::newRow("low hydrogen, thinner 14 needs 6") << in << 160.0 << 1.22 << 184.0 << 6.0;

    CheckInput butt = buttInput();
    QTest::newRow("butt, run-off") << butt << 215.0 << 0.0 << 300.0 << 0.0;
    butt.runoff = false;
    QTest::newRow("butt, no run-off") << butt << 215.0 << 0.0 << 280.0 << 0.0;
    butt.site = true;
    // The site factor 0.9 and the one-sided factor 0.85 multiply: 215 × 0.9 × 0.85 = 164.475.
    QTest::newRow("butt, site") << butt << 215 * 0.9 << 0.0 << 280.0 << 0.0;
    butt.oneSided = true;
    QTest::newRow("butt, site and one-sided") << butt << 215 * 0.9 * 0.85 << 0.0 << 280.0 << 0.0;
    butt.site = false;
    QTest::newRow("butt, one-sided") << butt << 215 * 0.85 << 0.0 << 280.0 << 0.0;
    butt.dynamic = true;
    butt.lowHydrogen = true;
    QTest::newRow("butt ignores dynamic and low hydrogen")
        << butt << 215 * 0.85 << 0.0 << 280.0 << 0.0;
}

void TestCheck::factors()
{
    QFETCH(CheckInput, input);
    QFETCH(double, strength);
    QFETCH(double, beta);
    QFETCH(double, lw);
    QFETCH(double, minSize);
    const CheckResult r = check::evaluate(input);
    QCOMPARE(r.lw, lw);
    if (input.form == Form::Butt) {
        // For a butt weld, fc and fv scale by the same factor as ft, taken from the unreduced 215
        // and 125. Capacities are strength times area in kN.
        QVERIFY(qFuzzyCompare(r.strengths.ft, strength));
        const double factor = strength / 215;
        QVERIFY(qFuzzyCompare(r.strengths.fc, 215 * factor));
        QVERIFY(qFuzzyCompare(r.strengths.fv, 125 * factor));
        QVERIFY(!r.betaF && !r.alphaF);
        QVERIFY(qFuzzyCompare(r.capacity.tension, r.strengths.ft * r.area / 1000));
        QVERIFY(qFuzzyCompare(r.capacity.shear, r.strengths.fv * r.area / 1000));
        return;
    }
    QVERIFY(qFuzzyCompare(r.strengths.fw, strength));
    QCOMPARE(*r.betaF, beta);
    // rules[1] is min_size for every fillet row, as rulesInOrder shows.
    QCOMPARE(r.rules[1].id, RuleId::MinSize);
    QCOMPARE(r.rules[1].required, minSize);
    // σf counts 1/βf in the utilisation and βf in the capacity across the weld.
    CheckInput across = input;
    // A pure normal load of 100 kN gives σf = 100000 / Aw, and the utilisation is σf / (βf × fw).
    across.shear = 0;
    across.normal = 100;
    const CheckResult a = check::evaluate(across);
    QVERIFY(qFuzzyCompare(*a.utilisation, 100000 / a.area / beta / strength));
    QVERIFY(qFuzzyCompare(a.capacity.normal, beta * strength * a.area / 1000));
    QVERIFY(qFuzzyCompare(a.capacity.shear, strength * a.area / 1000));
}

void TestCheck::buttStresses_data()
{
    QTest::addColumn<double>("normal");
    QTest::addColumn<double>("shear");
    QTest::addColumn<double>("utilisation");

    // Area 10 × 300 = 3000 mm², Q235 grade 1: ft = fc = 215, fv = 125.
    QTest::newRow("tension") << 322.5 << 0.0 << 0.5;
    // -645 kN gives σ = -215, checked against fc, so η = 1.
    QTest::newRow("compression by fc") << -645.0 << 0.0 << 1.0;
    // |-187.5| × 1000 / 3000 = 62.5, and 62.5 / 125 = 0.5.
    QTest::newRow("shear alone, either sign") << 0.0 << -187.5 << 0.5;
    QTest::newRow("no load, written -0") << -0.0 << -0.0 << 0.0;
    // σ 100, τ 50: √(100² + 3 × 50²) / (1.1 × 215) = 132.29 / 236.5.
    QTest::newRow("combined governs") << 300.0 << 150.0 << std::sqrt(17500.0) / 236.5;
    // σ 10, τ 120: τ/fv = 0.96 beats √(100 + 43200) / 236.5 = 0.880.
    QTest::newRow("shear governs the combination") << 30.0 << 360.0 << 0.96;
}

void TestCheck::buttStresses()
{
    QFETCH(double, normal);
    QFETCH(double, shear);
    QFETCH(double, utilisation);
    CheckInput in = buttInput();
    in.normal = normal;
    in.shear = shear;
    const CheckResult r = check::evaluate(in);
    QCOMPARE(r.area, 3000.0);
    QVERIFY(qFuzzyCompare(*r.sigma, normal * 1000 / 3000));
    // Adding 1 to both sides lets qFuzzyCompare work for the zero row, where comparing with 0
    // directly would fail. τ is always compared as a magnitude.
    QVERIFY(qFuzzyCompare(1 + *r.tau, 1 + std::fabs(shear) * 1000 / 3000));
    QVERIFY(qFuzzyCompare(*r.utilisation, utilisation));
    // A ratio is never -0, which the JSON and the tables would print as "-0".
    QVERIFY(!std::signbit(*r.utilisation) && !std::signbit(*r.tau));
    // σ keeps the load's sign, including -0 for a load written as -0.
    QCOMPARE(std::signbit(*r.sigma), normal < 0);
    // Both capacities are 215 × 3000 / 1000 = 645 kN, and the shear capacity is 125 × 3000 / 1000
    // = 375 kN.
    QCOMPARE(r.capacity.tension, 645.0);
    QCOMPARE(r.capacity.compression, 645.0);
    QCOMPARE(r.capacity.shear, 375.0);
}

void TestCheck::lapAlpha_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<double>("lw");
    QTest::addColumn<double>("alpha");

    // hf 5: 60 hf = 300, 90 hf = 450, 120 hf = 600.
    QTest::newRow("lap, 60 hf - 1") << Form::Lap << 299.0 << 1.0;
    QTest::newRow("lap, 60 hf") << Form::Lap << 300.0 << 1.0;
    // Above 60 hf, αf = 1.5 - lw / (120 hf). For example, at lw 450 this gives 1.5 - 0.75 = 0.75,
    // and it bottoms out at 0.5 from 600.
    QTest::newRow("lap, 60 hf + 1") << Form::Lap << 301.0 << 1.5 - 301.0 / 600;
    QTest::newRow("lap, 90 hf - 1") << Form::Lap << 449.0 << 1.5 - 449.0 / 600;
    QTest::newRow("lap, 90 hf") << Form::Lap << 450.0 << 0.75;
    QTest::newRow("lap, 90 hf + 1") << Form::Lap << 451.0 << 1.5 - 451.0 / 600;
    QTest::newRow("lap, 120 hf - 1") << Form::Lap << 599.0 << 1.5 - 599.0 / 600;
    QTest::newRow("lap, 120 hf") << Form::Lap << 600.0 << 0.5;
    QTest::newRow("lap, 120 hf + 1") << Form::Lap << 601.0 << 0.5;
    // Only lap welds are reduced, so a double fillet keeps αf = 1 at any length.
    QTest::newRow("double fillet, 120 hf + 1") << Form::DoubleFillet << 601.0 << 1.0;
}

// Relies on the default CheckInput giving fw = 160. lf = lw + 10 because lw = lf - 2 hf with hf 5.
void TestCheck::lapAlpha()
{
    QFETCH(Form, form);
    QFETCH(double, lw);
    QFETCH(double, alpha);
    CheckInput in;
    in.form = form;
    in.t1 = in.t2 = 8;
    in.hf = 5;
    in.lf = lw + 10;
    in.shear = 100;
    const CheckResult r = check::evaluate(in);
    QCOMPARE(r.lw, lw);
    QVERIFY(qFuzzyCompare(*r.alphaF, alpha));
    QVERIFY(qFuzzyCompare(r.capacity.shear, alpha * 160 * r.area / 1000));
    QVERIFY(qFuzzyCompare(*r.utilisation, *r.tau / (alpha * 160)));
    // Capacity rises to 90 hf, falls to 120 hf and rises again.
    CheckInput longer = in;
    longer.lf += 1;
    const double next = check::evaluate(longer).capacity.shear;
    // The capacity is proportional to lw × (1.5 - lw / 600), which peaks at lw 450 with 337.5. One
    // millimetre more therefore lowers it from lw 450 up to 599; at 599 the next value is 300 <
    // 300.5. Past 600, αf stays at 0.5 and the capacity rises again.
    const bool falling = form == Form::Lap && lw >= 450 && lw < 600;
    QCOMPARE(next < r.capacity.shear, falling);
}

void TestCheck::requiredLfKnown_data()
{
    QTest::addColumn<CheckInput>("input");
    QTest::addColumn<int>("lf"); // -1 for none

    QTest::newRow("worked example") << workedExample() << 184;
    CheckInput in = workedExample();
    in.shear = 0;
    // With no load only min_length matters: lw ≥ 64 means lf ≥ 64 + 2 × 8 = 80.
    QTest::newRow("no load: min_length's 64 + 16") << in << 80;
    in.t2 = 25;
    in.hf = 6;
    // The 25 mm part needs an 8 mm leg, so hf 6 fails min_size at every length.
    QTest::newRow("hf below the table: none") << in << -1;

    // Lap, hf 5, 160 × 0.7 × 5 × 2 = 1120 N per mm of αf × lw: 67.5 hf × 1.12 = 378 kN at the
    // peak (lf 460); 60 hf × 1.12 = 336 kN at 120 hf (lf 610).
    CheckInput lap;
    lap.form = Form::Lap;
    lap.t1 = lap.t2 = 8;
    lap.hf = 5;
    lap.shear = 377;
    // The expected lengths come from the brute-force scan, with bounds that place them on the
    // right side of the peak at lf 460 and the dip at lf 610.
    const int before = scanRequiredLf(lap).value_or(-1);
    QVERIFY(before > 0 && before < 460);
    QTest::newRow("lap just below the peak") << lap << before;
    lap.shear = 379;
    const int after = scanRequiredLf(lap).value_or(-1);
    QVERIFY(after > 610);
    QTest::newRow("lap just above the peak: past the dip") << lap << after;
    // 6000 kN is far above any lap capacity, since αf stays at 0.5 from 120 hf.
    lap.shear = 6000;
    QTest::newRow("lap beyond 10000 mm") << lap << -1;
    CheckInput butt = buttInput();
    butt.runoff = false;
    butt.normal = 215;
    // 10 × (lf - 20) × 215 / 1000 ≥ 215: lf 120.
    QTest::newRow("butt without run-off") << butt << 120;
}

void TestCheck::requiredLfKnown()
{
    QFETCH(CheckInput, input);
    QFETCH(int, lf);
    // requiredLf on its own and the field filled by check() must agree.
    QCOMPARE(check::requiredLf(input).value_or(-1), lf);
    QCOMPARE(check::check(input).requiredLf.value_or(-1), lf);
}

void TestCheck::requiredLfMatchesScan()
{
    // A fixed seed makes every run test the same 400 inputs, so a failure can be replayed.
    Generator g(20260701);
    int found = 0;
    int pastDip = 0;
    for (int i = 0; i < 400; ++i) {
        const CheckInput in = generated(g);
        QVERIFY(!check::validate(in));
        const std::optional<int> expected = scanRequiredLf(in);
        const std::optional<int> actual = check::requiredLf(in);
        if (actual != expected) {
            // Seventeen significant digits are enough to write each double so that it reads back
            // unchanged, so the logged input can be rebuilt exactly.
            qWarning("input %d: form %d hf %.17g t %.17g/%.17g N %.17g V %.17g: %d, scan %d", i,
                     int(in.form), in.hf, in.t1, in.t2, in.normal, in.shear, actual.value_or(-1),
                     expected.value_or(-1));
        }
        QCOMPARE(actual.value_or(-1), expected.value_or(-1));
        found += expected.has_value();
        // The expected lf minus 2 hf is lw. An lw above 120 hf means the answer lies past the lap
        // weld's dip.
        if (expected && in.form == Form::Lap && *expected - 2 * in.hf > 120 * in.hf)
            ++pastDip;
    }
    // The generator reaches what the search must get right.
    QVERIFY(found > 200);
    QVERIFY(pastDip > 5);
}

void TestCheck::badInput_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Field>("field");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row changes the worked example, which uses Q235 with E43, so that exactly one field is
    // at fault.
    QTest::newRow("Q235 with E50")
        << Change([](CheckInput &in) { in.electrode = Electrode::E50; }) << Field::Electrode
        << Fault::PairMissing << "steel Q235 takes no electrode E50 in Table 4.4.5; it takes E43";
    QTest::newRow("Q420 with E43")
        << Change([](CheckInput &in) { in.steel = Steel::Q420; }) << Field::Electrode
        << Fault::PairMissing
        << "steel Q420 takes no electrode E43 in Table 4.4.5; it takes E55, E60";
    // A butt weld still needs a steel and electrode pair from the table.
    QTest::newRow("butt with a pair the table lacks")
        << Change([](CheckInput &in) {
               in.form = Form::Butt;
               in.steel = Steel::Q345;
           })
        << Field::Electrode << Fault::PairMissing
        << "steel Q345 takes no electrode E43 in Table 4.4.5; it takes E50, E55";
    QTest::newRow("t1 0") << Change([](CheckInput &in) { in.t1 = 0; }) << Field::T1
                          << Fault::OutOfRange << "t1 = 0 mm is outside (0, 100]";
    QTest::newRow("t2 above 100") << Change([](CheckInput &in) { in.t2 = 100.5; }) << Field::T2
                                  << Fault::OutOfRange << "t2 = 100.5 mm is outside (0, 100]";
    QTest::newRow("t2 negative") << Change([](CheckInput &in) { in.t2 = -3; }) << Field::T2
                                 << Fault::OutOfRange << "t2 = -3 mm is outside (0, 100]";
    QTest::newRow("t1 NaN") << Change([nan](CheckInput &in) { in.t1 = nan; }) << Field::T1
                            << Fault::NotFinite << "t1 = nan is not a finite number";
    // Q345GJ rejects exactly 16 mm, since its bands start above 16. The t2 of 30 keeps t1 the
    // thinner part.
    QTest::newRow("Q345GJ, t1 16")
        << Change([](CheckInput &in) {
               in.steel = Steel::Q345GJ;
               in.electrode = Electrode::E50;
               in.t1 = 16;
               in.t2 = 30;
           })
        << Field::T1 << Fault::ThinnerTooThin
        << "t1 = 16 mm is too thin for Q345GJ, whose strengths start above 16 mm";
    QTest::newRow("Q345GJ butt, t2 12")
        << Change([](CheckInput &in) {
               in.form = Form::Butt;
               in.steel = Steel::Q345GJ;
               in.electrode = Electrode::E55;
               in.t1 = 20;
               in.t2 = 12;
           })
        << Field::T2 << Fault::ThinnerTooThin
        << "t2 = 12 mm is too thin for Q345GJ, whose strengths start above 16 mm";
    QTest::newRow("hf 0") << Change([](CheckInput &in) { in.hf = 0; }) << Field::Hf
                          << Fault::OutOfRange << "hf = 0 mm is outside (0, 100]";
    QTest::newRow("hf 101, lap") << Change([](CheckInput &in) {
        in.form = Form::Lap;
        in.hf = 101;
    }) << Field::Hf << Fault::OutOfRange
                                 << "hf = 101 mm is outside (0, 100]";
    QTest::newRow("hf infinite") << Change([inf](CheckInput &in) { in.hf = inf; }) << Field::Hf
                                 << Fault::NotFinite << "hf = inf is not a finite number";
    QTest::newRow("lf 0") << Change([](CheckInput &in) { in.lf = 0; }) << Field::Lf
                          << Fault::OutOfRange << "lf = 0 mm is outside (0, 10000]";
    QTest::newRow("lf 10000.5") << Change([](CheckInput &in) { in.lf = 10000.5; }) << Field::Lf
                                << Fault::OutOfRange << "lf = 10000.5 mm is outside (0, 10000]";
    // A butt weld's lf is still checked, unlike its hf (see everyFault).
    QTest::newRow("butt, lf 0") << Change([](CheckInput &in) {
        in.form = Form::Butt;
        in.lf = 0;
    }) << Field::Lf << Fault::OutOfRange
                                << "lf = 0 mm is outside (0, 10000]";
    QTest::newRow("normal NaN") << Change([nan](CheckInput &in) { in.normal = nan; })
                                << Field::Normal << Fault::NotFinite
                                << "normal = nan is not a finite number";
    QTest::newRow("shear -inf") << Change([inf](CheckInput &in) { in.shear = -inf; })
                                << Field::Shear << Fault::NotFinite
                                << "shear = -inf is not a finite number";
}

void TestCheck::badInput()
{
    QFETCH(Change, change);
    QFETCH(Field, field);
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    CheckInput in = workedExample();
    change(in);
    // validate() gives the first fault and faults() gives all of them; here both must report the
    // same single fault. run() must then return the error and no result.
    const std::optional<check::InputError> error = check::validate(in);
    QVERIFY(error);
    QCOMPARE(error->field, field);
    QCOMPARE(error->fault, fault);
    QCOMPARE(QString::fromStdString(error->message), message);
    const std::vector<check::InputError> all = check::faults(in);
    QCOMPARE(all.size(), std::size_t(1));
    QCOMPARE(all.front().message, error->message);
    const check::Checked checked = check::run(in);
    QVERIFY(!checked.result);
    QCOMPARE(checked.error->message, error->message);
}

void TestCheck::everyFault()
{
    // Sets every field wrong at once. The expected list fixes the order in which faults() reports
    // them: the electrode first, then t1, t2, hf, lf, normal and shear.
    CheckInput in = workedExample();
    in.steel = Steel::Q345GJ; // takes E50 and E55, not E43
    // A 12 mm part is too thin for Q345GJ, while t2 at 200 is outside (0, 100] instead.
    in.t1 = 12;
    in.t2 = 200;
    in.hf = -1;
    in.lf = 20000;
    in.normal = std::numeric_limits<double>::quiet_NaN();
    in.shear = std::numeric_limits<double>::infinity();
    const std::vector<check::InputError> all = check::faults(in);
    const std::vector<std::pair<Field, Fault>> expected = {
        {Field::Electrode, Fault::PairMissing}, {Field::T1, Fault::ThinnerTooThin},
        {Field::T2, Fault::OutOfRange},         {Field::Hf, Fault::OutOfRange},
        {Field::Lf, Fault::OutOfRange},         {Field::Normal, Fault::NotFinite},
        {Field::Shear, Fault::NotFinite},
    };
    QCOMPARE(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        QCOMPARE(all[i].field, expected[i].first);
        QCOMPARE(all[i].fault, expected[i].second);
    }
    // validate() reports the first entry of faults().
    QCOMPARE(check::validate(in)->message, all.front().message);

    // A butt weld's hf takes no part, so it is no fault.
    in.form = Form::Butt;
    QCOMPARE(check::faults(in).size(), expected.size() - 1);
    QVERIFY(check::faults(workedExample()).empty());
}

void TestCheck::reportOfWorkedExample()
{
    const CheckInput in = workedExample();
    const QVector<check::ReportLine> lines = check::reportLines(in, check::check(in));
    QStringList texts;
    for (const check::ReportLine &line : lines)
        texts << line.text;
    const QString all = texts.join(QLatin1Char('\n'));

    // Style 1 is the heading, and style 2 marks lines for rules that hold and the passing
    // conclusion.
    QCOMPARE(lines.front().style, quint8(1));
    QVERIFY(lines.front().text.contains(QStringLiteral("双边角焊缝")));
    QVERIFY(lines.front().text.contains(QStringLiteral("GB 50017-2017")));
    for (const QString &expected : {
             QStringLiteral("h$e$=0.7h$f$=0.7×8=5.6mm"),
             QStringLiteral("l$w$=l$f$-2h$f$=200-2×8=184mm"),
             QStringLiteral("A$w$=2×h$e$·l$w$=2×5.6×184=2060.8mm#2#"),
             QStringLiteral("β$f$=1.22"),
             QStringLiteral("=300×1000/2060.8=145.575N/mm#2#"),
             QStringLiteral("/(α$f$·f$f$#w#)=√((0/1.22)#2#+145.575#2#)/(1×160)=0.91"),
             QStringLiteral("N$u$=β$f$·α$f$·f$f$#w#·A$w$=1.22×1×160×2060.8/1000="),
             QStringLiteral("=329.728kN"),
             QStringLiteral("=402.268kN"),
             QStringLiteral("最小焊缝长度：l$f$=184mm"),
         }) {
        // Texts with decimals go through localized() before the search, as the report writes them.
        // The clause texts below have no decimals and are searched as they are.
        QVERIFY2(all.contains(localized(expected)), qPrintable(expected));
    }
    for (const QString &clause :
         {QStringLiteral("f$f$#w#=160N/mm#2#（表4.4.5"), QStringLiteral("（11.2.2，两焊件间隙"),
          QStringLiteral("N/mm#2#（11.2.2-1）"), QStringLiteral("N/mm#2#（11.2.2-2）"),
          QStringLiteral("（11.2.2-3）")}) {
        QVERIFY2(all.contains(clause), qPrintable(clause));
    }
    // A double fillet's report writes no αf line with a clause; reportOfLap shows that line for
    // lap welds.
    QVERIFY(!all.contains(QStringLiteral("α$f$=1（")));
    // One line per rule, green and satisfied, in order.
    const QStringList clauses = {QStringLiteral("（11.3.5-1）"), QStringLiteral("（11.3.5-3）"),
                                 QStringLiteral("（11.2.2）")};
    // The rule lines come just before the last two lines, which are the required length and the
    // conclusion.
    const qsizetype firstRule = lines.size() - 2 - clauses.size();
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        const check::ReportLine &line = lines[firstRule + i];
        QVERIFY2(line.text.contains(clauses[i]), qPrintable(line.text));
        QVERIFY(line.text.endsWith(QStringLiteral("，满足；")));
        QCOMPARE(line.style, quint8(2));
    }
    QVERIFY(lines[firstRule].text.contains(
        localized(QStringLiteral("要求l$w$≥max(8h$f$，40)=max(8×8，40)=64mm，实际l$w$=184mm"))));
    QVERIFY(lines[firstRule + 1].text.contains(
        QStringLiteral("要求h$f$≥表11.3.5（较厚件t=12mm）=5mm，实际h$f$=8mm")));
    QCOMPARE(lines.back().style, quint8(2));
    QVERIFY(lines.back().text.contains(QStringLiteral("满足GB 50017-2017")));

    // A leg the thinner part caps says so.
    CheckInput capped = in;
    capped.t1 = 6;
    capped.t2 = 25;
    const QVector<check::ReportLine> cappedLines = check::reportLines(capped, check::check(capped));
    // When the thinner part caps the table value, the min_size line says so and names both
    // thicknesses.
    QVERIFY(cappedLines[firstRule + 1].text.contains(
        QStringLiteral("表11.3.5（较厚件t=25mm）且不超过较薄件厚度=6mm")));
    capped.lowHydrogen = true;
    const QVector<check::ReportLine> lowHydrogen = check::reportLines(capped, check::check(capped));
    QVERIFY(lowHydrogen[firstRule + 1].text.contains(
        QStringLiteral("表11.3.5（低氢焊接取较薄件t=6mm）=3mm，实际h$f$=8mm")));
}

void TestCheck::reportOfFailingButt()
{
    // Without run-off plates, with site and one-sided welding and 1000 kN of compression, the
    // strengths become fc = 0.9 × 0.85 × 215 = 164.475. With Aw = 10 × 280 = 2800, this gives σ =
    // -357.143 and τ = 107.143.
    CheckInput in = buttInput();
    in.runoff = false;
    in.site = true;
    in.oneSided = true;
    in.normal = -1000;
    in.shear = 300;
    const QVector<check::ReportLine> lines = check::reportLines(in, check::check(in));
    QStringList texts;
    for (const check::ReportLine &line : lines)
        texts << line.text;
    const QString all = texts.join(QLatin1Char('\n'));
    QVERIFY(lines.front().text.contains(QStringLiteral("平焊缝连接")));
    for (const QString &expected : {
             QStringLiteral("h$e$=min(t$1$，t$2$)=min(10，12)=10mm（全熔透，"),
             QStringLiteral("l$w$=l$f$-2t=300-2×10=280mm"),
             QStringLiteral("f$c$#w#=0.9×0.85×215=164.475N/mm#2#"),
             QStringLiteral("σ=N/A$w$=-1000×1000/2800=-357.143N/mm#2#（受压"),
             QStringLiteral("|σ|/f$c$#w#="),
             QStringLiteral("√(σ#2#+3τ#2#)/(1.1f$t$#w#)=√((-357.143)#2#+3×107.143#2#)"),
         }) {
        QVERIFY2(all.contains(localized(expected)), qPrintable(expected));
    }
    // The combined stress names its own formula.
    QVERIFY2(all.contains(QStringLiteral("（11.2.1-2），η取其最大值=")), qPrintable(all));
    // The strength rule sits third from the end. Style 5 marks a failing rule and style 7 a
    // failing conclusion.
    const check::ReportLine &strength = lines[lines.size() - 3];
    QVERIFY(strength.text.contains(QStringLiteral("（11.2.1）")));
    QVERIFY(strength.text.endsWith(QStringLiteral("不满足；")));
    QCOMPARE(strength.style, quint8(5));
    QCOMPARE(lines.back().style, quint8(7));
    QVERIFY(lines.back().text.contains(QStringLiteral("不满足")));

    // Without area the stresses have no value and the strength rule says so.
    in.lf = 20;
    const QVector<check::ReportLine> none = check::reportLines(in, check::check(in));
    QVERIFY(none[none.size() - 3].text.contains(QStringLiteral("实际无有效面积，不满足")));
    // A result without requiredLf, as evaluate() gives, is reported as having no length.
    const QVector<check::ReportLine> noLength = check::reportLines(in, check::evaluate(in));
    QVERIFY(noLength[noLength.size() - 2].text.contains(QStringLiteral("均不能满足")));
}

void TestCheck::reportOfLap_data()
{
    QTest::addColumn<double>("lf");
    QTest::addColumn<double>("shear");
    QTest::addColumn<QString>("alphaLine");

    // hf 5: 60 hf = 300.
    QTest::newRow("short") << 310.0 << 100.0 << "l$w$=300mm≤60h$f$=300mm，α$f$=1（11.2.6）";
    // lf 610 leaves lw 600 = 120 hf, where αf reaches its floor of 0.5.
    QTest::newRow("long")
        << 610.0 << 100.0
        << "l$w$=600mm>60h$f$=300mm，α$f$=max(0.5，1.5-l$w$/(120h$f$))=max(0.5，1.5-600/(120×5))"
           "=0.5（11.2.6）";
    // A load no weld carries still reports, in the general number form where rounding to the
    // decimals overflows.
    QTest::newRow("huge load") << 310.0 << 1e300 << "α$f$=1（11.2.6）";
}

void TestCheck::reportOfLap()
{
    QFETCH(double, lf);
    QFETCH(double, shear);
    QFETCH(QString, alphaLine);
    CheckInput in;
    in.form = Form::Lap;
    in.t1 = in.t2 = 8;
    in.hf = 5;
    in.lf = lf;
    in.shear = shear;
    const QVector<check::ReportLine> lines = check::reportLines(in, check::check(in));
    QStringList texts;
    for (const check::ReportLine &line : lines)
        texts << line.text;
    const QString all = texts.join(QLatin1Char('\n'));
    // The whole expected line is localized, but the clause number is put back as written, since
    // clauses keep their full stop.
    QVERIFY2(all.contains(localized(alphaLine).replace(localized(QStringLiteral("11.2.6")),
                                                       QStringLiteral("11.2.6"))),
             qPrintable(all));
    // The lap rules' t is the thinner part, written out.
    QVERIFY(all.contains(
        QStringLiteral("搭接长度（11.3.6-1）：要求l$f$≥max(5t，25)=max(5×8，25)=40mm")));
    QVERIFY(all.contains(QStringLiteral("板边最大焊脚尺寸（11.3.6-4）：要求h$f$≤t-1=8-1=7mm")));
    QVERIFY(!all.contains(QStringLiteral("NAN")) && !all.contains(QStringLiteral("INF")));
}

void TestCheck::writtenReport()
{
    const CheckInput in = workedExample();
    const CheckResult result = check::check(in);
    QTextDocument document;
    // An earlier line goes into the view first. The line count must still match the report, so
    // writeReport leaves only the report in the document.
    TReportView view(&document);
    view.appendLine(QStringLiteral("an earlier report"));
    check::writeReport(&view, in, result);
    const QVector<check::ReportLine> lines = check::reportLines(in, result);
    const QStringList written = documentLines(document);
    QCOMPARE(written.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString plain = lines[i].text;
        // The document holds the text without the markup; the lowering and raising go into
        // character formats.
        plain.remove(QLatin1Char('$')).remove(QLatin1Char('#'));
        QCOMPARE(written[i], plain);
    }
    // "h$f$" is written with the f lowered.
    const QString &heLine = written[2];
    const int at
        = document.findBlockByNumber(2).position() + int(heLine.indexOf(QStringLiteral("he")));
    QTextCursor cursor(&document);
    cursor.setPosition(at + 2);
    QCOMPARE(cursor.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    // A null view is accepted.
    check::writeReport(nullptr, in, result);

    // Plain text raises nothing, so squares take their own character: mm², (σf/βf)².
    const QStringList plain = check::plainText(in, result).split(QLatin1Char('\n'));
    QCOMPARE(plain.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString expected = lines[i].text;
        expected.replace(QStringLiteral("#2#"), QStringLiteral("²"));
        expected.remove(QLatin1Char('$')).remove(QLatin1Char('#'));
        QCOMPARE(plain[i], expected);
    }
    // The raised 2 becomes ², while lowered letters become plain letters.
    QVERIFY(plain.join(QLatin1Char('\n')).contains(QStringLiteral("√((σf/βf)²+τf²)/(αf·ffw)")));
}

void TestCheck::hugeLoads_data()
{
    QTest::addColumn<CheckInput>("input");
    QTest::addColumn<bool>("finite"); // whether the stresses fit the double range

    // The largest finite double as a load must still pass validate().
    const double huge = std::numeric_limits<double>::max();
    CheckInput in = workedExample();
    in.normal = huge;
    QTest::newRow("fillet, the largest load across") << in << true;
    in.normal = -huge;
    in.shear = huge;
    QTest::newRow("fillet, the largest loads both ways") << in << true;
    CheckInput butt = buttInput();
    butt.normal = -huge;
    butt.shear = huge;
    QTest::newRow("butt, the largest loads") << butt << true;
    // A 1e-9 mm part gives an area of 3e-7 mm². The stress, near 1.8e308 × 1000 / 3e-7, no longer
    // fits a double.
    butt.t1 = 1e-9;
    QTest::newRow("butt, the largest loads on a film") << butt << false;
}

// A load the double holds gives a stress the double holds wherever the stress itself fits, and
// a report with numbers, not INF or NAN, where it does not.
void TestCheck::hugeLoads()
{
    QFETCH(CheckInput, input);
    QFETCH(bool, finite);
    QVERIFY(!check::validate(input));
    const CheckResult r = check::check(input);
    QVERIFY(r.sigma && r.tau && r.utilisation);
    // |σ| + τ is finite only when both stresses are.
    QCOMPARE(std::isfinite(std::fabs(*r.sigma) + *r.tau), finite);
    QCOMPARE(std::isfinite(*r.utilisation), finite);
    QVERIFY(*r.utilisation > 1);
    QVERIFY(!r.ok);
    // No length carries such a load, so there is no required length and the last rule, strength,
    // fails.
    QVERIFY(!r.requiredLf);
    QVERIFY(!r.rules[r.rules.size() - 1].ok);
    QStringList texts;
    for (const check::ReportLine &line : check::reportLines(input, r))
        texts << line.text;
    const QString all = texts.join(QLatin1Char('\n'));
    QVERIFY2(!all.contains(QStringLiteral("INF")) && !all.contains(QStringLiteral("NAN")),
             qPrintable(all));
    // An infinite utilisation is written as ∞ in the strength line.
    QCOMPARE(all.contains(QStringLiteral("实际η=∞，不满足")), !finite);
}

// The line of what is known repeats each input as it was given, not rounded to the report's
// three decimals: lf 79.9996 is no 80 mm weld.
void TestCheck::inputLineAsGiven_data()
{
    QTest::addColumn<CheckInput>("input");
    QTest::addColumn<QString>("line"); // with a full stop for the decimal separator

    CheckInput in = workedExample();
    QTest::newRow("worked example") << in
                                    << "已知：钢材Q235，E43型焊条，t$1$=10mm，t$2$=12mm，h$f$="
                                       "8mm，l$f$=200mm，N=0kN，V=300kN；";
    in.lf = 79.9996;
    QTest::newRow("lf a little under 80") << in << "l$f$=79.9996mm";
    in = workedExample();
    in.hf = 4.9996;
    QTest::newRow("hf a little under 5") << in << "h$f$=4.9996mm";
    in = workedExample();
    in.t2 = 12.345678;
    in.normal = -0.0004;
    in.shear = 123.4567;
    QTest::newRow("more decimals than the report's") << in << "t$2$=12.345678mm";
    QTest::newRow("a load below the report's decimals") << in << "N=-0.0004kN，V=123.4567kN；";
    // A negative zero load is written without its sign.
    in.normal = -0.0;
    QTest::newRow("no load written without its sign") << in << "N=0kN，";
    in.shear = 1e16;
    // 1e16 is written in full, not in exponent form.
    QTest::newRow("a load in exponent form") << in << "V=10000000000000000kN；";
    in.shear = 0.1 + 0.2;
    // 0.1 + 0.2 is not 0.3 as a double; the shortest text that reads back as the same double needs
    // 17 digits.
    QTest::newRow("a load that needs 17 digits") << in << "V=0.30000000000000004kN；";
}

void TestCheck::inputLineAsGiven()
{
    QFETCH(CheckInput, input);
    QFETCH(QString, line);
    const QString written = check::reportLines(input, check::check(input))[1].text;
    QVERIFY2(written.contains(localized(line)), qPrintable(written));
}

// A rule's provided value is written with as many digits as it takes to show on which side of
// its limit it lies, in the report and in the cells alike: the texts, read back as numbers,
// satisfy the rule exactly when the rule holds, and read alike exactly when the values are
// equal.
void TestCheck::ruleValuesTellTheSide_data()
{
    QTest::addColumn<CheckInput>("input");
    QTest::addColumn<QString>("ruleLine"); // a part of the report, full stop for the separator

    CheckInput in = workedExample();
    QTest::newRow("worked example") << in << "要求η≤1，实际η=0.91，满足";
    // 329.8 / 329.728 = 1.0002 to four places, so one more decimal than 0.91 is needed to show η
    // above 1.
    in.shear = 329.8;
    QTest::newRow("utilisation 1.0002") << in << "要求η≤1，实际η=1.0002，不满足";
    QTest::newRow("utilisation 1.0002 in its step") << in << "/(1×160)=1.0002（";
    in = workedExample();
    in.shear = 0;
    in.lf = 79.9996;
    QTest::newRow("lw 63.9996 under 64") << in << "=64mm，实际l$w$=63.9996mm，不满足";
    in.lf = 80;
    QTest::newRow("lw 64 at its limit") << in << "=64mm，实际l$w$=64mm，满足";
    in.lf = 80.0004;
    QTest::newRow("lw 64.0004 over 64") << in << "=64mm，实际l$w$=64.0004mm，满足";
    in = workedExample();
    in.hf = 4.9996;
    QTest::newRow("hf 4.9996 under 5") << in << "=5mm，实际h$f$=4.9996mm，不满足";
    // Twelve decimals are needed before the written value falls below 5.
    in.hf = 5 - 1e-12;
    QTest::newRow("hf a hair under 5") << in << "=5mm，实际h$f$=4.999999999999mm，不满足";
    in = workedExample();
    in.form = Form::Lap;
    // The thinner 10 mm part limits a lap weld's leg at the plate edge to t - 1 = 9.
    in.hf = 9.0001;
    QTest::newRow("lap edge hf 9.0001 over t - 1") << in << "=9mm，实际h$f$=9.0001mm，不满足";
    CheckInput butt = buttInput();
    butt.runoff = false;
    // lw is lf - 2 × 10, a ten-millionth or so above 0, and must not be written as 0.
    butt.lf = 20.0000001;
    QTest::newRow("butt lw a hair above 0") << butt << "要求l$w$>0mm，实际l$w$=0.0000001mm，满足";
    butt.lf = 20;
    QTest::newRow("butt lw 0") << butt << "要求l$w$>0mm，实际l$w$=0mm，不满足";
}

void TestCheck::ruleValuesTellTheSide()
{
    QFETCH(CheckInput, input);
    QFETCH(QString, ruleLine);
    const CheckResult result = check::check(input);
    QStringList texts;
    for (const check::ReportLine &line : check::reportLines(input, result))
        texts << line.text;
    QVERIFY2(texts.join(u'\n').contains(localized(ruleLine)), qPrintable(texts.join(u'\n')));

    // Cell texts put the relation before the limit; it is stripped so that the texts read as
    // numbers.
    const auto number = [](QString text) {
        text.remove(QStringLiteral("≥ ")).remove(QStringLiteral("≤ ")).remove(QStringLiteral("> "));
        return numtext::parseReal(text);
    };
    for (const check::Rule &rule : result.rules) {
        for (const check::RuleStyle style : {check::RuleStyle::Report, check::RuleStyle::Cell}) {
            const check::RuleValues values = check::ruleValues(rule, style);
            const std::optional<double> required = number(values.required);
            const std::optional<double> provided = number(values.provided);
            const QString both = values.required + QStringLiteral(" / ") + values.provided;
            // A rule with no provided value, such as strength without area, must give a text that
            // reads as no number.
            if (std::isnan(rule.provided)) {
                QVERIFY(!provided);
                continue;
            }
            QVERIFY2(required && provided, qPrintable(both));
            bool holds = false;
            switch (check::info(rule.id).relation) {
            case check::Relation::AtLeast:
                holds = *provided >= *required;
                break;
            case check::Relation::AtMost:
                holds = *provided <= *required;
                break;
            case check::Relation::Above:
                holds = *provided > *required;
                break;
            }
            // Read back, the texts must satisfy the rule's relation exactly when the rule holds,
            // and must be equal exactly when the two values are.
            QVERIFY2(holds == rule.ok, qPrintable(both));
            QVERIFY2((values.required == values.provided) == (rule.required == rule.provided),
                     qPrintable(both));
        }
    }
}

// Forces near the double range give stresses and ratios past 10^15, where a general number
// text turns to an exponent: the report writes every number in plain decimal notation.
void TestCheck::plainNumbersAtAnyMagnitude_data()
{
    QTest::addColumn<CheckInput>("input");
    QTest::addColumn<QString>("part"); // full stop for the separator

    CheckInput in = workedExample();
    in.shear = 1e16;
    QTest::newRow("fillet, 1E16 kN")
        << in << "τ$f$=|V|/A$w$=10000000000000000×1000/2060.8=4852484472049690N/mm#2#";
    CheckInput butt = buttInput();
    butt.normal = 3e15;
    butt.shear = 1e16;
    QTest::newRow("butt, 3E15 and 1E16 kN")
        << butt << "σ=N/A$w$=3000000000000000×1000/3000=1000000000000000N/mm#2#";
    in.shear = std::numeric_limits<double>::max();
    // The largest double written in full is its 17 significant digits followed by 292 zeros, 309
    // digits in all.
    QTest::newRow("fillet, the largest load")
        << in << QStringLiteral("V=17976931348623157") + QString(292, u'0') + QStringLiteral("kN");
}

void TestCheck::plainNumbersAtAnyMagnitude()
{
    QFETCH(CheckInput, input);
    QFETCH(QString, part);
    const CheckResult result = check::check(input);
    QStringList texts;
    for (const check::ReportLine &line : check::reportLines(input, result))
        texts << line.text;
    const QString all = texts.join(u'\n');
    QVERIFY2(all.contains(localized(part)), qPrintable(all));
    // Matches a digit, e or E, an optional sign and a digit, which is the shape of exponent
    // notation.
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][-+]?\\d"));
    QVERIFY2(!all.contains(exponent), qPrintable(all));
    // The cell texts of the rules must also stay in plain decimal.
    for (const check::Rule &rule : result.rules) {
        const check::RuleValues cells = check::ruleValues(rule, check::RuleStyle::Cell);
        QVERIFY2(!cells.provided.contains(exponent), qPrintable(cells.provided));
    }
}

// Raised digits become raised characters in plain text, so a square never reads as a last
// digit; a lowered digit is a name's index after a letter, and a lowered character elsewhere.
void TestCheck::plainLineScripts_data()
{
    QTest::addColumn<QString>("line"); // in the report's markup
    QTest::addColumn<QString>("plain");

    QTest::newRow("area") << "A$w$=2112mm#2#"
                          << "Aw=2112mm²";
    QTest::newRow("square of a number") << "118.371#2#+3×7#3#"
                                        << "118.371²+3×7³";
    QTest::newRow("raised letters") << "f$t$#w#=260N/mm#2#"
                                    << "ftw=260N/mm²";
    QTest::newRow("index of a name") << "t$1$=10mm，t$2$=12mm"
                                     << "t1=10mm，t2=12mm";
    QTest::newRow("lowered digit after a number") << "5$1$"
                                                  << "5₁";
    QTest::newRow("every raised digit") << "x#0123456789#"
                                        << "x⁰¹²³⁴⁵⁶⁷⁸⁹";
}

void TestCheck::plainLineScripts()
{
    QFETCH(QString, line);
    QFETCH(QString, plain);
    QTextDocument document;
    TReportView view(&document);
    // The markup goes into the view as a report line, and plainLine turns the first block back
    // into text.
    TLxobj::WriteLine(&view, line, 3);
    QCOMPARE(check::plainLine(document.firstBlock()), plain);
}

void TestCheck::choiceTables()
{
    // For each table, entry i must hold the enum value i, and the value's name must read back
    // through fromName to the same value.
    const auto roundTrips = [](const auto &table) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto value = table[i].value;
            using E = std::decay_t<decltype(value)>;
            if (std::size_t(value) != i || check::fromName<E>(check::name(value)) != value)
                return false;
        }
        return true;
    };
    QVERIFY(roundTrips(check::Steels));
    QVERIFY(roundTrips(check::Electrodes));
    QVERIFY(roundTrips(check::Fields));
    QVERIFY(roundTrips(check::Faults));
    QCOMPARE(check::defaultElectrode(Steel::Q235), Electrode::E43);
    QCOMPARE(check::defaultElectrode(Steel::Q345), Electrode::E50);
    QCOMPARE(check::defaultElectrode(Steel::Q390), Electrode::E50);
    QCOMPARE(check::defaultElectrode(Steel::Q420), Electrode::E55);
    QCOMPARE(check::defaultElectrode(Steel::Q460), Electrode::E55);
    QCOMPARE(check::defaultElectrode(Steel::Q345GJ), Electrode::E50);
    QCOMPARE(check::defaultSteel(Electrode::E43), Steel::Q235);
    QCOMPARE(check::defaultSteel(Electrode::E50), Steel::Q345);
    QCOMPARE(check::defaultSteel(Electrode::E55), Steel::Q390);
    QCOMPARE(check::defaultSteel(Electrode::E60), Steel::Q420);
    // info() must return the entry for the rule it is asked about, for each of the seven rule ids.
    for (const auto &rule :
         {RuleId::MinLength, RuleId::MinSize, RuleId::DynamicSize, RuleId::LapOverlap,
          RuleId::LapEdgeSize, RuleId::PositiveLength, RuleId::Strength})
        QCOMPARE(check::info(rule).id, rule);
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestCheck)
#include "tst_check.moc"
