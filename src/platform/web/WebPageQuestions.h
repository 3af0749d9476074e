#pragma once

#include <QObject>
#include <QUrl>
#include <QWebEnginePage>

#include <optional>

class QAuthenticator;
class QWebEngineCertificateError;
class WebBrowserControl;

// What a page's loads ask of the user, asked the way a desktop browser asks: a user name and
// password for a server or a proxy (asked again, the dialog says that the last try was not
// accepted and proposes its user name), whether to go on to a site whose certificate is not
// valid (going back is the default), and whether a site may use the camera, the microphone,
// the location, notifications or the screen (refused unless the user says yes; asked once
// per site and run, and never under the control's Silent), and whether to send a form's data
// again to load its answer again.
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
    // The page is to be loaded again. A page that answered data sent to its server (a form
    // sent with POST) comes again only when that data is sent again, which may repeat what it
    // did (an order, a payment): the user is asked first, No being the default. False when the
    // page is to stay as it is; a question already open answers a second reload so. A No is the
    // user's answer for the page shown: a reload not asked by hand (the timed refresh, the
    // page's own) takes it without asking again, until another page shows.
    bool mayLoadAgain(bool askedByHand);
    // The document shown answers data sent to its server.
    bool showsAnswerToSentData() const { return m_showsAnswerToSentData; }

private:
    void askLogIn(const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost);
    void askCertificate(const QWebEngineCertificateError& error);
    void askPermission(const QUrl& origin, QWebEnginePage::Feature feature);
    // The engine showed a document in the page (the answer to the last request for the page
    // itself, or the engine's page about why that request failed).
    void documentShown();

    // A log-in answered for a server's (or a proxy's) realm, until the load that asked for it
    // finishes or the user cancels: the engine asks again for the same realm only when the
    // server refused the answer.
    struct LogInTry
    {
        QString asker;
        QString realm;
        QString user;
    };

    WebBrowserControl& m_control;
    QWebEnginePage& m_page;
    std::optional<LogInTry> m_lastLogIn;
    bool m_certificateError = false;
    QUrl m_refusedCertificate;
    // The method of the last request for the page itself (not its parts), after redirects.
    QByteArray m_pageRequestMethod;
    bool m_showsAnswerToSentData = false;
    bool m_askingToSendAgain = false;
    // The user answered No to sending the data of the page shown again.
    bool m_sendingAgainRefused = false;
};
