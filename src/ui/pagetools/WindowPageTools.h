#pragma once

#include "platform/DesktopPrograms.h"
#include "platform/MonotonicClock.h"
#include "ui/pagetools/DocumentStructureWindow.h"
#include "ui/pagetools/OpenAllCommands.h"
#include "ui/pagetools/PageSourceViewer.h"
#include "ui/services/PageTools.h"

class MainWindowLink;

// The PageTools service: each command's work is in its own file (PictureListWindow,
// DocumentStructureWindow, PageSourceViewer, HomePageSetting, LinkTour, OpenAllCommands); this
// class reaches the main window for them. The link tour's and open-all's members are in
// WindowPageToolsTour.cpp.
class WindowPageTools : public PageTools
{
public:
    explicit WindowPageTools(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    void ShowHtmlCode() override;
    void ShowPictureList() override;
    void ShowDocumentStructure() override;
    void VisitAllLinks() override;
    void VisitAllFrameLinks() override;
    void SetActiveAsHomepage() override;
    void OpenAllLinksOfActive() override;
    void StartRoundtrip(frmBrowser& window) override;
    void StartFrameRoundtrip(frmBrowser& window) override;
    void SetHomepage(frmBrowser& window) override;
    void OpenAllLinks(frmBrowser& window) override;
    void OpenAllBookmarks(CBookmarkArchiv& archive, const QString& folderTag) override;
    void StartBookmarkRoundtrip(PageWindow& window, const QList<Bookmark>& tour) override;

private:
    MainWindowLink& m_mainWindow;
    DesktopPrograms m_desktop;
    PageSourceViewer m_sourceViewer{m_desktop};
    DocumentStructureWindow m_documentStructure;
    // Times how long a link tour waits for a page.
    MonotonicClock m_clock;
    OpenAllCommands m_openAll{m_mainWindow};
};
