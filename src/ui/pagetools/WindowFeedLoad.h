#pragma once

#include <QObject>
#include <functional>

class AbstractXmlLoader;
class frmBrowser;

// The feed document of one browser window, a child of the window: the document of the load in
// progress (oXmlFeedDoc), made by the window's control so that its requests carry the page's
// cookies. Only the window's newest document reaches the window: one that was released (a new
// load began, or the load was aborted and done with) tells nothing more, and every document goes
// with its window.
class WindowFeedLoad : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(AbstractXmlLoader& document)>;

    // The window's feed load, made with its first use.
    static WindowFeedLoad& Of(frmBrowser& window);
    // The window's feed load, or none before the window loaded a feed.
    static WindowFeedLoad* Find(frmBrowser& window);

    // A new document for the window, in place of the one before it (released), not yet loading;
    // completed runs once its load completes, unless it was released before.
    AbstractXmlLoader& NewDocument(Completion completed);
    // The document of the load in progress; none when none is pending.
    AbstractXmlLoader* Document() const { return oXmlFeedDoc; }
    // Aborts the load in progress unless it has completed; its completion comes as any other.
    void Abort();
    // Aborts the document's load unless it has completed and lets go of it: nothing of it
    // reaches the window any more.
    void Release();

private:
    explicit WindowFeedLoad(frmBrowser& window);

    frmBrowser& m_window;
    AbstractXmlLoader* oXmlFeedDoc = nullptr;
};
