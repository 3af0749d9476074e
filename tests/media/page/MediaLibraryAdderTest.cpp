/*
 * Runs the media library's two add commands, for a folder and for a single file, on real files in
 * a temporary home. A test writes its files, scripts the dialog's answer, calls the adder, and
 * then compares three records: the dialogs shown, what the recording site was told, and the paths
 * in the library's store. The answer and any progress hook must be set before the call, since the
 * add runs to its end inside it. Further tests fix the progress bar's arithmetic, the file filter,
 * the reports on refused files, and the holding back of a second start's texts while the file
 * dialog is open.
 */
#include "media/page/MediaLibraryAdder.h"
#include "AppFixture.h"
#include "MediaFixtures.h"
#include "Recorded.h"
#include "ScriptedDialogs.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "platform/SpecialFolders.h"
#include "platform/web/WebEngineProbe.h"
#include "startup/HandOverReceiver.h"
#include "startup/KeptHandOvers.h"
#include "ui/services/JobProgress.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// The progress window as the add drove it.
struct ProgressRecord
{
    // -1 means that no progress window was asked for. The smallest maximum the adder computes is
    // 1, even for an empty folder, so the two cannot be confused.
    int maximum = -1;
    QList<int> values;
    bool shown = false;
    bool closed = false;
};

// Writes into a record that belongs to the site, because the adder owns this window and has
// destroyed it by the time the test looks. Closing is therefore seen through the destructor.
class RecordedProgress : public JobProgress
{
public:
    RecordedProgress(ProgressRecord& record, std::function<void()> atValue)
        : m_record(record), m_atValue(std::move(atValue))
    {
        m_record.shown = true;
    }
    ~RecordedProgress() override { m_record.closed = true; }
    void SetValue(int value) override
    {
        m_record.values.append(value);
        // Called after the value is appended, so that a hook counting the values already sees the
        // one that triggered it.
        if (m_atValue)
            m_atValue();
    }

private:
    ProgressRecord& m_record;
    std::function<void()> m_atValue;
};

// Stands in for the page around the adder and keeps what it was told. Nothing here is reset
// between two adds of one test, so reloads and progress values add up.
class RecordingAdderSite : public MediaLibraryAdderSite
{
public:
    QWidget* Owner() override { return nullptr; }
    std::unique_ptr<JobProgress> ShowAddFolderProgress(int maximum, int value) override
    {
        progress.maximum = maximum;
        // The starting value comes as an argument and not through SetValue, so it is appended
        // here. It is the first entry of values, and what the add sets while running begins at
        // index 1.
        progress.values.append(value);
        // The hook is copied into the window at this moment; a hook assigned later would not reach
        // a window already open.
        return std::make_unique<RecordedProgress>(progress, atProgressValue);
    }
    void SetWaitPointer(bool wait) override { waiting = wait; }
    bool SupportPhotos() const override { return photos; }
    void ReloadMediaTree() override { ++reloads; }

    ProgressRecord progress;
    std::function<void()> atProgressValue;
    bool waiting = false;
    bool photos = true;
    int reloads = 0;
};

// A second start's texts as the main window's queue takes them.
class QueueTarget : public HandOverTarget
{
public:
    // Keeps the texts in the order of arrival, which the test of the waiting address compares.
    void AddWndUrl(const QString& text) override { queued.append(text); }
    void StartWndOpenTimer() override {}
    void RaiseMainWindow() override {}
    void TellNotOpened(const QString&) override {}
    QStringList queued;
};

class MediaLibraryAdderTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The folder command turns back with a message when there is no player, so the player has
        // to be detected before a test can add a folder.
        AppInit::DetectMediaPlayer(WebEngineProbe::browserEngineVersion(),
                                   WebEngineProbe::mediaPlayerVersion());
        // Program-wide state, so it is set afresh for each test; the file dialog's test expects it
        // to be true again once the dialog has closed.
        AppInit::State().bAcceptInput = true;
        folder = home.path() + "/Incoming";
        ASSERT_TRUE(QDir().mkpath(folder + "/Sub"));
        library = std::make_unique<MediaLibrary>();
        adder = std::make_unique<MediaLibraryAdder>(*library, site);
    }
    // The flag is shared by the whole process. Left true by the test of the closing program, it
    // would stop the next test's add after its first file.
    void TearDown() override { AppInit::State().bAppClosing = false; }

    QString file(const QString& name) const { return folder + '/' + name; }
    // Numbers are padded to three digits, as in song002.mp3 and song010.mp3, so that the order by
    // name is also the order by number.
    void writeSongs(const QString& where, int count)
    {
        for (int n = 1; n <= count; ++n)
            MediaFixtures::WriteMp3(QStringLiteral("%1/song%2.mp3").arg(where).arg(n, 3, 10, QChar('0')), 1);
    }
    // Joins title and text of every dialog shown so far, so that one comparison checks the
    // wording, the count and the order.
    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedDialogs::Shown& shown : dialogs.shown())
            texts << shown.title + '|' + shown.text;
        return texts;
    }
    QString errorLog() const
    {
        return QString::fromLatin1(readAll(AppInit::State().sTmpFolder + "/error.log"));
    }

    ScriptedDialogs dialogs;
    RecordingAdderSite site;
    QString folder;
    std::unique_ptr<MediaLibrary> library;
    // Declared last and so destroyed first, before the library and the site it was built on.
    std::unique_ptr<MediaLibraryAdder> adder;
};

TEST_F(MediaLibraryAdderTest, AFolderAddsItsOwnMediaFilesTellsTheCountAndReloads)
{
    // 247 songs and the three refused files below make 250 files in the folder itself. The
    // progress bar counts all 250, the message only the 247 that were added, and the two songs in
    // Sub count for neither.
    writeSongs(folder, 247);
    // Files the library refuses: text under a sound's name, and plain text.
    writeFile(file("broken.mp3"), "no sound in here");
    writeFile(file("notes.txt"), "a list");
    writeFile(file("cover.doc"), "not a picture");
    writeSongs(folder + "/Sub", 2);
    dialogs.answerFolder(folder);

    adder->AddMediaFolder();

    EXPECT_EQ(dialogs.folderAsked(),
              QStringList{"Select a Media Folder...|" + SpecialFolders::path(SpecialFolders::Desktop)});
    EXPECT_EQ(messages(), QStringList{"Message|247 File(s) added to Media Library."});
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().icon, QMessageBox::Information);
    EXPECT_EQ(site.reloads, 1);
    EXPECT_FALSE(site.waiting);
    EXPECT_FALSE(AppInit::IsAppBusy());

    // Each file reached the library by its own path, none of the subfolder's.
    QStringList expected;
    for (int n = 1; n <= 247; ++n)
        expected << file(QStringLiteral("song%1.mp3").arg(n, 3, 10, QChar('0')));
    EXPECT_EQ(library->Store().Paths(), expected);

    // The bar: 250 steps, starting at a tenth, following the running number once it passed a
    // hundredth of them; the window closed at the end.
    EXPECT_TRUE(site.progress.shown);
    EXPECT_TRUE(site.progress.closed);
    EXPECT_EQ(site.progress.maximum, 250);
    ASSERT_FALSE(site.progress.values.isEmpty());
    // A tenth of 250 files is 25. The bar then drops back to the running number: a hundredth is
    // 2.5, so files 1 and 2 set nothing and the next value recorded is 3.
    EXPECT_EQ(site.progress.values.front(), 25);
    EXPECT_EQ(site.progress.values.at(1), 3);
    EXPECT_EQ(site.progress.values.back(), 250);
}

// Refused files still count as work: the progress window opens and closes, but with nothing added
// there is neither a message nor a reload.
TEST_F(MediaLibraryAdderTest, AFolderWithoutMediaShowsNothingAndDoesNotReload)
{
    writeFile(file("notes.txt"), "a list");
    writeFile(file("fake.mp3"), "no sound");
    writeSongs(folder + "/Sub", 2);
    dialogs.answerFolder(folder);

    adder->AddMediaFolder();

    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(site.reloads, 0);
    EXPECT_TRUE(site.progress.closed);
    EXPECT_EQ(library->Store().Count(), 0);
}

TEST_F(MediaLibraryAdderTest, NoFolderChosenOrNoPlayerAddsNothing)
{
    writeSongs(folder, 2);
    // No answer has been scripted yet, which the dialogs treat as a cancelled choice.
    adder->AddMediaFolder(); // cancelled
    EXPECT_FALSE(site.progress.shown);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(site.waiting);

    AppInit::Platform().bWMP9 = false;
    dialogs.answerFolder(folder);
    adder->AddMediaFolder();
    // The one request is that of the cancelled call above. The player is checked before the
    // dialog, so the folder scripted for this call is not used.
    EXPECT_EQ(dialogs.folderAsked().size(), 1) << "no folder is asked for without a player";
    EXPECT_EQ(messages(), QStringList{"Message|Please install Windows Media Player Version >9 first !"});
    EXPECT_EQ(library->Store().Count(), 0);
    EXPECT_EQ(site.reloads, 0);
}

TEST_F(MediaLibraryAdderTest, AClosingProgramStopsTheAddAfterTheCurrentFileWhileTheMainWindowWaits)
{
    writeSongs(folder, 20);
    dialogs.answerFolder(folder);
    bool busyWhileAdding = false;
    site.atProgressValue = [&] {
        // The first value after the start is set once the first file was added.
        if (site.progress.values.size() == 2) {
            busyWhileAdding = AppInit::IsAppBusy();
            // Set in the middle of the add, as if the user had closed the program meanwhile. The
            // file in hand stays in the library, the other 19 are not begun, and the count is
            // still told.
            AppInit::State().bAppClosing = true;
        }
    };

    adder->AddMediaFolder();

    EXPECT_TRUE(busyWhileAdding);
    EXPECT_FALSE(AppInit::IsAppBusy());
    EXPECT_EQ(library->Store().Count(), 1);
    EXPECT_EQ(messages(), QStringList{"Message|1 File(s) added to Media Library."});
    EXPECT_TRUE(site.progress.closed);
}

// Fixes the bar's three formulas at their edges. The maximum is the file count, but at least 1.
// The start is a tenth of the count, rounded and at least 1: 5 files give 1, 15 give 2. The bar
// follows from the first running number above a hundredth of the count: for 100 files that is 2,
// for 1000 it is 11.
TEST_F(MediaLibraryAdderTest, TheProgressBarsRules)
{
    struct Case
    {
        int count;
        int maximum;
        int start;
        int firstFollowing;
    };
    for (const Case& c : {Case{0, 1, 1, 1}, Case{5, 5, 1, 1}, Case{10, 10, 1, 1}, Case{15, 15, 2, 1},
                          Case{100, 100, 10, 2}, Case{250, 250, 25, 3}, Case{1000, 1000, 100, 11}}) {
        EXPECT_EQ(MediaLibraryAdder::ProgressMaximum(c.count), c.maximum) << c.count;
        EXPECT_EQ(MediaLibraryAdder::ProgressStart(c.count), c.start) << c.count;
        // Testing the number just below as well pins the boundary: with 100 files, number 1 must
        // not move the bar and number 2 must.
        EXPECT_FALSE(MediaLibraryAdder::ProgressFollows(c.firstFollowing - 1, c.count)) << c.count;
        EXPECT_TRUE(MediaLibraryAdder::ProgressFollows(c.firstFollowing, c.count)) << c.count;
    }
}

TEST_F(MediaLibraryAdderTest, OneFileIsAskedForInDocumentsWithTheMediaFilter)
{
    const QString song = file("one.mp3");
    MediaFixtures::WriteMp3(song, 1);
    dialogs.answerOpenFile(song);

    adder->AddMediaFile();

    ASSERT_EQ(dialogs.openFileAsked().size(), 1);
    const ScriptedDialogs::OpenFileAsked& asked = dialogs.openFileAsked().front();
    EXPECT_EQ(asked.title, "Add File");
    EXPECT_EQ(asked.folder, SpecialFolders::path(SpecialFolders::Personal));
    EXPECT_EQ(asked.filterIndex, 1);
    // The site supports photos unless a test says otherwise, hence the filter with pictures.
    EXPECT_EQ(asked.filter, MediaLibraryAdder::MediaFileFilter(true));
    EXPECT_EQ(messages(), QStringList{"Message|1 File(s) added to Media Library."});
    EXPECT_EQ(site.reloads, 1);
    EXPECT_EQ(library->Store().Paths(), QStringList{song});
    EXPECT_FALSE(site.waiting);

    // A scripted answer stays in force for later calls, so cancelling needs an explicit empty one.
    // The counts below are still those of the first add.
    dialogs.answerOpenFile({});
    adder->AddMediaFile(); // cancelled
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(site.reloads, 1);
}

// Double quotes in a file's name belong to the name: both commands add such a file.
TEST_F(MediaLibraryAdderTest, AFileWithQuotesInItsNameIsAddedByFileAndByFolder)
{
    const QString quoted = file("a \"b\" c.mp3");
    MediaFixtures::WriteMp3(quoted, 1);
    dialogs.answerOpenFile(quoted);
    adder->AddMediaFile();
    EXPECT_EQ(messages(), QStringList{"Message|1 File(s) added to Media Library."});
    EXPECT_EQ(library->Store().Paths(), QStringList{quoted});

    const QString other = home.path() + "/Quoted";
    // Here a quote even opens the name, where code that strips enclosing quotes would do harm.
    const QString inFolder = other + "/\"first\" song.mp3";
    ASSERT_TRUE(QDir().mkpath(other));
    MediaFixtures::WriteMp3(inFolder, 1);
    MediaFixtures::WriteMp3(other + "/plain.mp3", 1);
    dialogs.answerFolder(other);
    adder->AddMediaFolder();
    // Guards the call of last() below, which needs a list that is not empty.
    ASSERT_TRUE(holdsEntries(messages(), 1, "message"));
    EXPECT_EQ(messages().last(), "Message|2 File(s) added to Media Library.")
        << messages().join('\n').toStdString();
    EXPECT_EQ(library->Store().Paths(), (QStringList{quoted, inFolder, other + "/plain.mp3"}))
        << library->Store().Paths().join('\n').toStdString();
}

// Only files the library did not hold are counted: a folder added again adds nothing.
TEST_F(MediaLibraryAdderTest, AFolderAddedAgainCountsOnlyItsNewFiles)
{
    writeSongs(folder, 11);
    dialogs.answerFolder(folder);
    adder->AddMediaFolder();
    ASSERT_EQ(messages(), QStringList{"Message|11 File(s) added to Media Library."});

    // The folder scripted above answers this call and the next one too. All 11 songs are known by
    // now, so no second message and no second reload follow.
    adder->AddMediaFolder();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(site.reloads, 1);

    MediaFixtures::WriteMp3(file("song012.mp3"), 1);
    adder->AddMediaFolder();
    ASSERT_TRUE(holdsEntries(messages(), 1, "message"));
    EXPECT_EQ(messages().last(), "Message|1 File(s) added to Media Library.");
    EXPECT_EQ(library->Store().Count(), 12);
}

TEST_F(MediaLibraryAdderTest, TheFilterListsPicturesOnlyWithPhotoSupport)
{
    // The list ends in a semicolon, so the picture patterns can be appended to it directly.
    const QString media = "*.avi;*.mpg;*.mpeg;*.m1v;*.mp2;*.mpa;*.mpe;*.ifo;*.vob;*.wmv;"
                          "*.wav;*.snd;*.mid;*.midi;*.rmi;*.au;*.aif;*.aifc;*.aiff;*.wma;*.mp3;"
                          "*.wpl;*.asx;*.m3u;*.wax;*.wmx;*.wvx;*.asf;*.wmd;*.wm;";
    EXPECT_EQ(MediaLibraryAdder::MediaFileFilter(false), "Media files (all types) |" + media);
    EXPECT_EQ(MediaLibraryAdder::MediaFileFilter(true),
              "Media files (all types) |" + media + "*.jpg;*.jpeg;");
    // The bar character parts the label from its patterns; both together must become a single
    // entry in the dialog.
    EXPECT_EQ(Dialogs::NameFilters(MediaLibraryAdder::MediaFileFilter(true)).size(), 1);

    site.photos = false;
    adder->AskMediaFileName();
    ASSERT_EQ(dialogs.openFileAsked().size(), 1);
    EXPECT_EQ(dialogs.openFileAsked().front().filter, MediaLibraryAdder::MediaFileFilter(false));
}

TEST_F(MediaLibraryAdderTest, ARefusedFileIsReportedWithItsReasonAndLogged)
{
    struct Case
    {
        const char* name;
        bool write;
        const char* reason;
    };
    // The second file is never written, so its path leads to nothing and the reason differs from
    // that of a file with the wrong content.
    forEachRow({Case{"text.mp3", true, "The file holds no media the library keeps."},
                Case{"gone.mp3", false, "The file cannot be read."}},
               [&](const Case& c) {
                   const QString path = file(QString::fromLatin1(c.name));
                   if (c.write)
                       writeFile(path, "no sound in here");
                   dialogs.answerOpenFile(path);
                   // The dialogs shown add up over the rows, so each row is measured against the
                   // count before its own call.
                   const qsizetype before = dialogs.shown().size();

                   adder->AddMediaFile();

                   ASSERT_EQ(dialogs.shown().size(), before + 1) << c.name;
                   const ScriptedDialogs::Shown& shown = dialogs.shown().back();
                   EXPECT_EQ(shown.title, "Message");
                   EXPECT_EQ(shown.icon, QMessageBox::Warning);
                   // The message shows the path with the platform's separators, while the log line
                   // below holds it as the adder got it.
                   EXPECT_EQ(shown.text, QDir::toNativeSeparators(path) + "\n\n" + c.reason);
                   EXPECT_TRUE(errorLog().contains(QString::fromLatin1(c.reason) + ' ' + path))
                       << errorLog().toStdString();
                   EXPECT_TRUE(errorLog().contains("[frmTools_AddFileToMediaLib()]"));
               });
    EXPECT_EQ(site.reloads, 0);
    EXPECT_EQ(library->Store().Count(), 0);
}

TEST_F(MediaLibraryAdderTest, ASecondStartsAddressWaitsWhileTheFileDialogIsOpen)
{
    QueueTarget mainWindow;
    KeptHandOvers kept(AppInit::State().sSessionFolder + "/handed-over.txt");
    HandOverReceiver receiver(mainWindow, kept);
    // Runs while the file dialog is open, the only time at which the holding back can be seen. The
    // text must not reach the main window yet.
    dialogs.whileOpenFileShown([&] {
        receiver.IWndMessageHandler("http://127.0.0.1/while-open");
        EXPECT_TRUE(mainWindow.queued.isEmpty());
    });

    adder->AskMediaFileName();

    EXPECT_TRUE(AppInit::State().bAcceptInput);
    // This second text also releases the one kept earlier, and the earlier one must come first.
    receiver.IWndMessageHandler("http://127.0.0.1/after");
    EXPECT_EQ(mainWindow.queued, (QStringList{"http://127.0.0.1/while-open", "http://127.0.0.1/after"}));
}

} // namespace
