#pragma once

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QString>
#include <functional>

// Dialogs for tests: records every message box and open-file dialog and answers with a
// scripted button or path, so no test waits for a person. Installed for the lifetime of the
// object.
class ScriptedDialogs
{
public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    struct OpenFileAsked
    {
        QString title;
        QString folder;
        QString filter;
        int filterIndex = 0;
    };

    explicit ScriptedDialogs(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~ScriptedDialogs();

    const QList<Shown>& shown() const { return m_shown; }

    // The path the next open-file dialogs answer; "" is Cancel (the default).
    void answerOpenFile(const QString& path) { m_openFileAnswer = path; }
    // Runs while an open-file dialog is "shown", before it answers.
    void whileOpenFileShown(std::function<void()> action) { m_whileOpenFile = std::move(action); }
    const QList<OpenFileAsked>& openFileAsked() const { return m_openFileAsked; }

    // The print dialogs that follow print to this PDF file; "" is Cancel (the default).
    void answerPrintToFile(const QString& pdfFile) { m_printAnswer = pdfFile; }

private:
    friend class ScriptedDialogsRecorder;

    QList<Shown> m_shown;
    QList<OpenFileAsked> m_openFileAsked;
    QString m_openFileAnswer;
    QString m_printAnswer;
    std::function<void()> m_whileOpenFile;
};
