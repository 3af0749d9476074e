#pragma once

#include <functional>

class QDialog;
class QWidget;

// Every modal dialog of the program runs through RunModal, so none waits for an answer from a
// window nobody can see. A dialog is owned by the top-level window of the widget it was made
// for; a window manager keeps a dialog with its owner (a hidden or minimised owner hides its
// dialogs, a dialog for a window that is not focused may be placed below it), and a widget that
// is hidden or not yet shown has no window on screen at all.
namespace ModalDialog {

// The window a dialog wanted for `wanted` is shown over: the top-level window of `wanted` when
// it is shown, else the active window, else another shown window of the program; nullptr when
// the program shows none (the dialog then stands on its own).
QWidget* ShownOwner(QWidget* wanted);

// Gives the dialog a shown owner (ShownOwner of the widget it was made for), brings a minimised
// owner back, shows the dialog above it and runs it; the dialog's result. Once the system has
// asked the program to end the dialog is not shown: Rejected at once, closed unanswered.
int RunModal(QDialog& dialog);

// Whether the dialog that has just returned was closed unanswered: the system asked the program
// to end (SIGTERM, SIGHUP), which closes every open modal dialog as its Cancel or Escape would and
// ends the program as File > Exit does. Its No, Cancel, empty choice or cleared box is then no
// answer: the question writes nothing for it and is asked again at the next start.
bool ClosedUnanswered();

} // namespace ModalDialog

// A message that needs no answer: a store telling that it kept a damaged file aside, a page
// that could not load its contents. It is shown in its own turn of the event loop, never inside
// the code that raised it (a page's fill, a tool panel being made), once its owner's window is
// shown and no other modal dialog is open; notices are shown one after the other in the order
// told. A notice whose owner is gone is shown over the program's shown window.
namespace Notices {

// Queues the showing; `show` is called with the owner to show the notice over.
void WhenShown(QWidget* owner, std::function<void(QWidget* owner)> show);

// Whether notices are waiting or one is being shown.
bool Pending();

// Holds every notice back for as long as it lives: code that lets the event loop run while it
// fills a page or starts the program is not interrupted by a notice. Holds nest.
class Hold
{
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

} // namespace Notices
