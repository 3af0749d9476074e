#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Keeps web pages away from the program's built-in files: the engine serves every resource of
// the program under "qrc:" (its pictures, its page scripts), which a page from the network could
// otherwise show, embed or run, and so tell it is viewed in this program. As the program's own
// scheme (GeneratedPageScheme) does, only the program and the scheme's own pages reach it; the
// program serves what its pages need under its own scheme.
class BuiltInFilesGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    // What the engine tells of a request, as the guard reads it.
    struct Request
    {
        QUrl url;
        QUrl topPage;             // the top-level page the load is for (the engine's first party)
        QUrl initiator;           // the document that asks; empty for the program, and for a document
                                  // without an origin of its own (a sandboxed or data: frame)
        bool pageLoad = false;    // a top-level page of its own (the main frame)
        bool programLoad = false; // the user's own address, or back, forward or reload to one
    };

    // Whether the request may go ahead: a built-in file loads only into a top-level page that
    // is one itself, as the program's own load of it (a page of its own) or as a part of such
    // a page. Whom it is for decides, never an empty initiator alone.
    static bool MayLoad(const Request& request);

    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};
