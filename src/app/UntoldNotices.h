#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

namespace AppInit {

// A notice as TellNotice keeps it until the user has closed its box.
struct KeptNotice
{
    QString id; // of this notice alone, among every run's
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    bool kept = false;           // in the file; a data folder that takes no file keeps it for this run alone
    bool ofAnEndedRun = false;   // read from the file at the start: what an ended run left untold
    bool toldAtTheStart = false; // found again after the start told it as an ended run's: not told twice
};

// What the program told and the user has not seen to the end, in "SYS/UntoldNotices.dat": a
// notice is kept from the moment it is found until the user closes its box, so that one a run
// could not show (a signal, an error or a kill ended it first, or the signal closed the box) is
// told by the next start, first. The file is replaced whole (AtomicSave) and goes with the last
// notice told. The program's one instance is the only one that writes it.
namespace UntoldNotices {

// Keeps a notice about to be told; one the same as a notice still waiting is that notice. The first
// one the same as an ended run's notice this start has told (a store that finds its damage again,
// left in place) is not kept and never waits; a later finding is told again.
KeptNotice Keep(QMessageBox::Icon icon, const QString& title, const QString& text);
// The notices kept and not told yet, in the order they were found. A file that holds none this
// code wrote, or something other than a file at its place (a folder, a pipe, a device), is moved
// aside as a damaged store's file is, or left when it is a link; one that cannot be read (closed
// to the user, a loop of links, a link whose file is out of reach) is left as it is and never
// written over in the run. Each is logged and told in damageNotice, for the start to tell.
QList<KeptNotice> Read(QString* damageNotice = nullptr);
// Whether the notice is still waiting to be told.
bool Waiting(const KeptNotice& notice);
// The user has closed the notice's box: it is kept no more.
void Told(const KeptNotice& notice);

} // namespace UntoldNotices

} // namespace AppInit
