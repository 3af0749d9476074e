#pragma once

#include <QString>

class QWebEngineProfile;

// The one web profile that every browser control of a run shares: cookies, cache, local
// storage and the pages that pages open stay together, stored where the program says. Its
// pages show PDF documents, and its downloads are saved as WebDownloads does.
class WebProfileFactory
{
public:
    // The first call makes the profile with its data in storagePath (created when missing)
    // and its cache below it in "Cache"; later calls return that profile whatever path they
    // give. The profile lives until the application object ends.
    static QWebEngineProfile* sharedProfile(const QString& storagePath);
    // Makes the program's own scheme ("vantrel:") known to the engine. The program calls it
    // before its application object; the first profile made calls it too.
    static void registerSchemes();
};
