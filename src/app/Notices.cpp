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
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        {
            const ExternalInputLock lock;
            answer = ShowMessage(shownOwner, notice.icon, notice.title, notice.text);
        }
        if (answer != QMessageBox::NoButton) {
            UntoldNotices::Told(notice);
            return;
        }
        // A box the program closed was not read: it is told again once nothing holds it back, or
        // by the next start when the program is ending.
        if (!ModalDialog::ClosedUnanswered())
            TellKeptNotice(shownOwner, notice);
    });
}

} // namespace AppInit
