#include "ScriptedDialogs.h"

namespace {

class Recorder : public Dialogs
{
public:
    Recorder(QList<ScriptedDialogs::Shown>& shown, QMessageBox::StandardButton answer)
        : m_shown(shown), m_answer(answer)
    {}

    QMessageBox::StandardButton messageBox(QWidget*, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons) override
    {
        m_shown.append({icon, title, text});
        return m_answer;
    }

private:
    QList<ScriptedDialogs::Shown>& m_shown;
    QMessageBox::StandardButton m_answer;
};

} // namespace

ScriptedDialogs::ScriptedDialogs(QMessageBox::StandardButton answer)
{
    Dialogs::install(std::make_unique<Recorder>(m_shown, answer));
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(nullptr);
}
