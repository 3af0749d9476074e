#pragma once

#include <QString>
#include <QWebEngineUrlSchemeHandler>

class QUrl;

// The scheme of the pages the program makes itself. "vantrel://<host>/<path>" serves, in this
// order: a page the program wrote (GeneratedPageStore, host "written"), a file of a folder the
// program named (GeneratedPageStore::ServeFolder, the pictures of its pages), or the resource
// ":/vantrel/pages/<host>/<path>", so a subsystem may keep a page's HTML, scripts and styles as
// resource files beside its code, under the prefix "/vantrel/pages/<host>". Only the program
// and the scheme's own pages reach it: pages from the network can neither open nor embed these
// pages, and these pages reach no local file.
class GeneratedPageScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    static constexpr const char* kScheme = "vantrel";

    // Makes the scheme known to the engine; must run before the engine's first profile is made,
    // and the program does so before its application object. Later calls do nothing.
    static void registerScheme();

    // The resource behind an address of the scheme; "" for another scheme, a missing host, or
    // a path that leaves its host's folder.
    static QString ResourcePath(const QUrl& url);

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
