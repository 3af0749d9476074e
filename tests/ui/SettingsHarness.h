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
        preferExt = std::make_unique<PreferExt>(*prefer);
        preferExt->LoadPrefExt();
        sessions.setSessionFolder(AppInit::State().sSessionFolder);
    }

    std::unique_ptr<Prefer> prefer;
    std::unique_ptr<PreferExt> preferExt;
    CSessionManager sessions;
};
