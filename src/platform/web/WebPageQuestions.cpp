/*
 * Answers what the engine asks while a page loads: a signal arrives, a dialog puts the question,
 * and the answer goes back to the engine before the slot returns. Answers about a site are kept in
 * the WebSiteDecisions of the page's profile, while the last log-in belongs to a single load.
 * Loading again rests on a chain: the interceptor reports the method of each request for the page
 * itself, documentShown fixes the latest one for the document now shown, and mayLoadAgain asks
 * when that was POST.
 */
#include "WebPageQuestions.h"

#include "WebBrowserControl.h"
#include "WebSiteDecisions.h"
#include "platform/ui/Dialogs.h"

#include <QAuthenticator>
#include <QPointer>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>
#include <utility>

namespace {

// Each phrase completes the sentence "%1 wants to %2." in askPermission, as in "wants to use your
// camera"; a feature without a case gets the general phrase at the end.
QString featureWish(QWebEnginePage::Feature feature)
{
    switch (feature) {
    case QWebEnginePage::Notifications:
        return QStringLiteral("show notifications");
    case QWebEnginePage::Geolocation:
        return QStringLiteral("know your location");
    case QWebEnginePage::MediaAudioCapture:
        return QStringLiteral("use your microphone");
    case QWebEnginePage::MediaVideoCapture:
        return QStringLiteral("use your camera");
    case QWebEnginePage::MediaAudioVideoCapture:
        return QStringLiteral("use your camera and microphone");
    case QWebEnginePage::MouseLock:
        return QStringLiteral("hide and hold your mouse pointer");
    case QWebEnginePage::DesktopVideoCapture:
        return QStringLiteral("see your screen");
    case QWebEnginePage::DesktopAudioVideoCapture:
        return QStringLiteral("see your screen and hear its sound");
    }
    return QStringLiteral("use a device of this computer");
}

// Tells the method of each request of a page for the page itself, a redirect's included: only
// the engine's requests say whether a document came from data sent to its server.
class PageRequestMethods : public QWebEngineUrlRequestInterceptor
{
public:
    // The page is the parent and deletes this object, so the constructor of WebPageQuestions can
    // create it without keeping a pointer.
    PageRequestMethods(QWebEnginePage& page, std::function<void(const QByteArray&)> told)
        : QWebEngineUrlRequestInterceptor(&page), m_told(std::move(told))
    {
        page.setUrlRequestInterceptor(this);
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        // Images, scripts and frames are requested after the document and would overwrite its
        // method.
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            m_told(info.requestMethod());
    }

private:
    std::function<void(const QByteArray&)> m_told;
};

} // namespace

WebPageQuestions::WebPageQuestions(WebBrowserControl& control, QWebEnginePage& page)
    : QObject(&control), m_control(control), m_page(page)
{
    // A server's question carries no proxy host; the empty string makes askLogIn word it for a
    // server.
    connect(
        &page, &QWebEnginePage::authenticationRequired, this,
        [this](const QUrl& url, QAuthenticator* authenticator) { askLogIn(url, authenticator, QString()); });
    connect(&page, &QWebEnginePage::proxyAuthenticationRequired, this, &WebPageQuestions::askLogIn);
    // With the load over, a later question for the same realm is a new one, not a sign of a
    // refused password.
    connect(&page, &QWebEnginePage::loadFinished, this, [this] { m_lastLogIn.reset(); });
    connect(&page, &QWebEnginePage::certificateError, this, &WebPageQuestions::askCertificate);
    connect(&page, &QWebEnginePage::featurePermissionRequested, this, &WebPageQuestions::askPermission);
    new PageRequestMethods(page, [this](const QByteArray& method) { m_pageRequestMethod = method; });
    connect(&page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // A failed load without an error page brings no new document, so the state of the one
        // shown stays.
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
            (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.isErrorPage()))
            documentShown();
    });
}

void WebPageQuestions::documentShown()
{
    // A POST answered by a redirect that is followed with GET leaves GET as the last method, so
    // the page reached loads again without a question.
    m_showsAnswerToSentData = m_pageRequestMethod == "POST";
    m_sendingAgainRefused = false;
}

bool WebPageQuestions::mayLoadAgain(bool askedByHand)
{
    if (!m_showsAnswerToSentData)
        return true;
    // The box runs an event loop, in which a timed refresh can come back here; it gets false
    // rather than a second box. After a No, a reload not asked by hand gets false at once, while
    // one asked by hand brings the question again.
    if (m_askingToSendAgain || (m_sendingAgainRefused && !askedByHand))
        return false;
    m_askingToSendAgain = true;
    // The control, and this object as its child, may be deleted while the box is up; after that no
    // member may be touched.
    const QPointer<WebPageQuestions> alive(this);
    const QString text =
        QStringLiteral("To show this page again, the data you sent to get it (a form you filled in, for "
                       "example) must be sent again. If it placed an order or made a payment, sending it "
                       "again may do that a second time.\n\nSend the data again?");
    // A question the system's request to end the program closed is no Yes.
    const bool yes =
        ShowMessage(m_control.window(), QMessageBox::Question, QStringLiteral("Send Data Again"), text,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    if (!alive)
        return false;
    m_askingToSendAgain = false;
    m_sendingAgainRefused = !yes;
    return yes;
}

bool WebPageQuestions::certificateOverridden(const QUrl& url) const
{
    return m_certificateError || WebSiteDecisions::of(m_page.profile()).certificateAccepted(url);
}

bool WebPageQuestions::takeRefusedCertificate(const QUrl& url)
{
    // Without the test for empty, an empty url would match when no refusal is pending. A different
    // url leaves the refusal in place.
    if (m_refusedCertificate.isEmpty() || m_refusedCertificate != url)
        return false;
    m_refusedCertificate.clear();
    return true;
}

void WebPageQuestions::askLogIn(const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost)
{
    const QString text =
        proxyHost.isEmpty()
            ? QStringLiteral("The server %1 asks for a user name and password.\nIt says: \"%2\"")
                  .arg(url.host(), authenticator->realm())
            : QStringLiteral("The proxy %1 asks for a user name and password.\nIt says: \"%2\"")
                  .arg(proxyHost, authenticator->realm());
    // Only scheme, host and port remain, so two pages of one server count as the same asker.
    const QString asker =
        proxyHost.isEmpty()
            ? url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                  .toString()
            : proxyHost;
    const bool askedAgain =
        m_lastLogIn && m_lastLogIn->asker == asker && m_lastLogIn->realm == authenticator->realm();
    QString user = askedAgain ? m_lastLogIn->user : authenticator->user();
    QString password;
    const QString shown =
        askedAgain ? text + QStringLiteral("\n\nThe user name or password of the last try was not accepted.")
                   : text;
    // The engine reads the authenticator once this slot returns, so the dialog must finish within
    // the call.
    if (Dialogs::current().logIn(m_control.window(), QStringLiteral("Log in"), shown, user, password)) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
        m_lastLogIn = LogInTry{asker, authenticator->realm(), user};
    } else {
        // An empty authenticator cancels: the engine shows what the server answered.
        *authenticator = QAuthenticator();
        m_lastLogIn.reset();
    }
}

void WebPageQuestions::askCertificate(const QWebEngineCertificateError& error)
{
    m_certificateError = true;
    if (!error.isOverridable())
        return; // the engine refuses it and shows why
    // The signal hands over a const error; the copy refers to the same pending decision, and
    // deferring it keeps that open while the box waits.
    QWebEngineCertificateError pending = error;
    pending.defer();
    const QString text = QStringLiteral("The certificate of %1 is not valid:\n%2\n\nSomeone may be "
                                        "impersonating the site. Go on to %1 anyway?\n\n"
                                        "Choose No to go back (recommended).")
                             .arg(error.url().host(), error.description());
    const auto answer =
        ShowMessage(m_control.window(), QMessageBox::Warning, QStringLiteral("Security warning"), text,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        WebSiteDecisions::of(m_page.profile()).acceptCertificateOf(error.url());
        pending.acceptCertificate();
    } else {
        // Noted before the rejection, so that takeRefusedCertificate finds it however soon the
        // load fails.
        m_refusedCertificate = error.url();
        pending.rejectCertificate();
    }
}

void WebPageQuestions::askPermission(const QUrl& origin, QWebEnginePage::Feature feature)
{
    WebSiteDecisions& decisions = WebSiteDecisions::of(m_page.profile());
    // A negative number means no answer yet, 0 a refusal, others a grant. Silent refuses without
    // storing it, so the user can still be asked once the control is no longer silent.
    int allowed = m_control.Silent() ? 0 : decisions.permission(origin, feature);
    if (allowed < 0) {
        const QString text = QStringLiteral("%1 wants to %2.\n\nAllow it?")
                                 .arg(origin.toString(QUrl::RemovePath), featureWish(feature));
        allowed = ShowMessage(m_control.window(), QMessageBox::Question, QStringLiteral("Permission"), text,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
        decisions.setPermission(origin, feature, allowed);
    }
    m_page.setFeaturePermission(origin, feature,
                                allowed ? QWebEnginePage::PermissionGrantedByUser
                                        : QWebEnginePage::PermissionDeniedByUser);
}
