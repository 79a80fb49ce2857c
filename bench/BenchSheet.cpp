// The ways out of a result: a capacity table of one million rows against a plain loop that
// computes the same loads and prints the same CSV; one PDF sheet against Qt printing the bare
// report to PDF; and the sheet's PDF writer against Qt printing the same sheet document to PDF,
// which tells the writer's own cost from that of what the sheet shows.

#include "BenchTable.h"
#include "batch/Batch.h"
#include "calc/Weld.h"
#include "sheet/Sheet.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// 4 forms × 2 grades × 1 electrode × 100 thicknesses × 1250 lengths.
const batch::TableOptions MillionRows = {"all", "1,3", "E50", "1:100:1", "8:10000:8"};

const batch::Table &millionRows()
{
    static const batch::Table table = *batch::makeTable(MillionRows);
    return table;
}

// The plain loop: the same nesting, the strengths from the same table, the loads as
// weld::calculate takes them, every number through std::to_chars, no checks.
void plainTable(benchtable::PlainOutput &out)
{
    static const weld::Form forms[]
        = {weld::Form::SingleFillet, weld::Form::DoubleFillet, weld::Form::Butt, weld::Form::Lap};
    static const weld::Grade grades[] = {weld::Grade::First, weld::Grade::Third};
    out.put("form,grade,electrode,hf,lf,F,N,V,status\r\n");
    for (const weld::Form form : forms) {
        const double factor = weld::loadFactor(form);
        for (const weld::Grade grade : grades) {
            for (int h = 1; h <= 100; ++h) {
                const double hf = h;
                const weld::Strengths s = weld::strengths(form, grade, weld::Electrode::E50, hf);
                for (int l = 8; l <= 10000; l += 8) {
                    const double lf = l;
                    out.startRow();
                    out.put(weld::name(form));
                    out.put(",");
                    out.put(weld::name(grade));
                    out.put(",E50,");
                    out.number(hf);
                    out.put(",");
                    out.number(lf);
                    out.put(",");
                    out.number((factor == 1 ? s.tensile : factor * s.tensile) * hf * lf / 1000);
                    out.put(",");
                    out.number((factor == 1 ? s.compressive : factor * s.compressive) * hf * lf
                               / 1000);
                    out.put(",");
                    out.number((factor == 1 ? s.shear : factor * s.shear) * hf * lf / 1000);
                    out.put(",ok\r\n");
                }
            }
        }
    }
}

void Table_ours(benchmark::State &state)
{
    static const bool same = benchtable::sameText(millionRows(), plainTable);
    benchtable::timeOurs(state, millionRows(), same);
}
BENCHMARK(Table_ours)->Name("Table/ours")->Unit(benchmark::kMillisecond);

void Table_baseline(benchmark::State &state)
{
    benchtable::timePlain(state, millionRows().rows(), plainTable);
}
BENCHMARK(Table_baseline)->Name("Table/baseline")->Unit(benchmark::kMillisecond);

void SheetPdf_ours(benchmark::State &state)
{
    const weld::Input input {weld::Form::SingleFillet, weld::Grade::First, weld::Electrode::E43, 10,
                             1000};
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        const auto document = sheet::makeDocument(sheet::calculate(input));
        const sheet::WriteResult result = sheet::write(*document, sheet::Format::Pdf, &pdf);
        benchmark::DoNotOptimize(result.ok());
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(SheetPdf_ours)->Name("SheetPdf/ours")->Unit(benchmark::kMillisecond);

void SheetPdf_baseline(benchmark::State &state)
{
    const QString lines[] = {
        QStringLiteral("单边角焊缝连接计算："),
        QStringLiteral("设计抗拉荷载：F=160×10×1000=1600kN；"),
        QStringLiteral("设计抗压荷载：N=160×10×1000=1600kN；"),
        QStringLiteral("设计抗剪荷载：V=160×10×1000=1600kN；"),
    };
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Times New Roman")});
    format.setFontPointSize(12);
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QTextDocument document;
        QTextCursor cursor(&document);
        for (const QString &line : lines) {
            cursor.insertText(line, format);
            cursor.insertBlock(QTextBlockFormat(), format);
        }
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        document.print(&writer);
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(SheetPdf_baseline)->Name("SheetPdf/baseline")->Unit(benchmark::kMillisecond);

// The same sheet document both ways, made once: what sheet::write adds to, or saves on, Qt's
// own QTextDocument::print (the margins, the one layout for the device, the title and creator).
const QTextDocument &sheetDocument()
{
    static const std::unique_ptr<QTextDocument> document = sheet::makeDocument(sheet::calculate(
        {weld::Form::SingleFillet, weld::Grade::First, weld::Electrode::E43, 10, 1000}));
    return *document;
}

void SheetPdfPath_ours(benchmark::State &state)
{
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        const sheet::WriteResult result = sheet::write(sheetDocument(), sheet::Format::Pdf, &pdf);
        benchmark::DoNotOptimize(result.ok());
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(SheetPdfPath_ours)->Name("SheetPdfPath/ours")->Unit(benchmark::kMillisecond);

void SheetPdfPath_baseline(benchmark::State &state)
{
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        sheetDocument().print(&writer);
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(SheetPdfPath_baseline)->Name("SheetPdfPath/baseline")->Unit(benchmark::kMillisecond);

} // namespace
