#include "media/page/MediaItemPlayer.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "media/MediaNodes.h"
#include "media/MediaTree.h"
#include "platform/DesktopPrograms.h"
#include "platform/ui/Dialogs.h"
#include "ui/plug/ToolPanelHost.h"

#include <QDir>

namespace {

const QString kPlayMediaItemTag = QStringLiteral("frmTools_PlayMediaItem()");

} // namespace

MediaItemPlayer::MediaItemPlayer(ToolPanelHost& host, const DesktopPrograms& desktop, QWidget* owner)
    : m_host(host), m_desktop(desktop), m_owner(owner)
{}

void MediaItemPlayer::PlayMediaItem(const QString& sPath, const QString& sFileType, bool bExternal)
{
    AppInit::RunLogged(kPlayMediaItemTag, [&] {
        if (sPath.isEmpty())
            return;
        if (bExternal) {
            StartExternalPlayer(sPath);
            return;
        }
        // A JPEG or PNG that is no media address opens as a page; other pictures (GIF, BMP,
        // TIF ...) in a media window.
        if (!m_host.IsWMPUrl(sPath, false, false, nullptr) && IsPictureFile(sFileType)) {
            m_host.VisitUrl(sPath, false, false);
            return;
        }
        m_host.PauseMediaPlaying(false);
        m_host.OpenWMPWindow(sPath, false, true);
    });
}

void MediaItemPlayer::PlayMediaGroup(MediaTree& tree, int oNode, const MediaLibraryNode& group,
                                     bool bExternal, MediaItemExpander& expander)
{
    AppInit::RunLogged(kPlayMediaItemTag, [&] {
        const std::vector<int>& children = tree.Children(oNode);
        if (children.empty())
            return;
        const int firstKind = MediaNodes::GetNodeKind(tree.Tag(children.front()));
        if (firstKind == mntAudioIt || firstKind == mntPhotoIt)
            ExpandMediaNodeChildren(tree, oNode, firstKind, expander);
        if (!bExternal) {
            const bool album = MediaNodes::GetNodeKind(tree.Tag(oNode)) == mntItemGroup;
            m_host.PauseMediaPlaying(false);
            m_host.OpenWMPWindow(QString(), false, true, &group, album ? tree.Text(oNode) : QString());
            return;
        }
        // Without the desktop's player there is no external road: no playlist is left behind.
        if (AppInit::Platform().sWMPExe.isEmpty())
            return;
        const QString playlist =
            QDir(AppInit::State().sTmpFolder).filePath(AppInit::LocalTimeStamp() + ".wpl");
        const bool written = group.writePlaylist && group.writePlaylist(playlist);
        // Listed whether or not it was written: a part of it may stand.
        AppInit::LogWmpTempFile(playlist);
        // A playlist that is not there plays nothing; the writer has said why.
        if (written)
            StartExternalPlayer(playlist);
    });
}

bool MediaItemPlayer::IsPictureFile(const QString& fileType)
{
    const QString type = fileType.trimmed().toUpper();
    return type == QLatin1String("JPG") || type == QLatin1String("JPEG") || type == QLatin1String("PNG");
}

void MediaItemPlayer::ExpandMediaNodeChildren(MediaTree& tree, int oNode, int kind,
                                              MediaItemExpander& expander)
{
    if (kind != mntAudioIt && kind != mntPhotoIt)
        return;
    // The children as they are now: an expansion adds lines below them, not beside them.
    const std::vector<int> children = tree.Children(oNode);
    for (int child : children) {
        if (kind == mntAudioIt)
            expander.ExpandAudioItem(tree, child);
        else
            expander.ExpandPictureItem(tree, child);
    }
}

void MediaItemPlayer::StartExternalPlayer(const QString& path)
{
    const QString program = AppInit::Platform().sWMPExe;
    if (program.isEmpty())
        return;
    QString reason;
    // The path is one argument as it stands, blanks and quotes included; no shell reads it.
    if (m_desktop.StartDetached(program, {path}, &reason))
        return;
    const QString message =
        QStringLiteral("\"%1\" could not be started for \"%2\": %3")
            .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(path), reason);
    AppInit::LogError(message, 0, kPlayMediaItemTag);
    const AppInit::ExternalInputLock locked;
    ShowMessage(m_owner, QMessageBox::Warning, AppInit::UIText(1113), message);
}
