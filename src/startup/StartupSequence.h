#pragma once

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class CSessionManager;
class HandOverReceiver;
class HandOverTarget;
class InstanceChannel;
class KeptHandOvers;
class MDIForm1;
class Prefer;
class PreferExt;
class Services;
class TerminationExit;

// The program's start: fills the module state, decides whether this process is the first
// instance of the user's session and then either hands its command line to the running
// instance, or prepares the data folder, loads the texts and settings, creates the main
// window and opens what the settings, the command line and the last session ask for. Owns
// the objects that live for the whole run: both settings stores, the session manager, the
// main window and the instance channel.
class StartupSequence
{
public:
    enum class Outcome
    {
        Running,      // first instance: the message loop runs the program now
        HandedOver,   // second instance: the running one took the command line
        NotDelivered, // second instance: the running one did not answer
        Failed,       // start-up ended on an error; the program ends
        Ended,        // the system asked the program to end during the start: it ended as File > Exit
    };

    // The lock's and socket's name, the same for every start of the program.
    static constexpr auto kMutexName = "Vantrel_APPLICATION_MUTEX";

    // The main window and its browser windows reach the other subsystems through services,
    // which outlives this object.
    explicit StartupSequence(const Services& services);
    ~StartupSequence();
    StartupSequence(const StartupSequence&) = delete;
    StartupSequence& operator=(const StartupSequence&) = delete;

    // Runs the start-up with the program's arguments (without the program's own name).
    Outcome Main(const QStringList& arguments);

    MDIForm1* MainWindow() const { return m_form.get(); }
    Prefer* prefer() const { return m_prefer.get(); }
    PreferExt* preferExt() const { return m_preferExt.get(); }
    HandOverReceiver* Receiver() const { return m_receiver.get(); }

    // The stored size, state, bars and page-window rules given to the main window before it
    // shows.
    static void ApplySettings(MDIForm1& form, const Prefer& prefer);

private:
    // A request to end that came before the start knew whether it is the first instance.
    Outcome EndedBeforeAnyWrite();
    // Nothing when the running instance ended before it took the texts and this start took its
    // lock: it goes on as the first instance.
    std::optional<Outcome> HandOverToFirstInstance();
    Outcome RunFirstInstance();
    // How the question after an abnormal end of the last run was answered.
    enum class RestoreAnswer
    {
        NotAsked,      // the last run ended cleanly
        Declined,      // No or Escape: nothing of the last session opens in this start
        NothingChosen, // Yes, then the checklist was left or had nothing checked
        Reopened,      // Yes, and the checked windows reopened
        Unanswered,    // the system's request to end closed the question or the checklist
    };

    void BootMDIWindow();
    RestoreAnswer AbnormalEnd(bool forceReload);
    void OpenStartPage();
    void OpenCommandLine();
    // Prepares the mail check and shows the main window: the start's last step, or the first
    // before a question.
    void ShowMainWindow();
    // Before a step that may ask or tell something (a layout, the start folder, a last session
    // beyond the window limit): a box over a main window not yet shown would stand alone on the
    // screen. The start's last step shows it anyway.
    void ShowMainWindowFirst();
    // Runs a step of the start: a missing file (53) is logged and the start goes on; any
    // other error is logged, closes the main window and answers false.
    bool runStep(const std::function<void()>& step);
    bool runSteps(std::initializer_list<std::function<void()>> steps);
    // The steps once the main window carries the stored settings: as runSteps, and a request of
    // the system to end, before or after any of them, ends the start as File > Exit does. None
    // when every step ran.
    std::optional<Outcome> runStepsUnlessEnded(std::initializer_list<std::function<void()>> steps);
    Outcome EndAsExitDoes();
    // The start's outcome after its last steps: the stop they came to, else the message loop runs
    // the program now.
    Outcome HandToMessageLoop(std::optional<Outcome> stop);
    void setTabVisible();
    // What later starts handed over to an ended run and it did not open: queued with the windows
    // this start opens, or, where the user did not take the last session back, told in one
    // notice.
    void OpenLeftHandOvers(RestoreAnswer restoreAnswer);

    const Services& m_services;
    // The start's arguments as addresses (AppInit::ProgramArguments).
    QStringList m_arguments;
    std::unique_ptr<InstanceChannel> m_channel;
    std::unique_ptr<Prefer> m_prefer;
    std::unique_ptr<PreferExt> m_preferExt;
    std::unique_ptr<CSessionManager> m_sessions;
    std::unique_ptr<KeptHandOvers> m_keptHandOvers;
    std::unique_ptr<MDIForm1> m_form;
    std::unique_ptr<HandOverTarget> m_handOverTarget;
    std::unique_ptr<HandOverReceiver> m_receiver;
    // Made as soon as this is known to be the first instance, before the start writes anything.
    std::unique_ptr<TerminationExit> m_terminationExit;
};
