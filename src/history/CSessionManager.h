#pragma once

#include "history/HistoryItem.h"

#include <QList>
#include <QSet>
#include <QString>

#include <utility>

class PreferExt;
class QFileInfo;

// The session files: one small Internet-shortcut file per open browser window, recording the
// address it shows, its caption and two flags, in the session folder beside the crash marker
// session.log. At start-up it decides whether the previous run ended abnormally and keeps
// that run's entries in memory for the restore. One instance, made by the start-up of the
// first instance and kept until the process ends.
class CSessionManager
{
public:
    // The longest address the web engine takes: a session file keeps and gives back any address
    // a window can show.
    static constexpr qsizetype kLongestAddress = qsizetype(2) * 1024 * 1024;
    // The largest session file read: an address of the longest kind in UTF-8 (up to three bytes
    // a character) with room for its title. A larger file is no window's.
    static constexpr qint64 kLargestFile = qint64(8) * 1024 * 1024;

    CSessionManager() = default;
    // Termination: after an interrupted reload the reloaded session is written back, so the
    // next start finds it again.
    ~CSessionManager();
    CSessionManager(const CSessionManager&) = delete;
    CSessionManager& operator=(const CSessionManager&) = delete;

    // Set while the last session is reopened and a close of the program was asked.
    bool RestoreFlag() const { return m_restoreFlag; }
    void setRestoreFlag(bool value) { m_restoreFlag = value; }
    // The previous run ended abnormally and left session files (decided by InitSession).
    bool ForceReload() const { return m_forceReload; }
    void setForceReload(bool value) { m_forceReload = value; }
    QString SessionFolder() const { return m_sessionFolder; }
    void setSessionFolder(const QString& folder) { m_sessionFolder = folder; }
    // The last session's entries (URL, Title, IsRSS, IsPopup, Filename), in reading order.
    const QList<HistoryItem>& SessionItems() const { return m_sessionItems; }

    // Rewrites <SessionFolder>/<fileName>.url for a window.
    void AddItem(const QString& fileName, const QString& url, const QString& title, bool bRss, bool bPopup);
    // Whether a new window may take the name for its entry: no entry of the last session bears
    // it, and nothing stands at its file's place in the session folder. A start whose process
    // number an earlier one had (always inside a process namespace) counts its windows' names as
    // that start did, while that start's entries still wait for their windows.
    bool IsFreeWindowName(const QString& windowName) const;
    // Deletes the session files and writes one for each entry of SessionItems.
    void RestoreUrlSessionFiles();
    // The start-up step: sets ForceReload, reads the last session, clears its files unless
    // the last session is to be reloaded or the previous run ended abnormally, and sets the
    // running mark.
    void InitSession(PreferExt& prefExt);
    // The previous run ended abnormally and the user has not yet answered whether to restore
    // it: until then its session files, the crash marker and the running mark stay as that run
    // left them, whatever ends this run, so the next start asks again.
    bool AwaitsRestoreAnswer() const { return m_awaitsRestoreAnswer; }
    // The user answered, and the answer is carried out now: the last session's files go (its
    // entries stay in memory), except those of the entries about to reopen, which stay until
    // their windows take them over (HandOver); from here on this run ends as any other.
    void ClearAnsweredSession(const QList<HistoryItem>& reopening = {});
    // The window named windowName (the name it gives AddItem) reopened the entry and takes its
    // file over: renamed in one step to the window's own, over what the window wrote of its
    // first address. A kill at any moment of a reopening finds each entry once, under its old
    // name or its window's. Only a file this run wrote under the window's name is replaced: a
    // file it did not make there (another entry) stays, and so does the entry, under its name.
    void HandOver(const HistoryItem& entry, const QString& windowName);
    // A window is about to be made to reopen the entry: the first entry a new window writes (its
    // first address) takes the entry's file over first (as HandOver does), so that a kill between
    // the window's first write and HandOver finds the entry once, not twice. Until HandOver, or
    // ReopeningNone when no window was made.
    void ReopeningEntry(const HistoryItem& entry) { m_reopening = entry.Filename(); }
    void ReopeningNone() { m_reopening.clear(); }
    // Deletes the files of entries no window reopened.
    void KillEntryFiles(const QList<HistoryItem>& entries);
    // Deletes every session file; session.log and every other file of the folder stay, and so
    // does a link or a folder of a session file's name, which AppInit::KillFile logs by its path.
    void KillUrlSessionFiles();
    // Reads the session files into SessionItems: only the files named as AddItem names them
    // ("<window number>.url"); nothing else of the folder is a window, whatever it holds. A
    // session file that gives no window back (no readable address, one longer than kLongestAddress, a file
    // larger than kLargestFile, unreadable, a folder in its place) is kept aside
    // (AppInit::KeepDamagedFile) so that no later clearing deletes it; a link to such a file is not
    // moved, and no clearing removes it (AppInit::KillFile). What DamageNotice then tells is
    // logged once, in its words.
    void LoadLastSession();
    // What the user is told, once, about the session files LoadLastSession kept aside: one text
    // naming them all; empty when every one read well.
    QString DamageNotice() const;

private:
    bool SessionLogExists() const;
    // Deletes the session files but those named in kept.
    void KillSessionFilesExcept(const QSet<QString>& kept);
    // Reads one entry of the folder; false when it gives no window back, and then why when the
    // file itself could not be read (not a word when its content is damaged), or tooLong when it
    // is whole but its address longer than any window opens.
    bool ReadSessionFile(const QFileInfo& entry, QString& unreadable, bool& tooLong);
    // Renames the entry's file to the window's, replacing only a file this run wrote there.
    void takeOver(const QString& entryFile, const QString& windowName);
    // Replaces the session file at a full path; a script, mail or shell-folder address leaves
    // none.
    void WriteSessionFile(const QString& path, const QString& title, const QString& url, bool bRss,
                          bool bPopup);

    bool m_restoreFlag = false;
    bool m_forceReload = false;
    bool m_awaitsRestoreAnswer = false;
    QString m_sessionFolder;
    QList<HistoryItem> m_sessionItems;
    // The names AddItem wrote a window's file under in this run.
    QSet<QString> m_writtenNames;
    // The file of the entry the window being made reopens (ReopeningEntry).
    QString m_reopening;
    // A session file of the last load that gave no window back: the path it had, the one it was
    // kept under (empty when it could not be moved) and why it could not be read (empty when it
    // was, and is damaged).
    struct KeptAside
    {
        QString path;
        QString keptAs;
        QString unreadable;
        bool tooLong = false; // whole, with an address longer than kLongestAddress
    };
    QList<KeptAside> m_keptAside;
};
