#include "ui/plug/ToolPanelState.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/ProgramFiles.h"
#include "app/UiText.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "platform/ui/Dialogs.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/services/Services.h"

#include <QWidget>

using AppInit::UIText;

ToolPanelState::ToolPanelState(ToolPanelHost& host) : m_host(host) {}

ToolPanelState::~ToolPanelState() = default;

CBookmarkArchiv& ToolPanelState::LoadArchive()
{
    const AppInit::ModuleState& app = AppInit::State();
    if (!m_archive) {
        ArchiveLoadHost& loadHost = *this;
        const QString samplePage = AppInit::ProgramFiles::BookmarkSamplePage();
        m_archive = std::make_unique<CBookmarkArchiv>(loadHost, app.sBookmarkFile, samplePage);
    }
    m_archive->SetBookmFileName(app.sBookmarkFile);
    return *m_archive;
}

bool ToolPanelState::AskFavoritesImport()
{
    const AppInit::ExternalInputLock lock;
    return ShowMessage(m_boxOwner, QMessageBox::Question, UIText(1616), UIText(1617),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void ToolPanelState::ShowLoadFailure(const QString& reason)
{
    // The archive loads while the panel is made: the notice follows once the panel shows.
    AppInit::TellNotice(m_boxOwner, QMessageBox::Warning, UIText(1113), reason);
}

void ToolPanelState::ShowSaveFailure(const QString& reason)
{
    AppInit::LogError(reason, 0, QStringLiteral("CBookmarkArchiv.Save()"));
    const AppInit::ExternalInputLock lock;
    ShowMessage(m_boxOwner, QMessageBox::Warning, UIText(1113), reason);
}

void ToolPanelState::ShowImportFailure()
{
    const AppInit::ExternalInputLock lock;
    ShowMessage(m_boxOwner, QMessageBox::Information, UIText(1113), UIText(1076));
}

ImportAnswer ToolPanelState::ImportFavorites(CBookmarkArchiv& archive)
{
    return m_host.services().bookmarkExchange().ImportFavorites(m_boxOwner, archive);
}

bool ToolPanelState::ImportSamplePage(CBookmarkArchiv& archive, const QString& samplePage)
{
    return m_host.services().bookmarkExchange().ImportBookmarkPage(archive, samplePage);
}
