#include "history/CSessionManager.h"

#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ShellHelpers.h"
#include "app/TextHelpers.h"
#include "platform/AnsiCodec.h"

#include <QSaveFile>

void CSessionManager::AddItem(const QString& fileName, const QString& url, const QString& title, bool bRss,
                              bool bPopup)
{
    CreateInternetShortcut(fileName, title, url, bRss, bPopup);
}

void CSessionManager::CreateInternetShortcut(const QString& fileName, const QString& title, const QString& url,
                                             bool bRss, bool bPopup)
{
    const QString path = m_sessionFolder + '/' + fileName + ".url";
    if (AppInit::FileExists(path))
        AppInit::KillFile(path);

    const QString upper = url.toUpper();
    if (upper.contains(QStringLiteral("JAVASCRIPT:")) || upper.contains(QStringLiteral("MAILTO:")))
        return;
    if (AppInit::IsShellNamespacePath(url) && AppInit::IsWinXPOrLater())
        return;

    // One line each; a line break inside a value would start a line of its own in the file.
    auto oneLine = [](QString text) { return text.replace('\r', ' ').replace('\n', ' '); };
    const QString content = "[InternetShortcut]\r\n"
                            "URL=" + oneLine(url) + "\r\n"
                            "Title=" + oneLine(title) + "\r\n"
                            "IsRSS=" + (bRss ? "1" : "0") + "\r\n"
                            "IsPopup=" + (bPopup ? "1" : "0") + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(AnsiCodec::fromUnicode(content)) < 0 || !file.commit())
        AppInit::LogError(file.errorString() + "(CSessionManager)", 0,
                          QStringLiteral("CSessionManager.CreateInternetShortcut()"));
}
