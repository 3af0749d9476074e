#pragma once

#include <QString>

class QWidget;
class frmBrowser;

// The file and print commands on a browser window's page. Each does nothing for a
// window without a document.
class PageCommands
{
public:
    // Asks for the file in the save-file dialog, proposing the page's title in the Downloads
    // folder.
    void SaveWebPage(frmBrowser* window) const;
    void PrintActive(frmBrowser* window) const;
    void PrintPreviewActive(frmBrowser* window) const;
    void PageSetupActive(frmBrowser* window) const;

    static bool HasDocument(const frmBrowser* window);
};
