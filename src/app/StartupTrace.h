#pragma once

// Timestamps of the start's steps on standard error, for finding where the time of a start
// goes. Silent unless the environment variable VANTREL_TRACE_STARTUP is set. The clock starts
// with the first mark; each line gives the time since then and since the mark before. The
// trace ends with the first page loaded, so later windows print nothing.
namespace AppInit::StartupTrace {

void Mark(const char* step);
// The last mark of the trace.
void Finish(const char* step);

} // namespace AppInit::StartupTrace
