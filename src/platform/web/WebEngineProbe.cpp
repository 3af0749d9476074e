/*
 * Turns the version strings that Qt WebEngine's own functions report into text; no profile or page
 * is involved.
 */
#include "platform/web/WebEngineProbe.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>

QString WebEngineProbe::browserEngineVersion()
{
    return QString::fromLatin1(qWebEngineChromiumVersion());
}

QString WebEngineProbe::mediaPlayerVersion()
{
    return QStringLiteral("Qt WebEngine %1 HTML5").arg(QString::fromLatin1(qWebEngineVersion()));
}
