#include "../../ui/mainwindow/MainWindowFixture.h"
#include "MediaFixtures.h"
#include "app/Probes.h"
#include "bookmarks/exchange/frmProgress.h"
#include "media/page/MediaLibraryPage.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/toolpanel/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>

namespace {

// The progress windows shown while the test runs, as they were when shown.
class ProgressWatch : public QObject
{
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* progress = qobject_cast<frmProgress*>(watched))
                shown << progress->windowTitle() + '|' + QString::number(progress->ProgressBar1->maximum());
        }
        return false;
    }
};

bool anyProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmProgress*>(widget))
            return true;
    }
    return false;
}

// The program's main window with its tool panel showing the media library page.
class MediaCommandsPanelTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        AppInit::DetectMediaPlayer();
        makeForm();
        form->Docking().ShowMediaLibraryTool();
        ASSERT_NE(page(), nullptr);
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    MediaLibraryPage* page() const { return dynamic_cast<MediaLibraryPage*>(panel()->Page(5)); }
};

TEST_F(MediaCommandsPanelTest, AddFolderShowsTheProgressWindowOverThePanelAndReloadsTheTree)
{
    const QString folder = home.path() + "/Songs";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int n = 1; n <= 12; ++n)
        MediaFixtures::WriteMp3(QStringLiteral("%1/song%2.mp3").arg(folder).arg(n), 1);
    dialogs.answerFolder(folder);
    ProgressWatch watch;
    int searchEnabledAtMessage = -1;
    dialogs.whileMessageShown([&] {
        searchEnabledAtMessage = panel()->CommandTBars().FindControl(ToolCommand::MediaSearch)->isEnabled();
    });

    panel()->CommandTBars_Execute(ToolCommand::AddMediaFolder);

    EXPECT_EQ(watch.shown, QStringList{"Add Folder|12"});
    EXPECT_FALSE(anyProgressWindow());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().text, "12 File(s) added to Media Library.");
    // The rebuild after the message found the songs: the search is offered.
    EXPECT_EQ(searchEnabledAtMessage, 0);
    EXPECT_TRUE(panel()->CommandTBars().FindControl(ToolCommand::MediaSearch)->isEnabled());
    EXPECT_FALSE(AppInit::IsAppBusy());
}

} // namespace
