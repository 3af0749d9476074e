#pragma once

#include "platform/DesktopPrograms.h"
#include "ui/pagetools/DocumentStructureWindow.h"
#include "ui/pagetools/PageSourceViewer.h"
#include "ui/services/PageTools.h"

class MainWindowLink;

// The PageTools service: each command's work is in its own file (PictureListWindow,
// DocumentStructureWindow, PageSourceViewer, HomePageSetting); this class reaches the main window
// for them.
//
// Still marked as a stand-in: the link tour and opening all links or bookmarks do nothing yet.
class WindowPageTools : public PageTools, public NullService
{
public:
    explicit WindowPageTools(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    void ShowHtmlCode() override;
    void ShowPictureList() override;
    void ShowDocumentStructure() override;
    void VisitAllLinks() override {}
    void VisitAllFrameLinks() override {}
    void SetActiveAsHomepage() override;
    void OpenAllLinksOfActive() override {}
    void StartRoundtrip(frmBrowser&) override {}
    void StartFrameRoundtrip(frmBrowser&) override {}
    void SetHomepage(frmBrowser& window) override;
    void OpenAllLinks(frmBrowser&) override {}
    void OpenAllBookmarks(CBookmarkArchiv&, const QString&) override {}
    void StartBookmarkRoundtrip(frmBrowser&, const QList<Bookmark>&) override {}

private:
    MainWindowLink& m_mainWindow;
    DesktopPrograms m_desktop;
    PageSourceViewer m_sourceViewer{m_desktop};
    DocumentStructureWindow m_documentStructure;
};
