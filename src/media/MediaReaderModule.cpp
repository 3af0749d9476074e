/*
 * Fetches the readers' table through the module's entry symbol, checks its version and keeps the
 * answer, null included, for the rest of the run.
 */
#include "media/MediaReaderModule.h"

#include "app/ErrorLog.h"
#include "app/ProgramModules.h"

namespace MediaReaderModule {

namespace {

const MediaReaderTable* loadReaders()
{
    using Entry = const MediaReaderTable* (*)();
    const auto entry = reinterpret_cast<Entry>(
        AppInit::ProgramModules::Entry(QString::fromLatin1(kFileName), kMediaReaderTableSymbol));
    const MediaReaderTable* table = entry ? entry() : nullptr;
    // Checked before a reader is called through the table, whose layout is only known to match for
    // the same version.
    if (table && table->version != kMediaReaderTableVersion) {
        AppInit::LogError(QStringLiteral("The module is of another build"), 0,
                          QStringLiteral("Module: ") + QString::fromLatin1(kFileName));
        return nullptr;
    }
    return table;
}

} // namespace

const MediaReaderTable* Readers()
{
    // Loaded once, by the first caller, while the others wait.
    static const MediaReaderTable* const readers = loadReaders();
    return readers;
}

} // namespace MediaReaderModule
