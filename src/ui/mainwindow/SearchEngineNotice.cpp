/*
 * Shows a warning box for the given window, with a text that the engine file's loader builds from
 * the file name.
 */
#include "ui/mainwindow/SearchEngineNotice.h"

#include "app/UiText.h"
#include "history/SearchEngineFileLoader.h"
#include "platform/ui/Dialogs.h"

namespace SearchEngineNotice {

void TellNoEngine(QWidget* owner, const QString& engineFile)
{
    ShowMessage(owner, QMessageBox::Warning, AppInit::UIText(1113),
                SearchEngineFileLoader::LoadWarning(engineFile));
}

} // namespace SearchEngineNotice
