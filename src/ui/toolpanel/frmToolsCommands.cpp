// The tool panel's command dispatcher and the preparation of its popups.
#include "ui/toolpanel/frmTools.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/UiText.h"
#include "bookmarks/ArchiveLoadHost.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SortedComboList.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/plug/ToolPanelState.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/ToolPanelCommands.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QTreeView>

#include <optional>

using AppInit::UIText;

namespace {

constexpr int kBookmarkTab = 0;
constexpr int kSearchTab = 3;

// A question with OK and Cancel, framed by the lock of outside input like every modal box.
bool confirmed(QWidget* owner, int titleText, int questionText)
{
    const AppInit::ExternalInputLock lock;
    return ShowMessage(owner, QMessageBox::Question, UIText(titleText), UIText(questionText),
                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

} // namespace

void frmTools::CommandTBars_Execute(int id)
{
    if (id != ToolCommand::SearchText)
        m_host.SelectToolPane();
    switch (id) {
    case ToolCommand::ImportFavorites:
        ImportFavoritesCommand();
        return;
    case ToolCommand::ResetSearchList:
        ResetSearchListCommand();
        return;
    case ToolCommand::EditMediaLibrary:
        StartMediaLibraryProgram();
        return;
    default:
        break;
    }
    if (ToolPanelCommands::Find(id))
        RunPageCommand(id);
    else if (id >= ToolCommand::FirstSearchGroup && id <= ToolCommand::FirstSearchGroup + nSearchGroupCount)
        ChooseSearchGroup(id);
}

void frmTools::RunPageCommand(int id)
{
    const ToolPanelCommands::Command& command = *ToolPanelCommands::Find(id);
    ToolPage* page = Page(command.tab);
    std::optional<AppInit::ExternalInputLock> lock;
    if (command.lockInput)
        lock.emplace();
    // The page reads where a new entry goes; a page that does not take the command leaves it.
    const bool addIntoBefore = m_state.BkAddInto;
    if (command.addInto != ToolPanelCommands::AddInto::Unchanged)
        m_state.BkAddInto = command.addInto == ToolPanelCommands::AddInto::IntoSelectedFolder;
    if (command.focusTree)
        FocusTreeOf(command.tab);
    if (command.toggles) {
        QAction* control = CommandTBars().FindControl(id);
        control->setChecked(!control->isChecked());
    }
    if (!page->Execute(id)) {
        m_state.BkAddInto = addIntoBefore;
        return;
    }
    if (command.armTimer)
        ArmCommandTimer();
}

void frmTools::ChooseSearchGroup(int id)
{
    QAction* entry = CommandBars::FindControlIn(CommandTBars().popup(ToolCommand::GroupPopup), id);
    if (!entry)
        return;
    if (oCheckedGroup)
        oCheckedGroup->setChecked(false);
    oCheckedGroup = entry;
    // A group entry carries its group's name; its caption doubles each "&".
    const QString group = id == ToolCommand::FirstSearchGroup ? QString() : entry->data().toString();
    Page(kSearchTab)->ChooseSearchGroup(group);
    entry->setCheckable(true);
    entry->setChecked(true);
}

void frmTools::ImportFavoritesCommand()
{
    if (confirmed(this, 1616, 1617)) {
        setCursor(Qt::WaitCursor);
        const ImportResult outcome = m_state.ImportFavorites(m_state.LoadArchive());
        unsetCursor();
        // An import that brought nothing leaves the archive as it is, and says so.
        if (outcome.answer == ImportAnswer::Replaced)
            Page(kBookmarkTab)->Execute(ToolCommand::ReloadArchive);
        else if (outcome.answer == ImportAnswer::Failed)
            m_state.ShowImportFailure(outcome.failure);
    }
    TakeBackFocus();
}

void frmTools::ResetSearchListCommand()
{
    if (confirmed(this, 1113, 1517)) {
        m_host.services().search().ClearSearchHistory();
        txtSearchText->clear();
        CommandTBars().FindControl(ToolCommand::ResetSearchList)->setEnabled(false);
        m_host.ClearMainSearchTerms();
    }
    TakeBackFocus();
}

void frmTools::UpdateSearchlistItem(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    AppInit::RunLogged(QStringLiteral("frmTools_UpdateSearchlistItem()"), [&] {
        SortedComboList::Insert(*txtSearchText, text);
        CommandTBars().FindControl(ToolCommand::ResetSearchList)->setEnabled(true);
    });
}

void frmTools::StartMediaLibraryProgram()
{
    // The command line is split into the program and its arguments; no shell reads it.
    QStringList arguments = QProcess::splitCommand(AppInit::Platform().sWMPLibraryCmd);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    if (!QProcess::startDetached(program, arguments))
        AppInit::LogError(QStringLiteral("cannot start %1").arg(program), 0,
                          QStringLiteral("frmTools_CommandTBars_Execute()"));
}

void frmTools::TakeBackFocus()
{
    // Queued after the command rather than an event loop inside it: a close of the pane that
    // is already queued would delete this panel and its page while their command still runs.
    // The call dies with the panel, so a pane closed meanwhile is not touched.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_host.SelectToolPane();
            setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void frmTools::FocusTreeOf(int tab)
{
    if (QTreeView* tree = Page(tab)->Trees().value(0))
        tree->setFocus(Qt::OtherFocusReason);
}

void frmTools::FocusShownPage()
{
    m_host.SelectToolPane();
    const ToolPage* page = Page(SelectedPage());
    QWidget* tree = page ? page->Trees().value(0) : nullptr;
    (tree ? tree : this)->setFocus(Qt::OtherFocusReason);
}

void frmTools::CommandTBars_InitCommandsPopup(int barId)
{
    if (barId != 0)
        m_host.SelectToolPane();
    switch (barId) {
    case ToolCommand::FolderPopup:
        FocusTreeOf(kBookmarkTab);
        Page(kBookmarkTab)->PreparePopup(barId);
        break;
    case ToolCommand::BookmarkPopup:
        Page(kBookmarkTab)->PreparePopup(barId);
        break;
    case ToolCommand::ArchivePopup:
    case ToolCommand::EditPopup:
        FocusTreeOf(kBookmarkTab);
        break;
    default:
        break;
    }
}
