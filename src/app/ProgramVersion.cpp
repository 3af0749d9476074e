/*
 * Formats a version as text, so 1, 4 and 12 give "1.4.12", and wraps the build's version macros.
 */
#include "ProgramVersion.h"

namespace AppInit {

QString ProgramVersion::Text() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

ProgramVersion OwnVersion()
{
    return {VANTREL_VERSION_MAJOR, VANTREL_VERSION_MINOR, VANTREL_VERSION_PATCH};
}

} // namespace AppInit
