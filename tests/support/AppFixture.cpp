#include "AppFixture.h"

#include "app/AppState.h"
#include "app/Probes.h"
#include "app/UiText.h"

void AppFixture::SetUp()
{
    // The cases of an executable share its process: what an earlier one left in the module's
    // state and probes starts over, as in a program just started.
    AppInit::State() = AppInit::ModuleState();
    AppInit::ResetModuleState();
    AppInit::Platform() = AppInit::PlatformValues();
    AppInit::DetectWindowsVersion();
    AppInit::FillFolderPaths();
    AppInit::CreateDataFolders();
    AppInit::LoadResStrings();
}
