/*
 * Runs the bookmark export commands from the tool panel and checks the whole path of each: the
 * save dialog, the file written, the message afterwards and the window that opens on Yes. Scripted
 * dialogs give the answers and keep a log of what was asked, and a recorder notes the calls to the
 * media player. The fixture prepares services and archive first; a test then calls showPanel()
 * before it runs a command. The RSS exports have tests of their own, because they ask for a
 * channel head and open the file without a question.
 */
#include "../../ui/mainwindow/MainWindowFixture.h"
#include "../../ui/mainwindow/QuickFolderArchive.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/UiText.h"
#include "bookmarks/exchange/frmRSSHeader.h"
#include "bookmarks/page/BookmarkPage.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using AppInit::UIText;
using namespace QuickFolderArchive;
using namespace ToolCommand;

namespace {

// Two folders: the exported one holds a song and a page; the other tells an archive export
// from a folder export.
const QByteArray kExportArchive =
    folder(1, "Media", item("Song", "http://media.test/song.mp3") + item("Page", "http://page.test/")) +
    folder(4, "Other", item("Elsewhere", "http://other.test/"));

// The load numbers nodes in document order, so the first folder gets 1 and select() finds it as
// "k1".
constexpr int kMediaFolder = 1;

// The media page as far as the exports see it: the library node it has current.
class CurrentNodePage : public ToolPage
{
public:
    // The node is copied when the page is made; changing it in the maker later does not reach a
    // page that exists already.
    explicit CurrentNodePage(const std::optional<MediaLibraryNode>& node) : m_node(node) {}
    void Load() override {}
    void Show() override {}
    std::optional<MediaLibraryNode> CurrentMediaNode() const override { return m_node; }

private:
    std::optional<MediaLibraryNode> m_node;
};

// Lets a test choose the node of the next media page: MakePage() passes on whatever the public
// member holds at that moment.
class CurrentNodePageMaker : public ToolPageMaker
{
public:
    std::optional<MediaLibraryNode> node;
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite&) override
    {
        return std::make_unique<CurrentNodePage>(node);
    }
};

// What a command writes: its dialog's title and filter, and texts its file holds and must not
// hold (the other folder's address tells an archive export from a folder export).
struct ExportCase
{
    int command;
    // A number for UIText(), not the title itself.
    int title;
    const char* filter;
    const char* begins;
    const char* holds;
    // Decides both ways: the other folder's address must be in the file when true and must be
    // missing when false.
    bool wholeArchive;
};

// The expected beginnings and contents also tell sister formats apart: the archive's HTML starts
// with a title and the folder's with a body, and the archive's XML holds "<bookmarks>" where the
// folder's holds "<folder name=".
const ExportCase kExportCases[] = {
    {ExportArchiveText, 1004, "Text File (*.txt)|*.txt", "Folder: Media", "http://page.test/", true},
    {ExportArchiveHtml, 1003, "HTML File (*.htm;*.html)|*.htm;*.html", "<HTML><TITLE>", "http://page.test/",
     true},
    {ExportArchiveXml, 1052, "XML File (*.xml)|*.xml", "<?xml", "<bookmarks>", true},
    {ExportArchiveNetscape, 1002, "HTML File (*.htm;*.html)|*.htm;*.html",
     "<!DOCTYPE NETSCAPE-Bookmark-file-1>", "http://page.test/", true},
    {ExportArchiveBookmFile, 1088, "Vantrel Bookmark File (*.xml)|*.xml", "<?xml", "<vtx", true},
    {ExportFolderText, 1008, "Text File (*.txt)|*.txt", "Folder: Media", "http://page.test/", false},
    {ExportFolderHtml, 1007, "HTML File (*.htm;*.html)|*.htm;*.html", "<HTML><BODY>", "http://page.test/",
     false},
    {ExportFolderXml, 1053, "XML File (*.xml)|*.xml", "<?xml", "<folder name=", false},
    {ExportFolderWpl, 1073, "WPL File (*.wpl)|*.wpl", "<?wpl", "http://media.test/song.mp3", false},
    {ExportFolderNetscape, 1006, "HTML File (*.htm;*.html)|*.htm;*.html",
     "<!DOCTYPE NETSCAPE-Bookmark-file-1>", "http://page.test/", false},
    {ExportFolderBookmFile, 1183, "Vantrel Bookmark File (*.xml)|*.xml", "<?xml", "<vtx", false},
};

} // namespace

class ExportCommandsTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Makes files ending in .wpl count as media, which sends an exported playlist to the media
        // window and other files to a browser window.
        recorder.isMedia = [](const QString& url) { return url.endsWith(QLatin1String(".wpl")); };
        wiring.services().Use(recorder.media);
        // The panel asks for its media page under number 5. The maker has to be installed before
        // the form exists, so that the panel gets this page.
        wiring.services().toolPages().Install(5, mediaPage);
        write(kExportArchive);
    }

    // Kept out of SetUp, because the playlist test needs to set the media node first and makes a
    // new form for each row.
    void showPanel()
    {
        makeForm();
        form->Docking().ShowBookmarkTool();
        ASSERT_NE(page(), nullptr);
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    BookmarkPage* page() const { return dynamic_cast<BookmarkPage*>(panel()->Page(0)); }
    void select(int id) const { page()->Tree().Select(page()->Tree().Nodes(QStringLiteral("k%1").arg(id))); }
    // Runs the command, on the media folder for a folder command.
    void run(int command)
    {
        // Selected for the archive commands too: their files must still hold the other folder, so
        // the selection may not narrow them.
        select(kMediaFolder);
        panel()->CommandTBars_Execute(command);
    }
    static QString documents(const QString& name)
    {
        return QDir(AppInit::State().sDocumentsFolder).filePath(name);
    }
    // The file's path stands between two UI texts. The first of them also serves to recognise this
    // question where it must not appear.
    static QString successQuestion(const QString& file) { return UIText(1040) + file + UIText(1041); }
    int windowCount() const { return form->Registry().Browser.Count(); }

    CurrentNodePageMaker mediaPage;
};

TEST_F(ExportCommandsTest, EachCommandAsksWithItsTitleAndFilterAndWritesItsFormatUnderTheNameAsTyped)
{
    showPanel();
    // One answer serves for the questions of all the rows.
    dialogs.answerMessages(QMessageBox::No);
    forEachRow(kExportCases, [&](const ExportCase& c) {
        SCOPED_TRACE(c.command);
        // No extension typed: the file is written under exactly this name.
        const QString target = documents(QStringLiteral("export-%1").arg(c.command));
        dialogs.answerSaveFile(target);
        // The logs grow from row to row, so each row compares with the counts from before its own
        // command.
        const qsizetype asked = dialogs.saveFileDialogs().size();
        const qsizetype boxes = dialogs.shown().size();
        run(c.command);

        ASSERT_EQ(dialogs.saveFileDialogs().size(), asked + 1);
        const ScriptedDialogs::SaveFileAsked& dialog = dialogs.saveFileDialogs().last();
        EXPECT_EQ(dialog.title, UIText(c.title));
        EXPECT_EQ(dialog.filter, QString::fromLatin1(c.filter));
        EXPECT_EQ(dialog.overwrite, Dialogs::Overwrite::Silently);
        // No name proposed, in the Documents folder.
        EXPECT_EQ(dialog.path, AppInit::State().sDocumentsFolder + '/');

        const QByteArray written = readAll(target);
        // On a mismatch the first 80 bytes are printed, enough to see which format was written
        // instead.
        EXPECT_TRUE(written.startsWith(c.begins)) << written.left(80).toStdString();
        EXPECT_TRUE(written.contains(c.holds));
        EXPECT_EQ(written.contains("http://other.test/"), c.wholeArchive);

        ASSERT_EQ(dialogs.shown().size(), boxes + 1);
        const ScriptedDialogs::Shown& question = dialogs.shown().last();
        EXPECT_EQ(question.icon, QMessageBox::Information);
        EXPECT_EQ(question.title, UIText(1113));
        EXPECT_EQ(question.text, successQuestion(target));
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // Outside input is refused during the export, so this flag must be back once the command
        // has returned.
        EXPECT_TRUE(AppInit::State().bAcceptInput);
    });
    // No opens nothing.
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(recorder.callsStartingWith("OpenWMPWindow").isEmpty());
}

TEST_F(ExportCommandsTest, AnExistingFileIsReplacedWithoutAQuestion)
{
    showPanel();
    const QString target = documents(QStringLiteral("old.xml"));
    // The old content has nothing in common with an export, so finding the new element shows that
    // the file was written anew.
    writeFile(target, "something else entirely");
    dialogs.answerSaveFile(target);
    run(ExportArchiveXml);

    EXPECT_TRUE(readAll(target).contains("<bookmarks>"));
    // The single message is the success question, which leaves no room for one about replacing the
    // file.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, successQuestion(target));
}

TEST_F(ExportCommandsTest, OutsideInputIsRefusedWhileTheDialogAndTheQuestionAreOpenOnly)
{
    showPanel();
    // Collects the flag at each moment a dialog or message is up: once for the cancelled dialog,
    // then once for the second dialog and once for its question, which makes the three false
    // values below.
    QList<bool> accepting;
    const auto note = [&accepting] { accepting << AppInit::State().bAcceptInput; };
    dialogs.whileSaveFileShown(note);

    // Cancelled: nothing is written or shown, and input is taken again at once.
    run(ExportArchiveText);
    // No answer was scripted for the save dialog, so it counts as cancelled and the folder must
    // stay empty.
    EXPECT_TRUE(QDir(AppInit::State().sDocumentsFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(AppInit::State().bAcceptInput);

    dialogs.answerSaveFile(documents(QStringLiteral("list.txt")));
    dialogs.whileMessageShown(note);
    run(ExportFolderText);
    EXPECT_EQ(accepting, (QList<bool>{false, false, false}));
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

TEST_F(ExportCommandsTest, YesOpensAPlaylistInAMediaWindowThatPlaysAfterPausingTheOthers)
{
    showPanel();
    const QString target = documents(QStringLiteral("songs.wpl"));
    dialogs.answerSaveFile(target);
    dialogs.answerMessages(QMessageBox::Yes);
    run(ExportFolderWpl);

    // The complete list in order: the pause has to come before the new window, or it would stop
    // the playlist just opened.
    EXPECT_EQ(recorder.calls,
              (QStringList{"PauseMediaPlaying 0", "OpenWMPWindowWithOptions " + target + " 0 1"}));
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(ExportCommandsTest, YesOpensAnyOtherFileInABrowserWindowWithBothBars)
{
    showPanel();
    forEachRow({ExportArchiveXml, ExportFolderHtml, ExportFolderText}, [&](const int command) {
        SCOPED_TRACE(command);
        // The names have no .wpl ending, so the fixture's media test says no and the file goes to
        // a browser window.
        const QString target = documents(QStringLiteral("shown-%1").arg(command));
        dialogs.answerSaveFile(target);
        dialogs.answerMessages(QMessageBox::Yes);
        const int before = windowCount();
        run(command);

        ASSERT_EQ(windowCount(), before + 1);
        // The registry counts from 1, so the item at the count is the window opened last.
        frmBrowser* window = form->Registry().Browser.Item(windowCount());
        EXPECT_EQ(navigatedTo(window), target);
        EXPECT_TRUE(shown(window, window->CMDToolbar));
        EXPECT_TRUE(shown(window, window->CMDAdressbar));
    });
    EXPECT_TRUE(recorder.callsStartingWith("OpenWMPWindow").isEmpty());
}

TEST_F(ExportCommandsTest, AWriterThatFailsSaysWhyAndNothingFollows)
{
    showPanel();
    // A file stands where the target's folder should be: nothing can be written there, not
    // even by the superuser.
    const QString notAFolder = documents(QStringLiteral("plain-file"));
    writeFile(notAFolder, "x");
    // Yes would open a window if the question did appear, so the checks after the loop would
    // notice it.
    dialogs.answerMessages(QMessageBox::Yes);
    forEachRow(kExportCases, [&](const ExportCase& c) {
        SCOPED_TRACE(c.command);
        // The path goes through a plain file as if it were a folder, which makes opening the
        // target fail.
        dialogs.answerSaveFile(notAFolder + "/export");
        const qsizetype boxes = dialogs.shown().size();
        run(c.command);

        ASSERT_EQ(dialogs.shown().size(), boxes + 1) << "the failure only, no question";
        const ScriptedDialogs::Shown& failure = dialogs.shown().last();
        EXPECT_EQ(failure.icon, QMessageBox::Warning);
        EXPECT_EQ(failure.title, UIText(1113));
        EXPECT_FALSE(failure.text.isEmpty());
        // The failure must not begin like the success question.
        EXPECT_FALSE(failure.text.startsWith(UIText(1040)));
    });
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

TEST_F(ExportCommandsTest, APlaylistExportStartsInTheFolderOfTheCurrentMediaNode)
{
    struct Case
    {
        // Without a value the media page has no current node at all, and the export falls back to
        // the Documents folder.
        std::optional<QString> nodePath;
        QString folder;
    };
    const AppInit::ModuleState& state = AppInit::State();
    // If both folders were the same, the rows for pictures and music could not be told apart.
    ASSERT_NE(state.sPicturesFolder, state.sMusicFolder);
    // The last path has "Pictures" behind the backslash and still leads to the music folder, so a
    // name deeper in the path does not decide.
    const Case cases[] = {
        {std::nullopt, state.sDocumentsFolder},
        {UIText(1187) + "\\Holidays", state.sPicturesFolder},
        {"Audio Files\\Pictures", state.sMusicFolder},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.folder.toStdString());
        // Clears the node of the row before, so that the maker holds one only if this row has a
        // path.
        mediaPage.node.reset();
        if (c.nodePath)
            mediaPage.node = MediaLibraryNode{*c.nodePath, true, {}, {}};
        // The page keeps the node it was made with, so each row needs a new form, made after the
        // node is set.
        form.reset();
        settle();
        showPanel();
        // The media page answers for its node once the panel has made it.
        panel()->Page(5);
        // Neither dialog is answered, so nothing is written; only the folders they start in matter
        // here.
        run(ExportFolderWpl);
        run(ExportFolderXml);
        ASSERT_GE(dialogs.saveFileDialogs().size(), 2);
        // Two dialogs came in this row: the playlist's is the last but one, the XML export's the
        // last.
        EXPECT_EQ(dialogs.saveFileDialogs().at(dialogs.saveFileDialogs().size() - 2).path, c.folder + '/');
        // Only the playlists follow the media node.
        EXPECT_EQ(dialogs.saveFileDialogs().last().path, state.sDocumentsFolder + '/');
    });
}

TEST_F(ExportCommandsTest, AMediaNodeIsExportedByItsOwnWriterOnlyWhenItHasChildren)
{
    showPanel();
    // Called directly and not through a command, so that the test can hand over a node of its own
    // making.
    BookmarkExchange& exchange = wiring.services().bookmarkExchange();
    QStringList written;
    // The writer only notes the path it was given and reports success. No file appears, so the
    // list shows whether and how often it was called.
    MediaLibraryNode node{UIText(1187) + "\\Holidays",
                          false,
                          [&written](const QString& file) {
                              written << file;
                              return true;
                          },
                          {}};
    exchange.ExportMediaNode(panel(), node);
    // The child is asked for before the dialog; a node without one ends the export at once.
    EXPECT_TRUE(dialogs.saveFileDialogs().isEmpty()) << "no child: not even the dialog";

    node.hasChild = true;
    const QString target = documents(QStringLiteral("holidays.wpl"));
    dialogs.answerSaveFile(target);
    dialogs.answerMessages(QMessageBox::No);
    exchange.ExportMediaNode(panel(), node);
    ASSERT_EQ(dialogs.saveFileDialogs().size(), 1);
    EXPECT_EQ(dialogs.saveFileDialogs().first().title, UIText(1192));
    EXPECT_EQ(dialogs.saveFileDialogs().first().filter, "WPL File (*.wpl)|*.wpl");
    EXPECT_EQ(dialogs.saveFileDialogs().first().path, AppInit::State().sPicturesFolder + '/');
    EXPECT_EQ(written, QStringList{target});
    // The question follows on the writer's word alone, since this writer made no file.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, successQuestion(target));

    // A writer that failed has said why itself: no question follows.
    node.writePlaylist = [](const QString&) { return false; };
    exchange.ExportMediaNode(panel(), node);
    EXPECT_EQ(dialogs.shown().size(), 1);

    // A group with a caption is offered under its name.
    node.caption = "AC/DC - Back in Black";
    exchange.ExportMediaNode(panel(), node);
    // A slash would split the name into a folder and a file, so it becomes a hyphen, and the
    // ending is added: "AC/DC" turns into "AC-DC" in front of ".wpl".
    EXPECT_EQ(dialogs.saveFileDialogs().last().path,
              AppInit::State().sPicturesFolder + "/AC-DC - Back in Black.wpl");
}

TEST_F(ExportCommandsTest, AnRssExportAsksForTheChannelHeadAndOpensTheFileAsChosenWithoutTheQuestion)
{
    showPanel();
    struct Case
    {
        int command;
        // The title the channel dialog starts with: the folder's name for a folder export, empty
        // for the whole archive.
        const char* startTitle;
        bool openBox;
        // Chooses between the dialog's two options: the file opens as a feed or as an ordinary
        // page.
        bool asFeed;
    };
    const Case cases[] = {
        {ExportFolderRss, "Media", true, true},
        {ExportArchiveRss, "", true, false},
        {ExportFolderRss, "Media", false, true},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.command);
        // The first and third rows run the same command and so write to the same file, the third
        // over the first.
        const QString target = documents(QStringLiteral("feed-%1").arg(c.command));
        dialogs.answerSaveFile(target);
        // These start with values the checks below reject, so a channel dialog that never came up
        // fails the row.
        bool accepting = false;
        Qt::CursorShape pointer = Qt::ArrowCursor;
        QString startTitle;
        QString shownFile;
        // Has to be ready before run(), because the channel dialog opens and is answered while the
        // command is still running.
        answerWhenShown<frmRSSHeader>(panel(), [&](frmRSSHeader& header) {
            accepting = AppInit::State().bAcceptInput;
            pointer = panel()->cursor().shape();
            startTitle = header.Text1->text();
            shownFile = header.Text7->text();
            header.Text1->setText(QStringLiteral("Channel"));
            header.Text3->setText(QStringLiteral("http://channel.test/"));
            header.Check1->setChecked(c.openBox);
            (c.asFeed ? header.Option1 : header.Option2)->setChecked(true);
            header.Ok->click();
        });
        const int before = windowCount();
        run(c.command);

        EXPECT_EQ(dialogs.saveFileDialogs().last().title, UIText(c.command == ExportFolderRss ? 1058 : 1057));
        EXPECT_EQ(dialogs.saveFileDialogs().last().filter, "XML File (*.xml)|*.xml");
        EXPECT_EQ(startTitle, QString::fromLatin1(c.startTitle));
        EXPECT_EQ(shownFile, target);
        EXPECT_TRUE(accepting) << "the channel dialog leaves outside input alone";
        EXPECT_EQ(pointer, Qt::WaitCursor);
        // Qt sets this attribute while a widget has a cursor of its own and clears it with
        // unsetCursor(). Reading the shape alone could not tell an arrow set on the panel from no
        // cursor set.
        EXPECT_FALSE(panel()->testAttribute(Qt::WA_SetCursor)) << "the hourglass has gone";

        const QByteArray written = readAll(target);
        EXPECT_TRUE(written.contains("<rss version=\"2.0\">"));
        EXPECT_TRUE(written.contains("<title>Channel</title>"));
        EXPECT_TRUE(written.contains("<link>http://channel.test/</link>"));
        EXPECT_EQ(written.contains("http://other.test/"), c.command == ExportArchiveRss);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << "no question after an RSS export";

        if (!c.openBox) {
            EXPECT_EQ(windowCount(), before);
            // Leaves only this row's function; the checks below need the window that was not asked
            // for.
            return;
        }
        ASSERT_EQ(windowCount(), before + 1);
        frmBrowser* window = form->Registry().Browser.Item(windowCount());
        if (c.asFeed) {
            // A feed window keeps the file as its feed address, while the other choice navigates
            // to it and shows both bars.
            EXPECT_EQ(window->sXmlFeedUrl, target);
        } else {
            EXPECT_EQ(navigatedTo(window), target);
            EXPECT_TRUE(shown(window, window->CMDToolbar));
            EXPECT_TRUE(shown(window, window->CMDAdressbar));
        }
    });
}

// The folder is looked up once the file is chosen: one that left the archive meanwhile (here
// the archive was read again without it) is named as the reason nothing was written.
TEST_F(ExportCommandsTest, AFolderThatLeftTheArchiveWhileTheFileWasChosenSaysWhyNothingWasWritten)
{
    showPanel();
    forEachRow(
        {ExportFolderText, ExportFolderXml, ExportFolderNetscape, ExportFolderRss}, [&](const int command) {
            SCOPED_TRACE(command);
            // The row before left the archive without the folder, so it is written and loaded
            // again for run() to select it.
            write(kExportArchive);
            page()->ReloadBookmarkTree();
            const QString target = documents(QStringLiteral("gone.out"));
            dialogs.answerSaveFile(target);
            // Runs while the save dialog is open, after run() has selected the folder and started
            // the command. The tree is reloaded too, so neither the archive nor the tree has the
            // folder when the path comes back.
            dialogs.whileSaveFileShown([this] {
                write(item("Loose", "http://loose.test/"));
                page()->ReloadBookmarkTree();
            });
            const qsizetype boxes = dialogs.shown().size();
            run(command);

            ASSERT_EQ(dialogs.shown().size(), boxes + 1) << "the reason only, no question";
            EXPECT_EQ(dialogs.shown().last().text,
                      "The folder to export is no longer in the bookmark archive: nothing was written to \"" +
                          QDir::toNativeSeparators(target) + "\".");
            EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Warning);
            // The lookup must fail before the target is opened, or an empty file would be left
            // behind.
            EXPECT_FALSE(QFile::exists(target));
            EXPECT_FALSE(panel()->testAttribute(Qt::WA_SetCursor));
        });
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(ExportCommandsTest, ACancelledChannelDialogWritesNothing)
{
    showPanel();
    const QString target = documents(QStringLiteral("feed.xml"));
    dialogs.answerSaveFile(target);
    // The file is already chosen at this point, so this is the second place where the user can
    // back out.
    answerWhenShown<frmRSSHeader>(panel(), [](frmRSSHeader& header) { header.Cancel->click(); });
    run(ExportFolderRss);

    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(windowCount(), 0);
    // The hourglass has to go on this way out as well, not only after a finished export.
    EXPECT_FALSE(panel()->testAttribute(Qt::WA_SetCursor));
}

TEST_F(ExportCommandsTest, AnRssWriterThatFailsSaysWhyAndOpensNothing)
{
    showPanel();
    const QString notAFolder = documents(QStringLiteral("plain-file"));
    writeFile(notAFolder, "x");
    forEachRow({ExportArchiveRss, ExportFolderRss}, [&](const int command) {
        SCOPED_TRACE(command);
        dialogs.answerSaveFile(notAFolder + "/feed.xml");
        // The head is filled in and accepted, because the writer is reached only after this
        // dialog; cancelling would end the export without a failure to report.
        answerWhenShown<frmRSSHeader>(panel(), [](frmRSSHeader& header) {
            header.Text1->setText(QStringLiteral("Channel"));
            header.Text3->setText(QStringLiteral("http://channel.test/"));
            header.Ok->click();
        });
        const qsizetype boxes = dialogs.shown().size();
        run(command);

        // One message, the failure. The channel dialog is not in this log, which holds only
        // message boxes.
        ASSERT_EQ(dialogs.shown().size(), boxes + 1);
        EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Warning);
        EXPECT_EQ(dialogs.shown().last().title, UIText(1113));
    });
    EXPECT_EQ(windowCount(), 0);
}
