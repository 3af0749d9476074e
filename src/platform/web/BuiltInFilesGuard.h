#pragma once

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
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};
