#include "bookmarks/ArchiveFile.h"

#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <pugixml.hpp>
#include <sys/stat.h>

namespace ArchiveFile {

namespace {

// A copy kept of the archive is no program, whatever the archive's permissions say.
constexpr QFileDevice::Permissions kExecution = {QFileDevice::ExeOwner, QFileDevice::ExeUser,
                                                 QFileDevice::ExeGroup, QFileDevice::ExeOther};

constexpr unsigned kKeepAll =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

QString SystemReason(int error)
{
    return qt_error_string(error);
}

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

// Reads the whole file into a buffer of the parser's own allocation; its size goes to size.
// Only a regular file below the bound is read: a folder, a device or a pipe at the path would
// make the parser ask for memory it can never get, or wait forever. Empty on success,
// otherwise what is wrong with the file.
QString ReadWhole(const QString& path, void*& buffer, size_t& size)
{
    const RegularFile::Contents file = RegularFile::Read(path, kLargestFile);
    if (file.missing())
        return QStringLiteral("The file does not exist.");
    if (file.kind == RegularFile::Kind::Folder)
        return QStringLiteral("It is a folder, not a file.");
    if (file.notAFile())
        return QStringLiteral("It is %1, not a regular file.").arg(RegularFile::NameOf(file.kind));
    if (file.tooLarge) {
        return QStringLiteral("The file is larger than %1 MiB, the most a bookmark archive may hold.")
            .arg(kLargestFile / (1024 * 1024));
    }
    if (!file.read())
        return QStringLiteral("The file cannot be read: %1.").arg(file.why());
    size = static_cast<size_t>(file.bytes.size());
    buffer = pugi::get_memory_allocation_function()(size > 0 ? size : 1);
    if (!buffer)
        return QStringLiteral("There is not enough memory to read the file.");
    std::memcpy(buffer, file.bytes.constData(), size);
    return {};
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

// Replaces the file (through a link, the file it names) by what fill writes into the save
// (false when a write failed), keeping the file's permissions exactly. A file its owner may not
// write is left as it is.
template <typename Fill> QString WriteWhole(const QString& path, Fill&& fill)
{
    struct stat present = {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &present) == 0;
    // The owner's write permission decides, also for a user (root) whom the system lets
    // write anyway: a file made read-only stays as it is.
    if (exists && S_ISREG(present.st_mode) && !(present.st_mode & S_IWUSR))
        return QStringLiteral("The file is read-only.");
    AtomicSave file(path);
    if (!file.open() || !fill(file) || !file.commit())
        return file.errorString();
    return {};
}

// An archive in an encoding the parser does not read itself, converted to UTF-8.
QString LoadConverted(const QString& path, pugi::xml_document& document, const QByteArray& utf8,
                      unsigned options)
{
    const pugi::xml_parse_result result = document.load_buffer(
        utf8.constData(), static_cast<size_t>(utf8.size()), options, pugi::encoding_utf8);
    if (result)
        return {};
    return Unreadable(path, XmlDocument::characters(result.description()));
}

} // namespace

QString Unreadable(const QString& path, const QString& reason)
{
    return QStringLiteral("%1 is not a readable bookmark archive.\n%2")
        .arg(AppInit::StoreFileName(path), reason);
}

QString Load(const QString& path, pugi::xml_document& document, bool keepWhitespace)
{
    void* buffer = nullptr;
    size_t size = 0;
    const QString unread = ReadWhole(path, buffer, size);
    if (!unread.isEmpty())
        return Unreadable(path, unread);
    const unsigned options = keepWhitespace ? kKeepAll : pugi::parse_default;
    // Read as every XML file is: nearly always the bytes go to the parser as they are, with the
    // encoding told; only an encoding the parser does not read itself is converted first.
    const XmlFileEncoding read =
        XmlDocument::fileEncoding(QByteArrayView(static_cast<const char*>(buffer), qsizetype(size)));
    if (!read.failure.isEmpty() || read.converted)
        pugi::get_memory_deallocation_function()(buffer);
    if (!read.failure.isEmpty())
        return Unreadable(path, read.failure);
    if (read.converted)
        return LoadConverted(path, document, *read.converted, options);
    // The document owns the buffer from here on, whatever the parse finds.
    const pugi::xml_parse_result result =
        document.load_buffer_inplace_own(buffer, size, options, read.encoding);
    if (result)
        return {};
    return Unreadable(path, XmlDocument::characters(result.description()) + Position(path, result.offset));
}

QString Write(const QString& path, const pugi::xml_document& document)
{
    return WriteWhole(path, [&document](AtomicSave& file) {
        if (!file.write("<?xml version='1.0'?>\n"))
            return false;
        DeviceWriter writer(file.device());
        document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        return !writer.failed();
    });
}

QString WriteBytes(const QString& path, const QByteArray& content)
{
    return WriteWhole(path, [&content](AtomicSave& file) { return file.write(content); });
}

QString KeptFileName(const QString& path, const QDateTime& moment, int copy)
{
    const QFileInfo file(path);
    QString name = file.completeBaseName() + QStringLiteral(".replaced-") +
                   moment.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (copy > 1)
        name += QLatin1Char('-') + QString::number(copy);
    if (!file.suffix().isEmpty())
        name += QLatin1Char('.') + file.suffix();
    return file.dir().filePath(name);
}

Replacement KeepBackup(const QString& path, const QDateTime& moment)
{
    struct stat present = {};
    if (::stat(QFile::encodeName(path).constData(), &present) != 0)
        return errno == ENOENT ? Replacement{} : Replacement{{}, SystemReason(errno)};
    if (!S_ISREG(present.st_mode))
        return {{}, QStringLiteral("It is not a regular file.")};
    if (!(present.st_mode & S_IWUSR))
        return {{}, QStringLiteral("The file is read-only.")};
    const RegularFile::Contents current = RegularFile::Read(path, kLargestFile);
    if (!current.read())
        return {{}, current.why()};
    const QByteArray& bytes = current.bytes;
    // Written whole beside the file under a temporary name, on the disk before the old file goes
    // (or a crash could leave neither), and only then named: a kill at any moment leaves no cut
    // copy under a name that promises a whole one. Readable by no one the old file did not let
    // read it.
    AtomicSave copy(path);
    if (!copy.openNew() || !copy.setPermissions(QFile::permissions(path) & ~kExecution) || !copy.write(bytes))
        return {{}, copy.errorString()};
    // Far more copies of one second than any user makes: something else is wrong then.
    constexpr int kMostCopiesOfASecond = 1000;
    for (int number = 1; number <= kMostCopiesOfASecond; ++number) {
        // Named only where the name is free, so no earlier copy is ever written over.
        const QString kept = KeptFileName(path, moment, number);
        switch (copy.commitAsNew(kept)) {
        case AtomicSave::NewName::Given:
            return {kept, {}};
        case AtomicSave::NewName::Taken:
            continue;
        case AtomicSave::NewName::Failed:
            return {{}, copy.errorString()};
        }
    }
    return {{}, QStringLiteral("Every name for a copy of the file is taken.")};
}

QString PreparedFileName(const QString& path)
{
    return AtomicSave::targetPath(path) + QStringLiteral(".import");
}

namespace {

// The prepared file lies in the archive's own folder, the data folder's, where nobody but the
// program makes a file of that name; beside the file a link leads to (a synced or shared folder)
// one of that name may well be the user's.
bool PreparedInArchiveFolder(const QString& path)
{
    const QString archiveFolder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString preparedFolder =
        QFileInfo(QFileInfo(PreparedFileName(path)).absolutePath()).canonicalFilePath();
    return !archiveFolder.isEmpty() && archiveFolder == preparedFolder;
}

} // namespace

QString RemoveInterruptedImport(const QString& path)
{
    if (!PreparedInArchiveFolder(path))
        return {};
    AtomicSave::removeLeftover(PreparedFileName(path));
    return PreparedFileTaken(path);
}

QString PreparedFileTaken(const QString& path)
{
    const QString prepared = PreparedFileName(path);
    if (!RegularFile::StandsAt(prepared))
        return {};
    return QStringLiteral("\"%1\" is %2 and stands where the new archive is prepared; it may be what "
                          "an interrupted import left. It is left as it is: move it away, and the "
                          "import can run.")
        .arg(QDir::toNativeSeparators(prepared), AppInit::WhatStandsAt(prepared));
}

Replacement Install(const QString& path, const QString& prepared)
{
    Replacement replaced = KeepBackup(path);
    if (!replaced.ok())
        return replaced;
    // A link at the path stays a link: the file it names is replaced, as every save replaces it.
    const QByteArray target = QFile::encodeName(AtomicSave::targetPath(path));
    struct stat present = {};
    const bool exists = ::stat(target.constData(), &present) == 0;
    if ((exists && ::chmod(QFile::encodeName(prepared).constData(), present.st_mode & 07777) != 0) ||
        ::rename(QFile::encodeName(prepared).constData(), target.constData()) != 0) {
        // The file is as it was: its copy would only be one more file to wonder about.
        const QString reason = SystemReason(errno);
        if (!replaced.keptFile.isEmpty())
            AppInit::KillFile(replaced.keptFile);
        return {{}, reason};
    }
    return replaced;
}

} // namespace ArchiveFile
