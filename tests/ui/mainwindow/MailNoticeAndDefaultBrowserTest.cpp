/*
 * Drives a real main window through two flows: the POP3 mail check with its popup notice, and the
 * command that registers the program as default browser. A mail test enters a mailbox in the
 * settings, points the check at a local fake server and starts the poll sequence. A registration
 * test schedules the answer to the notice dialog first and then executes the command, because the
 * command does not return before the dialog is done. Results are read from the registry, the calls
 * the fake desktop tools recorded and the message boxes the scripted dialogs collected.
 */
#include "TestFiles.h"
#include "WaitFor.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandIds.h"

#include "../MainWindowHarness.h"
#include "AppFixture.h"
#include "FakeDesktopTools.h"
#include "FakePop3Server.h"
#include "ScriptedDialogs.h"
#include "TableRows.h"
#include "app/AppState.h"
#include "app/ProgramFiles.h"
#include "app/RegistryHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/RegistryStore.h"
#include "platform/ui/PopupNotifier.h"
#include "ui/mainwindow/MailNotify.h"
#include "ui/mainwindow/NotifySoundPlayer.h"
#include "ui/mainwindow/Pop3MailCheck.h"
#include "ui/mainwindow/frmHinweisStdBrowser.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

using AppInit::UIText;
using Session = FakePop3Server::Session;

namespace {

// Keeps the order of the popup's items, so comparing with a list also catches a missing, extra or
// misplaced line.
QStringList itemTexts(const PopupNotifier& popup)
{
    QStringList texts;
    for (const PopupNotifier::Item& item : popup.Items())
        texts << item.caption;
    return texts;
}

constexpr quint32 HKCR = RegistryStore::HKEY_CLASSES_ROOT;
constexpr quint32 HKCU = RegistryStore::HKEY_CURRENT_USER;

// The handle is closed before the text is returned, so loops over many keys keep none open.
QString defaultValue(quint32 root, const QString& key)
{
    const quint32 handle = AppInit::RegOpenKeyRead(root, key);
    const QString text = AppInit::RegQueryString(handle, QString());
    AppInit::RegCloseKey(handle);
    return text;
}

} // namespace

// Keeps what the notice dialog showed, so that a test can check the texts after the dialog has
// closed.
class MainWindowMailAndRegistrationTest : public AppFixture, protected MainWindowHarness
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Set before the settings are loaded and the window is shown, since the titles and
        // messages expected below contain this name.
        AppInit::State().sProductName = "Vantrel";
        LoadSettings();
        ShowMainWindow();
        // A known place and size: the mail notice is expected flush with the bottom right corner
        // of this window's frame.
        form->setGeometry(100, 100, 1000, 700);
        AppInit::LockExternalInput(false);
    }

    // The window goes while the scripted dialogs and the other fixture members still exist; they
    // are destroyed only after TearDown.
    void TearDown() override { form.reset(); }

    // Answers the notice dialog once it is open: OK or Cancel, with the picture box as given.
    void answerNotice(bool ok, bool pictures)
    {
        // This only schedules the answer. The lambda runs later, when the dialog appears, so it
        // takes ok and pictures by value: both parameters are gone by then.
        answerWhenShown<frmHinweisStdBrowser>(form.get(), [this, ok, pictures](frmHinweisStdBrowser& dialog) {
            noticeTitle = dialog.windowTitle();
            noticeTexts = QStringList{dialog.Label1->text(), dialog.Check1->text(), dialog.Command1->text(),
                                      dialog.Command2->text()};
            // Ticked before the click, because OK or Cancel ends the input and a later tick would
            // not count.
            dialog.Check1->setChecked(pictures);
            (ok ? dialog.Command1 : dialog.Command2)->click();
        });
    }

    // The classes the system has: each with its command key and its DDE subkeys.
    void createClassKeys()
    {
        // Only keys are created, without command values, so a command found later was written by
        // the registration. The ddeexec subkeys are there so that their removal can be seen.
        RegistryStore store;
        for (const char* key : {"jpegfile", "giffile", "pngfile", "htmlfile", "http", "https", "ftp",
                                "xmlfile", "xslfile", "gopher"}) {
            const QString open = QString(key) + R"(\shell\open)";
            store.createKey(HKCR, open + R"(\command)");
            store.createKey(HKCR, open + R"(\ddeexec\Application)");
            store.createKey(HKCR, open + R"(\ddeexec\Topic)");
            store.createKey(HKCR, open + R"(\DropTarget\Clsid)");
        }
        // Only htmlfile gets this second verb. Its ddeexec key holds IfExec instead of Application
        // and Topic, so removal has to take the key with whatever lies below it.
        store.createKey(HKCR, R"(htmlfile\shell\opennew\command)");
        store.createKey(HKCR, R"(htmlfile\shell\opennew\ddeexec\IfExec)");
        store.createKey(HKCU, R"(SOFTWARE\Clients\StartMenuInternet)");
    }

    // The list of shown messages grows through the whole test. A test with several runs has to
    // pick the right index or note the size beforehand.
    ScriptedDialogs dialogs;
    QString noticeTitle;
    QStringList noticeTexts;
};

TEST_F(MainWindowMailAndRegistrationTest, MailInTheBoxShowsTheNoticeNamingTheServer)
{
    // Two messages of 120 and 200 octets. The line with the lone dot ends the multi-line reply;
    // without it the client would go on waiting for more lines.
    FakePop3Server server{Session().reply("LIST", "+OK 2\r\n1 120\r\n2 200\r\n.\r\n")};
    // These switches are numbers, with -1 for on.
    prefer->setEnableMailCheck1(-1);
    prefer->setMailSrv1("127.0.0.1");
    prefer->setUser1("anna");
    prefer->setPwd1("pw");
    form->InitForPOP3(true);
    EXPECT_TRUE(form->TimerPOP3.isActive());
    // Has to be set before the sequence starts, so that the connection goes to the port of the
    // fake server.
    form->MailCheck().nPop3Port = server.port();
    form->StartPollSequence();
    // The exchange goes on from the event loop after StartPollSequence has returned, so the popup
    // is looked at only when the sequence has ended.
    ASSERT_TRUE(waitFor([this] { return !form->MailCheck().SequenceRunning(); }));
    // Index 3 is the fourth command received. User, password and LIST fill the three places before
    // it, which leaves no room for a command that fetches or deletes a message.
    EXPECT_EQ(server.allReceived().value(3), "QUIT");

    PopupNotifier* popup = form->NotifyControl();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(itemTexts(*popup), QStringList({"You've got E-mail !", "POP3 Server: 127.0.0.1", "OK"}));
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect frame = form->frameGeometry();
    ASSERT_TRUE(waitFor([&] {
        // QRect::bottomRight() names the last pixel inside the rectangle, hence the added point.
        // For a frame at x = 100 that is 1000 wide, the edge is 1100 and the popup's right() has
        // to be 1099.
        return popup->geometry().bottomRight() + QPoint(1, 1) ==
               QPoint(frame.x() + frame.width(), frame.y() + frame.height());
    }));
    // The fixed profile is Windows 7: the rounded theme, 225 of 255 opaque.
    EXPECT_EQ(popup->theme(), 3);
    EXPECT_EQ(popup->transparency(), 225);
    EXPECT_TRUE(popup->styleSheet().contains("background: #ffffff")) << "the theme's own look";

    // Activates the link in code, as a click on it would. The popup has to be hidden as soon as
    // the signal returns, since nothing waits here.
    Q_EMIT popup->itemLabel(3)->linkActivated("#");
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(MainWindowMailAndRegistrationTest, TheLastVisualStyleShowsNoTitleLine)
{
    // The style is switched before the notice is built. The line "You've got E-mail !", first in
    // the notice of the test above, is then absent and two items remain.
    form->UpdateVisualStyle(7);
    form->ShowMailNotify(UIText(1130), "pop.example.org", false);
    EXPECT_EQ(itemTexts(*form->NotifyControl()), QStringList({"POP3 Server: pop.example.org", "OK"}));
}

TEST_F(MainWindowMailAndRegistrationTest, WithSoundANoticePlaysTheShippedSound)
{
    // Built directly instead of through the form, so that the test can reach the sound player.
    MailNotify notice(form.get());
    notice.Show(UIText(1130), "pop.example.org", true, 3, form->frameGeometry().bottomRight());
    // A fatal check, because the lines below dereference the player.
    ASSERT_NE(notice.Sound(), nullptr);
    EXPECT_EQ(notice.Sound()->File(), AppInit::ProgramFiles::NotifySound());
    // Loaded and decoded: a missing or broken file would end in an error instead.
    ASSERT_TRUE(waitFor([&] { return notice.Sound()->State() != NotifySoundPlayer::Status::Loading; }));
    EXPECT_EQ(notice.Sound()->State(), NotifySoundPlayer::Status::Ready);
}

TEST_F(MainWindowMailAndRegistrationTest, ClosingTheMainWindowEndsAMailWait)
{
    // The server accepts the connection but never replies, so the first check stays in its wait
    // until something ends it.
    FakePop3Server server{Session().beSilent()};
    prefer->setEnableMailCheck1(-1);
    // The second mailbox is there to expose a sequence that goes on after the close: it would make
    // a second connection to the same server.
    prefer->setEnableMailCheck2(-1);
    prefer->setMailSrv1("127.0.0.1");
    prefer->setMailSrv2("127.0.0.1");
    form->InitForPOP3(true);
    form->MailCheck().nPop3Port = server.port();
    form->StartPollSequence();
    // Closing before the connection stands would not test the end of a running wait.
    ASSERT_TRUE(waitFor([&] { return server.connections() == 1; }));
    form->close();
    EXPECT_TRUE(form->bMailWaitEnd);
    EXPECT_FALSE(form->TimerPOP3.isActive());
    EXPECT_FALSE(form->MailCheck().SequenceRunning());
    // Ten rounds of at most 10 ms give a sequence that is still alive the chance to connect again
    // before the count is checked.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(MainWindowMailAndRegistrationTest, CancelRegistersNothing)
{
    createClassKeys();
    FakeDesktopTools tools(home.path());
    // The picture box is ticked on purpose: Cancel has to win over it.
    answerNotice(false, true);
    form->MDICommandBars_Execute(MainCommand::DefaultBrowser);
    EXPECT_TRUE(form->bHinweisCancel);
    EXPECT_EQ(noticeTitle, "Vantrel as Default Browser...");
    EXPECT_EQ(noticeTexts, QStringList({"Set Vantrel as Default Browser ?",
                                        "Vantrel is Viewer for JPEG, GIF, PNG.", "OK", "Cancel"}));
    EXPECT_EQ(defaultValue(HKCR, R"(htmlfile\shell\open\command)"), "");
    // The key made by createClassKeys() is still there, so Cancel has removed nothing either.
    EXPECT_TRUE(RegistryStore().keyExists(HKCR, R"(http\shell\open\ddeexec)"));
    EXPECT_TRUE(tools.calls().isEmpty());
    EXPECT_FALSE(QFile::exists(home.path() + "/.local/share/applications/vantrel.desktop"));
}

TEST_F(MainWindowMailAndRegistrationTest, OkRegistersTheWebClassesAndTheDesktopLauncher)
{
    createClassKeys();
    FakeDesktopTools tools(home.path());
    for (int run = 0; run < 2; ++run) { // a second run leaves the same state
        // Each run opens a new dialog and uses up one scheduled answer, so the answer is scheduled
        // inside the loop.
        answerNotice(true, false);
        form->MDICommandBars_Execute(MainCommand::DefaultBrowser);
    }
    EXPECT_FALSE(form->bHinweisCancel);
    EXPECT_FALSE(form->bPicViewer);

    // Program and argument are quoted separately, so a space in either does not split it. With the
    // folder /opt/my app the value is "/opt/my app/vantrel" "%1".
    const QString command = '"' + AppInit::State().sAppFolder + "/vantrel\" \"%1\"";
    RegistryStore store;
    for (const char* key :
         {R"(htmlfile\shell\open)", R"(htmlfile\shell\opennew)", R"(http\shell\open)", R"(https\shell\open)",
          R"(ftp\shell\open)", R"(xmlfile\shell\open)", R"(xslfile\shell\open)", R"(gopher\shell\open)"}) {
        EXPECT_EQ(defaultValue(HKCR, QString(key) + R"(\command)"), command) << key;
        // A ddeexec key left behind would let a shell try a DDE conversation instead of relying on
        // the command line.
        EXPECT_FALSE(store.keyExists(HKCR, QString(key) + R"(\ddeexec)")) << key;
    }
    // The web classes keep their drop targets; the picture classes are untouched.
    EXPECT_TRUE(store.keyExists(HKCR, R"(http\shell\open\DropTarget\Clsid)"));
    // The picture box was not ticked in this test, so the key still has no command and keeps its
    // DDE subkeys.
    EXPECT_EQ(defaultValue(HKCR, R"(jpegfile\shell\open\command)"), "");
    EXPECT_TRUE(store.keyExists(HKCR, R"(jpegfile\shell\open\ddeexec\Topic)"));
    EXPECT_EQ(defaultValue(HKCU, R"(SOFTWARE\Clients\StartMenuInternet)"), "vantrel");

    const QString webTypes = "text/html application/xhtml+xml x-scheme-handler/http x-scheme-handler/https";
    const QString once[] = {"xdg-settings set default-web-browser vantrel.desktop",
                            "xdg-mime default vantrel.desktop " + webTypes};
    // Two runs give the same two calls in the same order, the browser first and then the types.
    // The queries made after each run are not among the changes.
    EXPECT_EQ(tools.changes(), QStringList({once[0], once[1], once[0], once[1]}));
    for (const QString& type : webTypes.split(' '))
        EXPECT_EQ(tools.defaultFor(type), "vantrel.desktop") << type.toStdString();
    const QByteArray launcher = readAll(home.path() + "/.local/share/applications/vantrel.desktop");
    // The newline in the pattern makes sure that nothing follows the value. In a desktop entry %u
    // stands for a single URL, so the launcher opens one address per start.
    EXPECT_TRUE(launcher.contains(
        QByteArray("Exec=" + QFile::encodeName(AppInit::State().sAppFolder) + "/vantrel %u\n")));
    EXPECT_TRUE(
        launcher.contains(QByteArray("Icon=" + QFile::encodeName(AppInit::ProgramFiles::IconSvg()) + "\n")));
    EXPECT_TRUE(launcher.contains("MimeType=text/html;application/xhtml+xml;x-scheme-handler/http;"
                                  "x-scheme-handler/https;\n"));
    // Each run asks the desktop what took and says so.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.shown()[1].text,
              "Vantrel is now the default web browser: links and web pages open in Vantrel.");
}

TEST_F(MainWindowMailAndRegistrationTest, TickedPicturesAreRegisteredToo)
{
    createClassKeys();
    FakeDesktopTools tools(home.path());
    answerNotice(true, true);
    form->MDICommandBars_Execute(MainCommand::DefaultBrowser);
    EXPECT_TRUE(form->bPicViewer);
    RegistryStore store;
    for (const char* key : {"jpegfile", "giffile", "pngfile"}) {
        const QString open = QString(key) + R"(\shell\open)";
        EXPECT_EQ(defaultValue(HKCR, open + R"(\command)"),
                  '"' + AppInit::State().sAppFolder + "/vantrel\" \"%1\"");
        EXPECT_FALSE(store.keyExists(HKCR, open + R"(\ddeexec)"));
        // Unlike the web classes, which keep their DropTarget, the picture classes lose it along
        // with ddeexec.
        EXPECT_FALSE(store.keyExists(HKCR, open + R"(\DropTarget)"));
    }
    // Entry 1 is the xdg-mime call; the picture types are appended after the web types in the same
    // call.
    EXPECT_TRUE(tools.changes().value(1).endsWith("x-scheme-handler/https image/jpeg image/gif image/png"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Vantrel is now the default web browser: links and web pages open in "
              "Vantrel. JPEG pictures, GIF pictures and PNG pictures open in Vantrel too.");
}

// What the user is told comes from what the desktop names afterwards, not from the tools' exit
// codes: outside a full desktop session xdg-settings fails while the defaults of the types take.
TEST_F(MainWindowMailAndRegistrationTest, TheMessageSaysWhatTookOfTheRegistration)
{
    // A failed call is quoted in the message with its command line, exit code and error text.
    // These two strings are the expected quotes.
    const QString settingsFailed =
        "(xdg-settings set default-web-browser vantrel.desktop: exit code 2 (no desktop found))";
    const QString mimeFailed =
        "(xdg-mime default vantrel.desktop text/html application/xhtml+xml "
        "x-scheme-handler/http x-scheme-handler/https: exit code 3 (no desktop found))";
    struct Case
    {
        const char* name;
        int settingsExit;
        int mimeExit;
        QMessageBox::Icon icon;
        int title;
        QString text;
    };
    // The rows separate exit codes from results. In the first, xdg-settings ends with 2, yet the
    // types take and the message reports success; only when both calls fail is the icon Critical
    // and the title text 1114.
    const QList<Case> cases = {
        {"setting the browser fails, the types take", 2, 0, QMessageBox::Information, 1113,
         "Vantrel is now the default web browser: links and web pages open in Vantrel."},
        {"the browser takes, the types fail", 0, 3, QMessageBox::Warning, 1113,
         "Vantrel is now the default web browser, but the desktop still opens web pages with another "
         "program " +
             mimeFailed + "."},
        {"nothing takes", 2, 3, QMessageBox::Critical, 1114,
         "Vantrel could not be made the default web browser: the desktop still opens links with another "
         "program " +
             settingsFailed + "."},
    };
    int run = 0;
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        // A folder for each row, desktop0 to desktop2, keeps defaults that took in one row from
        // counting in the next.
        const QString folder = home.path() + "/desktop" + QString::number(run++);
        FakeDesktopTools tools(folder, c.settingsExit, c.mimeExit);
        const qsizetype before = dialogs.shown().size();
        answerNotice(true, false);
        form->MDICommandBars_Execute(MainCommand::DefaultBrowser);
        // Ends only this row when it fails, and guards the calls of last() below, which need a
        // list that is not empty.
        ASSERT_EQ(dialogs.shown().size(), before + 1);
        EXPECT_EQ(dialogs.shown().last().icon, c.icon);
        EXPECT_EQ(dialogs.shown().last().title, UIText(c.title));
        EXPECT_EQ(dialogs.shown().last().text, c.text);
    });
}

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    // The filter needs no removal: Qt drops it when the counter is destroyed.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget is still painted while it is watched.
        return false;
    }
};

} // namespace

// Under load the desktop's tools take tens of seconds. Meanwhile the dialog stays open with its
// commands disabled, nothing closes it, the windows keep drawing, and the end is told when the
// tools have ended.
TEST_F(MainWindowMailAndRegistrationTest, TheWindowsKeepAnsweringWhileTheDesktopsToolsRun)
{
    createClassKeys();
    FakeDesktopTools tools(home.path());
    // Keeps the xdg-settings call running until release(), which stands in for a slow desktop.
    tools.holdSettings();
    const QString settingCall = "xdg-settings set default-web-browser vantrel.desktop";
    // Filled inside the dialog callback and checked after the command has returned. The start
    // values are failing ones, such as -1 for reports where 0 is expected, so a callback that
    // never ran does not pass.
    struct
    {
        bool toolHeld = false;
        QList<bool> enabled;
        bool registryWritten = false;
        bool mainWindowPainted = false;
        bool openAfterEscAndClose = false;
        qsizetype reports = -1;
    } whileHeld;
    // Capturing by reference works here because the command below returns only after the dialog
    // has ended, while the locals still exist.
    answerWhenShown<frmHinweisStdBrowser>(form.get(), [&](frmHinweisStdBrowser& dialog) {
        // OK returns while the tool still runs: the registration does not hold the window.
        dialog.Command1->click();
        whileHeld.toolHeld = waitFor([&] { return tools.calls().contains(settingCall); });
        whileHeld.enabled = {dialog.Check1->isEnabled(), dialog.Command1->isEnabled(),
                             dialog.Command2->isEnabled()};
        whileHeld.registryWritten = !defaultValue(HKCR, R"(http\shell\open\command)").isEmpty();
        PaintCounter counter(*form);
        // Only requests a paint. The event arrives through the event loop, so a blocked loop would
        // leave the counter at 0.
        form->update();
        whileHeld.mainWindowPainted = waitFor([&] { return counter.paints > 0; });
        dialog.reject(); // Esc
        dialog.close();  // the close button, or a request to end the program
        whileHeld.openAfterEscAndClose = dialog.isVisible();
        whileHeld.reports = dialogs.shown().size();
        // Comes last: once the tools are released the registration can finish, and the readings
        // above would no longer describe the waiting state.
        tools.release();
    });
    form->MDICommandBars_Execute(MainCommand::DefaultBrowser);

    EXPECT_TRUE(whileHeld.toolHeld);
    EXPECT_EQ(whileHeld.enabled, QList<bool>({false, false, false}));
    EXPECT_TRUE(whileHeld.registryWritten);
    EXPECT_TRUE(whileHeld.mainWindowPainted);
    EXPECT_TRUE(whileHeld.openAfterEscAndClose);
    EXPECT_EQ(whileHeld.reports, 0);
    // Ended, the registration is told as it took, and OK stands as the answer.
    EXPECT_FALSE(form->bHinweisCancel);
    EXPECT_EQ(tools.changes().value(0), settingCall);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Vantrel is now the default web browser: links and web pages open in Vantrel.");
}
