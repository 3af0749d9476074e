#pragma once

#include <QFunctionPointer>
#include <QString>

// The program's modules: shared libraries in its library folder (State().sLibFolder, "lib"
// beside the program file) that hold what only some uses need (the media readers, the sound
// player), so that a start loads them only when first needed. A module once loaded stays.
namespace AppInit::ProgramModules {

// The module's file in the library folder.
QString PathOf(const QString& fileName);

// Loads the module and gives its entry; null, with the reason logged under "Module: <file>",
// when the module is missing, cannot be loaded or has no such entry.
QFunctionPointer Entry(const QString& fileName, const char* symbol);

} // namespace AppInit::ProgramModules
