#include "history/SessionRestore.h"

#include "app/AppState.h"
#include "app/BrowserClassifiers.h"
#include "app/ErrorLog.h"
#include "history/CSessionManager.h"

#include <exception>

namespace {

// The pointer goes back to the default on every way out of one entry.
class HourglassGuard
{
public:
    explicit HourglassGuard(SessionRestoreHost& windows) : m_windows(windows)
    {
        m_windows.SetHourglass(true);
    }
    ~HourglassGuard() { m_windows.SetHourglass(false); }
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    SessionRestoreHost& m_windows;
};

// The window about to be made reopens the entry, on every way out of its making.
class ReopeningGuard
{
public:
    ReopeningGuard(CSessionManager& sessions, const HistoryItem& entry) : m_sessions(sessions)
    {
        m_sessions.ReopeningEntry(entry);
    }
    ~ReopeningGuard() { m_sessions.ReopeningNone(); }
    ReopeningGuard(const ReopeningGuard&) = delete;
    ReopeningGuard& operator=(const ReopeningGuard&) = delete;

private:
    CSessionManager& m_sessions;
};

} // namespace

SessionRestore::SessionRestore(CSessionManager& sessions, SessionRestoreHost& windows)
    : m_sessions(sessions), m_windows(windows)
{}

bool SessionRestore::OpenEntry(const HistoryItem& entry)
{
    const int openBefore = m_windows.Count();
    const ReopeningGuard reopening(m_sessions, entry);
    const QString trimmed = entry.URL().trimmed();
    if (entry.IsRSS()) {
        m_windows.OpenXmlFeedBkm(trimmed);
    } else if (m_windows.IsWMPUrl(trimmed)) {
        // Only the first media window of a restore starts playing by itself.
        m_windows.OpenWMPWindow(trimmed, m_mediaOpened);
        m_mediaOpened = true;
    } else if (BrowserClassifiers::IsLayoutTemplateFile(BrowserClassifiers::TrimChars(entry.URL()))) {
        // Only a typed address shows a layout file as a page: reopened through the window maker's
        // door it would be loaded as a layout, closing every window restored beside it.
        m_windows.VisitTypedUrl(entry.URL());
    } else {
        m_windows.VisitUrl(entry.URL());
    }
    if (m_windows.Count() <= openBefore)
        return false;
    m_sessions.HandOver(entry, m_windows.NewestWindowName());
    return true;
}

void SessionRestore::DropUnopened(const QList<HistoryItem>& unopened)
{
    // A program that is ending reopens them at its next start; the destructor of the session
    // manager writes every entry back after a close asked during the reload.
    if (m_windows.IsClosing() || AppInit::AskedToEnd())
        return;
    m_sessions.KillEntryFiles(unopened);
}

void SessionRestore::ReopenSessionItems(const QList<int>& entries)
{
    // The user's choice: the files of the entries not chosen go now; a chosen one stays until
    // its window takes it over.
    const QList<HistoryItem>& items = m_sessions.SessionItems();
    QList<HistoryItem> chosen;
    for (int number : entries) {
        if (number >= 1 && number <= items.size())
            chosen.append(items.at(number - 1));
    }
    m_sessions.ClearAnsweredSession(chosen);
    QList<HistoryItem> unopened;
    bool feedOpened = false;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        HourglassGuard hourglass(m_windows);
        const int openBefore = m_windows.Count();
        const HistoryItem& entry = chosen.at(i);
        if (!OpenEntry(entry))
            unopened.append(entry);
        feedOpened = feedOpened || entry.IsRSS();
        // The window maker refused this entry with its message; no further entry is tried.
        if (openBefore >= m_windows.MaxBrowser()) {
            unopened.append(chosen.mid(i + 1));
            break;
        }
        if (!feedOpened)
            m_windows.MaximizeActive();
        m_windows.LetNewestWindowAsk();
    }
    DropUnopened(unopened);
}

void SessionRestore::RestoreLastSession()
{
    const AppInit::BusyGuard busy;
    HourglassGuard hourglass(m_windows);
    AppInit::RunLogged(QStringLiteral("AppInit.RestoreLastSession()"), [&] {
        const QList<HistoryItem> items = m_sessions.SessionItems();
        QList<HistoryItem> unopened;
        for (qsizetype i = 0; i < items.size(); ++i) {
            m_sessions.setRestoreFlag(m_windows.IsClosing());
            const int openBefore = m_windows.Count();
            if (!OpenEntry(items.at(i)))
                unopened.append(items.at(i));
            if (openBefore >= m_windows.MaxBrowser()) {
                unopened.append(items.mid(i + 1));
                break;
            }
            m_windows.MaximizeActive();
            if (i == 0)
                m_windows.SetTabVisible();
            // Each page is asked for while the next windows are still being made, rather than
            // all of them once the last is.
            m_windows.LetNewestWindowAsk();
        }
        DropUnopened(unopened);
    });
}
