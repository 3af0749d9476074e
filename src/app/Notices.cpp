#include "app/Notices.h"

#include "app/AppState.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"

namespace AppInit {

void TellNotice(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    TellKeptNotice(owner, UntoldNotices::Keep(icon, title, text));
}

void TellKeptNotice(QWidget* owner, const KeptNotice& notice)
{
    Notices::WhenShown(owner, [notice](QWidget* shownOwner) {
        if (!UntoldNotices::Waiting(notice))
            return;
        const ExternalInputLock lock;
        // A box the end of the program closed was not read: the next start tells it.
        if (ShowMessage(shownOwner, notice.icon, notice.title, notice.text) != QMessageBox::NoButton)
            UntoldNotices::Told(notice);
    });
}

} // namespace AppInit
