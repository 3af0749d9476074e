/*
 * Each page command runs inside MainWindowLink::Do, which gets the command's name and a lambda
 * that works on the MainWindow passed to it.
 */
#include "ui/pagetools/WindowPageTools.h"

#include "ui/pagetools/HomePageSetting.h"
#include "ui/pagetools/PictureListWindow.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"

void WindowPageTools::ShowHtmlCode()
{
    m_mainWindow.Do(QStringLiteral("mn_HTMLCode_Click()"),
                    [&](MainWindow& w) { m_sourceViewer.ShowHtmlCode(w); });
}

void WindowPageTools::ShowPictureList()
{
    m_mainWindow.Do(QStringLiteral("ShowPictureList()"),
                    [](MainWindow& w) { PictureListWindow::ShowPictureList(w); });
}

void WindowPageTools::ShowDocumentStructure()
{
    m_mainWindow.Do(QStringLiteral("ShowDocumentStructure()"),
                    [&](MainWindow& w) { m_documentStructure.ShowDocumentStructure(w); });
}

void WindowPageTools::SetActiveAsHomepage()
{
    // Without an active browser window nothing is set; with one, SetHomepage makes its own Do call
    // inside this one.
    m_mainWindow.Do(QStringLiteral("SetActiveAsHomepage()"), [&](MainWindow& w) {
        if (frmBrowser* window = w.ActiveBrowser())
            SetHomepage(*window);
    });
}

void WindowPageTools::SetHomepage(frmBrowser& window)
{
    // The setting goes through the main window's Prefer object; while Settings() gives null, the
    // request ends without effect.
    m_mainWindow.Do(QStringLiteral("SetHomepage()"), [&](MainWindow& w) {
        if (Prefer* prefer = w.Settings())
            HomePageSetting::SetHomepage(window, *prefer);
    });
}
