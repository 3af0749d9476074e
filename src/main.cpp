#include "app/StartupTrace.h"
#include "platform/TerminationSignals.h"
#include "platform/web/WebEngineHelpers.h"
#include "platform/web/WebProfileFactory.h"
#include "startup/StartupSequence.h"
#include "wiring/ProgramWiring.h"

#include <QApplication>

namespace {

// The web engine's libraries take most of the time before main in their own initialisation. An
// executable's pre-initialisers run before any library's, so a request to end that comes then,
// also from a starter that ignored SIGTERM, is kept for the start's first check.
void watchBeforeTheLibrariesStart(int, char**, char**)
{
    TerminationSignals::WatchFromNow();
}

[[gnu::section(".preinit_array"),
  gnu::used]] void (*const kWatchBeforeTheLibrariesStart)(int, char**, char**) = watchBeforeTheLibrariesStart;

} // namespace

int main(int argc, char* argv[])
{
    // A logout right after the login that started the program asks it to end before anything is
    // made, also when the starter ignored SIGTERM: the start acts on it at its first check. (The
    // watch began before the libraries started; one that could not begin then is tried again.)
    TerminationSignals::WatchFromNow();
    AppInit::StartupTrace::Mark("main entered");
    // The web engine shares its rendering contexts with the widgets; this must precede the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The program's own pages' scheme is known to the engine before anything can load.
    WebProfileFactory::registerSchemes();
    // Ctrl+C in the terminal reaches the program alone, which ends as File > Exit does, not the
    // engine's helpers under it.
    WebEngineHelpers::StartInTheirOwnSession();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    AppInit::StartupTrace::Mark("application object made");

    ProgramWiring wiring;
    StartupSequence startup(wiring.services());
    switch (startup.Main(QCoreApplication::arguments().mid(1))) {
    case StartupSequence::Outcome::Running:
        return QApplication::exec();
    case StartupSequence::Outcome::HandedOver:
    case StartupSequence::Outcome::Ended:
        return 0;
    case StartupSequence::Outcome::NotDelivered:
    case StartupSequence::Outcome::Failed:
        break;
    }
    return 1;
}
