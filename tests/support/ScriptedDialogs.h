#pragma once

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QString>

// Dialogs for tests: records every message box and answers with a scripted button, so no
// test waits for a person. Installed for the lifetime of the object.
class ScriptedDialogs
{
public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    explicit ScriptedDialogs(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~ScriptedDialogs();

    const QList<Shown>& shown() const { return m_shown; }

private:
    QList<Shown> m_shown;
};
