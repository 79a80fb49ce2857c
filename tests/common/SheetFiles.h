#pragma once

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamReader>

// Reading back what the sheets' writers wrote, for the suites that save or print a sheet.

// The output of a helper program, or a failed check naming it.
inline QByteArray run(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        qWarning("%s is missing: scripts/install-deps installs it", qPrintable(program));
        return {};
    }
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

// One file of an ODF package.
inline QByteArray odfPart(const QString &odt, const QString &part)
{
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), odt, part});
}

// The text of a PDF as pdftotext reads it.
inline QString pdfText(const QString &pdf)
{
    return QString::fromUtf8(
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
}

inline QStringList plainLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The paragraphs of an ODF text's content.xml, with the writer's space and break elements
// turned back into characters.
inline QStringList odfParagraphs(const QByteArray &contentXml)
{
    QStringList paragraphs;
    QXmlStreamReader xml(contentXml);
    int depth = 0;
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.qualifiedName() == QLatin1String("text:p")) {
                ++depth;
                current.clear();
            } else if (xml.qualifiedName() == QLatin1String("text:s")) {
                const int count = xml.attributes().value(QLatin1String("text:c")).toInt();
                current += QString(qMax(count, 1), QLatin1Char(' '));
            } else if (xml.qualifiedName() == QLatin1String("text:tab")) {
                current += QLatin1Char('\t');
            }
        } else if (xml.isCharacters() && depth > 0) {
            current += xml.text();
        } else if (xml.isEndElement() && xml.qualifiedName() == QLatin1String("text:p")) {
            --depth;
            paragraphs << current;
        }
    }
    return paragraphs;
}

inline QString withoutBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fonts a PDF uses, by name, each with whether it is embedded: pdffonts prints a table,
// a header naming the columns, a rule, one font a line.
inline QStringList pdfFonts(const QString &pdf)
{
    const QStringList table = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (table.size() < 2)
        return {};
    const qsizetype emb = table[0].indexOf(QLatin1String("emb"));
    QStringList fonts;
    for (const QString &line : table.mid(2))
        fonts << line.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + line.mid(emb, 3);
    return fonts;
}

// What breaks the package rules of an ODF file, one fault a line: every entry but the mimetype
// and the manifest itself must be listed in META-INF/manifest.xml with its media type.
inline QStringList odfManifestFaults(const QString &odt)
{
    QHash<QString, QString> listed;
    QXmlStreamReader xml(odfPart(odt, QStringLiteral("META-INF/manifest.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("file-entry")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            listed.insert(attributes.value(QLatin1String("manifest:full-path")).toString(),
                          attributes.value(QLatin1String("manifest:media-type")).toString());
        }
    }
    QStringList faults;
    if (xml.hasError())
        faults << QStringLiteral("manifest: ") + xml.errorString();
    const QStringList entries
        = QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), odt}))
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (entries.isEmpty() || entries.constFirst() != QLatin1String("mimetype"))
        faults << QStringLiteral("mimetype is not the first entry");
    for (const QString &entry : entries) {
        if (entry == QLatin1String("mimetype") || entry == QLatin1String("META-INF/manifest.xml"))
            continue;
        const QString type = listed.value(entry);
        if (type.isEmpty())
            faults << entry + QStringLiteral(" is not listed with a media type");
        else if (entry.startsWith(QLatin1String("Pictures/"))
                 && !type.startsWith(QLatin1String("image/")))
            faults << entry + QStringLiteral(" is listed as ") + type;
    }
    if (!listed.contains(QStringLiteral("/")))
        faults << QStringLiteral("the package itself is not listed");
    return faults;
}
