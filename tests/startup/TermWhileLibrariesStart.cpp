// Loaded into the program before its own libraries (LD_PRELOAD), it asks the program to end as
// those initialise themselves, before main: as a logout right after the login that started the
// program may. The processes the program starts (the web engine's) are started without it.

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

[[gnu::constructor]] void askToEndAsTheLibrariesStart()
{
    ::unsetenv("LD_PRELOAD");
    ::kill(::getpid(), SIGTERM);
}

} // namespace
