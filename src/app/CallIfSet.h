#pragma once

#include <utility>

namespace AppInit {

// Calls a hook that gives no answer, when it is installed. Hooks into parts of the program
// that are not built yet stay empty until those parts fill them.
template <typename Hook, typename... Args> void CallIfSet(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace AppInit
