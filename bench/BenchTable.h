#pragma once

// What the table benchmarks share: the plain loop's output, the proof that both sides write the
// same bytes, and the timing of each side into /dev/null.

#include "batch/Batch.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace benchtable {

// A plain loop's output: texts copied and numbers written by std::to_chars into a 64 KiB
// buffer, handed on whole before a row might no longer fit.
class PlainOutput
{
public:
    using Write = std::function<void(const char *, size_t)>;

    explicit PlainOutput(Write write)
        : m_write(std::move(write))
    { }

    void startRow()
    {
        if (m_buffer.size() - m_used < RowRoom)
            flush();
    }
    void put(std::string_view text)
    {
        std::memcpy(m_buffer.data() + m_used, text.data(), text.size());
        m_used += text.size();
    }
    void number(double value)
    {
        m_used = size_t(
            std::to_chars(m_buffer.data() + m_used, m_buffer.data() + m_buffer.size(), value).ptr
            - m_buffer.data());
    }
    void flush()
    {
        m_write(m_buffer.data(), m_used);
        m_used = 0;
    }

private:
    static constexpr size_t RowRoom = 512;

    Write m_write;
    std::vector<char> m_buffer = std::vector<char>(size_t(64) * 1024);
    size_t m_used = 0;
};

// Writes a whole table the plain way.
using PlainTable = void (*)(PlainOutput &);

// Whether batch::write and the plain loop write the very same CSV: without that the comparison
// means nothing.
template<typename Table> bool sameText(const Table &table, PlainTable plain)
{
    std::string ours;
    batch::write(table, batch::Format::Csv, [&ours](std::string_view piece) {
        ours.append(piece);
        return true;
    });
    std::string theirs;
    PlainOutput out([&theirs](const char *data, size_t size) { theirs.append(data, size); });
    plain(out);
    out.flush();
    return ours == theirs;
}

// batch::write of the table as CSV into /dev/null, once the two sides are known to agree.
template<typename Table> void timeOurs(benchmark::State &state, const Table &table, bool same)
{
    if (!same) {
        state.SkipWithError("the two tables differ");
        return;
    }
    std::FILE *null = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        const batch::WriteResult result = batch::write(table, batch::Format::Csv, null);
        benchmark::DoNotOptimize(result.rows);
    }
    std::fclose(null);
    state.SetItemsProcessed(state.iterations() * std::int64_t(table.rows()));
}

// The plain loop into /dev/null.
inline void timePlain(benchmark::State &state, std::uint64_t rows, PlainTable plain)
{
    std::FILE *null = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        PlainOutput out(
            [null](const char *data, size_t size) { std::fwrite(data, 1, size, null); });
        plain(out);
        out.flush();
    }
    std::fclose(null);
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows));
}

} // namespace benchtable
