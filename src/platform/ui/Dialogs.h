#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

// The program's modal dialogs go through this one seam, so tests can install a scripted
// answerer instead of a window that waits for a person.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon,
                                                   const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons) = 0;

    static Dialogs& current();
    // Replaces the dialogs in use; nullptr puts the real ones back.
    static void install(std::unique_ptr<Dialogs> dialogs);
};

// Shows a message box through the dialogs in use.
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
