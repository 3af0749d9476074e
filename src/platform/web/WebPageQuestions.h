#pragma once

#include <QObject>
#include <QUrl>
#include <QWebEnginePage>

class QAuthenticator;
class QWebEngineCertificateError;
class WebBrowserControl;

// What a page's loads ask of the user, asked the way a desktop browser asks: a user name and
// password for a server or a proxy, whether to go on to a site whose certificate is not
// valid (going back is the default), and whether a site may use the camera, the microphone,
// the location, notifications or the screen (refused unless the user says yes; asked once
// per site and run, and never under the control's Silent).
class WebPageQuestions : public QObject
{
    Q_OBJECT

public:
    WebPageQuestions(WebBrowserControl& control, QWebEnginePage& page);

    // A new load of the page starts: no certificate error seen for it yet.
    void loadStarted() { m_certificateError = false; }
    // The page at url was reached past a certificate the user let through (now or earlier in
    // the run), so it does not count as secure.
    bool certificateOverridden(const QUrl& url) const;
    // Whether the load of url failed because the user refused its certificate (asked once).
    bool takeRefusedCertificate(const QUrl& url);

private:
    void askLogIn(const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost);
    void askCertificate(const QWebEngineCertificateError& error);
    void askPermission(const QUrl& origin, QWebEnginePage::Feature feature);

    WebBrowserControl& m_control;
    QWebEnginePage& m_page;
    bool m_certificateError = false;
    QUrl m_refusedCertificate;
};
