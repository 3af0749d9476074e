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
    explicit HourglassGuard(const std::function<void(bool)>& hook) : m_hook(hook)
    {
        if (m_hook)
            m_hook(true);
    }
    ~HourglassGuard()
    {
        if (m_hook)
            m_hook(false);
    }
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    const std::function<void(bool)>& m_hook;
};

} // namespace

SessionRestore::SessionRestore(CSessionManager& sessions, Windows windows)
    : m_sessions(sessions), m_windows(std::move(windows))
{}

void SessionRestore::OpenEntry(const HistoryItem& entry)
{
    const QString trimmed = entry.URL().trimmed();
    if (entry.IsRSS()) {
        if (m_windows.OpenXmlFeedBkm)
            m_windows.OpenXmlFeedBkm(trimmed);
    } else if (m_windows.IsWMPUrl && m_windows.IsWMPUrl(trimmed)) {
        // Only the first media window of a restore starts playing by itself.
        if (m_windows.OpenWMPWindow)
            m_windows.OpenWMPWindow(trimmed, m_mediaOpened);
        m_mediaOpened = true;
    } else {
        if (m_windows.VisitUrl)
            m_windows.VisitUrl(entry.URL());
    }
}

void SessionRestore::ReopenSessionItems(const QList<int>& entries)
{
    const QList<HistoryItem>& items = m_sessions.SessionItems();
    bool feedOpened = false;
    for (int number : entries) {
        if (number < 1 || number > items.size())
            continue;
        HourglassGuard hourglass(m_windows.SetHourglass);
        const int openBefore = m_windows.Count ? m_windows.Count() : 0;
        const HistoryItem& entry = items.at(number - 1);
        OpenEntry(entry);
        feedOpened = feedOpened || entry.IsRSS();
        // The window maker refused this entry with its message; no further entry is tried.
        if (openBefore >= m_windows.MaxBrowser)
            break;
        if (!feedOpened && m_windows.MaximizeActive)
            m_windows.MaximizeActive();
        QCoreApplication::processEvents();
    }
}

void SessionRestore::RestoreLastSession()
{
    const AppInit::BusyGuard busy;
    HourglassGuard hourglass(m_windows.SetHourglass);
    AppInit::RunLogged(QStringLiteral("AppInit.RestoreLastSession()"), [&] {
        // The old files go first, so every reopened window keeps the file it writes itself.
        m_sessions.KillUrlSessionFiles();
        const QList<HistoryItem> items = m_sessions.SessionItems();
        for (qsizetype i = 0; i < items.size(); ++i) {
            m_sessions.setRestoreFlag(m_windows.IsClosing && m_windows.IsClosing());
            const int openBefore = m_windows.Count ? m_windows.Count() : 0;
            OpenEntry(items.at(i));
            if (openBefore >= m_windows.MaxBrowser)
                break;
            if (m_windows.MaximizeActive)
                m_windows.MaximizeActive();
            if (i == 0) {
                if (m_windows.SetTabVisible)
                    m_windows.SetTabVisible();
                QCoreApplication::processEvents();
            }
        }
    });
}
