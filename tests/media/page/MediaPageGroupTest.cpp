#include "../../ui/mainwindow/MainWindowFixture.h"
#include "MediaTreePath.h"
#include "TestFiles.h"
#include "media/MediaLibrary.h"
#include "media/MediaTreeModel.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <QTreeView>

// The media page in the program's panel: a group chosen in the music tree is what the panel's
// playlist commands act on, until the library is loaded again.
class MediaPageGroupTest : public MainWindowFixture
{
protected:
    frmTools* panel() const { return form->Docking().Tools(); }

    bool commandEnabled(int id) const
    {
        const QAction* control = panel()->CommandTBars().FindControl(id);
        return control && control->isEnabled();
    }
};

TEST_F(MediaPageGroupTest, AnAlbumChosenInTheMusicTreeIsThePanelsMediaNodeUntilTheLibraryReloads)
{
    const QString song = home.path() + "/Music/ember.mp3";
    writeFile(song, "not read: the library's row stands for it");
    {
        MediaLibraryStore store(MediaLibrary::DefaultStorePath());
        ASSERT_TRUE(store.Put({{MediaLibraryItem::With("Ember", song, "03:10",
                                                       {{"MediaType", "audio"},
                                                        {"Album", "Coal Songs"},
                                                        {"AlbumArtist", "Lio Brandt"},
                                                        {"FileType", "mp3"}}),
                                {}}}));
    }
    makeForm();
    form->MDICommandBars_Execute(1810);
    ASSERT_NE(panel(), nullptr);
    auto* view = panel()->findChild<QTreeView*>("TreeView5");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isExpanded(view->model()->index(0, 0)));

    view->expand(MediaTreeNodeAt(view, {"Album"}));
    const QModelIndex album = MediaTreeNodeAt(view, {"Album", "Lio Brandt - Coal Songs"});
    ASSERT_TRUE(album.isValid());
    Q_EMIT view->clicked(album);
    EXPECT_TRUE(commandEnabled(ToolCommand::PlayMedia));
    EXPECT_TRUE(commandEnabled(ToolCommand::ExportPlaylist));
    const std::optional<MediaLibraryNode> node = panel()->CurrentMediaNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->fullPath, "Music\\Album\\Lio Brandt - Coal Songs");
    EXPECT_TRUE(node->hasChild);
    const QString playlist = home.path() + "/coal.wpl";
    ASSERT_TRUE(node->writePlaylist(playlist));
    const QByteArray written = readAll(playlist);
    EXPECT_TRUE(written.contains("<title>Lio Brandt - Coal Songs</title>")) << written.constData();
    EXPECT_TRUE(written.contains(song.toUtf8())) << written.constData();

    // A reload takes the group's node away: nothing acts on it any more, not even a node kept
    // from before.
    form->Docking().Tools()->CommandTBars_Execute(ToolCommand::LoadMediaLibrary);
    EXPECT_FALSE(panel()->CurrentMediaNode());
    EXPECT_FALSE(node->writePlaylist(playlist + "2"));
    EXPECT_FALSE(QFile::exists(playlist + "2"));
    EXPECT_FALSE(commandEnabled(ToolCommand::ExportPlaylist));
}
