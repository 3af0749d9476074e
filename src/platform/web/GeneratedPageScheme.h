#pragma once

#include <QString>
#include <QWebEngineUrlSchemeHandler>

class QUrl;

// The scheme of the pages the program writes itself (the feed page, the media page, the
// document structure): "vantrel://<host>/<path>" serves the resource ":/vantrel/pages/<host>/<path>",
// so a subsystem keeps its page's HTML, scripts and styles as resource files beside its code,
// under the prefix "/vantrel/pages/<host>". Only the program navigates there: pages from the
// network can neither open nor embed these pages.
class GeneratedPageScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    static constexpr const char* kScheme = "vantrel";

    // Makes the scheme known to the engine; must run before the engine's first profile is made.
    static void registerScheme();

    // The resource behind an address of the scheme; "" for another scheme, a missing host, or
    // a path that leaves its host's folder.
    static QString ResourcePath(const QUrl& url);

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
