#pragma once

#include <QString>
#include <functional>

// Runs one event handler of a browser window so that no failure leaves it: a failure ends the
// handler and is logged once under its tag (the error's description, then what detail gives).
namespace ReportedHandler {

// Returns false when the handler failed.
bool Run(const QString& tag, const std::function<void()>& handler,
         const std::function<QString()>& detail = {});

} // namespace ReportedHandler
