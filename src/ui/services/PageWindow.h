#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;
class QVariant;

// A browser window as the subsystems and the tool panel's pages reach it: what its page is and
// the few ways they steer it. The browser window implements it; they never include its class,
// so the window can change without them.
class PageWindow
{
public:
    virtual ~PageWindow() = default;

    // The window as an object, to follow whether it is still open (QPointer).
    virtual QObject* WindowObject() = 0;
    // The window's number, unique for the run.
    virtual qint64 WindowHandle() const = 0;

    // --- what the window shows
    // The title the window carries ("" while its page has none).
    virtual QString FormCaption() const = 0;
    // The address of the page shown.
    virtual QString LocationURL() const = 0;
    // The address a bookmark of the window keeps: a folder listing's path, a media window's
    // media, a feed window's feed, else the page's address.
    virtual QString BookmarkAddress() const = 0;
    // The feed the window shows; "" unless it is a feed window.
    virtual QString FeedAddress() const = 0;
    // A window a page opened (a pop-up).
    virtual bool IsPopupWindow() const = 0;
    // Whether its address bar and its toolbar are shown.
    virtual bool AdressbarShown() const = 0;
    virtual bool ToolbarShown() const = 0;
    // A local folder, shown as the engine's file listing.
    virtual bool IsFolder() const = 0;
    // An HTML document that has finished loading: no load is running, no folder is shown and
    // the last load's document was HTML.
    virtual bool ShowsLoadedHtml() const = 0;
    // The links of the page (or its focused frame), as the page's own script answers; the
    // answer reaches the callback once the page has given it, unless the context has gone.
    virtual void QueryPageLinks(QObject* context, std::function<void(const QVariant& answer)> answered) = 0;

    // --- steering it
    virtual void Navigate(const QString& sUrl) = 0;
    // Leaves a feed the window shows and navigates to the address as a page.
    virtual void NavigateAsPage(const QString& sUrl) = 0;
    virtual void SetFormCaption(const QString& sText) = 0;
    // Shows a page the program made as a write into the window's blank page (no session or
    // history entry); worldScript runs in the program's own script world once it is ready.
    virtual void WriteGeneratedPage(const QString& html, const QString& worldScript) = 0;
    // The keyboard focus into the address box, its whole address selected, when the address bar
    // is shown.
    virtual void FocusAddressBox() = 0;
};
