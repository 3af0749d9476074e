#pragma once

#include <QString>

class frmBrowser;

// How the main window makes its browser windows, as its window commands, drops and quick
// folder use it. The main window implements it; a window made here is registered and counted.
class BrowserMaker
{
public:
    virtual ~BrowserMaker() = default;

    // A new window starting at the address (the home page when it is empty), without its bars
    // when bNoToolbar is set; none at the window limit.
    virtual frmBrowser* CreateBrowser(const QString& sParent, bool bNoToolbar,
                                      const QString& startingAddress) = 0;
    // A new window on the address (the home page when it is empty), navigated to it.
    virtual void mn_Browser_Click(const QString& url) = 0;
    // A new window on the address with or without its address bar and toolbar; nothing for an
    // empty address.
    virtual void VisitUrl(const QString& sUrl, bool bAdress, bool bToolb) = 0;
    // The same, the address gone to as a typed one goes (frmBrowser::NavigateAsTyped): a layout
    // file shows as the page it is and is never loaded as a layout.
    virtual void VisitTypedUrl(const QString& sUrl, bool bAdress, bool bToolb) = 0;
};
