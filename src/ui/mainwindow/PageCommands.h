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
    // The mailto: address of a link: for an HTML document the title as subject (a blank for an
    // empty one) and the address as body, else the body alone; both percent-encoded, so that
    // neither can add fields of its own.
    static QString MailtoLink(const QString& url, bool html, const QString& title);

    static bool HasDocument(const frmBrowser* window);
};
