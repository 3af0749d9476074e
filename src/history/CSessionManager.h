#pragma once

#include <QString>

// The session files: one small Internet-shortcut file per open browser window, recording the
// address it shows, its caption and two flags, in the session folder beside the crash marker.
class CSessionManager
{
public:
    QString SessionFolder() const { return m_sessionFolder; }
    void setSessionFolder(const QString& folder) { m_sessionFolder = folder; }

    // Rewrites <SessionFolder>/<fileName>.url for a window.
    void AddItem(const QString& fileName, const QString& url, const QString& title, bool bRss, bool bPopup);

private:
    void CreateInternetShortcut(const QString& fileName, const QString& title, const QString& url, bool bRss,
                                bool bPopup);

    QString m_sessionFolder;
};
