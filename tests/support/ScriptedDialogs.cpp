/*
 * Answers the program's dialogs from a script: a recorder handed to Dialogs::install writes what a
 * dialog was asked into the ScriptedDialogs object and returns the answer set there. The recorder
 * keeps no answers itself, so one changed between two dialogs counts from the next. Where an
 * action is set to run during a dialog, the entry is recorded first and the answer read last, so
 * the action can look at the entry or change the answer.
 */
#include "ScriptedDialogs.h"

#include <QPrinter>

#include <utility>

class ScriptedDialogsRecorder : public Dialogs
{
public:
    explicit ScriptedDialogsRecorder(ScriptedDialogs& script) : m_script(script) {}

    QMessageBox::StandardButton messageBox(QWidget*, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override
    {
        m_script.m_shown.append({icon, title, text, buttons, defaultButton});
        // Emptied before it runs, so an action that opens another message box does not start
        // itself again, and one that sets a new action does not lose it.
        if (const std::function<void()> action = std::exchange(m_script.m_whileMessage, nullptr))
            action();
        return m_script.m_messageAnswer;
    }

    QString openFileName(QWidget*, const QString& title, const QString& folder, const QString& filter,
                         int filterIndex) override
    {
        m_script.m_openFileAsked.append({title, folder, filter, filterIndex});
        // Kept after it runs, unlike the message box's action: it runs again for each open-file
        // dialog until replaced.
        if (m_script.m_whileOpenFile)
            m_script.m_whileOpenFile();
        return m_script.m_openFileAnswer;
    }

    bool print(QWidget*, QPrinter* printer) override
    {
        // Cancel leaves the printer as it was. Print dialogs are not recorded.
        if (m_script.m_printAnswer.isEmpty())
            return false;
        // Set explicitly, so the output is PDF whatever suffix the file name has.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_script.m_printAnswer);
        return true;
    }

    QString saveFileName(QWidget*, const QString& title, const QString& path, const QString& filter,
                         Overwrite overwrite) override
    {
        m_script.m_saveFileDialogs.append({title, path, filter, overwrite});
        if (m_script.m_whileSaveFile)
            m_script.m_whileSaveFile();
        return m_script.m_saveFileAnswer;
    }

    QString folderName(QWidget*, const QString& title, const QString& folder) override
    {
        m_script.m_folderAsked.append(title + '|' + folder);
        if (const std::function<void()> action = std::exchange(m_script.m_whileFolder, nullptr))
            action();
        return m_script.m_folderAnswer;
    }

    // Answers given in turn are used up first, then the standing answer, then Cancel. With {"a",
    // "b"} in turn and "c", "d" standing, the first dialog gets a and b, and later ones c and d.
    // Cancel leaves both references untouched.
    bool logIn(QWidget*, const QString& title, const QString& text, QString& user, QString& password) override
    {
        m_script.m_logInAsked.append(title + '|' + text);
        // Must come before `user` is overwritten below, as it still holds the name the caller
        // proposed.
        m_script.m_logInProposed.append(user);
        QStringList answer;
        if (!m_script.m_logInsInTurn.isEmpty())
            answer = m_script.m_logInsInTurn.takeFirst();
        else if (m_script.m_logInAnswered)
            answer = m_script.m_logInAnswer;
        else
            return false;
        // value() gives an empty string for a missing entry: {"ann"} logs in with an empty
        // password, and an empty list still counts as a log-in, not as Cancel.
        user = answer.value(0);
        password = answer.value(1);
        return true;
    }

private:
    // Not owned: the script must be alive whenever a dialog is asked for.
    ScriptedDialogs& m_script;
};

namespace {

QString inQuotes(const QString& text)
{
    return '"' + text + '"';
}

QString notShown(const char* what)
{
    return QStringLiteral("(no %1 was shown)").arg(QLatin1StringView(what));
}

} // namespace

ScriptedDialogs::ScriptedDialogs(QMessageBox::StandardButton answer)
    : m_shown("message box", "shown",
              {QMessageBox::NoIcon, notShown("message box"), notShown("message box"), QMessageBox::NoButton,
               QMessageBox::NoButton},
              [](const Shown& box) -> QString { return '"' + box.title + "\": \"" + box.text + '"'; }),
      m_messageAnswer(answer), m_openFileAsked("open-file dialog", "shown",
                                               {notShown("open-file dialog"), notShown("open-file dialog"),
                                                notShown("open-file dialog")},
                                               [](const OpenFileAsked& asked) -> QString {
                                                   // The lambda states QString as its return type
                                                   // because this `+` expression is a QStringBuilder in
                                                   // the build, which would not fit the Describe
                                                   // pointer.
                                                   return '"' + asked.title + "\" in \"" + asked.folder + '"';
                                               }),
      m_saveFileDialogs(
          "save-file dialog", "shown",
          {notShown("save-file dialog"), notShown("save-file dialog"), notShown("save-file dialog"), {}},
          [](const SaveFileAsked& asked) -> QString {
              return '"' + asked.title + "\" at \"" + asked.path + '"';
          }),
      m_folderAsked("folder dialog", "shown", notShown("folder dialog"), inQuotes),
      m_logInAsked("log-in dialog", "shown", notShown("log-in dialog"), inQuotes),
      m_logInProposed("log-in dialog's user name", "shown", notShown("log-in dialog"), inQuotes)
{
    // Comes after every list is constructed, since the recorder writes into them.
    Dialogs::install(std::make_unique<ScriptedDialogsRecorder>(*this));
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Runs before the members are destroyed. It installs null, not whatever was installed earlier,
    // so an outer ScriptedDialogs does not get its recorder back when an inner one ends.
    Dialogs::install(nullptr);
}
