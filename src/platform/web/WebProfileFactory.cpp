#include "WebProfileFactory.h"

#include "BuiltInFilesGuard.h"
#include "GeneratedPageScheme.h"
#include "PageCompositing.h"
#include "WebCookies.h"
#include "WebDownloads.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

QWebEngineProfile* s_profile = nullptr;

// The engine's pages and profiles must go before the engine itself, which is shut down by an
// earlier post routine; routines run newest first.
void deleteSharedProfile()
{
    delete s_profile;
    s_profile = nullptr;
}

} // namespace

void WebProfileFactory::registerSchemes()
{
    GeneratedPageScheme::registerScheme();
}

QWebEngineProfile* WebProfileFactory::sharedProfile(const QString& storagePath)
{
    if (s_profile)
        return s_profile;
    registerSchemes();
    // The engine reads how its views are composed as it starts, with its first profile.
    PageCompositing::ChooseForThisMachine();
    s_profile = new QWebEngineProfile(QStringLiteral("Vantrel"));
    s_profile->setPersistentStoragePath(storagePath);
    s_profile->setCachePath(storagePath + QStringLiteral("/Cache"));
    s_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    s_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    // PDF documents show in the page, as they did in the platform's own browser control.
    s_profile->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    s_profile->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    // The program fetches a page's icon itself, as the window's icon; the engine asks for none.
    s_profile->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    WebDownloads::watch(s_profile);
    s_profile->installUrlSchemeHandler(GeneratedPageScheme::kScheme, new GeneratedPageScheme(s_profile));
    s_profile->setUrlRequestInterceptor(new BuiltInFilesGuard(s_profile));
    // Its cookies are followed from the start, so a download of the program's has them all.
    WebCookies::of(s_profile);
    qAddPostRoutine(deleteSharedProfile);
    return s_profile;
}
