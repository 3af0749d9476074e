#pragma once

#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"

#include <memory>

// The settings stores and the session files of a test, made after the test's HOME and folders
// are set: the stores take their file paths when they are made.
struct SettingsHarness
{
    void LoadSettings()
    {
        prefer = std::make_unique<Prefer>();
        prefer->LoadPref();
        // The link library's default document is on the web; a test's stays in its HOME.
        prefer->setBiblioFile(AppInit::State().sDocumentsFolder + QStringLiteral("/linklibrary.xml"));
        preferExt = std::make_unique<PreferExt>(*prefer);
        preferExt->LoadPrefExt();
        sessions.setSessionFolder(AppInit::State().sSessionFolder);
    }

    std::unique_ptr<Prefer> prefer;
    std::unique_ptr<PreferExt> preferExt;
    CSessionManager sessions;
};
