#pragma once

// The web engine's helper processes (its zygote and the pages' processes forked from it, the GPU
// process, the utility processes) would share the terminal's process group with the program, so
// Ctrl+C in the terminal that started it would kill them under the running engine, which the
// engine does not survive (it ends by a failed check when its zygote is gone). Each helper is
// started in a session of its own instead: out of the terminal's reach, while the program itself
// still gets Ctrl+C and ends as File > Exit does, and the helpers end with it. Their own start
// resets SIGINT to its default whatever they inherit, so an ignored or blocked SIGINT would not
// keep them alive.
namespace WebEngineHelpers {

// Asks the engine, before it starts, to start every helper through `setsid`. Leaves the engine's
// switches as they are when setsid cannot be found or its path cannot be given as a launcher, and
// keeps a launcher the user's switches name.
void StartInTheirOwnSession();

} // namespace WebEngineHelpers
