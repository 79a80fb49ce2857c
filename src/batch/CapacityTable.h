#pragma once

#include "batch/Axis.h"
#include "batch/RowWriter.h"
#include "batch/Text.h"
#include "calc/Weld.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

// Capacity tables: every combination of several forms, grades, electrodes, legs and lengths,
// calculated one by one with weld::calculate.
namespace batch {

struct Table
{
    std::vector<weld::Form> forms;
    std::vector<weld::Grade> grades;
    std::vector<weld::Electrode> electrodes;
    Axis hf;
    Axis lf;

    // The product of the five sizes, at most MaxRows + 1 (anything more counts as that).
    std::uint64_t rows() const;
};

// The texts of the command line's options for a table; the defaults are the starting input.
struct TableOptions
{
    std::string_view form = weld::name(weld::StartingInput.form);
    std::string_view grade = weld::name(weld::StartingInput.grade);
    std::string_view electrode = weld::name(weld::StartingInput.electrode);
    // Nothing: the starting value alone.
    std::optional<std::string_view> hf;
    std::optional<std::string_view> lf;
    // Unchecked tables take any finite length; checked ones hold hf and lf to weld::HfRange and
    // weld::LfRange.
    bool unchecked = false;
};

// The table of `options`, or one line naming the option, the value and what is wrong with it:
// nothing of a table is written before all of it is known to be good.
Parsed<Table> makeTable(const TableOptions &options);

// Calculates the rows in order (forms outermost, then grades, electrodes, hf, lf) with
// weld::calculate and writes them to `sink`: form, grade and electrode by their names, hf and
// lf as their axis writes them, F, N and V in kN in the shortest text that reads back to the
// same double, status "ok", or "error" without loads when the calculation fails. CSV has the
// header form,grade,electrode,hf,lf,F,N,V,status; JSON Lines the same keys, hf and lf numbers,
// loads null on error. Stops at the first piece the sink does not take.
WriteResult write(const Table &table, Format format, const Sink &sink);
// The same to a C stream, flushed at the end; a failed write names the system's reason.
WriteResult write(const Table &table, Format format, std::FILE *out);

} // namespace batch
