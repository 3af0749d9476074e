#pragma once

#include <functional>

// Runs the event loop (deferred deletions included) until the condition holds or the limit
// has passed; the result is the condition's last answer. Limits are generous on purpose:
// a busy machine is slow, and a test never measures time with them.
bool waitFor(const std::function<bool()>& condition, int limitMs = 60000);

// Lets pending events and deferred deletions run a few times.
void settle();
