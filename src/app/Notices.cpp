#include "app/Notices.h"

#include "app/AppState.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"

namespace AppInit {

void TellNotice(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    Notices::WhenShown(owner, [icon, title, text](QWidget* shownOwner) {
        const ExternalInputLock lock;
        ShowMessage(shownOwner, icon, title, text);
    });
}

} // namespace AppInit
