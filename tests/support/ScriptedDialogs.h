#pragma once

#include "Recorded.h"
#include "platform/ui/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

// Dialogs for tests: records every message box, file and folder dialog and answers with a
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
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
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

    const Recorded<Shown>& shown() const { return m_shown; }
    // The button the next message boxes answer.
    void answerMessages(QMessageBox::StandardButton answer) { m_messageAnswer = answer; }
    // Runs while a message box is "shown", before it answers (once: the action is dropped).
    void whileMessageShown(std::function<void()> action) { m_whileMessage = std::move(action); }

    // The path the next open-file dialogs answer; "" is Cancel (the default).
    void answerOpenFile(const QString& path) { m_openFileAnswer = path; }
    // Runs while an open-file dialog is "shown", before it answers.
    void whileOpenFileShown(std::function<void()> action) { m_whileOpenFile = std::move(action); }
    const Recorded<OpenFileAsked>& openFileAsked() const { return m_openFileAsked; }

    // The print dialogs that follow print to this PDF file; "" is Cancel (the default).
    void answerPrintToFile(const QString& pdfFile) { m_printAnswer = pdfFile; }
    // The path the next save-file dialogs answer; "" is Cancel (the default). The proposed
    // paths are recorded, and each dialog with its filters and overwrite question.
    void answerSaveFile(const QString& path) { m_saveFileAnswer = path; }
    // Runs while a save-file dialog is "shown", before it answers.
    void whileSaveFileShown(std::function<void()> action) { m_whileSaveFile = std::move(action); }
    struct SaveFileAsked
    {
        QString title;
        QString path;
        QString filter;
        Dialogs::Overwrite overwrite;
    };
    const Recorded<SaveFileAsked>& saveFileDialogs() const { return m_saveFileDialogs; }
    // The proposed paths alone, in order.
    QStringList saveFileAsked() const
    {
        QStringList paths;
        for (const SaveFileAsked& asked : m_saveFileDialogs)
            paths.append(asked.path);
        return paths;
    }

    // The folder the next folder dialogs answer; "" is Cancel (the default). The title and the
    // start folder of each are recorded as "title|folder".
    void answerFolder(const QString& folder) { m_folderAnswer = folder; }
    // Runs while a folder dialog is "shown", before it answers (once: the action is dropped).
    void whileFolderShown(std::function<void()> action) { m_whileFolder = std::move(action); }
    const Recorded<QString>& folderAsked() const { return m_folderAsked; }

    // The name and password the next log-in dialogs answer; cancelled unless set. The texts
    // they showed are recorded, and the user names they proposed.
    void answerLogIn(const QString& user, const QString& password)
    {
        m_logInAnswer = {user, password};
        m_logInAnswered = true;
    }
    // The next log-in dialogs answer these names and passwords ({user, password}), one each, in
    // turn, before the answer above (or Cancel).
    void answerLogInsInTurn(const QList<QStringList>& answers) { m_logInsInTurn = answers; }
    const Recorded<QString>& logInAsked() const { return m_logInAsked; }
    const Recorded<QString>& logInProposed() const { return m_logInProposed; }

private:
    friend class ScriptedDialogsRecorder;

    Recorded<Shown> m_shown;
    QMessageBox::StandardButton m_messageAnswer;
    std::function<void()> m_whileMessage;
    Recorded<OpenFileAsked> m_openFileAsked;
    QString m_openFileAnswer;
    QString m_printAnswer;
    std::function<void()> m_whileOpenFile;
    QString m_saveFileAnswer;
    Recorded<SaveFileAsked> m_saveFileDialogs;
    std::function<void()> m_whileSaveFile;
    QString m_folderAnswer;
    std::function<void()> m_whileFolder;
    Recorded<QString> m_folderAsked;
    QStringList m_logInAnswer;
    bool m_logInAnswered = false;
    QList<QStringList> m_logInsInTurn;
    Recorded<QString> m_logInAsked;
    Recorded<QString> m_logInProposed;
};
