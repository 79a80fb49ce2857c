// A table of one million code checks against a plain loop that checks the same welds with the
// same core and prints the same CSV with std::to_chars: what the table's machinery (lists and
// ranges, skipped pairs, streaming) costs over writing the numbers.

#include "BenchTable.h"
#include "batch/Batch.h"
#include "check/Check.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

// Fillet rows: 3 forms × 2 pairs × 2 thicknesses × 5 legs × 25 lengths × 25 × 25 loads;
// butt rows: 2 pairs × 2 thicknesses × 25 × 25 × 25. One million in all.
batch::CheckTableOptions millionChecks()
{
    // Lists are comma-separated and ranges read as first:last:step, so 4:12:2 gives five legs and
    // 100:580:20 and 0:240:10 give 25 values each. That makes 3×2×2×5×25×25×25 = 937,500 fillet
    // rows plus 2×2×25×25×25 = 62,500 butt rows.
    batch::CheckTableOptions options;
    options.form = "single,double,lap,butt";
    options.steel = "Q235,Q345";
    options.t1 = "10";
    options.t2 = "10,20";
    options.hf = "4:12:2";
    options.lf = "100:580:20";
    options.normal = "0:240:10";
    options.shear = "0:240:10";
    return options;
}

const batch::CheckTable &millionRows()
{
    // A function-local static builds the table once, on first use. Both benchmarks share it, so
    // building it is timed by neither.
    static const batch::CheckTable table = *batch::makeCheckTable(millionChecks());
    return table;
}

// The plain loop: the same nesting and inputs, check::evaluate for every row, every number
// through std::to_chars, nothing checked or skipped.
void plainTable(benchtable::PlainOutput &out)
{
    static const weld::Form forms[]
        = {weld::Form::SingleFillet, weld::Form::DoubleFillet, weld::Form::Lap, weld::Form::Butt};
    static const std::pair<check::Steel, check::Electrode> pairs[] = {
        {check::Steel::Q235, check::Electrode::E43}, {check::Steel::Q345, check::Electrode::E50}};
    // The header and every row end in CRLF, so the text can match the table's byte for byte when
    // sameText compares them.
    out.put("form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,utilisation,status\r\n");
    check::CheckInput input;
    input.t1 = 10;
    for (const weld::Form form : forms) {
        input.form = form;
        const bool butt = form == weld::Form::Butt;
        for (const auto &[steel, electrode] : pairs) {
            input.steel = steel;
            input.electrode = electrode;
            for (const double t2 : {10.0, 20.0}) {
                input.t2 = t2;
                // A butt weld runs this loop only once, at h = 4, because butt rows take no leg;
                // this is what keeps the butt count at 62,500.
                for (int h = 4; h <= (butt ? 4 : 12); h += 2) {
                    input.hf = h;
                    for (int l = 100; l <= 580; l += 20) {
                        input.lf = l;
                        for (int n = 0; n <= 240; n += 10) {
                            input.normal = n;
                            for (int v = 0; v <= 240; v += 10) {
                                input.shear = v;
                                const check::CheckResult result = check::evaluate(input);
                                out.startRow();
                                out.put(weld::name(form));
                                out.put(",");
                                out.put(check::name(steel));
                                out.put(",");
                                out.put(check::name(electrode));
                                // Butt rows write 1 in the grade column and fillet rows leave it
                                // empty; a wrong grade field breaks the text comparison.
                                out.put(butt ? ",1," : ",,");
                                out.number(input.t1);
                                out.put(",");
                                out.number(t2);
                                out.put(",");
                                // The hf field is empty for butt rows, though input.hf still holds
                                // 4 for the evaluation.
                                if (!butt)
                                    out.number(input.hf);
                                out.put(",");
                                out.number(input.lf);
                                out.put(",");
                                out.number(input.normal);
                                out.put(",");
                                out.number(input.shear);
                                out.put(",");
                                out.number(result.he);
                                out.put(",");
                                out.number(result.lw);
                                out.put(",");
                                // When the result has no utilisation, the field stays empty
                                // between its commas.
                                if (result.utilisation)
                                    out.number(*result.utilisation);
                                out.put(result.ok ? ",ok\r\n" : ",fail\r\n");
                            }
                        }
                    }
                }
            }
        }
    }
}

void CheckTable_ours(benchmark::State &state)
{
    // The static runs the check once for every call of this benchmark. It requires exactly one
    // million rows and text identical to plainTable's before timeOurs reports a time.
    static const bool same
        = millionRows().rows() == 1'000'000 && benchtable::sameText(millionRows(), plainTable);
    benchtable::timeOurs(state, millionRows(), same);
}
BENCHMARK(CheckTable_ours)->Name("CheckTable/ours")->Unit(benchmark::kMillisecond);

void CheckTable_baseline(benchmark::State &state)
{
    // The baseline takes its row count from the shared table, so both sides are measured over the
    // same number of rows.
    benchtable::timePlain(state, millionRows().rows(), plainTable);
}
BENCHMARK(CheckTable_baseline)->Name("CheckTable/baseline")->Unit(benchmark::kMillisecond);

} // namespace
