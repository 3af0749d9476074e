/*
 * Turns requests into entries a test can compare, and answers with values the test set beforehand.
 * Print, SaveAs and RunScript answer through zero-delay timers, so the caller has returned before
 * the result arrives and a test must let the event loop run to see it. The raise helpers work the
 * other way: they emit at once and read the answer that receivers left in the signal's reference
 * arguments.
 */
#include "FakeWebBrowserControl.h"

#include <QTimer>
#include <QVariant>

FakeWebBrowserControl::FakeWebBrowserControl(QWidget* parent) : AbstractWebBrowserControl(parent) {}

void FakeWebBrowserControl::Navigate(const QString& url)
{
    calls.append(QStringLiteral("Navigate ") + url);
}

void FakeWebBrowserControl::GoBack()
{
    calls.append(QStringLiteral("GoBack"));
}

void FakeWebBrowserControl::GoForward()
{
    calls.append(QStringLiteral("GoForward"));
}

void FakeWebBrowserControl::Stop()
{
    calls.append(QStringLiteral("Stop"));
}

void FakeWebBrowserControl::Refresh(bool completely)
{
    calls.append(completely ? QStringLiteral("Refresh completely") : QStringLiteral("Refresh"));
}

void FakeWebBrowserControl::RefreshOnTimer(bool completely)
{
    calls.append(completely ? QStringLiteral("Timed refresh completely") : QStringLiteral("Timed refresh"));
}

void FakeWebBrowserControl::FindText(const QString& text, bool backward)
{
    calls.append((backward ? QStringLiteral("FindText backward ") : QStringLiteral("FindText ")) + text);
}

void FakeWebBrowserControl::Print(QPrinter* /*printer*/)
{
    calls.append(QStringLiteral("Print"));
    // The outcome is copied now, so changing printSucceeds after the call only affects later
    // prints. With this control as the timer's context, nothing is emitted once it is destroyed.
    QTimer::singleShot(0, this, [this, success = printSucceeds] { Q_EMIT PrintFinished(success); });
}

void FakeWebBrowserControl::SaveAs(const QString& file, SaveFormat format)
{
    calls.append((format == SaveCompleteHtml ? QStringLiteral("SaveAs html ") : QStringLiteral("SaveAs ")) +
                 file);
    // The file name is captured by value because the caller's string may be gone when the timer
    // fires.
    QTimer::singleShot(0, this, [this, file, success = saveSucceeds] { Q_EMIT SaveFinished(file, success); });
}

void FakeWebBrowserControl::SetDefaultFontSize(int pixels)
{
    calls.append(QStringLiteral("DefaultFontSize ") + QString::number(pixels));
}

void FakeWebBrowserControl::RunScript(const QString& script, ScriptAnswer answer)
{
    // Kept apart from calls, so a test that compares calls sees no entry for a script.
    scripts.append(script);
    // Not tied to this control: the runner counts the answer even when the control has gone.
    if (answer)
        QTimer::singleShot(0, [answer] { answer(QVariant()); });
}

void FakeWebBrowserControl::WritePage(const QString& html, const QString& worldScript)
{
    writtenPages.append({html, worldScript});
}

void FakeWebBrowserControl::SetOwnPage(const QString& pagePath, const QMap<QString, QObject*>& objects,
                                       const QStringList& pageScripts)
{
    ownPagePath = pagePath;
    ownPageObjects = objects;
    ownPageScripts = pageScripts;
}

bool FakeWebBrowserControl::raiseBeforeNavigate2(const QString& url, bool isMainFrame, bool isUserTyped)
{
    // Receivers get this variable by reference; it stays false, which lets the navigation go on,
    // when none of them sets it.
    bool cancel = false;
    Q_EMIT BeforeNavigate2(url, isMainFrame, isUserTyped, cancel);
    return cancel;
}

bool FakeWebBrowserControl::raiseNewWindow2(AbstractWebBrowserControl** grantedTo)
{
    AbstractWebBrowserControl* granted = nullptr;
    bool cancel = false;
    Q_EMIT NewWindow2(granted, cancel);
    // Written even when the window was cancelled, so the caller's pointer never keeps an old
    // value.
    if (grantedTo)
        *grantedTo = granted;
    return cancel;
}

QList<QNetworkCookie> FakeWebBrowserControl::Cookies(const QUrl& /*url*/) const
{
    return cookies;
}

AbstractDownloadControl* FakeWebBrowserControl::NewDownloadControl(const QString& /*folder*/,
                                                                   qint64 /*maxBytes*/, QObject* parent)
{
    auto* download = new FakeDownloadControl(parent);
    // The list holds guarded pointers: an entry turns null when its download is deleted, and the
    // later ones keep their index.
    downloads << download;
    return download;
}

AbstractXmlLoader* FakeWebBrowserControl::NewXmlLoader(QObject* parent)
{
    auto* loader = new FakeXmlLoader(parent);
    xmlLoaders << loader;
    return loader;
}
