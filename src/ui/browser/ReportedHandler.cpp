/*
 * Turns an exception from a handler into one log line and a false result, keeping the error number
 * only for AppError.
 */
#include "ui/browser/ReportedHandler.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"

namespace ReportedHandler {

bool Run(const QString& tag, const std::function<void()>& handler, const std::function<QString()>& detail)
{
    QString description;
    int number = 0;
    try {
        handler();
        return true;
    } catch (const AppError& error) {
        description = error.description();
        number = error.number();
    } catch (const std::exception& error) {
        description = QString::fromStdString(error.what());
    }
    // detail is called only after a failure, so it can describe the state the handler left.
    AppInit::LogError(description + (detail ? detail() : QString()), number, tag);
    return false;
}

} // namespace ReportedHandler
