#include "ui/mainwindow/SearchEngineNotice.h"

#include "app/UiText.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QUrl>

namespace SearchEngineNotice {

bool IsMissing(const QString& engineFile)
{
    const QString file = engineFile.trimmed();
    if (file.isEmpty())
        return false;
    const QUrl address(file);
    if (address.isLocalFile())
        return !QFileInfo::exists(address.toLocalFile());
    // A scheme of one letter is a drive, not an address.
    if (address.scheme().size() > 1)
        return false;
    return !QFileInfo::exists(file);
}

void TellNoEngine(QWidget* owner, const QString& engineFile)
{
    if (IsMissing(engineFile)) {
        ShowMessage(owner, QMessageBox::Warning, AppInit::UIText(1113),
                    AppInit::UIText(1509) + QStringLiteral(" '") + engineFile + QStringLiteral("' ") +
                        AppInit::UIText(1510));
        return;
    }
    ShowMessage(owner, QMessageBox::Information, AppInit::UIText(1113),
                QStringLiteral("No search engine is available."));
}

} // namespace SearchEngineNotice
