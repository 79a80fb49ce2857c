/*
 * Tests the batch tables that the command line writes: how axis texts (lists and start:stop:step
 * ranges) and name lists are read, the limits on values and rows, the order of rows, and the CSV
 * and JSON Lines output sent through a sink or a FILE. The helpers in the anonymous namespaces
 * build a table from options, collect what the writer hands its sink, split the CSV into records
 * and read numbers back exactly. Most tests then recompute each row from its own printed inputs
 * with weld::calculate or check::evaluate and demand the same doubles bit for bit. Each slot X
 * with an X_data partner runs once per row added there, and reads that row's columns with QFETCH.
 */
#include "batch/Batch.h"
#include "calc/Weld.h"
#include "platform/numtext/NumText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// A sink that keeps everything it takes.
struct Collected
{
    // Every piece the sink takes is appended here in order; the sink always returns true, so a
    // write is never stopped by it.
    std::string text;
    batch::Sink sink()
    {
        // The lambda captures this, so the Collected object must stay alive for as long as the
        // writer holds the sink.
        return [this](std::string_view piece) {
            text.append(piece);
            return true;
        };
    }
};

// Builds a capacity table from options. A bad set of options only warns and returns an empty
// Table, so the calling test goes on and fails on its own comparisons rather than dereferencing a
// failed Parsed.
batch::Table table(const batch::TableOptions &options)
{
    const batch::Parsed<batch::Table> parsed = batch::makeTable(options);
    if (!parsed)
        qWarning("%s", parsed.error.c_str());
    return parsed ? *parsed : batch::Table {};
}

// Writes t as CSV and returns its records without their line ends. For example, the text
// "a,b\r\nc\r\n" splits into "a,b\r", "c\r" and "", and this gives back "a,b" and "c".
QByteArrayList csvLines(const batch::Table &t)
{
    Collected out;
    const batch::WriteResult result = batch::write(t, batch::Format::Csv, out.sink());
    if (!result.ok())
        qWarning("%s", result.error.c_str());
    QByteArrayList lines;
    for (const QByteArray &line : QByteArray::fromStdString(out.text).split('\n')) {
        // Only a warning: the QTest comparison macros return from the function that uses them, so
        // they cannot be used in a helper that returns a value.
        if (!line.isEmpty() && !line.endsWith('\r'))
            qWarning("a line without CR LF: %s", line.constData());
        // The last byte of each nonempty piece is the CR of its CR LF; an empty piece is kept as
        // it is.
        lines << line.chopped(line.isEmpty() ? 0 : 1);
    }
    // The final CR LF leaves one empty piece after the split. Dropping it makes the list hold
    // exactly the header plus one entry per row.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

double length(const QByteArray &text)
{
    // Reads a field as the single calculation reads a length, with a point as the decimal
    // separator.
    return numtext::parseReal(QString::fromLatin1(text), QLatin1Char('.')).value();
}

std::optional<double> exactly(const QByteArray &bytes)
{
    // Parses the whole field as a double with std::from_chars, so the shortest round-trip text
    // gives back its exact double.
    double value = 0;
    const auto [end, ec]
        = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    // An error, or any bytes left after the number, gives nullopt. An empty field therefore never
    // compares equal to a value, which the checks on empty load and utilisation fields rely on.
    if (ec != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

template<typename E> E named(const QByteArray &name)
{
    // Turns a printed name back into its enum; value() on an unknown name ends the test with an
    // exception instead of yielding a wrong choice.
    return weld::fromName<E>(name.toStdString()).value();
}

// The row's own inputs through the single calculation.
weld::Result single(const QByteArrayList &fields)
{
    // Fields 0 to 4 are form, grade, electrode, hf and lf, in the order of the CSV header checked
    // in rowsMatchSingleCalculation.
    weld::Input input;
    input.form = named<weld::Form>(fields[0]);
    input.grade = named<weld::Grade>(fields[1]);
    input.electrode = named<weld::Electrode>(fields[2]);
    input.hf = length(fields[3]);
    input.lf = length(fields[4]);
    return weld::calculate(input);
}

// Writes `t` through a sink that refuses its second piece: the writing stops there, and the
// rows counted are the whole rows of the piece taken.
template<typename Table> void stopsAtRefusedPiece(const Table &t, std::uint64_t rows)
{
    // The row count is checked first so that a partial write can be told apart from a whole one.
    QCOMPARE(t.rows(), rows);
    int calls = 0;
    std::string taken;
    const batch::WriteResult result
        = batch::write(t, batch::Format::Csv, [&](std::string_view piece) {
              // calls counts every call, the refused one included; the second call returns false
              // before appending, so taken holds only the first piece.
              if (++calls > 1)
                  return false;
              taken.append(piece);
              return true;
          });
    QVERIFY(!result.ok());
    // Exactly two calls: after a refusal the writer must not call the sink again.
    QCOMPARE(calls, 2);
    // Strictly between zero and all rows, so the table must be large enough that its first piece
    // does not hold every row.
    QVERIFY(result.rows > 0 && result.rows < t.rows());
    // One newline per record plus the header's: the piece taken ends on a record boundary, and
    // result.rows counts only the whole rows in it.
    QCOMPARE(std::uint64_t(std::count(taken.begin(), taken.end(), '\n')), result.rows + 1);
    QVERIFY(taken.ends_with("\r\n"));
}

} // namespace

// Registers the option structs with QMetaType so that they can be QTest data columns, which are
// carried in QVariant.
Q_DECLARE_METATYPE(batch::TableOptions)
Q_DECLARE_METATYPE(batch::CheckTableOptions)

class TestBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axis_data();
    void axis();
    void badAxis_data();
    void badAxis();
    void choices_data();
    void choices();
    void badTable_data();
    void badTable();
    void rowsMatchSingleCalculation_data();
    void rowsMatchSingleCalculation();
    void rowOrder();
    void jsonLinesCarryTheSameRows();
    void failedWriteStops_data();
    void failedWriteStops();
    void otherFormatsAreRefused_data();
    void otherFormatsAreRefused();
    void fullDeviceIsAnError();
    void checkTableRows_data();
    void checkTableRows();
    void checkRowsAreTheCoresResults();
    void badCheckTable_data();
    void badCheckTable();
};

// Each case gives an axis as written and the texts of its values in order, which axis() also reads
// back as numbers.
void TestBatch::axis_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArrayList>("texts");

    QTest::newRow("one value") << QByteArray("10") << QByteArrayList {QByteArray("10")};
    // Items of a list keep their text as written ("6.50", "+8", "1e1"); only the values of a range
    // are written afresh.
    QTest::newRow("list as given")
        << QByteArray("4, 6.50,+8,1e1") << QByteArrayList {"4", "6.50", "+8", "1e1"};
    QTest::newRow("range") << QByteArray("4:20:4") << QByteArrayList {"4", "8", "12", "16", "20"};
    // Range 4:11:3 yields 4, 7 and 10. The next value, 13, lies past the stop, and the stop 11
    // itself is not added.
    QTest::newRow("range with a stop between steps")
        << QByteArray("4:11:3") << QByteArrayList {"4", "7", "10"};
    QTest::newRow("one-value range") << QByteArray("7:7:1") << QByteArrayList {"7"};
    // Adding the double 0.1 three times gives 0.30000000000000004, so texts that read exactly 0.3
    // and 0.5 show that a range's values are not printed from repeated double sums.
    QTest::newRow("decimal steps stay decimal")
        << QByteArray("0.1:0.5:0.1") << QByteArrayList {"0.1", "0.2", "0.3", "0.4", "0.5"};
    QTest::newRow("trailing zeros go")
        << QByteArray("0.50:2:0.25")
        << QByteArrayList {"0.5", "0.75", "1", "1.25", "1.5", "1.75", "2"};
    QTest::newRow("through zero") << QByteArray("-1:1:0.5")
                                  << QByteArrayList {"-1", "-0.5", "0", "0.5", "1"};
    QTest::newRow("exponents step in decimal too")
        << QByteArray("1e2:3e2:1e2") << QByteArrayList {"100", "200", "300"};
    QTest::newRow("an exponent step reaches its stop")
        << QByteArray("0.1:0.3:1e-1") << QByteArrayList {"0.1", "0.2", "0.3"};
    QTest::newRow("exponents everywhere reach the stop")
        << QByteArray("1e-1:3e-1:1e-1") << QByteArrayList {"0.1", "0.2", "0.3"};
}

void TestBatch::axis()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArrayList, texts);
    const auto axis = batch::Axis::parse(written.toStdString());
    QVERIFY2(axis, axis.error.c_str());
    QByteArrayList got;
    batch::Axis::TextBuffer buffer;
    // Each text is copied into got at once, so it does not depend on the buffer passed to the next
    // call.
    for (std::uint64_t i = 0; i < axis->size(); ++i) {
        const std::string_view text = axis->text(i, buffer);
        got << QByteArray(text.data(), qsizetype(text.size()));
        // Each value is the one its text reads as in the single calculation.
        QCOMPARE(axis->value(i), length(got.last()));
    }
    QCOMPARE(got, texts);
}

// Each reason is a part of the expected error message, matched as a substring in badAxis.
void TestBatch::badAxis_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("reason");

    QTest::newRow("empty") << QByteArray() << QByteArray("empty item");
    QTest::newRow("empty item") << QByteArray("4,,8") << QByteArray("empty item");
    QTest::newRow("word") << QByteArray("4,six") << QByteArray("'six' is not a finite number");
    QTest::newRow("two points") << QByteArray("4.5.6") << QByteArray("not a finite");
    QTest::newRow("beyond double") << QByteArray("1e400") << QByteArray("not a finite");
    QTest::newRow("infinity") << QByteArray("inf") << QByteArray("not a finite");
    QTest::newRow("two parts") << QByteArray("4:20") << QByteArray("start:stop:step");
    QTest::newRow("four parts") << QByteArray("4:20:2:1") << QByteArray("start:stop:step");
    QTest::newRow("zero step") << QByteArray("4:20:0") << QByteArray("step is zero");
    // "-0" parses to negative zero, which compares equal to zero, so it must be refused as a zero
    // step and not as a negative one.
    QTest::newRow("negative zero step") << QByteArray("4:20:-0") << QByteArray("step is zero");
    QTest::newRow("negative step") << QByteArray("4:20:-2") << QByteArray("step is negative");
    QTest::newRow("downward range")
        << QByteArray("20:4:2") << QByteArray("stop is below the start");
    QTest::newRow("too many decimal values")
        << QByteArray("0:10:0.000001") << QByteArray("more than 10000000 values");
    QTest::newRow("too many double values")
        << QByteArray("1:1e12:1") << QByteArray("more than 10000000 values");
    // 1:2:1e-300 would give about 1e300 values; the count limit refuses it rather than running the
    // loop.
    QTest::newRow("step vanishing in double")
        << QByteArray("1:2:1e-300") << QByteArray("more than 10000000 values");
    // Such a range would repeat one row millions of times instead of counting.
    QTest::newRow("step too small for the value")
        << QByteArray("1000:1000:1e-20") << QByteArray("step is too small");
    QTest::newRow("step below the value's resolution")
        << QByteArray("9007199254740993:9007199254740994:1") << QByteArray("step is too small");
}

void TestBatch::badAxis()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, reason);
    const auto axis = batch::Axis::parse(written.toStdString());
    QVERIFY(!axis);
    // The full message goes to the test log when the expected part is missing.
    QVERIFY2(QByteArray::fromStdString(axis.error).contains(reason), axis.error.c_str());
}

// formCount is the size of the list that is read back, which counts repeats.
void TestBatch::choices_data()
{
    QTest::addColumn<QByteArray>("forms");
    QTest::addColumn<QByteArray>("electrodes");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("formCount");

    QTest::newRow("all") << QByteArray("all") << QByteArray("all") << QByteArray() << 4;
    QTest::newRow("lists, repeats kept")
        << QByteArray("butt, single,butt") << QByteArray("E55") << QByteArray() << 3;
    QTest::newRow("unknown form") << QByteArray("single,fillet") << QByteArray("E43")
                                  << QByteArray(
                                         "'fillet' is none of single, double, butt or lap (or all)")
                                  << 0;
    QTest::newRow("names are case sensitive")
        << QByteArray("single") << QByteArray("e43")
        << QByteArray("'e43' is none of E43, E50 or E55") << 0;
    QTest::newRow("empty item") << QByteArray("single,") << QByteArray("E43")
                                << QByteArray("empty item") << 0;
    // "all" is accepted only as the whole list; inside a list it is just an unknown name.
    QTest::newRow("all inside a list")
        << QByteArray("single,all") << QByteArray("E43") << QByteArray("'all' is none") << 0;
}

void TestBatch::choices()
{
    QFETCH(QByteArray, forms);
    QFETCH(QByteArray, electrodes);
    QFETCH(QByteArray, error);
    QFETCH(int, formCount);
    const auto f = batch::parseChoices<weld::Form>(forms.toStdString());
    const auto e = batch::parseChoices<weld::Electrode>(electrodes.toStdString());
    if (error.isEmpty()) {
        QVERIFY(f && e);
        QCOMPARE(int(f->size()), formCount);
        if (forms == "all")
            QCOMPARE(*f,
                     (std::vector {weld::Form::SingleFillet, weld::Form::DoubleFillet,
                                   weld::Form::Butt, weld::Form::Lap}));
    } else {
        // When an error is expected, either list may fail: the form list's error is used if that
        // list failed, and the electrode list's error otherwise.
        const std::string got = !f ? f.error : e.error;
        QVERIFY(!f || !e);
        QVERIFY2(QByteArray::fromStdString(got).contains(error), got.c_str());
    }
}

void TestBatch::badTable_data()
{
    QTest::addColumn<batch::TableOptions>("options");
    QTest::addColumn<QByteArray>("error"); // empty: a good table

    batch::TableOptions o;
    // Takes options by value, applies change to that copy and returns it, so each row starts from
    // the defaults in o and no row's change leaks into the next.
    const auto with = [](batch::TableOptions options, auto change) {
        change(options);
        return options;
    };
    QTest::newRow("defaults") << o << QByteArray();
    QTest::newRow("window's limits")
        << with(o, [](auto &x) { x.hf = "1,100", x.lf = "1:10000:9999"; }) << QByteArray();
    QTest::newRow("thickness below")
        << with(o, [](auto &x) { x.hf = "4,0.5"; })
        << QByteArray("invalid value '4,0.5' for option '--hf': 0.5 is outside 1 to 100");
    QTest::newRow("range end above")
        << with(o, [](auto &x) { x.lf = "9000:11000:500"; })
        << QByteArray(
               "invalid value '9000:11000:500' for option '--lf': 10500 is outside 1 to 10000");
    QTest::newRow("negative length")
        << with(o, [](auto &x) { x.lf = "-1000"; }) << QByteArray("-1000 is outside 1 to 10000");
    QTest::newRow("unchecked takes them")
        << with(o, [](auto &x) { x.hf = "-5,0.5,1e20", x.lf = "0:20000:5000", x.unchecked = true; })
        << QByteArray();
    QTest::newRow("bad step named with its option")
        << with(o, [](auto &x) { x.lf = "100:200:0"; })
        << QByteArray("invalid value '100:200:0' for option '--lf': the step is zero");
    QTest::newRow("bad form named with its option")
        << with(o, [](auto &x) { x.form = "round"; })
        << QByteArray("invalid value 'round' for option '--form'");
    QTest::newRow("exactly the most rows")
        << with(o, [](auto &x) { x.hf = "1:1000:1", x.lf = "1:10000:1", x.unchecked = true; })
        << QByteArray();
    QTest::newRow("one row too many")
        << with(o, [](auto &x) { x.hf = "1:11:1", x.lf = "1:909091:1", x.unchecked = true; })
        << QByteArray("the table has more than 10000000 rows");
    QTest::newRow("too many rows") << with(o, [](auto &x) {
        // Every form, grade and electrode, times 199 legs and 10000 lengths, gives more rows than
        // the limit allows.
        x.form = "all", x.grade = "all", x.hf = "1:100:0.5", x.lf = "1:10000:1";
    }) << QByteArray("the table has more than 10000000 rows");
    QTest::newRow("too many rows from the lengths alone")
        << with(o, [](auto &x) { x.hf = "1:10:0.000001", x.lf = "1:10000:0.001"; })
        << QByteArray("the table has more than 10000000 rows");
}

void TestBatch::badTable()
{
    QFETCH(batch::TableOptions, options);
    QFETCH(QByteArray, error);
    const batch::Parsed<batch::Table> table = batch::makeTable(options);
    if (error.isEmpty()) {
        QVERIFY2(table, table.error.c_str());
        // Every table that is built stays within batch::MaxRows.
        QVERIFY(table->rows() <= batch::MaxRows);
    } else {
        QVERIFY(!table);
        QVERIFY2(QByteArray::fromStdString(table.error).contains(error), table.error.c_str());
    }
}

void TestBatch::rowsMatchSingleCalculation_data()
{
    QTest::addColumn<batch::TableOptions>("options");
    QTest::addColumn<int>("errors");

    // Braced options follow the order form, grade, electrode, hf, lf and then unchecked. For
    // example, 1:10000:1249.5 gives the nine lengths 1, 1250.5, up to 9997.
    QTest::newRow("every choice") << batch::TableOptions {
        "all", "all", "all", "1,15.5,16,16.5,40.25,100",
        "1:10000:1249.5"} << 0;
    QTest::newRow("band edges of the butt welds")
        << batch::TableOptions {"butt,lap", "3", "E50,E55", "15.9:16.1:0.1", "33.3"} << 0;
    QTest::newRow("fine lengths") << batch::TableOptions {"double",           "1", "E43", "7",
                                                          "0.001:0.01:0.001", true}
                                  << 0;
    // Unchecked lengths reach the calculation's own failures: a load past the double range,
    // and a number too large for the report to print, each a row without loads.
    QTest::newRow("failures") << batch::TableOptions {"single,butt",   "2",          "E43",
                                                      "1e20,1e300,-8", "1e300,-100", true}
                              << 10;
}

void TestBatch::rowsMatchSingleCalculation()
{
    QFETCH(batch::TableOptions, options);
    QFETCH(int, errors);
    const batch::Table t = table(options);
    const QByteArrayList lines = csvLines(t);
    QCOMPARE(lines.value(0), QByteArray("form,grade,electrode,hf,lf,F,N,V,status"));
    // One record per row after the header.
    QCOMPARE(std::uint64_t(lines.size() - 1), t.rows());

    int failed = 0;
    for (const QByteArray &line : lines.mid(1)) {
        const QByteArrayList fields = line.split(',');
        QCOMPARE(fields.size(), 9);
        const weld::Result expected = single(fields);
        // The row's status follows whether the single calculation succeeds for the inputs printed
        // in that row.
        if (expected.ok()) {
            QCOMPARE(fields[8], QByteArray("ok"));
            // Bit for bit: the shortest text reads back to the very double.
            QCOMPARE(exactly(fields[5]), std::optional(expected.f));
            QCOMPARE(exactly(fields[6]), std::optional(expected.n));
            QCOMPARE(exactly(fields[7]), std::optional(expected.v));
        } else {
            ++failed;
            // A failed row keeps its inputs but leaves F, N and V empty, with the status "error".
            QCOMPARE(fields.mid(5),
                     (QByteArrayList {QByteArray(), QByteArray(), QByteArray(), "error"}));
        }
    }
    QCOMPARE(failed, errors);
}

void TestBatch::rowOrder()
{
    // 2 forms, 2 grades, 2 electrodes, 2 legs and 2 lengths give 32 rows.
    const batch::Table t = table({"double,butt", "2,1", "E55,E43", "5,6", "7:8:1"});
    // Records end in CR LF, the header's too.
    Collected raw;
    // The raw text is checked before csvLines removes the CRs, so the CR LF ends themselves are
    // tested here.
    QVERIFY(batch::write(t, batch::Format::Csv, raw.sink()).ok());
    QVERIFY(raw.text.starts_with("form,grade,electrode,hf,lf,F,N,V,status\r\n"
                                 "double,2,E55,5,7,15.4,15.4,15.4,ok\r\n"));
    QVERIFY(raw.text.ends_with("butt,1,E43,6,8,10.32,10.32,6,ok\r\n"));

    QByteArrayList inputs;
    for (const QByteArray &line : csvLines(t).mid(1))
        inputs << line.split(',').mid(0, 5).join(',');
    // The first option is the outermost and the last, lf, varies fastest. Each axis keeps the
    // order it was given in: grade 2 comes before 1 and E55 before E43, so nothing is sorted.
    QCOMPARE(inputs,
             (QByteArrayList {
                 "double,2,E55,5,7", "double,2,E55,5,8", "double,2,E55,6,7", "double,2,E55,6,8",
                 "double,2,E43,5,7", "double,2,E43,5,8", "double,2,E43,6,7", "double,2,E43,6,8",
                 "double,1,E55,5,7", "double,1,E55,5,8", "double,1,E55,6,7", "double,1,E55,6,8",
                 "double,1,E43,5,7", "double,1,E43,5,8", "double,1,E43,6,7", "double,1,E43,6,8",
                 "butt,2,E55,5,7",   "butt,2,E55,5,8",   "butt,2,E55,6,7",   "butt,2,E55,6,8",
                 "butt,2,E43,5,7",   "butt,2,E43,5,8",   "butt,2,E43,6,7",   "butt,2,E43,6,8",
                 "butt,1,E55,5,7",   "butt,1,E55,5,8",   "butt,1,E55,6,7",   "butt,1,E55,6,8",
                 "butt,1,E43,5,7",   "butt,1,E43,5,8",   "butt,1,E43,6,7",   "butt,1,E43,6,8"}));
}

void TestBatch::jsonLinesCarryTheSameRows()
{
    const batch::Table t
        = table({"single,lap", "1,3", "E50", "+4,.5,16.50,1e300", "10:20:10", true});
    const QByteArrayList csv = csvLines(t);
    Collected out;
    QVERIFY(batch::write(t, batch::Format::JsonLines, out.sink()).ok());
    QVERIFY(out.text.ends_with('\n'));
    // The JSON Lines text ends in '\n', so splitting it leaves an empty last piece; mid keeps as
    // many objects as there are CSV data rows.
    const QList<QByteArray> json
        = QByteArray::fromStdString(out.text).split('\n').mid(0, csv.size() - 1);
    QCOMPARE(json.size(), csv.size() - 1);
    for (qsizetype i = 0; i < json.size(); ++i) {
        const QByteArrayList fields = csv[i + 1].split(',');
        QJsonParseError error;
        const QJsonObject row = QJsonDocument::fromJson(json[i], &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, json[i].constData());
        QCOMPARE(row.keys().size(), 9);
        QCOMPARE(row.value(QLatin1String("form")).toString().toLatin1(), fields[0]);
        QCOMPARE(row.value(QLatin1String("grade")).toString().toLatin1(), fields[1]);
        QCOMPARE(row.value(QLatin1String("electrode")).toString().toLatin1(), fields[2]);
        QCOMPARE(row.value(QLatin1String("hf")).toDouble(), length(fields[3]));
        QCOMPARE(row.value(QLatin1String("lf")).toDouble(), length(fields[4]));
        QCOMPARE(row.value(QLatin1String("status")).toString().toLatin1(), fields[8]);
        for (const int load : {5, 6, 7}) {
            // Columns 5, 6 and 7 hold F, N and V, so "FNV"[load - 5] gives the matching JSON key.
            const QJsonValue value = row.value(QString(QLatin1Char("FNV"[load - 5])));
            if (fields[8] == "ok")
                QCOMPARE(value.toDouble(), exactly(fields[load]).value());
            else
                QVERIFY(value.isNull());
        }
    }
    // The texts of the lengths as written: valid JSON numbers for what is none as given.
    QVERIFY(
        out.text.starts_with(R"({"form":"single","grade":"1","electrode":"E50","hf":4,"lf":10,)"));
    // JSON allows neither a leading point nor a plus sign, so ".5" is written as 0.5 and "+4" as
    // 4. Texts already valid as JSON, such as 16.50 and 1e300, are kept as written.
    QVERIFY(out.text.find(R"("hf":0.5,)") != std::string::npos);
    QVERIFY(out.text.find(R"("hf":16.50,)") != std::string::npos);
    // The 1e300 leg is written as given even though its row fails, with all three loads null.
    QVERIFY(out.text.find(R"("hf":1e300,"lf":10,"F":null,"N":null,"V":null,"status":"error"})")
            != std::string::npos);
}

void TestBatch::failedWriteStops_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("capacity table") << false;
    QTest::newRow("check table") << true;
}

void TestBatch::failedWriteStops()
{
    QFETCH(bool, checked);
    // 4 forms times 900 lengths is 3600 rows, the same count as the capacity table below, so
    // stopsAtRefusedPiece expects 3600 from both.
    batch::CheckTableOptions checks;
    checks.form = "all";
    checks.t1 = "10";
    checks.t2 = "10";
    checks.hf = "6";
    checks.lf = "1:900:1";
    if (checked)
        stopsAtRefusedPiece(*batch::makeCheckTable(checks), 3600);
    else
        stopsAtRefusedPiece(table({"all", "all", "all", "1:100:1", "1000"}), 3600);
}

void TestBatch::otherFormatsAreRefused_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("text") << int(batch::Format::Text);
    QTest::newRow("html") << int(batch::Format::Html);
    QTest::newRow("pdf") << int(batch::Format::Pdf);
    QTest::newRow("odf") << int(batch::Format::Odf);
    QTest::newRow("json") << int(batch::Format::Json);
}

void TestBatch::otherFormatsAreRefused()
{
    // One enum names every format the programs write; a table is only CSV or JSON Lines, and
    // any other writes nothing rather than one of them.
    QFETCH(int, format);
    Collected out;
    // Empty options give the default one-row table. No sink output at all shows that an
    // unsupported format is refused before anything is written.
    const batch::WriteResult result = batch::write(table({}), batch::Format(format), out.sink());
    QVERIFY(!result.ok());
    QCOMPARE(result.rows, std::uint64_t(0));
    QVERIFY(out.text.empty());
}

void TestBatch::fullDeviceIsAnError()
{
    // /dev/full accepts the open but fails every write with ENOSPC, so this test needs a system
    // that has that device.
    std::FILE *full = std::fopen("/dev/full", "w");
    QVERIFY(full);
    // A large table, so that the output does not fit in the stream's buffer and has to reach the
    // device.
    const batch::WriteResult result = batch::write(
        table({"all", "all", "all", "1:100:1", "1:100:1"}), batch::Format::JsonLines, full);
    std::fclose(full);
    QVERIFY(!result.ok());
    // The error must carry the system's own text for ENOSPC.
    QVERIFY2(QByteArray::fromStdString(result.error).contains(std::strerror(ENOSPC)),
             result.error.c_str());
}

namespace {

// The worked example's weld: Q235 with E43, parts 10 and 12 mm, each weld 200 mm long.
batch::CheckTableOptions workedExample()
{
    // Fields not set here keep their defaults: the steel and electrode default to the Q235 and E43
    // pair, and the normal force to 0, as the expected row in checkTableRows shows.
    batch::CheckTableOptions o;
    o.form = "double";
    o.t1 = "10";
    o.t2 = "12";
    o.hf = "8";
    o.lf = "200";
    o.shear = "300";
    return o;
}

std::string checkText(const batch::CheckTableOptions &options, batch::Format format)
{
    // A failed table only warns and returns empty text, so the caller fails on its comparison with
    // the header.
    const batch::Parsed<batch::CheckTable> table = batch::makeCheckTable(options);
    if (!table) {
        qWarning("%s", table.error.c_str());
        return {};
    }
    Collected out;
    const batch::WriteResult result = batch::write(*table, format, out.sink());
    if (!result.ok())
        qWarning("%s", result.error.c_str());
    return out.text;
}

QByteArrayList checkLines(const batch::CheckTableOptions &options)
{
    QByteArrayList lines
        = QByteArray::fromStdString(checkText(options, batch::Format::Csv)).split('\n');
    // Unlike csvLines, a record without CR is not reported; it just has nothing chopped.
    for (QByteArray &line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Fourteen columns: ten inputs, then he, lw and utilisation, then the status.
const QByteArray CheckHeader
    = "form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,utilisation,status";

} // namespace

void TestBatch::checkTableRows_data()
{
    QTest::addColumn<batch::CheckTableOptions>("options");
    // Expected rows leave out he, lw and utilisation; checkTableRows drops those three columns
    // before comparing.
    QTest::addColumn<QByteArrayList>("rows"); // the inputs of each row, in order, and the status

    const auto with = [](batch::CheckTableOptions options, auto change) {
        change(options);
        return options;
    };
    const batch::CheckTableOptions example = workedExample();
    QTest::newRow("worked example")
        << example << QByteArrayList {"double,Q235,E43,,10,12,8,200,0,300,ok"};
    QTest::newRow("failing rows are rows")
        << with(example, [](auto &o) { o.lf = "100,200"; })
        << QByteArrayList {"double,Q235,E43,,10,12,8,100,0,300,fail",
                           "double,Q235,E43,,10,12,8,200,0,300,ok"};
    // Q235 takes E43 only and Q345 E50 and E55: the other pairs are skipped, steels outermost.
    QTest::newRow("pairs the standard lacks are skipped")
        << with(example, [](auto &o) { o.steel = "Q235,Q345", o.electrode = "E60,E50,E43"; })
        << QByteArrayList {"double,Q235,E43,,10,12,8,200,0,300,ok",
                           "double,Q345,E50,,10,12,8,200,0,300,ok"};
    QTest::newRow("steels take their electrodes, electrodes their steels")
        << with(example, [](auto &o) { o.electrode = "E50,E60"; })
        << QByteArrayList {"double,Q345,E50,,10,12,8,200,0,300,ok",
                           "double,Q420,E60,,10,12,8,200,0,300,ok"};
    // A butt weld has no leg: one row for all the legs asked for, and one fillet row for all
    // the grades.
    QTest::newRow("butt rows once with hf empty, fillet rows once with grade empty")
        << with(example,
                [](auto &o) {
                    o.form = "butt,single";
                    o.grade = "1,3";
                    o.hf = "6,8";
                    o.lf = "400";
                    o.normal = "-100";
                    o.shear = "0";
                })
        << QByteArrayList {
               "butt,Q235,E43,1,10,12,,400,-100,0,ok", "butt,Q235,E43,3,10,12,,400,-100,0,ok",
               "single,Q235,E43,,10,12,6,400,-100,0,ok", "single,Q235,E43,,10,12,8,400,-100,0,ok"};
    QTest::newRow("a butt-only table needs no hf")
        << with(example, [](auto &o) { o.form = "butt", o.hf.reset(), o.runoff = true; })
        << QByteArrayList {"butt,Q235,E43,1,10,12,,200,0,300,fail"};
    QTest::newRow("inner columns vary fastest, ranges as written")
        << with(example, [](auto &o) { o.t2 = "12:14:2", o.normal = "0,1e2", o.shear = "0.5"; })
        << QByteArrayList {
               "double,Q235,E43,,10,12,8,200,0,0.5,ok", "double,Q235,E43,,10,12,8,200,1e2,0.5,ok",
               "double,Q235,E43,,10,14,8,200,0,0.5,ok", "double,Q235,E43,,10,14,8,200,1e2,0.5,ok"};
    // Q345GJ's strengths start above 16 mm: a thinner part's rows are skipped, the rest stay.
    QTest::newRow("thicknesses a steel lacks are skipped") << with(example, [](auto &o) {
        o.steel = "Q345GJ", o.t1 = "16,20", o.t2 = "30", o.shear = "0";
    }) << QByteArrayList {"double,Q345GJ,E50,,20,30,8,200,0,0,ok"};
    QTest::newRow("a thickness skipped between others leaves their rows whole")
        << with(
               example,
               [](auto &o) { o.steel = "Q345GJ", o.t1 = "20", o.t2 = "30,10,40", o.shear = "0,1"; })
        << QByteArrayList {
               "double,Q345GJ,E50,,20,30,8,200,0,0,ok", "double,Q345GJ,E50,,20,30,8,200,0,1,ok",
               "double,Q345GJ,E50,,20,40,8,200,0,0,ok", "double,Q345GJ,E50,,20,40,8,200,0,1,ok"};
}

void TestBatch::checkTableRows()
{
    QFETCH(batch::CheckTableOptions, options);
    QFETCH(QByteArrayList, rows);
    const QByteArrayList lines = checkLines(options);
    QCOMPARE(lines.value(0), CheckHeader);
    QByteArrayList got;
    for (const QByteArray &line : lines.mid(1)) {
        const QByteArrayList fields = line.split(',');
        QCOMPARE(fields.size(), 14);
        // Keeps input columns 0 to 9 and the status in column 13, the shape of the expected rows.
        got << (fields.mid(0, 10) + fields.mid(13)).join(',');
    }
    QCOMPARE(got, rows);
}

// Each row's numbers are the core's for the row's own inputs, bit for bit, in CSV and JSON.
void TestBatch::checkRowsAreTheCoresResults()
{
    batch::CheckTableOptions options;
    options.form = "all";
    options.steel = "all";
    options.electrode = "all";
    options.grade = "all";
    options.t1 = "8,20";
    options.t2 = "17.5,40";
    options.hf = "3:9:3";
    options.lf = "20,130,700";
    options.normal = "-150,0,80";
    options.shear = "0,120";
    options.site = true;
    const QByteArrayList lines = checkLines(options);
    const std::string json = checkText(options, batch::Format::JsonLines);
    const QByteArrayList objects
        = QByteArray::fromStdString(json).split('\n').mid(0, lines.size() - 1);
    QCOMPARE(objects.size(), lines.size() - 1);
    QVERIFY(lines.size() > 100);
    int failed = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayList f = lines[i].split(',');
        check::CheckInput input;
        input.form = named<weld::Form>(f[0]);
        input.steel = check::fromName<check::Steel>(f[1].toStdString()).value();
        input.electrode = check::fromName<check::Electrode>(f[2].toStdString()).value();
        const bool butt = input.form == weld::Form::Butt;
        QCOMPARE(f[3].isEmpty(), !butt);
        QCOMPARE(f[6].isEmpty(), butt);
        if (butt)
            input.grade = named<weld::Grade>(f[3]);
        else
            input.hf = length(f[6]);
        input.t1 = length(f[4]);
        input.t2 = length(f[5]);
        input.lf = length(f[7]);
        input.normal = length(f[8]);
        input.shear = length(f[9]);
        input.site = true;
        // validate returns nothing for every row written, since pairs and thicknesses the standard
        // lacks are skipped before rows are made.
        QVERIFY2(!check::validate(input), lines[i].constData());
        const check::CheckResult expected = check::evaluate(input);
        QCOMPARE(exactly(f[10]), std::optional(expected.he));
        QCOMPARE(exactly(f[11]), std::optional(expected.lw));
        // When the core gives no utilisation, the CSV field is empty and the JSON value is null.
        if (expected.utilisation)
            QCOMPARE(exactly(f[12]), expected.utilisation);
        else
            QVERIFY(f[12].isEmpty());
        QCOMPARE(f[13], QByteArray(expected.ok ? "ok" : "fail"));
        failed += expected.ok ? 0 : 1;

        QJsonParseError error;
        const QJsonObject row = QJsonDocument::fromJson(objects[i - 1], &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, objects[i - 1].constData());
        QCOMPARE(row.keys().size(), 14);
        QCOMPARE(row.value(QLatin1String("grade")).isNull(), !butt);
        QCOMPARE(row.value(QLatin1String("hf")).isNull(), butt);
        QCOMPARE(row.value(QLatin1String("lw")).toDouble(), expected.lw);
        QCOMPARE(row.value(QLatin1String("utilisation")).isNull(), !expected.utilisation);
        QCOMPARE(row.value(QLatin1String("status")).toString().toLatin1(), f[13]);
    }
    // Short, thin and loaded welds fail, the others hold: both kinds of row are there.
    QVERIFY(failed > 0 && failed < lines.size() - 1);
}

void TestBatch::badCheckTable_data()
{
    QTest::addColumn<batch::CheckTableOptions>("options");
    QTest::addColumn<QByteArray>("error");

    const auto with = [](batch::CheckTableOptions options, auto change) {
        change(options);
        return options;
    };
    const batch::CheckTableOptions o = workedExample();
    // The message names the whole value of the option, not only the unknown item.
    QTest::newRow("unknown steel") << with(o, [](auto &x) { x.steel = "Q235,S355"; })
                                   << QByteArray("invalid value 'Q235,S355' for option '--steel'");
    QTest::newRow("unknown electrode") << with(o, [](auto &x) { x.electrode = "E70"; })
                                       << QByteArray("'E70' is none of E43, E50, E55 or E60");
    QTest::newRow("t1 missing") << with(o, [](auto &x) { x.t1.reset(); })
                                << QByteArray("option '--t1' is required");
    QTest::newRow("lf missing") << with(o, [](auto &x) { x.lf.reset(); })
                                << QByteArray("option '--lf' is required");
    QTest::newRow("hf missing for a fillet form")
        << with(o, [](auto &x) { x.form = "butt,lap", x.hf.reset(); })
        << QByteArray("option '--hf' is required");
    QTest::newRow("thickness of zero") << with(o, [](auto &x) { x.t2 = "0:20:5"; })
                                       << QByteArray("invalid value '0:20:5' for option '--t2'");
    QTest::newRow("thickness past the table")
        << with(o, [](auto &x) { x.t1 = "10,100.5"; })
        << QByteArray("invalid value '10,100.5' for option '--t1'");
    QTest::newRow("leg too large") << with(o, [](auto &x) { x.hf = "8,101"; })
                                   << QByteArray("invalid value '8,101' for option '--hf'");
    QTest::newRow("length too long")
        << with(o, [](auto &x) { x.lf = "9000:11000:1000"; }) << QByteArray("for option '--lf'");
    QTest::newRow("load no number") << with(o, [](auto &x) { x.shear = "1e400"; })
                                    << QByteArray("invalid value '1e400' for option '--shear'");
    QTest::newRow("bad step") << with(o, [](auto &x) { x.normal = "0:100:0"; })
                              << QByteArray("for option '--normal': the step is zero");
    QTest::newRow("one-sided without a butt form")
        << with(o, [](auto &x) { x.oneSided = true; })
        << QByteArray("option '--one-sided' goes with butt welds");
    QTest::newRow("run-off without a butt form") << with(o, [](auto &x) { x.runoff = true; })
                                                 << QByteArray("option '--runoff' goes with butt");
    QTest::newRow("no pair left") << with(o, [](auto &x) {
        // Q235 takes only E43, so neither electrode asked for makes a pair, and the table is
        // refused instead of being written empty.
        x.steel = "Q235", x.electrode = "E50,E55";
    }) << QByteArray("no row is left");
    QTest::newRow("no thickness of Q345GJ left")
        << with(o, [](auto &x) { x.steel = "Q345GJ", x.t1 = "10:16:2"; })
        << QByteArray("no row is left");
    QTest::newRow("too many rows") << with(o, [](auto &x) {
        // The product of every form, steel and electrode with 11 thicknesses, 9961 lengths and 11
        // normal forces passes the row limit.
        x.form = "all", x.steel = "all", x.electrode = "all", x.t1 = "10:20:1";
        x.lf = "40:10000:1";
        x.normal = "0:100:10";
    }) << QByteArray("the table has more than 10000000 rows");
}

void TestBatch::badCheckTable()
{
    QFETCH(batch::CheckTableOptions, options);
    QFETCH(QByteArray, error);
    const batch::Parsed<batch::CheckTable> table = batch::makeCheckTable(options);
    // Every case here must be refused, and its message must contain the expected part.
    QVERIFY(!table);
    QVERIFY2(QByteArray::fromStdString(table.error).contains(error), table.error.c_str());
}

// An appless main: no QApplication is made, since no test here needs widgets or an event loop.
// Every private slot is run in order.
QTEST_APPLESS_MAIN(TestBatch)
#include "tst_batch.moc"
