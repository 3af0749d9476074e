#pragma once

#include "app/UntoldNotices.h"

#include <QMessageBox>
#include <QString>

class QWidget;

namespace AppInit {

// Tells the user something that needs no answer, above all a store's file kept aside as damaged
// (KeepDamagedFile, DamagedFileText): a message box over the owner's window with the OK button,
// shown in a later turn of the event loop once that window is on screen and no other dialog is
// open (Notices::WhenShown), never inside the load or fill that raised it. Outside input is
// refused while it is open. A notice told before the main window is shown waits for it when the
// main window is its owner. It is kept until the user has closed its box (UntoldNotices), so a
// run that ends before tells it at the next start.
void TellNotice(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text);
// The same for a notice kept already: one a start found before its main window was there, or one
// an earlier run did not tell. A notice two tellings hold is shown once.
void TellKeptNotice(QWidget* owner, const KeptNotice& notice);

} // namespace AppInit
