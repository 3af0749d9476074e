#include "startup/StartupSequence.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/BrowserClassifiers.h"
#include "app/CommandLine.h"
#include "app/ErrorLog.h"
#include "app/LangaugeUtils.h"
#include "app/Notices.h"
#include "app/Probes.h"
#include "app/RegistryHelpers.h"
#include "app/ShellHelpers.h"
#include "app/StartupTrace.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/ArchiveFile.h"
#include "history/CSessionManager.h"
#include "history/SessionRestore.h"
#include "platform/InstanceChannel.h"
#include "platform/TerminationSignals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VisualThemes.h"
#include "platform/web/WebEngineProbe.h"
#include "startup/HandOverReceiver.h"
#include "startup/KeptHandOvers.h"
#include "startup/StartFolder.h"
#include "startup/TerminationExit.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/WindowOpenQueue.h"
#include "ui/services/Services.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

#include <cstdio>

using AppInit::State;
using AppInit::UIText;

namespace {

// A text handed over by a later start goes into the main window's open queue.
class MainWindowHandOver : public HandOverTarget
{
public:
    explicit MainWindowHandOver(MDIForm1& form) : m_form(form) {}

    void AddWndUrl(const QString& text) override { m_form.OpenQueue().AddWndUrl(text); }
    void StartWndOpenTimer() override { m_form.OpenQueue().StartWndOpenTimer(); }
    void RaiseMainWindow() override
    {
        // A window the start-up has not shown yet is not pulled up early.
        if (!m_form.isVisible())
            return;
        m_form.setWindowState((m_form.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        m_form.raise();
        m_form.activateWindow();
    }
    void TellNotOpened(const QString& reason) override
    {
        m_form.TellNotOpened(reason, QStringLiteral("IWndMessageHandler()"));
    }

private:
    MDIForm1& m_form;
};

// A step of its own that only marks the start-up trace, so the step lists read in order.
std::function<void()> traceMark(const char* step)
{
    return [step] { AppInit::StartupTrace::Mark(step); };
}

} // namespace

StartupSequence::StartupSequence(const Services& services) : m_services(services) {}

StartupSequence::~StartupSequence()
{
    // The window's unload saves into the stores and the session manager: it goes first.
    m_terminationExit.reset();
    m_receiver.reset();
    m_form.reset();
}

bool StartupSequence::runStep(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const AppError& error) {
        AppInit::LogError(error.description(), error.number(), QStringLiteral("Main()"));
        if (error.number() == ErrorNumber::FileNotFound)
            return true;
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0, QStringLiteral("Main()"));
    }
    // Any other failure ends the program; the main window's unload still saves what it holds.
    if (m_form)
        m_form->close();
    return false;
}

bool StartupSequence::runSteps(std::initializer_list<std::function<void()>> steps)
{
    for (const auto& step : steps) {
        if (!runStep(step))
            return false;
    }
    return true;
}

StartupSequence::Outcome StartupSequence::Main(const QStringList& arguments)
{
    const bool filled = runStep([&] {
        AppInit::ResetModuleState();
        auto& platform = AppInit::Platform();
        platform.bIsAdmin = AppInit::IsUserAdmin();
        AppInit::DetectWindowsVersion();
        AppInit::DetectMediaPlayer(WebEngineProbe::browserEngineVersion(),
                                   WebEngineProbe::mediaPlayerVersion());
        // Special folders, the data folder and its subfolders, the program and misc folders.
        AppInit::FillFolderPaths();
        State().sCommandLine = AppInit::CommandLineFromArguments(arguments);
        m_arguments = AppInit::ProgramArguments(arguments);
        State().sProductName = AppInit::ProductDisplayName();
    });
    if (!filled)
        return Outcome::Failed;
    AppInit::StartupTrace::Mark("module state filled");

    // Nothing above touched a file, a folder or the registry: a request to end that came this
    // early ends the start before it does.
    if (AppInit::AskedToEnd())
        return EndedBeforeAnyWrite();
    // A second start leaves them alone too.
    m_channel = std::make_unique<InstanceChannel>(QString::fromLatin1(kMutexName));
    if (!m_channel->IsFirstInstance()) {
        // It hands over under the handling its starter chose for the signals.
        if (TerminationSignals::EndEarlyWatch())
            return EndedBeforeAnyWrite();
        AppInit::StartupTrace::Mark("a later start: it hands its texts over to the running instance");
        if (const std::optional<Outcome> handedOver = HandOverToFirstInstance())
            return *handedOver;
        // The running instance ended before it listened: this start is the first instance now,
        // and watches the signals as one.
        TerminationSignals::WatchFromNow();
        AppInit::StartupTrace::Mark(
            "the running instance ended before it listened: this start took its lock");
    }
    // From here on SIGTERM and SIGHUP (a logout right after the login that started the program)
    // end the start as File > Exit ends the program, so the crash marker written below goes too.
    m_terminationExit = std::make_unique<TerminationExit>();
    AppInit::StartupTrace::Mark("first instance");
    return RunFirstInstance();
}

StartupSequence::Outcome StartupSequence::EndedBeforeAnyWrite()
{
    AppInit::StartupTrace::Mark("the system asked to end before the start wrote anything: it ends");
    return Outcome::Ended;
}

std::optional<StartupSequence::Outcome> StartupSequence::HandOverToFirstInstance()
{
    // Each argument becomes an entry of its own, as the first instance's own arguments do.
    QStringList texts;
    AppInit::OpenBrowserForAllArgs(m_arguments, [&texts](const QString& text) { texts.append(text); });
    if (m_channel->SendCommandLine(texts))
        return Outcome::HandedOver;
    if (m_channel->HoldsLock())
        return std::nullopt;
    if (const QString fault = m_channel->LockFault(); !fault.isEmpty()) {
        // Without the lock this start cannot tell whether another program runs on the same data
        // without listening yet: it does not run beside one. Told in a box as well, since a start
        // from a desktop launcher has no terminal.
        const QString text =
            QStringLiteral("%1 does not start: %2. No running %1 answered, and without that lock a start "
                           "cannot tell whether another one runs.")
                .arg(State().sProductName, fault);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        ShowMessage(nullptr, QMessageBox::Critical, State().sProductName, text);
        return Outcome::NotDelivered;
    }
    // A second start writes no file, so the reason can only go to the terminal.
    std::fprintf(stderr, "%s: the running instance did not take the command line: %s\n",
                 qPrintable(State().sProductName), qPrintable(m_channel->errorString()));
    return Outcome::NotDelivered;
}

StartupSequence::Outcome StartupSequence::RunFirstInstance()
{
    auto& state = State();
    bool forceReload = false;
    // What the stores read before the main window exists tell is shown over the main window
    // once the start has shown it and ended: after the restore question and the restore. Each is
    // kept from the moment it is found until it is told, so a start that ends before (a signal at
    // the restore question) leaves it to the next, which tells it first.
    const Notices::Hold quiet;
    QList<AppInit::KeptNotice> storeNotices;
    QString untoldNoticesDamage; // something other than a file where the notices are kept
    const auto keepNotice = [&storeNotices](QMessageBox::Icon icon, int title, const QString& text) {
        storeNotices.append(AppInit::UntoldNotices::Keep(icon, UIText(title), text));
    };

    const bool prepared = runSteps({
        [&] {
            AppInit::RenameFolder(state.sDocumentsFolder + '/' + AppInit::kOldDataFolderName,
                                  state.sDataFolder);
            // The previous run's log goes before anything of this start can log.
            AppInit::DeleteErrorLog();
        },
        [] { AppInit::CreateDataFolders(); },
        // Before this start keeps anything of its own.
        [&] { storeNotices = AppInit::UntoldNotices::Read(&untoldNoticesDamage); },
        traceMark("data folders ready"),
        [] { AppInit::LoadResStrings(); },
        traceMark("texts loaded"),
        [&] {
            if (!untoldNoticesDamage.isEmpty())
                keepNotice(QMessageBox::Warning, 1113, untoldNoticesDamage);
            // What stood where the one-instance lock belongs and was moved aside for it.
            if (const QString notice = m_channel->LockPlaceNotice(); !notice.isEmpty()) {
                AppInit::LogError(notice, ErrorNumber::PathFileAccess, QStringLiteral("InstanceChannel"));
                keepNotice(QMessageBox::Warning, 1113, notice);
            }
            // Once the texts name the media files' list, before the crash marker is looked for
            // or written.
            for (const QString& notice : AppInit::OwnFilePlaceNotices())
                keepNotice(QMessageBox::Warning, 1113, notice);
        },
        [&] {
            state.sProductUrl = UIText(104);
            state.sAboutYears = UIText(1207);
        },
        [&] {
            // Before the first write to the registry: a damaged hive would refuse every one.
            if (const QString notice = AppInit::KeepDamagedRegistryHives(); !notice.isEmpty())
                keepNotice(QMessageBox::Warning, 1113, notice);
        },
        [&] {
            m_prefer = std::make_unique<Prefer>();
            m_preferExt = std::make_unique<PreferExt>(*m_prefer);
            m_prefer->LoadPref();
            // The settings store shows nothing itself: an older record's passwords are told here.
            for (int i = 0; i < m_prefer->UnreadablePasswords(); ++i)
                keepNotice(QMessageBox::Critical, 1113, UIText(1141) + " \"" + state.sDataFolder + '"');
            if (m_preferExt->LoadPrefExt())
                m_preferExt->CheckRegistry();
            // A damaged or unreadable settings file is told once, naming the file.
            for (const QString& notice : {m_prefer->DamageNotice(), m_preferExt->DamageNotice()}) {
                if (!notice.isEmpty())
                    keepNotice(QMessageBox::Warning, 1113, notice);
            }
        },
        traceMark("settings loaded"),
        [&] {
            // What killed saves left beside the stores goes: of a window's entry it is no entry of
            // the last session.
            AppInit::CleanupInterruptedSaves();
            // No import runs yet: a prepared bookmark file is what a killed one left; what else
            // stands there would refuse every import, and is told now.
            if (const QString notice = ArchiveFile::RemoveInterruptedImport(state.sBookmarkFile);
                !notice.isEmpty()) {
                AppInit::LogError(notice, ErrorNumber::PathFileAccess,
                                  QStringLiteral("ArchiveFile.RemoveInterruptedImport()"));
                keepNotice(QMessageBox::Warning, 1113, notice);
            }
            // Decided while the previous run's session.log may still be there.
            m_sessions = std::make_unique<CSessionManager>();
            m_sessions->setSessionFolder(state.sSessionFolder);
            m_sessions->InitSession(*m_preferExt);
            forceReload = m_sessions->ForceReload();
            // The session files kept aside as damaged, told once for the whole session.
            if (const QString notice = m_sessions->DamageNotice(); !notice.isEmpty())
                keepNotice(QMessageBox::Warning, 1618, notice);
            // Before a later start can hand anything over (BootMDIWindow).
            m_keptHandOvers = std::make_unique<KeptHandOvers>(state.sSessionFolder + "/handed-over.txt");
            if (const QString notice = m_keptHandOvers->ReadLeft(); !notice.isEmpty())
                keepNotice(QMessageBox::Warning, 1618, notice);
        },
        traceMark("session manager ready"),
        [] { AppInit::WriteSessionLog(QStringLiteral("Session running..."), QString()); },
        traceMark("session log written"),
        [] { AppInit::RegisterMuiCacheName(); },
        [&] { VisualThemes::SetVisualStyleGlobal(m_prefer->VisualStyle()); },
        [] {
            AppInit::CleanupWmpTempFiles();
            AppInit::CleanupDownloadTempFiles();
        },
        traceMark("temporary files cleaned"),
        [&] { BootMDIWindow(); },
        traceMark("main window made"),
        [&] {
            for (const AppInit::KeptNotice& notice : std::as_const(storeNotices))
                AppInit::TellKeptNotice(m_form.get(), notice);
        },
        [&] {
            // The engine icon waits for the first page (released by the main window).
            m_services.search().HoldEngineIcon(true);
            m_services.search().LoadSearchFile();
        },
        [&] { AppInit::SetIEPopupFeatures(m_prefer->IEPopupBlocker() != 0); },
        [&] { ApplySettings(*m_form, *m_prefer); },
        traceMark("settings applied to the main window"),
        // Before any window the start opens (the last session's, the command line's, the start
        // page, the start folder and layout): each is made in the chosen look.
        [&] { m_form->UpdateVisualStyle(m_prefer->VisualStyle()); },
        traceMark("visual style applied"),
    });
    if (!prepared)
        return Outcome::Failed;

    // A request to end that came while the start prepared ends it here, before anything opens;
    // one while the restore question or its checklist is open closes the box, and the start
    // ends with the crashed session left for the next start's question.
    RestoreAnswer restoreAnswer = RestoreAnswer::NotAsked;
    if (const auto stop = runStepsUnlessEnded({[&] { restoreAnswer = AbnormalEnd(forceReload); }}))
        return *stop;
    if (restoreAnswer == RestoreAnswer::Reopened) {
        // The user took the last session back: nothing else opens but what it was handed.
        return HandToMessageLoop(runStepsUnlessEnded({
            [&] { setTabVisible(); },
            [&] { OpenLeftHandOvers(restoreAnswer); },
        }));
    }

    return HandToMessageLoop(runStepsUnlessEnded({
        [&] { OpenStartPage(); },
        traceMark("start page done"),
        [&] { OpenLeftHandOvers(restoreAnswer); },
        [&] { OpenCommandLine(); },
        traceMark("command line queued"),
        [&] {
            // A declined restore is the way out of a session that ends the program each time.
            if (m_preferExt->LastSessionReload() && restoreAnswer != RestoreAnswer::Declined) {
                // More entries than windows may still open meet the window limit's message.
                const BrowserRegistry& windows = m_form->Registry();
                if (m_sessions->SessionItems().size() > windows.MaxBrowser - windows.counter)
                    ShowMainWindowFirst();
                SessionRestore(*m_sessions, m_form->SessionWindows()).RestoreLastSession();
            }
        },
        [&] {
            if (!AppInit::TrimBlanks(m_prefer->GroupFile()).isEmpty()) {
                // A folder may hold more entries than windows may open, or many to confirm.
                ShowMainWindowFirst();
                AppInit::OpenStartFolder(*m_form, *m_prefer);
                setTabVisible();
            }
        },
        [&] {
            // The start layout opens also when the command line or the start folder opened windows.
            if (m_prefer->LoadOption() == 2) {
                ShowMainWindowFirst();
                m_services.layouts().LoadLayout(
                    AppInit::SettingsFilePath(AppInit::TrimBlanks(m_prefer->Layout())));
                setTabVisible();
            }
        },
        traceMark("last session, start folder and start layout done"),
        [&] { ShowMainWindow(); },
        traceMark("main window shown"),
        [&] {
            // The queued addresses open once the loop turns: the web engine starts for the
            // first of their windows now, while the rest of the start runs.
            if (m_form->OpenQueue().WndUrlColl().Count() > 0)
                frmBrowser::PrepareControl(m_form.get());
            else if (m_form->Registry().Browser.Count() == 0)
                m_form->StartSettled(); // no page to wait for
        },
        traceMark("web engine started for the first window; the message loop runs"),
    }));
}

StartupSequence::Outcome StartupSequence::HandToMessageLoop(std::optional<Outcome> stop)
{
    if (stop)
        return *stop;
    // From now on a request to end closes the main window from the message loop.
    m_terminationExit->CloseOnRequest(*m_form);
    return Outcome::Running;
}

std::optional<StartupSequence::Outcome>
StartupSequence::runStepsUnlessEnded(std::initializer_list<std::function<void()>> steps)
{
    for (const auto& step : steps) {
        if (m_terminationExit->Requested())
            return EndAsExitDoes();
        if (!runStep(step))
            return Outcome::Failed;
    }
    if (m_terminationExit->Requested())
        return EndAsExitDoes();
    return std::nullopt;
}

StartupSequence::Outcome StartupSequence::EndAsExitDoes()
{
    AppInit::StartupTrace::Mark("the system asked to end: the start ends as File > Exit does");
    // Between two steps nothing holds the program busy, so the close is taken at once: the
    // unload saves the settings and the session and deletes the crash marker.
    m_form->close();
    return Outcome::Ended;
}

void StartupSequence::BootMDIWindow()
{
    AppInit::RunLogged(QStringLiteral("AppInit.BootMDIWindow()"), [&] {
        m_form = std::make_unique<MDIForm1>(m_prefer.get(), m_preferExt.get(), m_services);
        m_form->SetSessionManager(m_sessions.get());
        m_handOverTarget = std::make_unique<MainWindowHandOver>(*m_form);
        m_receiver = std::make_unique<HandOverReceiver>(*m_handOverTarget, *m_keptHandOvers);
        m_channel->KeepTakenTextsWith(*m_receiver);
        QObject::connect(&m_form->OpenQueue(), &WindowOpenQueue::textDone, m_receiver.get(),
                         &HandOverReceiver::TextDone);
        QObject::connect(m_channel.get(), &InstanceChannel::messageReceived, m_receiver.get(),
                         &HandOverReceiver::ReceiveFromSecondStart);
        QObject::connect(m_channel.get(), &InstanceChannel::messageTooLong, m_receiver.get(),
                         &HandOverReceiver::TextTooLong);
        QObject::connect(m_channel.get(), &InstanceChannel::messageWithdrawn, m_receiver.get(),
                         &HandOverReceiver::TextWithdrawn);
        // From here on a later start reaches this window.
        if (!m_channel->Listen())
            AppInit::LogError(m_channel->errorString(), 0, QStringLiteral("AppInit.BootMDIWindow()"));
        if (UIText(1210) == QLatin1String("German"))
            LangaugeUtils::SetLanguageGerman();
        else
            LangaugeUtils::SetLanguageEnglish();
        AppInit::LockExternalInput(false);
        State().bMainWindowReady = true;
    });
    if (!m_form)
        throw AppError(QStringLiteral("The main window could not be created"), 0);
}

void StartupSequence::ApplySettings(MDIForm1& form, const Prefer& prefer)
{
    form.TakeSettings(prefer);
    form.TabStrip().bTabVisible = prefer.TabStrip() != 0;
    // The size is the one the window takes when restored from maximised. The record keeps no
    // place: the window stands centred on its screen's free area, and a size stored on a larger
    // screen shrinks to that area.
    form.setWindowState(Qt::WindowNoState);
    QSize size(TwipsToPixels(prefer.MdiWidth(), &form), TwipsToPixels(prefer.MdiHeight(), &form));
    if (const QScreen* screen = form.screen()) {
        // The frame is known once the window has one; until then the window is placed by its
        // inside, and the window manager's frame may stand out by its border.
        const QMargins frame = form.windowHandle() ? form.windowHandle()->frameMargins() : QMargins();
        const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() - frameSize);
        QRect placed(QPoint(), size + frameSize);
        placed.moveCenter(available.center());
        form.move(placed.topLeft());
    }
    form.resize(size);
    form.setWindowTitle(State().sProductName);
    // The window comes back as it was left (the defaults leave it maximised), and the stored size
    // is the one it takes when restored.
    if (prefer.MdiState() == 2)
        form.setWindowState(Qt::WindowMaximized);
    form.Registry().MaxBrowser = 250;
}

StartupSequence::RestoreAnswer StartupSequence::AbnormalEnd(bool forceReload)
{
    if (!forceReload)
        return RestoreAnswer::NotAsked;
    ShowMainWindow();

    AppInit::LockExternalInput(true);
    AppInit::StartupTrace::Mark("abnormal-end question asked");
    const auto answer = ShowMessage(m_form.get(), QMessageBox::Warning, UIText(1618), UIText(1619),
                                    QMessageBox::Yes | QMessageBox::No);
    AppInit::LockExternalInput(false);
    // A box that SIGTERM or SIGHUP closed is no answer: the crashed session stays as it is for
    // the next start to ask again, and the start ends.
    if (answer == QMessageBox::NoButton)
        return RestoreAnswer::Unanswered;
    if (answer != QMessageBox::Yes) {
        m_sessions->ClearAnsweredSession();
        return RestoreAnswer::Declined;
    }
    // The checked windows' reopening clears the old files first.
    SessionRestore restore(*m_sessions, m_form->SessionWindows());
    m_form->SesssionDlg(restore);
    if (m_form->bReloadSession)
        return RestoreAnswer::Reopened;
    if (ModalDialog::ClosedUnanswered())
        return RestoreAnswer::Unanswered;
    m_sessions->ClearAnsweredSession();
    return RestoreAnswer::NothingChosen;
}

void StartupSequence::OpenStartPage()
{
    if (!(m_prefer->FirstStart() || m_prefer->StartBrowser() != 0) ||
        !AppInit::TrimBlanks(State().sCommandLine).isEmpty())
        return;
    const QString homeUrl = m_prefer->HomeUrl();
    MediaWindows& media = m_services.media();
    if (m_prefer->HomeIsFeed()) {
        m_form->OpenXmlFeedBkm(AppInit::TrimBlanks(homeUrl));
    } else if (media.IsWMPUrl(homeUrl)) {
        // A media start page plays by itself, in a window without its bars.
        media.PauseMediaPlaying(false);
        media.OpenWMPWindowWithOptions(homeUrl, false, true);
    } else {
        m_form->NewBrowser(homeUrl);
    }
    if (frmBrowser* active = m_form->FrontBrowser())
        m_form->SetActiveFormState(active, 2);
}

void StartupSequence::OpenCommandLine()
{
    if (m_arguments.isEmpty())
        return;
    if (AppInit::IsLayoutFile(m_arguments.first())) {
        setTabVisible();
        // A layout that cannot be read, or holds more windows than may open, says so.
        ShowMainWindowFirst();
        // Written as a file: address it is the same file a later start would hand over.
        const QString localPath = BrowserClassifiers::LocalPathOf(m_arguments.first());
        m_services.layouts().LoadLayout(localPath.isEmpty() ? m_arguments.first() : localPath);
        return;
    }
    // The own arguments take the road of a later start's texts; they open once the loop runs.
    AppInit::OpenBrowserForAllArgs(m_arguments,
                                   [this](const QString& text) { m_receiver->IWndMessageHandler(text); });
    m_form->OpenQueue().StartWndOpenTimer();
    setTabVisible();
}

void StartupSequence::OpenLeftHandOvers(RestoreAnswer restoreAnswer)
{
    const QStringList left = m_keptHandOvers->Left();
    if (left.isEmpty())
        return;
    if (restoreAnswer == RestoreAnswer::Declined || restoreAnswer == RestoreAnswer::NothingChosen) {
        AppInit::TellNotice(m_form.get(), QMessageBox::Information, UIText(1618),
                            QStringLiteral("The last session was not restored, and these addresses later "
                                           "starts handed over to it were not opened either:\n") +
                                left.join('\n'));
        m_keptHandOvers->ForgetLeft();
        return;
    }
    // They open as a later start's texts do, before this start's own; each stays kept until its
    // window is made.
    for (const QString& text : left)
        m_receiver->IWndMessageHandler(text);
    setTabVisible();
}

void StartupSequence::ShowMainWindow()
{
    m_form->InitForPOP3(m_prefer->AnyMailCheckEnabled());
    m_form->show();
}

void StartupSequence::ShowMainWindowFirst()
{
    if (!m_form->isVisible())
        ShowMainWindow();
}

void StartupSequence::setTabVisible()
{
    m_form->TabStrip().SetTabVisible(m_prefer->TabStrip() != 0);
}
