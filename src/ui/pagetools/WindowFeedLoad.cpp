#include "ui/pagetools/WindowFeedLoad.h"

#include "platform/AbstractXmlLoader.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"

WindowFeedLoad::WindowFeedLoad(frmBrowser& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("WindowFeedLoad"));
}

WindowFeedLoad& WindowFeedLoad::Of(frmBrowser& window)
{
    if (WindowFeedLoad* load = Find(window))
        return *load;
    return *new WindowFeedLoad(window);
}

WindowFeedLoad* WindowFeedLoad::Find(frmBrowser& window)
{
    return window.findChild<WindowFeedLoad*>(QString(), Qt::FindDirectChildrenOnly);
}

AbstractXmlLoader& WindowFeedLoad::NewDocument(Completion completed)
{
    Release();
    AbstractXmlLoader* document = m_window.brwWebBrowser->NewXmlLoader(this);
    oXmlFeedDoc = document;
    connect(document, &AbstractXmlLoader::onreadystatechange, this,
            [document, completed = std::move(completed)] {
                if (document->readyState() == AbstractXmlLoader::Completed)
                    completed(*document);
            });
    return *document;
}

void WindowFeedLoad::Abort()
{
    if (oXmlFeedDoc)
        oXmlFeedDoc->abort();
}

void WindowFeedLoad::Release()
{
    AbstractXmlLoader* document = std::exchange(oXmlFeedDoc, nullptr);
    if (!document)
        return;
    document->disconnect(this);
    document->abort();
    // Perhaps in the middle of telling its own completion.
    document->deleteLater();
}
