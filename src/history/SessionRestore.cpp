#include "history/SessionRestore.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "history/CSessionManager.h"

#include <QCoreApplication>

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

} // namespace

SessionRestore::SessionRestore(CSessionManager& sessions, SessionRestoreHost& windows)
    : m_sessions(sessions), m_windows(windows)
{}

void SessionRestore::OpenEntry(const HistoryItem& entry)
{
    const QString trimmed = entry.URL().trimmed();
    if (entry.IsRSS()) {
        m_windows.OpenXmlFeedBkm(trimmed);
    } else if (m_windows.IsWMPUrl(trimmed)) {
        // Only the first media window of a restore starts playing by itself.
        m_windows.OpenWMPWindow(trimmed, m_mediaOpened);
        m_mediaOpened = true;
    } else {
        m_windows.VisitUrl(entry.URL());
    }
}

void SessionRestore::ReopenSessionItems(const QList<int>& entries)
{
    // The user's choice: the old files go before any window reopens, so every reopened window
    // keeps the file it writes itself.
    m_sessions.ClearAnsweredSession();
    const QList<HistoryItem>& items = m_sessions.SessionItems();
    bool feedOpened = false;
    for (int number : entries) {
        if (number < 1 || number > items.size())
            continue;
        HourglassGuard hourglass(m_windows);
        const int openBefore = m_windows.Count();
        const HistoryItem& entry = items.at(number - 1);
        OpenEntry(entry);
        feedOpened = feedOpened || entry.IsRSS();
        // The window maker refused this entry with its message; no further entry is tried.
        if (openBefore >= m_windows.MaxBrowser())
            break;
        if (!feedOpened)
            m_windows.MaximizeActive();
        QCoreApplication::processEvents();
    }
}

void SessionRestore::RestoreLastSession()
{
    const AppInit::BusyGuard busy;
    HourglassGuard hourglass(m_windows);
    AppInit::RunLogged(QStringLiteral("AppInit.RestoreLastSession()"), [&] {
        // The old files go first, so every reopened window keeps the file it writes itself.
        m_sessions.KillUrlSessionFiles();
        const QList<HistoryItem> items = m_sessions.SessionItems();
        for (qsizetype i = 0; i < items.size(); ++i) {
            m_sessions.setRestoreFlag(m_windows.IsClosing());
            const int openBefore = m_windows.Count();
            OpenEntry(items.at(i));
            if (openBefore >= m_windows.MaxBrowser())
                break;
            m_windows.MaximizeActive();
            if (i == 0) {
                m_windows.SetTabVisible();
                QCoreApplication::processEvents();
            }
        }
    });
}
