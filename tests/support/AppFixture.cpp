#include "AppFixture.h"

#include "app/AppState.h"
#include "app/Probes.h"
#include "app/UiText.h"

void AppFixture::SetUp()
{
    AppInit::ResetModuleState();
    // Probes a test changed or filled before, when test cases share a process, start over.
    AppInit::Platform() = AppInit::PlatformValues();
    AppInit::DetectWindowsVersion();
    AppInit::FillFolderPaths();
    AppInit::CreateDataFolders();
    AppInit::LoadResStrings();
}
