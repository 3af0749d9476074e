#include "app/StartupTrace.h"
#include "app/settings/Prefer.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "history/CSessionManager.h"
#include "history/SessionRestore.h"
#include "platform/ui/VisualThemes.h"
#include "startup/StartupSequence.h"
#include "ui/browser/BrowserCommandSeams.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/PageCommands.h"

#include <QApplication>

namespace {

// The session hooks of the start-up and the main window. The session manager is made by the
// start-up and handed to InitSession; it lives as long as the start-up object, which outlives
// every call of these hooks.
struct SessionHooks
{
    CSessionManager* sessions = nullptr;
    StartupSequence* startup = nullptr;

    void install(StartupSeams& seams, MainWindowSeams& windowSeams)
    {
        seams.InitSession = [this](CSessionManager& manager, PreferExt& preferExt) {
            sessions = &manager;
            manager.InitSession(preferExt);
            return manager.ForceReload();
        };
        seams.SesssionDlg = [this](MDIForm1& form) {
            if (!sessions)
                return false;
            SessionRestore restore(*sessions, form.SessionWindows());
            form.SesssionDlg(restore);
            return form.bReloadSession;
        };
        seams.RestoreLastSession = [this](MDIForm1& form) {
            if (sessions)
                SessionRestore(*sessions, form.SessionWindows()).RestoreLastSession();
        };
        windowSeams.KillUrlSessionFiles = [this] {
            if (sessions)
                sessions->KillUrlSessionFiles();
        };
        windowSeams.ShowCloseChecklist = [this](int mode) -> QList<frmBrowser*> {
            MDIForm1* form = startup ? startup->MainWindow() : nullptr;
            if (!form)
                return {};
            QList<frmBrowser*> windows;
            for (int i = 1; i <= form->Browser.Count(); ++i)
                windows.append(form->Browser.Item(i));
            const MainWindowSeams& media = form->Seams();
            return frmBookmList::ChooseWindowsToClose(
                form, mode, windows, form->ActiveBrowser(), form->prefer() ? form->prefer()->VisualStyle() : 0,
                [&media](const frmBrowser& window) {
                    return media.IsPlayerWindow && media.IsPlayerWindow(&window) ? window.sVideoUrl : QString();
                });
        };
    }
};

} // namespace

int main(int argc, char* argv[])
{
    AppInit::StartupTrace::Mark("main entered");
    // The web engine shares its rendering contexts with the widgets; this must precede the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    AppInit::StartupTrace::Mark("application object made");

    // Hooks of parts not built yet stay empty until their work fills them here.
    StartupSeams seams;
    MainWindowSeams windowSeams;
    SessionHooks sessionHooks;
    sessionHooks.install(seams, windowSeams);
    // The visual theme: the program-wide value first, then the whole look once the main window exists.
    seams.SetVisualStyleGlobal = [](int style) { VisualThemes::SetVisualStyleGlobal(style); };
    seams.UpdateVisualStyle = [](MDIForm1& form, int style) { form.UpdateVisualStyle(style); };
    StartupSequence startup(std::move(seams), std::move(windowSeams));
    sessionHooks.startup = &startup;
    // A browser window's own menus take their states from the main window's commands.
    const auto withMainWindow = [&startup](void (MDIForm1::*procedure)()) {
        return [&startup, procedure] {
            if (MDIForm1* form = startup.MainWindow())
                (form->*procedure)();
        };
    };
    BrowserCommandSeams& browserSeams = BrowserCommandSeams::installed();
    browserSeams.UpdateMenuFenster = withMainWindow(&MDIForm1::UpdateMenuFenster);
    browserSeams.CheckSilentMode = withMainWindow(&MDIForm1::CheckSilentMode);
    browserSeams.mn_Ansicht_Click = withMainWindow(&MDIForm1::mn_Ansicht_Click);
    browserSeams.mn_Textsize_Click = withMainWindow(&MDIForm1::mn_Textsize_Click);
    browserSeams.mn_Zoom_Click = withMainWindow(&MDIForm1::mn_Zoom_Click);
    // A browser window's mail, save, print and send-link commands are the main window's.
    browserSeams.StartMail = withMainWindow(&MDIForm1::StartMail);
    const auto onPage = [&startup](void (PageCommands::*command)(frmBrowser*) const) {
        return [&startup, command](frmBrowser& window) {
            if (MDIForm1* form = startup.MainWindow())
                (form->Pages().*command)(&window);
        };
    };
    browserSeams.WebSave = onPage(&PageCommands::SaveWebPage);
    browserSeams.WebPrint = onPage(&PageCommands::PrintActive);
    browserSeams.WebPrintPreview = onPage(&PageCommands::PrintPreviewActive);
    browserSeams.PrintPageSetup = onPage(&PageCommands::PageSetupActive);
    browserSeams.LinkMailto = onPage(&PageCommands::SendLinkByMail);
    switch (startup.Main(QCoreApplication::arguments().mid(1))) {
    case StartupSequence::Outcome::Running:
        return QApplication::exec();
    case StartupSequence::Outcome::HandedOver:
        return 0;
    case StartupSequence::Outcome::NotDelivered:
    case StartupSequence::Outcome::Failed:
        break;
    }
    return 1;
}
