#include "history/CSessionManager.h"

#include "app/AddressChecks.h"
#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ShellHelpers.h"
#include "app/TextHelpers.h"
#include "app/settings/PreferExt.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

namespace {

const QString kSection = QStringLiteral("InternetShortcut");

// The name a browser window gives its session file: its window number and ".url". Nothing else
// in the folder is a window's, though it may read as one: a file a killed save left that has a
// second name of the user's (kept, so never removed), a file kept aside, the user's own.
bool isSessionFileName(const QString& name)
{
    static const QRegularExpression windowFile(QStringLiteral("^[0-9]+\\.url$"));
    return windowFile.match(name).hasMatch();
}

// The session files of the folder, in name order (the order a Windows listing gives), so the
// restore lists windows in a stable order; with folders, since a folder standing where a
// session file belongs is damage too.
QFileInfoList sessionFolderEntries(const QString& folder, QDir::Filters kinds)
{
    const QDir::Filters filters = kinds | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    QFileInfoList entries;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(filters, QDir::Name)) {
        if (isSessionFileName(entry.fileName()))
            entries.append(entry);
    }
    return entries;
}

// Every failure of the session files names the session manager after its description.
QString sessionDetail()
{
    return QStringLiteral("(CSessionManager)");
}

void logFailure(const QString& description, const char* tag)
{
    AppInit::LogError(description + sessionDetail(), 0, QString::fromLatin1(tag));
}

// One value per line: a line break or NUL inside a value would start a line of its own in the
// file (a page title could add "IsRSS=1") or cut the value short on reading.
QString oneLine(QString text)
{
    return text.replace('\r', ' ').replace('\n', ' ').replace(QChar(0), ' ');
}

} // namespace

CSessionManager::~CSessionManager()
{
    if (!m_restoreFlag)
        return;
    AppInit::RunLogged(
        QStringLiteral("CSessionManager.Terminate()"),
        [&] {
            RestoreUrlSessionFiles();
            AppInit::LogError(QStringLiteral("LoadLastSession() was canceled"), 0,
                              QStringLiteral("CSessionManager.Terminate()"));
        },
        sessionDetail);
}

void CSessionManager::AddItem(const QString& fileName, const QString& url, const QString& title, bool bRss,
                              bool bPopup)
{
    // The first entry of a window made to reopen an entry of the last session takes that entry's
    // file over before it is written: never a moment with the entry under both names.
    if (!m_reopening.isEmpty() && !m_writtenNames.contains(fileName))
        takeOver(std::exchange(m_reopening, QString()), fileName);
    m_writtenNames.insert(fileName);
    WriteSessionFile(m_sessionFolder + '/' + fileName + ".url", title, url, bRss, bPopup);
}

bool CSessionManager::IsFreeWindowName(const QString& windowName) const
{
    const QString fileName = windowName + ".url";
    const bool entryOfTheLastSession =
        std::any_of(m_sessionItems.cbegin(), m_sessionItems.cend(),
                    [&fileName](const HistoryItem& item) { return item.Filename() == fileName; });
    return !entryOfTheLastSession && !RegularFile::StandsAt(m_sessionFolder + '/' + fileName);
}

void CSessionManager::WriteSessionFile(const QString& path, const QString& title, const QString& url,
                                       bool bRss, bool bPopup)
{
    // An address that is never stored takes the window's old entry away. A script or a mail
    // address is no page; judged by the address's scheme, a page that only names one (in its
    // query) is a page like any other. So is a layout file a typed address showed as a page: the
    // restore opens it as that page again (SessionRestore), never as a layout.
    if (AppInit::IsScriptAddress(url) || AppInit::AddressScheme(AppInit::InnerAddress(url)) == u"mailto" ||
        (AppInit::IsShellNamespacePath(url) && AppInit::IsWinXPOrLater())) {
        if (AppInit::FileExists(path))
            AppInit::KillFile(path);
        return;
    }

    const QString content = "[InternetShortcut]\r\n"
                            "URL=" +
                            oneLine(url) +
                            "\r\n"
                            "Title=" +
                            oneLine(title) +
                            "\r\n"
                            "IsRSS=" +
                            (bRss ? "1" : "0") +
                            "\r\n"
                            "IsPopup=" +
                            (bPopup ? "1" : "0") + "\r\n";
    // Written beside and renamed over the old entry, which stays until then: a crash or a
    // failed write leaves the old entry or the new one, never half and never none.
    AtomicSave file(path);
    if (!file.open() || !file.write(AnsiCodec::toFileBytes(content)) || !file.commit())
        logFailure(file.errorString(), "CSessionManager.CreateInternetShortcut()");
}

bool CSessionManager::SessionLogExists() const
{
    // The marker is a file the start wrote; nothing else at its place (a folder, a link) tells
    // of an abnormal end.
    return RegularFile::IsFileItself(m_sessionFolder + "/session.log");
}

void CSessionManager::KillUrlSessionFiles()
{
    KillSessionFilesExcept({});
}

void CSessionManager::KillSessionFilesExcept(const QSet<QString>& kept)
{
    AppInit::RunLogged(
        QStringLiteral("CSessionManager.ClearSession()"),
        [&] {
            // Folders too: what is no window's file stays, and KillFile says what stands there,
            // unless the load told it already (a link it left where it is).
            for (const QFileInfo& entry : sessionFolderEntries(m_sessionFolder, QDir::Files | QDir::Dirs)) {
                const bool told =
                    std::any_of(m_keptAside.cbegin(), m_keptAside.cend(), [&entry](const KeptAside& aside) {
                        return aside.path == entry.filePath() && aside.keptAs.isEmpty();
                    });
                if (!told && !kept.contains(entry.fileName()))
                    AppInit::KillFile(entry.filePath());
            }
        },
        sessionDetail);
}

void CSessionManager::LoadLastSession()
{
    m_keptAside.clear();
    AppInit::RunLogged(
        QStringLiteral("CSessionManager.LoadLastSession()"),
        [&] {
            for (const QFileInfo& entry : sessionFolderEntries(m_sessionFolder, QDir::Files | QDir::Dirs)) {
                QString unreadable;
                bool tooLong = false;
                if (ReadSessionFile(entry, unreadable, tooLong))
                    continue;
                // Kept aside, a damaged file outlives the clearing of the session files that
                // follows every restore, and the next start reads it no more; so does one that
                // cannot be read, which the clearing would remove.
                m_keptAside.append(
                    {entry.filePath(), AppInit::KeepDamagedFile(entry.filePath()), unreadable, tooLong});
            }
        },
        sessionDetail);
    // What the user is told of the files is logged once, in the same words, as every store logs
    // what stands at its file's place.
    if (const QString notice = DamageNotice(); !notice.isEmpty())
        AppInit::LogError(notice, ErrorNumber::PathFileAccess,
                          QStringLiteral("CSessionManager.LoadLastSession()"));
}

bool CSessionManager::ReadSessionFile(const QFileInfo& entry, QString& unreadable, bool& tooLong)
{
    // A folder, a pipe or a device among the files is no window's file: damaged.
    const RegularFile::Contents file = RegularFile::Read(entry.filePath(), kLargestFile);
    if (file.notAFile())
        return false;
    if (!file.read()) {
        unreadable = file.why();
        return false;
    }
    QString text = AnsiCodec::fromFileBytes(file.bytes);
    // Every line is written with its end: a last line without one was cut short, and an address
    // cut short would open another page than the window showed.
    if (!text.endsWith(u'\n'))
        text.truncate(text.lastIndexOf(u'\n') + 1);
    const AppInit::IniSection section(text, kSection);
    // Every value is read back whole, as the window wrote it; a missing key is empty.
    const auto value = [&section](const QString& key) { return section.value(key).value_or(QString()); };
    const QString url = value(QStringLiteral("URL"));
    // No address is written with a NUL in it: one there is what a damaged disk left. No window
    // shows an address longer than the engine takes, and cut it would be another.
    if (url.isEmpty() || url.contains(QChar(0)))
        return false;
    if (url.size() > kLongestAddress) {
        // Whole, but no window opens it: said as it is, not as damage.
        tooLong = true;
        return false;
    }
    HistoryItem item;
    item.setURL(url);
    item.setFilename(entry.fileName());
    const QString title = value(QStringLiteral("Title"));
    if (!title.isEmpty())
        item.setTitle(title);
    const QString rss = value(QStringLiteral("IsRSS"));
    if (!rss.isEmpty())
        item.setIsRSS(rss == QLatin1String("1"));
    const QString popup = value(QStringLiteral("IsPopup"));
    if (!popup.isEmpty())
        item.setIsPopup(popup == QLatin1String("1"));
    m_sessionItems.append(item);
    return true;
}

QString CSessionManager::DamageNotice() const
{
    if (m_keptAside.isEmpty())
        return {};
    QStringList lines;
    for (const KeptAside& file : m_keptAside) {
        if (file.tooLong && !file.keptAs.isEmpty())
            lines.append(QStringLiteral("The file \"%1\" holds an address longer than %2 characters, "
                                        "which no window opens. It was kept as \"%3\".")
                             .arg(QDir::toNativeSeparators(file.path))
                             .arg(kLongestAddress)
                             .arg(QDir::toNativeSeparators(file.keptAs)));
        else if (file.unreadable.isEmpty() || file.keptAs.isEmpty())
            lines.append(AppInit::DamagedFileText(file.path, file.keptAs));
        else
            lines.append(QStringLiteral("The file \"%1\" cannot be read: %2. It was kept as \"%3\".")
                             .arg(QDir::toNativeSeparators(file.path), file.unreadable,
                                  QDir::toNativeSeparators(file.keptAs)));
    }
    lines.append(m_keptAside.size() == 1
                     ? QStringLiteral("Its window of the last session cannot be reopened.")
                     : QStringLiteral("Their windows of the last session cannot be reopened."));
    return lines.join('\n');
}

void CSessionManager::InitSession(PreferExt& prefExt)
{
    m_forceReload = false;
    // A folder standing where a session file belongs is read (and kept aside) as a pipe there is.
    const bool entries = !sessionFolderEntries(m_sessionFolder, QDir::Files | QDir::Dirs).isEmpty();
    if ((prefExt.LastSessionReload() != 0 || prefExt.SessionReload() != 0) && entries) {
        m_forceReload = SessionLogExists();
        LoadLastSession();
    }
    // The files of a run that ended abnormally are the only copy of its windows: they stay
    // until the user has answered the restore question.
    m_awaitsRestoreAnswer = m_forceReload;
    if (prefExt.LastSessionReload() == 0 && !m_awaitsRestoreAnswer)
        KillUrlSessionFiles();
    prefExt.setSessionReload(kTrue);
    prefExt.SavePrefExt();
}

void CSessionManager::ClearAnsweredSession(const QList<HistoryItem>& reopening)
{
    m_awaitsRestoreAnswer = false;
    QSet<QString> kept;
    for (const HistoryItem& entry : reopening)
        kept.insert(entry.Filename());
    KillSessionFilesExcept(kept);
}

void CSessionManager::HandOver(const HistoryItem& entry, const QString& windowName)
{
    if (!entry.Filename().isEmpty())
        takeOver(entry.Filename(), windowName);
}

void CSessionManager::takeOver(const QString& entryFile, const QString& windowName)
{
    const QString taken = m_sessionFolder + '/' + entryFile;
    const QString own = m_sessionFolder + '/' + windowName + ".url";
    if (taken == own)
        return;
    // A rename replaces the target in one step: there is never a moment without the entry. What
    // stands under the window's name is replaced only when this run wrote it there: the window's
    // own file.
    int error = 0;
    if (m_writtenNames.contains(windowName))
        error = ::rename(QFile::encodeName(taken).constData(), QFile::encodeName(own).constData()) == 0
                    ? 0
                    : errno;
    else
        error = AtomicSave::renameWithoutReplacing(taken, own);
    // No file of the entry: it was taken over already (by the window's first write).
    if (error == 0 || error == ENOENT)
        return;
    const QString reason = error == EEXIST ? QStringLiteral("the name is another entry's")
                                           : QString::fromLocal8Bit(std::strerror(error));
    logFailure(reason + " (" + QDir::toNativeSeparators(taken) + " -> " + QDir::toNativeSeparators(own) + ")",
               "CSessionManager.HandOver()");
}

void CSessionManager::KillEntryFiles(const QList<HistoryItem>& entries)
{
    for (const HistoryItem& entry : entries) {
        if (!entry.Filename().isEmpty())
            AppInit::KillFile(m_sessionFolder + '/' + entry.Filename());
    }
}

void CSessionManager::RestoreUrlSessionFiles()
{
    KillUrlSessionFiles();
    // Each entry goes back under the very name it was read from (extension included), so the
    // next start finds the same files again.
    for (const HistoryItem& item : m_sessionItems)
        WriteSessionFile(m_sessionFolder + '/' + item.Filename(), item.Title(), item.URL(), item.IsRSS(),
                         item.IsPopup());
}
