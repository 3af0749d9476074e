#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QWidget;

// The program's modal dialogs go through this one seam, so tests can install a scripted
// answerer instead of a window that waits for a person.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // defaultButton is the one Enter presses; NoButton lets the toolkit choose.
    virtual QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon,
                                                   const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton) = 0;

    // The open-file dialog: title, the folder it starts in, the filters in the common dialog's
    // form ("description|patterns|description|patterns...", patterns separated by ";") and the
    // filter offered first (counted from 1). The chosen file's path, or "" when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter, int filterIndex) = 0;

    // The print dialog for the printer, which it sets up as the user chooses; false when
    // cancelled.
    virtual bool print(QWidget* parent, QPrinter* printer) = 0;
    // Whether the save-file dialog asks before an existing file is replaced.
    enum class Overwrite
    {
        Ask,
        Silently, // the caller asks, or adds to the file, itself
    };
    // The save-file dialog, opened on the proposed path (folder and file name), with the filters
    // in the common dialog's form ("" offers every file). The chosen path, or "" when cancelled;
    // a name typed without an extension gets the chosen filter's.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& path,
                                 const QString& filter, Overwrite overwrite) = 0;
    // The folder dialog: only existing folders can be chosen, starting in folder. The chosen
    // folder's path, or "" when cancelled.
    virtual QString folderName(QWidget* parent, const QString& title, const QString& folder) = 0;

    // A small dialog asking for a user name and a password; text says who asks and why. user
    // comes in as the name to propose. False when cancelled; the password is never kept.
    virtual bool logIn(QWidget* parent, const QString& title, const QString& text, QString& user,
                       QString& password) = 0;

    // The toolkit's name filters for a filter in the common dialog's form: "description (p1 p2)",
    // with "*.*" meaning any file, as it does there.
    static QStringList NameFilters(const QString& filter);
    // The extension a toolkit name filter's first pattern names ("vtlt" for "Layout (*.vtlt)");
    // empty for a pattern such as "*". The save dialog adds it to a name typed without one.
    static QString FilterExtension(const QString& nameFilter);

    // Where a dialog opens for a proposed folder, or a proposed path (folder and file name): an
    // existing folder given by its full path as given; otherwise the user's Documents folder
    // (their home without one), with the proposed file name. No dialog opens in the process's
    // working folder.
    static QString StartFolder(const QString& folder);
    static QString StartPath(const QString& path);
    // The user's Downloads folder, made when missing: where files and pages from the web are
    // proposed to be saved.
    static QString DownloadFolder();

    // The folder of the file last chosen in an open-file dialog, where a dialog that keeps no
    // folder of its own starts; "" before the first.
    static QString LastFolder();

    static Dialogs& current();
    // Replaces the dialogs in use; nullptr puts the real ones back.
    static void install(std::unique_ptr<Dialogs> dialogs);
};

// Shows a message box through the dialogs in use. NoButton for a box the system's request to end
// the program closed (ModalDialog::ClosedUnanswered), or the program closed otherwise: no answer,
// whatever its Escape would be.
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Shows the save-file dialog through the dialogs in use.
QString ShowSaveFile(QWidget* parent, const QString& title, const QString& path, const QString& filter = {},
                     Dialogs::Overwrite overwrite = Dialogs::Overwrite::Ask);

// Shows the folder dialog through the dialogs in use.
QString ShowFolderChooser(QWidget* parent, const QString& title, const QString& folder);

// Shows the open-file dialog through the dialogs in use.
QString ShowOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                     int filterIndex);
