/*
 * Rewrites an ODF package produced by Qt's writer so that it names a Latin and a Chinese face and
 * carries the sheet's page size and margins. withPageStyle reads the zip into entries and requires
 * mimetype as the first entry. It rewrites content.xml's text properties, replaces styles.xml and
 * rebuilds the manifest, drawing media types from Qt's own manifest, then writes every entry back
 * uncompressed. Any step that cannot read its input makes the whole result std::nullopt rather
 * than a partial package. New entries take content.xml's time and date.
 */
#include "sheet/OdfPackage.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <vector>

namespace sheet::odf {

namespace {

// Namespace URIs matched and written by the XML rewriting below.
const QString StyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString FoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString ManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");

// Signatures and fixed sizes of the zip format's local header, central directory header and end
// record.
constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr int LocalHeaderSize = 30;
constexpr int CentralHeaderSize = 46;
constexpr int EndSize = 22;
// Zip compression methods read and written here.
constexpr quint16 Stored = 0;
constexpr quint16 Deflated = 8;
// Version 2.0, written as both made-by and needed version.
constexpr quint16 ZipVersion = 20;

// One archive member, with its data always held uncompressed.
struct Entry
{
    QByteArray name;
    QByteArray data;
    quint16 time = 0; // DOS time and date, as the writer stamped them
    quint16 date = 0;
};

quint16 read16(const QByteArray &bytes, qsizetype at)
{
    // Zip stores its fields little-endian; the low byte comes first.
    return quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1]) << 8);
}

quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return quint32(read16(bytes, at)) | (quint32(read16(bytes, at + 2)) << 16);
}

void append16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char(value >> 8));
}

void append32(QByteArray &bytes, quint32 value)
{
    append16(bytes, quint16(value & 0xffff));
    append16(bytes, quint16(value >> 16));
}

// Inflates into exactly `size` bytes in one call. Data that ends early, or that would run past
// `size`, is rejected, so the declared size must match.
std::optional<QByteArray> inflated(QByteArrayView raw, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    z_stream stream {};
    // Negative window bits: raw deflate data, as a zip entry holds it, without zlib's header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.data()));
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (status != Z_STREAM_END || stream.total_out != uLong(size))
        return std::nullopt;
    return out;
}

// The entries of a zip archive without a comment, spanned disks or 64-bit sizes: the archive
// Qt writes.
std::optional<std::vector<Entry>> readZip(const QByteArray &zip)
{
    // The end record is looked for only in the last 22 bytes, so an archive with a comment fails
    // here.
    const qsizetype end = zip.size() - EndSize;
    if (end < 0 || read32(zip, end) != EndSignature)
        return std::nullopt;
    // Total entry count and central directory offset, at their fixed places in the end record.
    const quint16 count = read16(zip, end + 10);
    qsizetype at = read32(zip, end + 16);
    std::vector<Entry> entries;
    for (quint16 i = 0; i < count; ++i) {
        if (at + CentralHeaderSize > end || read32(zip, at) != CentralHeaderSignature)
            return std::nullopt;
        // Central header fields: method at 10, time and date at 12 and 14, packed and unpacked
        // sizes at 20 and 24, name length at 28, and the local header's offset at 42.
        const quint16 method = read16(zip, at + 10);
        const quint32 packedSize = read32(zip, at + 20);
        const quint32 size = read32(zip, at + 24);
        const quint16 nameLength = read16(zip, at + 28);
        const qsizetype local = read32(zip, at + 42);
        Entry entry {zip.mid(at + CentralHeaderSize, nameLength),
                     {},
                     read16(zip, at + 12),
                     read16(zip, at + 14)};
        // Moves past the name, the extra field and the comment to the next central header.
        at += CentralHeaderSize + nameLength + read16(zip, at + 30) + read16(zip, at + 32);

        // The local header and the data after it must lie before the end record.
        if (local + LocalHeaderSize > end || read32(zip, local) != LocalHeaderSignature)
            return std::nullopt;
        const qsizetype data
            = local + LocalHeaderSize + read16(zip, local + 26) + read16(zip, local + 28);
        if (data + qsizetype(packedSize) > end)
            return std::nullopt;
        const QByteArrayView raw(zip.constData() + data, packedSize);
        // A stored entry is kept only when its packed and unpacked sizes agree. Methods other than
        // stored and deflated fail the whole read.
        if (method == Stored && packedSize == size) {
            entry.data = raw.toByteArray();
        } else if (method == Deflated) {
            std::optional<QByteArray> bytes = inflated(raw, size);
            if (!bytes)
                return std::nullopt;
            entry.data = std::move(*bytes);
        } else {
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The entries stored uncompressed: a sheet's package is a few kilobytes, and the mimetype,
// which must come first, must be stored anyway.
QByteArray writeZip(const std::vector<Entry> &entries)
{
    // Entries are written one after another, and their central headers are collected apart and
    // appended after the last one.
    QByteArray zip;
    QByteArray directory;
    for (const Entry &entry : entries) {
        const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(entry.data.constData()),
                                       uInt(entry.data.size())));
        // The local header's offset, recorded in the central header so a reader can find the
        // entry.
        const auto offset = quint32(zip.size());
        // Fields shared by the local and central headers, in the order both records use: flags,
        // method, time, date, CRC, both sizes, name length and extra length.
        const auto header = [&](QByteArray &out) {
            append16(out, 0); // flags
            append16(out, Stored);
            append16(out, entry.time);
            append16(out, entry.date);
            append32(out, crc);
            append32(out, quint32(entry.data.size()));
            append32(out, quint32(entry.data.size()));
            append16(out, quint16(entry.name.size()));
            append16(out, 0); // extra field
        };
        append32(zip, LocalHeaderSignature);
        append16(zip, ZipVersion);
        header(zip);
        zip += entry.name;
        zip += entry.data;

        append32(directory, CentralHeaderSignature);
        append16(directory, ZipVersion); // made by
        append16(directory, ZipVersion); // needed
        header(directory);
        append16(directory, 0); // comment
        append16(directory, 0); // disk
        append16(directory, 0); // internal attributes
        append32(directory, 0); // external attributes
        append32(directory, offset);
        directory += entry.name;
    }
    // The end record: disk numbers 0, the entry count twice, the directory's size and offset, and
    // no comment.
    const auto directoryOffset = quint32(zip.size());
    zip += directory;
    append32(zip, EndSignature);
    append16(zip, 0);
    append16(zip, 0);
    append16(zip, quint16(entries.size()));
    append16(zip, quint16(entries.size()));
    append32(zip, quint32(directory.size()));
    append32(zip, directoryOffset);
    append16(zip, 0);
    return zip;
}

QString mm(double value)
{
    // Millimetres to centimetres with six significant digits: 210 gives "21cm" and 297 gives
    // "29.7cm".
    return QString::number(value / 10, 'g', 6) + QStringLiteral("cm");
}

// Text properties name the faces and sizes of Latin text (fo:) and of Chinese text
// (style:...-asian) apart; Qt's writer sets only the first, with a face of its choosing.
void writeTextProperties(QXmlStreamWriter &out, const QXmlStreamAttributes &attributes,
                         const PageStyle &style)
{
    out.writeStartElement(StyleNs, QStringLiteral("text-properties"));
    // Every attribute but fo:font-family is copied. The Latin face then replaces it, and the CJK
    // face is added.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.namespaceUri() != FoNs || attribute.name() != QLatin1String("font-family"))
            out.writeAttribute(attribute);
    }
    out.writeAttribute(FoNs, QStringLiteral("font-family"), style.latinFace);
    out.writeAttribute(StyleNs, QStringLiteral("font-family-asian"), style.cjkFace);
    // Size, weight and style are mirrored to the -asian properties, so fo:font-size="12pt" also
    // gives style:font-size-asian="12pt". With no attributes, as stylesXml passes, only the two
    // faces are written.
    for (const char *property : {"font-size", "font-weight", "font-style"}) {
        const QString name = QLatin1String(property);
        if (attributes.hasAttribute(FoNs, name))
            out.writeAttribute(StyleNs, name + QStringLiteral("-asian"),
                               attributes.value(FoNs, name).toString());
    }
}

std::optional<QByteArray> withBothScripts(const QByteArray &contentXml, const PageStyle &style)
{
    QByteArray result;
    QXmlStreamReader in(contentXml);
    QXmlStreamWriter out(&result);
    // A streaming copy: every token but a start element is copied as read, including the end
    // elements that close the rebuilt start elements.
    while (!in.atEnd()) {
        in.readNext();
        if (!in.isStartElement()) {
            out.writeCurrentToken(in);
            continue;
        }
        // Declared before the element's own name, so that the element keeps its prefix.
        for (const QXmlStreamNamespaceDeclaration &declaration : in.namespaceDeclarations())
            out.writeNamespace(declaration.namespaceUri().toString(),
                               declaration.prefix().toString());
        // Only style:text-properties elements are changed; any other start element is written
        // again with its attributes.
        if (in.namespaceUri() == StyleNs && in.name() == QLatin1String("text-properties")) {
            writeTextProperties(out, in.attributes(), style);
        } else {
            out.writeStartElement(in.namespaceUri().toString(), in.name().toString());
            out.writeAttributes(in.attributes());
        }
    }
    // Malformed content.xml gives nullopt, not a partly copied document.
    if (in.hasError())
        return std::nullopt;
    return result;
}

// A styles.xml holding a default paragraph style with both faces, a page layout named "page" with
// the page size and four equal margins, and a master page using it.
QByteArray stylesXml(const PageStyle &style)
{
    QByteArray result;
    QXmlStreamWriter out(&result);
    out.writeStartDocument();
    out.writeNamespace(OfficeNs, QStringLiteral("office"));
    out.writeNamespace(StyleNs, QStringLiteral("style"));
    out.writeNamespace(FoNs, QStringLiteral("fo"));
    out.writeStartElement(OfficeNs, QStringLiteral("document-styles"));
    out.writeAttribute(OfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));

    out.writeStartElement(OfficeNs, QStringLiteral("styles"));
    out.writeStartElement(StyleNs, QStringLiteral("default-style"));
    out.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("paragraph"));
    writeTextProperties(out, {}, style);
    // Closes the text-properties element that writeTextProperties opened.
    out.writeEndElement();
    out.writeEndElement(); // default-style
    out.writeEndElement(); // styles

    out.writeStartElement(OfficeNs, QStringLiteral("automatic-styles"));
    out.writeStartElement(StyleNs, QStringLiteral("page-layout"));
    out.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("page"));
    out.writeEmptyElement(StyleNs, QStringLiteral("page-layout-properties"));
    out.writeAttribute(FoNs, QStringLiteral("page-width"), mm(style.pageSize.width()));
    out.writeAttribute(FoNs, QStringLiteral("page-height"), mm(style.pageSize.height()));
    out.writeAttribute(StyleNs, QStringLiteral("print-orientation"), QStringLiteral("portrait"));
    for (const char *side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
        out.writeAttribute(FoNs, QLatin1String(side), mm(style.margin));
    out.writeEndElement(); // page-layout
    out.writeEndElement(); // automatic-styles

    // The first master page is the one a text without page breaks is laid out on.
    out.writeStartElement(OfficeNs, QStringLiteral("master-styles"));
    out.writeEmptyElement(StyleNs, QStringLiteral("master-page"));
    out.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("Standard"));
    out.writeAttribute(StyleNs, QStringLiteral("page-layout-name"), QStringLiteral("page"));
    out.writeEndElement(); // master-styles
    out.writeEndDocument();
    return result;
}

// The media types Qt's own manifest gives its entries, by full path.
QHash<QByteArray, QString> listedTypes(const QByteArray &manifest)
{
    // Maps each file-entry's full-path to its media-type. Only the element's local name is
    // checked.
    QHash<QByteArray, QString> types;
    QXmlStreamReader in(manifest);
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement
            || in.name() != QLatin1String("file-entry"))
            continue;
        const QXmlStreamAttributes attributes = in.attributes();
        types.insert(attributes.value(ManifestNs, QStringLiteral("full-path")).toUtf8(),
                     attributes.value(ManifestNs, QStringLiteral("media-type")).toString());
    }
    return types;
}

// An entry's media type: the one Qt listed it with, or else what its name or its first bytes
// say (Qt names a picture "Pictures/Picture1", without an extension).
QString mediaType(const Entry &entry, const QHash<QByteArray, QString> &listed)
{
    // A non-empty type from Qt's manifest is used first; the name and content tests below are only
    // fallbacks.
    if (QString type = listed.value(entry.name); !type.isEmpty())
        return type;
    if (entry.name.endsWith(".xml"))
        return QStringLiteral("text/xml");
    // PNG and JPEG are recognised by their signatures, and anything else is a generic binary.
    if (entry.data.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (entry.data.startsWith("\xff\xd8\xff"))
        return QStringLiteral("image/jpeg");
    return QStringLiteral("application/octet-stream");
}

// ODF requires every part of the package but the mimetype and the manifest itself listed.
QByteArray manifestXml(const std::vector<Entry> &entries, const QHash<QByteArray, QString> &listed)
{
    QByteArray result;
    QXmlStreamWriter out(&result);
    out.writeStartDocument();
    out.writeNamespace(ManifestNs, QStringLiteral("manifest"));
    out.writeStartElement(ManifestNs, QStringLiteral("manifest"));
    out.writeAttribute(ManifestNs, QStringLiteral("version"), QStringLiteral("1.2"));
    const auto fileEntry = [&](const QString &path, const QString &type) {
        out.writeEmptyElement(ManifestNs, QStringLiteral("file-entry"));
        out.writeAttribute(ManifestNs, QStringLiteral("full-path"), path);
        out.writeAttribute(ManifestNs, QStringLiteral("media-type"), type);
    };
    // The package root takes the media type written in the first entry's data, which withPageStyle
    // has checked is the mimetype entry.
    fileEntry(QStringLiteral("/"), QString::fromLatin1(entries.front().data));
    for (const Entry &entry : entries) {
        // Every other entry, styles.xml included, gets a file-entry.
        if (entry.name != "mimetype" && entry.name != "META-INF/manifest.xml")
            fileEntry(QString::fromUtf8(entry.name), mediaType(entry, listed));
    }
    out.writeEndDocument();
    return result;
}

} // namespace

std::optional<QByteArray> withPageStyle(const QByteArray &package, const PageStyle &style)
{
    std::optional<std::vector<Entry>> read = readZip(package);
    // The package must open with its mimetype entry, which manifestXml reads and which must stay
    // first in the rewritten zip.
    if (!read || read->empty() || read->front().name != "mimetype")
        return std::nullopt;
    std::vector<Entry> entries;
    // Time and date of content.xml, given to the entries written here.
    std::optional<Entry> stamp; // content.xml's time and date, for the entries added here
    QHash<QByteArray, QString> listed;
    for (Entry &entry : *read) {
        if (entry.name == "META-INF/manifest.xml")
            listed = listedTypes(entry.data);
        if (entry.name == "content.xml") {
            std::optional<QByteArray> both = withBothScripts(entry.data, style);
            if (!both)
                return std::nullopt;
            entry.data = std::move(*both);
            stamp = Entry {{}, {}, entry.time, entry.date};
        }
        // The old styles.xml and manifest are dropped. All other entries keep their order,
        // mimetype first.
        if (entry.name != "styles.xml" && entry.name != "META-INF/manifest.xml")
            entries.push_back(std::move(entry));
    }
    // A package without content.xml is refused.
    if (!stamp)
        return std::nullopt;
    // styles.xml is added before the manifest is built so that it is listed; the manifest goes in
    // last, after every entry it lists.
    entries.push_back({"styles.xml", stylesXml(style), stamp->time, stamp->date});
    QByteArray manifest = manifestXml(entries, listed);
    entries.push_back({"META-INF/manifest.xml", std::move(manifest), stamp->time, stamp->date});
    return writeZip(entries);
}

} // namespace sheet::odf
