#pragma once

#include <QString>

class QWidget;
class frmBrowser;

// The file, print and send-link commands on a browser window's page. Each does nothing for a
// window without a document.
class PageCommands
{
public:
    // Asks for the file in the save-file dialog, proposing the page's title in the Downloads
    // folder.
    void SaveWebPage(frmBrowser* window) const;
    void SendLinkByMail(frmBrowser* window) const;
    void PrintActive(frmBrowser* window) const;
    void PrintPreviewActive(frmBrowser* window) const;
    void PageSetupActive(frmBrowser* window) const;

    // A mailto: address with the title as subject and the address as body, both
    // percent-encoded so that the title cannot add header fields of its own.
    static QString MailtoLink(const QString& title, const QString& url);
    static bool HasDocument(const frmBrowser* window);
};
