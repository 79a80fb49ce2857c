#include "sheet/Sheet.h"

#include "platform/savefile/SaveFile.h"
#include "sheet/OdfPackage.h"

#include "calc/U_Class.h"
#include "platform/fonts/Fonts.h"
#include "platform/numtext/NumText.h"
#include "report/uBaseClass.h"
#include "sheet/SheetText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileDevice>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>

#include <algorithm>

namespace sheet {

namespace {

const QString Title = QStringLiteral("Jointrix");
const QString Source = QStringLiteral("GB 50017-2003 表3.4.1-3");
constexpr qreal PageMargin = 20; // mm

// The table's rows by the steel its electrodes are matched with, indexed by weld::Electrode.
const char16_t *const Steels[3] = {u"Q235", u"Q345", u"Q390"};

QString number(double value)
{
    return numtext::generalText(value, 15);
}

// Qt ends the process when a painter asks for fonts without a QGuiApplication; the text
// formats need none.
bool hasFonts()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// What the loads of a form leave out against the code's own formula, for the forms whose
// loads are nominal.
QString note(weld::Form form)
{
    switch (form) {
    case weld::Form::SingleFillet:
    case weld::Form::DoubleFillet:
        return QStringLiteral("注：荷载 = 强度 × hf × Lf（× 2），hf 不乘有效厚度系数 0.7，"
                              "Lf 不减焊缝两端。设计规范侧面角焊缝承载力（有效厚度 0.7hf，"
                              "计算长度 Lf − 2hf）更小：长焊缝时本结果为其 1/0.7 ≈ 1.43 倍，"
                              "短焊缝时倍数更大。");
    case weld::Form::Lap:
        return QStringLiteral("注：搭接焊缝荷载 = 2 × 对接焊缝强度 × hf × Lf，即对接焊缝的"
                              "抗拉、抗压、抗剪强度各计两次。设计规范按角焊缝计算搭接接头"
                              "（角焊缝强度，有效厚度 0.7hf，计算长度 Lf − 2hf），"
                              "其承载力一般更小。");
    case weld::Form::Butt:
        break;
    }
    return {};
}

QString strengthLine(const QString &name, double strength)
{
    return name + QStringLiteral("：") + number(strength) + QStringLiteral(" N/mm²");
}

} // namespace

Calculation calculate(const weld::Input &input, const QDateTime &time)
{
    return {input, weld::calculate(input), time};
}

std::unique_ptr<QTextDocument> makeDocument(const Calculation &calculation)
{
    fonts::installSubstitutes();
    const weld::Input &input = calculation.input;
    auto document = std::make_unique<QTextDocument>();
    document->setMetaInformation(QTextDocument::DocumentTitle, Title);
    document->setDefaultFont(QFont(sheetFaces(), 12));

    Paragraphs out(document.get());
    out.add(Title, textFormat(22));
    out.add(QStringLiteral("计算时间：")
                + calculation.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            textFormat(12));

    const QTextCharFormat body = textFormat(12);
    out.heading(QStringLiteral("已知参数"));
    out.add(QStringLiteral("焊缝连接形式：") + weld::displayText(input.form), body);
    if (weld::usesGrade(input.form))
        out.add(QStringLiteral("焊缝等级：") + weld::displayText(input.grade), body);
    out.add(QStringLiteral("焊条型号：") + weld::displayText(input.electrode), body);
    out.add(QStringLiteral("焊缝厚度hf(mm)：") + number(input.hf), body);
    out.add(QStringLiteral("焊缝长度Lf(mm)：") + number(input.lf), body);

    const weld::Strengths &s = calculation.result.strengths;
    out.heading(QStringLiteral("强度设计值"));
    if (weld::usesGrade(input.form)) {
        out.add(strengthLine(QStringLiteral("抗拉强度"), s.tensile), body);
        out.add(strengthLine(QStringLiteral("抗压强度"), s.compressive), body);
        out.add(strengthLine(QStringLiteral("抗剪强度"), s.shear), body);
    } else {
        out.add(strengthLine(QStringLiteral("角焊缝强度"), s.tensile), body);
    }
    out.add(QStringLiteral("来源：") + Source + QStringLiteral("（")
                + QString::fromUtf16(Steels[size_t(input.electrode)]) + QStringLiteral(" 钢，")
                + weld::displayText(input.electrode) + QStringLiteral("焊条）"),
            body);

    out.heading(QStringLiteral("计算结果"));
    QTextDocument report;
    TReportView view(&report);
    CalculateReport(input, &view);
    out.report(report);

    if (calculation.result.ok()) {
        if (const QString text = note(input.form); !text.isEmpty())
            out.add(text, textFormat(12), spacedBlock(12));
    }

    useSheetFaces(*document);
    return document;
}

std::optional<Format> formatOf(const QString &fileName)
{
    return savefile::formatOf(fileName, {Format::Pdf, Format::Odf, Format::Html, Format::Text});
}

QString extension(Format format)
{
    return savefile::extension(format);
}

void print(const QTextDocument &document, QPagedPaintDevice *device)
{
    if (!device || !hasFonts())
        return;
    // The margins are the device's, at least 2 cm a side; the text fills the rest.
    QMarginsF margins = device->pageLayout().margins(QPageLayout::Millimeter);
    margins
        = QMarginsF(std::max(margins.left(), PageMargin), std::max(margins.top(), PageMargin),
                    std::max(margins.right(), PageMargin), std::max(margins.bottom(), PageMargin));
    device->setPageMargins(margins, QPageLayout::Millimeter);

    // QTextDocument::print lays out a document without pages up to four times: as it is, then
    // a copy for the device, again for the copy's margins and again for its page size. Here
    // the copy gets its device and page size while it is still empty, so the text is laid
    // out once, for the device, and printed as it is.
    QTextDocument paged;
    paged.documentLayout()->setPaintDevice(device);
    paged.setDocumentMargin(0);
    paged.setDefaultFont(document.defaultFont());
    paged.setMetaInformation(QTextDocument::DocumentTitle,
                             document.metaInformation(QTextDocument::DocumentTitle));
    paged.setPageSize(QSizeF(device->width(), device->height()));
    QTextCursor(&paged).insertFragment(QTextDocumentFragment(&document));
    paged.print(device);
}

WriteResult write(const QTextDocument &document, Format format, QIODevice *device)
{
    if (!device || !device->isWritable())
        return {QStringLiteral("the output is not open for writing")};
    if (format == Format::Pdf && !hasFonts())
        return {QStringLiteral("a PDF needs a QGuiApplication for its fonts")};
    switch (format) {
    case Format::Pdf: {
        // The writer embeds a subset of every face it draws with, so the Chinese text reads
        // the same on a machine without these fonts.
        QPdfWriter writer(device);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(Title);
        print(document, &writer);
        break;
    }
    case Format::Odf: {
        // The package writer closes its device when it is done, which a QSaveFile forbids:
        // the package is built in memory and copied.
        QBuffer package;
        package.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&package, QByteArrayLiteral("odf"));
        const std::optional<QByteArray> paged = writer.write(&document)
            ? odf::withPageStyle(package.data(),
                                 {QPageSize(QPageSize::A4).size(QPageSize::Millimeter), PageMargin,
                                  sheetFaces()[0], sheetFaces()[1]})
            : std::nullopt;
        if (!paged)
            return {QStringLiteral("the ODF text could not be written")};
        device->write(*paged);
        break;
    }
    case Format::Html:
        device->write(document.toHtml().toUtf8());
        break;
    case Format::Text:
        device->write((plainText(document) + QLatin1Char('\n')).toUtf8());
        break;
    case Format::Csv:
    case Format::JsonLines:
    case Format::Json:
        return {QStringLiteral("a sheet is PDF, ODF, HTML or text")};
    }
    // No single write above needs its own check: a file keeps its first write error.
    if (auto *file = qobject_cast<QFileDevice *>(device); file && !savefile::flush(*file))
        return {file->errorString()};
    return {};
}

WriteResult save(const QTextDocument &document, const QString &fileName, Format format)
{
    TSaveTarget file(fileName);
    if (!file.open())
        return {file.errorString()};
    WriteResult written = write(document, format, file.device());
    if (!written.ok())
        return written;
    if (!file.commit())
        return {file.errorString()};
    return {};
}

WriteResult save(const QTextDocument &document, const QString &fileName)
{
    const std::optional<Format> format = formatOf(fileName);
    if (!format) {
        return {QStringLiteral("unknown file type of '%1' (use .pdf, .odt, .html, .htm or .txt)")
                    .arg(fileName)};
    }
    return save(document, fileName, *format);
}

} // namespace sheet
