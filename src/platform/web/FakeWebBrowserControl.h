#pragma once

#include "AbstractWebBrowserControl.h"
#include "FakeDownloadControl.h"
#include "FakeXmlLoader.h"

#include <QNetworkCookie>
#include <QPointer>
#include <QStringList>

// A web-browser control without an engine, for tests of the windows that hold one: it
// records what it is asked to do, answers its properties from public fields, and raises the
// control's events when the test says so. Events without an answer are raised by emitting
// the signal; the raise helpers return the answer of the events that have one.
class FakeWebBrowserControl : public AbstractWebBrowserControl
{
    Q_OBJECT

public:
    explicit FakeWebBrowserControl(QWidget* parent = nullptr);

    // Each call appends one entry: "Navigate <url>", "GoBack", "GoForward", "Stop",
    // "Refresh", "Refresh completely", "Timed refresh", "Timed refresh completely", "FindText <text>",
    // "FindText backward <text>", "Print", "SaveAs <file>" (a single file) or "SaveAs html <file>", and
    // "DefaultFontSize <pixels>".
    void Navigate(const QString& url) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;
    void Refresh(bool completely) override;
    void RefreshOnTimer(bool completely) override;

    bool Busy() const override { return busy; }
    QString LocationURL() const override { return locationUrl; }
    QString LocationName() const override { return locationName; }
    bool ShowsErrorPage() const override { return showsErrorPage; }
    bool Silent() const override { return silent; }
    void setSilent(bool value) override { silent = value; }

    // Print and SaveAs report printSucceeds and saveSucceeds later from the event loop.
    void FindText(const QString& text, bool backward) override;
    void Print(QPrinter* printer) override;
    void SaveAs(const QString& file, SaveFormat format) override;
    void SetDefaultFontSize(int pixels) override;
    // Appends the script to scripts; an answer receives an invalid value later.
    void RunScript(const QString& script, ScriptAnswer answer) override;

    // Keeps what it is given in ownPagePath, ownPageObjects and ownPageScripts.
    void SetOwnPage(const QString& pagePath, const QMap<QString, QObject*>& objects,
                    const QStringList& scripts) override;

    // Keeps the state in pageFullScreen.
    void SetPageFullScreen(bool on) override { pageFullScreen = on; }
    bool PageFullScreen() const override { return pageFullScreen; }

    // Keeps the choice in registeredAsBrowser.
    void SetRegisterAsBrowser(bool registered) override { registeredAsBrowser = registered; }
    bool RegisterAsBrowser() const override { return registeredAsBrowser; }

    // The cookies a test set, whatever the address.
    QList<QNetworkCookie> Cookies(const QUrl& url) const override;
    // Appends the page to writtenPages; raises nothing, and LocationURL stays.
    void WritePage(const QString& html, const QString& worldScript) override;

    // A FakeDownloadControl, listed in downloads.
    AbstractDownloadControl* NewDownloadControl(const QString& folder, qint64 maxBytes,
                                                QObject* parent) override;
    // A FakeXmlLoader, listed in xmlLoaders.
    AbstractXmlLoader* NewXmlLoader(QObject* parent) override;

    // BeforeNavigate2 for the url; true when a receiver cancelled it.
    bool raiseBeforeNavigate2(const QString& url, bool isMainFrame = true, bool isUserTyped = false);
    // NewWindow2; true when a receiver cancelled it. grantedTo, when given, receives the
    // control a receiver handed over (nullptr when none).
    bool raiseNewWindow2(AbstractWebBrowserControl** grantedTo = nullptr);

    QStringList calls;
    bool busy = false;
    QString locationUrl;
    QString locationName;
    bool showsErrorPage = false;
    bool silent = false;
    bool printSucceeds = true;
    bool saveSucceeds = true;
    QStringList scripts;
    struct WrittenPage
    {
        QString html;
        QString worldScript;
    };
    // The pages written into the control, in order.
    QList<WrittenPage> writtenPages;
    QString ownPagePath;
    QMap<QString, QObject*> ownPageObjects;
    QStringList ownPageScripts;
    bool pageFullScreen = false;
    bool registeredAsBrowser = true;
    QList<QNetworkCookie> cookies;
    // The download controls made for the window, in order.
    QList<QPointer<FakeDownloadControl>> downloads;
    // The XML loaders made for the window, in order.
    QList<QPointer<FakeXmlLoader>> xmlLoaders;
};
