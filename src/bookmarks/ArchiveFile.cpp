#include "bookmarks/ArchiveFile.h"

#include <QFile>
#include <QSaveFile>
#include <pugixml.hpp>

namespace ArchiveFile {

namespace {

constexpr unsigned kKeepAll =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

// Where the parser stopped, as the line and column a person looks for in an editor.
QString Position(const QString& path, std::ptrdiff_t offset)
{
    QFile file(path);
    if (offset < 0 || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(offset);
    const qsizetype lineStart = bytes.lastIndexOf('\n') + 1;
    return QStringLiteral(" (line %1, column %2)")
        .arg(bytes.count('\n') + 1)
        .arg(QString::fromUtf8(bytes.mid(lineStart)).size() + 1);
}

class DeviceWriter : public pugi::xml_writer
{
public:
    explicit DeviceWriter(QIODevice& device) : m_device(device) {}
    void write(const void* data, size_t size) override
    {
        const auto length = static_cast<qint64>(size);
        if (m_device.write(static_cast<const char*>(data), length) != length)
            m_failed = true;
    }
    bool failed() const { return m_failed; }

private:
    QIODevice& m_device;
    bool m_failed = false;
};

QString Commit(QSaveFile& file)
{
    return file.commit() ? QString() : file.errorString();
}

} // namespace

QString Load(const QString& path, pugi::xml_document& document, bool keepWhitespace)
{
    const unsigned options = keepWhitespace ? kKeepAll : pugi::parse_default;
    const pugi::xml_parse_result result = document.load_file(QFile::encodeName(path).constData(), options);
    if (result)
        return {};
    QString reason = QString::fromUtf8(result.description());
    if (result.status != pugi::status_file_not_found && result.status != pugi::status_io_error)
        reason += Position(path, result.offset);
    return reason;
}

QString Write(const QString& path, const pugi::xml_document& document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write("<?xml version='1.0'?>\n");
    DeviceWriter writer(file);
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    if (writer.failed()) {
        file.cancelWriting();
        return file.errorString();
    }
    return Commit(file);
}

QString KeepBackup(const QString& path)
{
    QFile current(path);
    if (!current.exists())
        return {};
    if (!current.open(QIODevice::ReadOnly))
        return current.errorString();
    const QByteArray bytes = current.readAll();
    QSaveFile backup(path + QStringLiteral(".bak"));
    if (!backup.open(QIODevice::WriteOnly) || backup.write(bytes) != bytes.size())
        return backup.errorString();
    return Commit(backup);
}

} // namespace ArchiveFile
