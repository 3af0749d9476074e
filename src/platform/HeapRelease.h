#pragma once

// The start-up reads files, builds windows and starts the web engine, and frees much of what it
// allocated on the way; the C library keeps those freed pages in the process unless asked to
// give them back. Called once when the start has settled, so a running program holds only what
// it still uses.
namespace HeapRelease {

void ReturnFreedMemory();

} // namespace HeapRelease
