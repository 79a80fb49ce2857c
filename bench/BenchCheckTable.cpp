// A table of one million code checks against a plain loop that checks the same welds with the
// same core and prints the same CSV with std::to_chars: what the table's machinery (lists and
// ranges, skipped pairs, streaming) costs over writing the numbers.

#include "batch/Batch.h"
#include "check/Check.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fillet rows: 3 forms × 2 pairs × 2 thicknesses × 5 legs × 25 lengths × 25 × 25 loads;
// butt rows: 2 pairs × 2 thicknesses × 25 × 25 × 25. One million in all.
batch::CheckTableOptions millionChecks()
{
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
    static const batch::CheckTable table = *batch::makeCheckTable(millionChecks());
    return table;
}

// The plain loop: the same nesting and inputs, check::evaluate for every row, every number
// through std::to_chars, nothing checked or skipped.
template<typename Write> void plainTable(Write &&write)
{
    static const weld::Form forms[]
        = {weld::Form::SingleFillet, weld::Form::DoubleFillet, weld::Form::Lap, weld::Form::Butt};
    static const std::pair<check::Steel, check::Electrode> pairs[] = {
        {check::Steel::Q235, check::Electrode::E43}, {check::Steel::Q345, check::Electrode::E50}};
    std::vector<char> buffer(64 * 1024);
    size_t used = 0;
    const auto put = [&](std::string_view text) {
        std::memcpy(buffer.data() + used, text.data(), text.size());
        used += text.size();
    };
    const auto number = [&](double value) {
        used = size_t(std::to_chars(buffer.data() + used, buffer.data() + buffer.size(), value).ptr
                      - buffer.data());
    };
    put("form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,utilisation,status\r\n");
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
                for (int h = 4; h <= (butt ? 4 : 12); h += 2) {
                    input.hf = h;
                    for (int l = 100; l <= 580; l += 20) {
                        input.lf = l;
                        for (int n = 0; n <= 240; n += 10) {
                            input.normal = n;
                            for (int v = 0; v <= 240; v += 10) {
                                input.shear = v;
                                const check::CheckResult result = check::evaluate(input);
                                if (buffer.size() - used < 512) {
                                    write(buffer.data(), used);
                                    used = 0;
                                }
                                put(weld::name(form));
                                put(",");
                                put(check::name(steel));
                                put(",");
                                put(check::name(electrode));
                                put(butt ? ",1," : ",,");
                                number(input.t1);
                                put(",");
                                number(t2);
                                put(",");
                                if (!butt)
                                    number(input.hf);
                                put(",");
                                number(input.lf);
                                put(",");
                                number(input.normal);
                                put(",");
                                number(input.shear);
                                put(",");
                                number(result.he);
                                put(",");
                                number(result.lw);
                                put(",");
                                if (result.utilisation)
                                    number(*result.utilisation);
                                put(result.ok ? ",ok\r\n" : ",fail\r\n");
                            }
                        }
                    }
                }
            }
        }
    }
    write(buffer.data(), used);
}

// Both sides must write the very same bytes for the comparison to mean anything.
bool sameTables()
{
    std::string ours;
    batch::write(millionRows(), batch::Format::Csv, [&ours](std::string_view piece) {
        ours.append(piece);
        return true;
    });
    std::string plain;
    plainTable([&plain](const char *data, size_t size) { plain.append(data, size); });
    return ours == plain && millionRows().rows() == 1'000'000;
}

void CheckTable_ours(benchmark::State &state)
{
    static const bool same = sameTables();
    if (!same) {
        state.SkipWithError("the two tables differ");
        return;
    }
    std::FILE *null = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        const batch::WriteResult result = batch::write(millionRows(), batch::Format::Csv, null);
        benchmark::DoNotOptimize(result.rows);
    }
    std::fclose(null);
    state.SetItemsProcessed(state.iterations() * std::int64_t(millionRows().rows()));
}
BENCHMARK(CheckTable_ours)->Name("CheckTable/ours")->Unit(benchmark::kMillisecond);

void CheckTable_baseline(benchmark::State &state)
{
    std::FILE *null = std::fopen("/dev/null", "w");
    for (auto _ : state)
        plainTable([null](const char *data, size_t size) { std::fwrite(data, 1, size, null); });
    std::fclose(null);
    state.SetItemsProcessed(state.iterations() * std::int64_t(millionRows().rows()));
}
BENCHMARK(CheckTable_baseline)->Name("CheckTable/baseline")->Unit(benchmark::kMillisecond);

} // namespace
