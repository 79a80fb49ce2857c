#pragma once

#include "batch/Axis.h"
#include "batch/RowWriter.h"
#include "batch/Text.h"
#include "calc/Weld.h"
#include "check/Check.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Code-check tables: every combination of several forms, steel and electrode pairs, grades,
// thicknesses, legs, lengths and loads, checked one by one with check::evaluate.
namespace batch {

// The texts of the check's options for a table; nothing for an option not given.
struct CheckTableOptions
{
    std::string_view form = "single";
    // Without steels, each electrode's steel (check::defaultSteel); without electrodes, each
    // steel's electrode (check::defaultElectrode); without either, Q235 with E43.
    std::optional<std::string_view> steel;
    std::optional<std::string_view> electrode;
    std::string_view grade = "1";
    // Required; hf only when a fillet form is asked for (butt rows ignore it).
    std::optional<std::string_view> t1;
    std::optional<std::string_view> t2;
    std::optional<std::string_view> hf;
    std::optional<std::string_view> lf;
    std::string_view normal = "0";
    std::string_view shear = "0";
    bool dynamic = false;
    bool lowHydrogen = false;
    bool site = false;
    // Butt rows only; a table without a butt form refuses them.
    bool oneSided = false;
    bool runoff = false;
};

struct CheckTable
{
    std::vector<weld::Form> forms;
    // The steel and electrode pairs asked for that the standard gives, steels outermost.
    std::vector<std::pair<check::Steel, check::Electrode>> pairs;
    std::vector<weld::Grade> grades;
    Axis t1;
    Axis t2;
    Axis hf;
    Axis lf;
    Axis normal;
    Axis shear;
    // The switches of every row.
    check::CheckInput switches;

    // Fillet rows once per hf and not per grade, butt rows once per grade and not per hf; at
    // most MaxRows + 1. Rows of Q345GJ with a part of 16 mm or less, which the standard's
    // table lacks, count although they are skipped.
    std::uint64_t rows() const;
};

// The check table of `options`, or one line naming the option, the value and what is wrong
// with it: a name, a number, a step, a thickness, leg, length or load check::validate refuses,
// a missing option, one-sided or run-off without a butt form, no steel and electrode pair the
// standard gives, more than MaxRows rows.
Parsed<CheckTable> makeCheckTable(const CheckTableOptions &options);

// Checks the rows in order (forms, steel and electrode pairs, grades, t1, t2, hf, lf, normal,
// shear) with check::evaluate and writes them to `sink`: the inputs (grade empty or null for
// fillet rows, hf for butt rows), he, lw and the utilisation (empty or null without area) in
// the shortest text that reads back to the same double, status "ok" or "fail". CSV has the
// header form,steel,electrode,grade,t1,t2,hf,lf,normal,shear,he,lw,utilisation,status; JSON
// Lines the same keys. Rows the standard's table lacks (Q345GJ at 16 mm or less) are skipped.
WriteResult write(const CheckTable &table, Format format, const Sink &sink);
WriteResult write(const CheckTable &table, Format format, std::FILE *out);

} // namespace batch
