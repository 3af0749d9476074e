#include "app/ProgramModules.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"

#include <QLibrary>

namespace AppInit::ProgramModules {

QString PathOf(const QString& fileName)
{
    return State().sLibFolder + '/' + fileName;
}

QFunctionPointer Entry(const QString& fileName, const char* symbol)
{
    // The object goes, the module stays: what it made may outlive any caller.
    QLibrary module(PathOf(fileName));
    const QFunctionPointer entry = module.resolve(symbol);
    if (!entry)
        LogError(module.errorString(), 0, QStringLiteral("Module: ") + fileName);
    return entry;
}

} // namespace AppInit::ProgramModules
