#include "ScriptedDialogs.h"

#include <QPrinter>

class ScriptedDialogsRecorder : public Dialogs
{
public:
    ScriptedDialogsRecorder(ScriptedDialogs& script, QMessageBox::StandardButton answer)
        : m_script(script), m_answer(answer)
    {}

    QMessageBox::StandardButton messageBox(QWidget*, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons) override
    {
        m_script.m_shown.append({icon, title, text});
        return m_answer;
    }

    QString openFileName(QWidget*, const QString& title, const QString& folder, const QString& filter,
                         int filterIndex) override
    {
        m_script.m_openFileAsked.append({title, folder, filter, filterIndex});
        if (m_script.m_whileOpenFile)
            m_script.m_whileOpenFile();
        return m_script.m_openFileAnswer;
    }

    bool print(QWidget*, QPrinter* printer) override
    {
        if (m_script.m_printAnswer.isEmpty())
            return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_script.m_printAnswer);
        return true;
    }

private:
    ScriptedDialogs& m_script;
    QMessageBox::StandardButton m_answer;
};

ScriptedDialogs::ScriptedDialogs(QMessageBox::StandardButton answer)
{
    Dialogs::install(std::make_unique<ScriptedDialogsRecorder>(*this, answer));
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(nullptr);
}
