#include "AppFixture.h"

#include "app/AppState.h"
#include "app/Probes.h"
#include "app/UiText.h"
#include "platform/ui/VisualThemes.h"

void AppFixture::SetUp()
{
    // The cases of an executable share its process: what an earlier one left in the module's
    // state and probes starts over, as in a program just started.
    AppInit::State() = AppInit::ModuleState();
    AppInit::ResetModuleState();
    VisualThemes::SetVisualStyleGlobal(0); // the style a started program has until its settings apply
    AppInit::Platform() = AppInit::PlatformValues();
    AppInit::DetectWindowsVersion();
    AppInit::FillFolderPaths();
    // The program's shipped files and modules, from where the build puts them beside the
    // program file.
    AppInit::State().sMiscFolder = QStringLiteral(VANTREL_MISC_DIR);
    AppInit::State().sLibFolder = QStringLiteral(VANTREL_LIB_DIR);
    AppInit::CreateDataFolders();
    AppInit::LoadResStrings();
}
