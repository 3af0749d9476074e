#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/LangaugeUtils.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/Twips.h"
#include "ui/mainwindow/MDIForm1.h"

#include <QApplication>

namespace {

// The stored size, state, bars and page-window rules given to the main window before it shows.
void applySettings(MDIForm1& form, const Prefer& prefer)
{
    form.StatusBarCurr = prefer.StatusBar() > 0;
    form.bTabVisible = prefer.TabStrip() != 0;
    form.setWindowState(Qt::WindowNoState);
    form.resize(TwipsToPixels(prefer.MdiWidth(), &form), TwipsToPixels(prefer.MdiHeight(), &form));
    form.AdressView = prefer.Adresszeile() != 0;
    form.ToolbarView = prefer.Toolbar() != 0;
    form.bPopup = prefer.AllowOpenWin() != 0;
    form.bPopupResize = prefer.AllowResizeWin() != 0;
    form.bPopupBackgrnd = prefer.AllowWinInBack() != 0;
    form.bPopupReferenz = prefer.AllowWinRef() != 0;
    form.setWindowTitle(AppInit::State().sProductName);
    if (prefer.MdiState() == 2)
        form.setWindowState(Qt::WindowMaximized);
    form.nTabAlign = prefer.TabAlign();
    form.MaxBrowser = 250;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));

    AppInit::ResetModuleState();
    AppInit::State().sProductName = AppInit::ProductDisplayName();
    AppInit::FillFolderPaths();
    AppInit::CreateDataFolders();
    try {
        AppInit::LoadResStrings();
    } catch (const AppError& error) {
        AppInit::LogError(error.description(), error.number(), QStringLiteral("Main()"));
        return 1;
    }

    Prefer prefer;
    prefer.LoadPref();
    PreferExt preferExt(prefer);
    if (preferExt.LoadPrefExt())
        preferExt.CheckRegistry();

    MDIForm1 form(&prefer, &preferExt);
    LangaugeUtils::SetLanguageEnglish();
    AppInit::LockExternalInput(false);
    AppInit::State().bMainWindowReady = true;
    applySettings(form, prefer);
    form.show();
    return QApplication::exec();
}
