/*
 * Keeps one bookmark archive for the whole run and answers what it asks while it loads, saves or
 * imports. LoadArchive creates the archive on the first call and hands it the ArchiveLoadSteps
 * object; that object's callbacks show boxes over m_boxOwner or pass the imports on to the
 * bookmark exchange reached through the host. The owner is a QPointer, so it turns null by itself
 * when the panel's window is destroyed.
 */
#include "ui/plug/ToolPanelState.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/ProgramFiles.h"
#include "app/UiText.h"
#include "bookmarks/ArchiveLoadHost.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/ImportFailure.h"
#include "platform/ui/Dialogs.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/services/Services.h"

#include <QWidget>

using AppInit::UIText;

class ToolPanelState::ArchiveLoadSteps : public ArchiveLoadHost
{
public:
    explicit ArchiveLoadSteps(ToolPanelState& state) : m_state(state) {}

    FirstArchiveAnswer AskFavoritesImport() override
    {
        // Held until the function returns, and so for as long as the box is open.
        const AppInit::ExternalInputLock lock;
        switch (ShowMessage(m_state.m_boxOwner, QMessageBox::Question, UIText(1616), UIText(1617),
                            QMessageBox::Yes | QMessageBox::No)) {
        case QMessageBox::Yes:
            return FirstArchiveAnswer::Favorites;
        // NoButton is kept apart from a plain No, which falls to the default and chooses the
        // sample page.
        case QMessageBox::NoButton:
            return FirstArchiveAnswer::Unanswered;
        default:
            return FirstArchiveAnswer::SamplePage;
        }
    }

    void ShowLoadFailure(const QString& reason) override
    {
        // The archive loads while the panel is made: the notice follows once the panel shows.
        AppInit::TellNotice(m_state.m_boxOwner, QMessageBox::Warning, UIText(1113), reason);
    }

    void ShowEditRefused(const QString& reason) override
    {
        const AppInit::ExternalInputLock lock;
        ShowMessage(m_state.m_boxOwner, QMessageBox::Warning, UIText(1113), reason);
    }

    void ShowSaveFailure(const QString& reason) override
    {
        AppInit::LogError(reason, 0, QStringLiteral("CBookmarkArchiv.Save()"));
        const AppInit::ExternalInputLock lock;
        ShowMessage(m_state.m_boxOwner, QMessageBox::Warning, UIText(1113), reason);
    }

    void ShowImportFailure(const QString& reason) override { m_state.ShowImportFailure(reason); }

    ImportResult ImportFavorites(CBookmarkArchiv& archive) override
    {
        return m_state.ImportFavorites(archive);
    }

    QString ImportSamplePage(CBookmarkArchiv& archive, const QString& samplePage) override
    {
        return m_state.m_host.services().bookmarkExchange().ImportBookmarkPage(archive, samplePage);
    }

private:
    ToolPanelState& m_state;
};

// The steps object receives this object before its construction has finished, which works because
// it only stores the reference.
ToolPanelState::ToolPanelState(ToolPanelHost& host)
    : m_host(host), m_loadSteps(std::make_unique<ArchiveLoadSteps>(*this))
{}

// Defined here because the unique_ptr members need the complete types to delete them. The archive
// is declared after the steps it refers to, so it is destroyed first.
ToolPanelState::~ToolPanelState() = default;

CBookmarkArchiv& ToolPanelState::LoadArchive()
{
    const AppInit::ModuleState& app = AppInit::State();
    if (!m_archive) {
        const QString samplePage = AppInit::ProgramFiles::BookmarkSamplePage();
        m_archive = std::make_unique<CBookmarkArchiv>(*m_loadSteps, app.sBookmarkFile, samplePage);
    }
    // Runs on every call, so an archive kept from an earlier load follows a changed bookmark file
    // setting.
    m_archive->SetBookmFileName(app.sBookmarkFile);
    return *m_archive;
}

void ToolPanelState::ShowImportFailure(const QString& reason)
{
    const AppInit::ExternalInputLock lock;
    ShowMessage(m_boxOwner, QMessageBox::Information, UIText(1113), ImportFailureText(reason));
}

ImportResult ToolPanelState::ImportFavorites(CBookmarkArchiv& archive)
{
    return m_host.services().bookmarkExchange().ImportFavorites(m_boxOwner, archive);
}
