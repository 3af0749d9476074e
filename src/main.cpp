#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/AppError.h"
#include "app/TextHelpers.h"

#include <QApplication>
#include <QMainWindow>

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

    QMainWindow window;
    window.setWindowTitle(AppInit::State().sProductName);
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
