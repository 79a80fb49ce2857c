/*
 * TSaveTarget picks a device in open() and takes the caller's writes through device(). In commit()
 * it flushes, then either lets the QSaveFile replace the target or closes the file written in
 * place. Each failure leaves its text in m_error for errorString().
 */
#include "platform/savefile/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TSaveTarget::TSaveTarget(const QString &fileName)
    : m_fileName(fileName)
{ }

TSaveTarget::~TSaveTarget()
{
    // Never committed: a save file leaves the old one alone.
    if (auto *save = qobject_cast<QSaveFile *>(m_file.get()))
        save->cancelWriting();
}

bool TSaveTarget::open()
{
    const QFileInfo info(m_fileName);
    if (info.isDir()) {
        m_error = QStringLiteral("it is a folder");
        return false;
    }
    if (info.exists() && !info.isFile())
        m_file = std::make_unique<QFile>(m_fileName);
    else
        m_file = std::make_unique<QSaveFile>(m_fileName);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

bool savefile::flush(QFileDevice &file)
{
    return file.flush() && file.error() == QFileDevice::NoError;
}

bool TSaveTarget::commit()
{
    // commit() before any open() fails here.
    if (!m_file) {
        m_error = QStringLiteral("not open");
        return false;
    }
    if (!savefile::flush(*m_file)) {
        m_error = m_file->errorString();
        return false;
    }
    if (auto *save = qobject_cast<QSaveFile *>(m_file.get())) {
        if (!save->commit()) {
            m_error = save->errorString();
            return false;
        }
        return true;
    }
    // A file written in place is closed, and the error is checked again after close, so a failure
    // while closing is reported.
    m_file->close();
    if (m_file->error() != QFileDevice::NoError) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

QString TSaveTarget::errorString() const
{
    return m_error;
}
