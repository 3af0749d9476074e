/*
 * Adds media files to the library, all those of one folder or a single one, and tells the user the
 * outcome. Both commands gather paths and pass them to OfferFiles, which has the files read in the
 * background, waits for the reads in list order with the event loop running, and lets the library
 * keep each result on the calling thread. Because events are handled meanwhile, m_adding turns
 * away a second add from the first dialog on. Dialog owner, wait pointer, progress window and tree
 * rebuild come from the site.
 */
#include "media/page/MediaLibraryAdder.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/UiText.h"
#include "platform/SpecialFolders.h"
#include "platform/ui/Dialogs.h"
#include "ui/services/JobProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QScopeGuard>

namespace {

// The open-file dialog's patterns: video, sound, playlists; pictures only with photo support.
const char* const kMediaFilePatterns = "*.avi;*.mpg;*.mpeg;*.m1v;*.mp2;*.mpa;*.mpe;*.ifo;*.vob;*.wmv;"
                                       "*.wav;*.snd;*.mid;*.midi;*.rmi;*.au;*.aif;*.aifc;*.aiff;*.wma;*.mp3;"
                                       "*.wpl;*.asx;*.m3u;*.wax;*.wmx;*.wvx;*.asf;*.wmd;*.wm;";
const char* const kPicturePatterns = "*.jpg;*.jpeg;";

// Waits, with the event loop running, until the read at the index is ready or the reads ended.
void waitForMediaRead(QFutureWatcher<MediaFileRead>& watcher, int index)
{
    // Reads may become ready in another order than the list's. A result for a different index also
    // ends the inner loop, so the condition is tested again; the caller must still check whether
    // the result came or the reads ended without it.
    const QFuture<MediaFileRead> reads = watcher.future();
    while (!reads.isResultReadyAt(index) && !reads.isFinished()) {
        // The watcher's signals arrive as events of this thread: one posted before the loop
        // runs still ends it.
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::resultReadyAt, &loop, &QEventLoop::quit);
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

MediaLibraryAdder::MediaLibraryAdder(MediaLibrary& library, MediaLibraryAdderSite& site)
    : m_library(library), m_site(site)
{}

QString MediaLibraryAdder::MediaFileFilter(bool photos)
{
    // kMediaFilePatterns ends in a semicolon, so the picture patterns can follow it directly.
    QString patterns = QString::fromLatin1(kMediaFilePatterns);
    if (photos)
        patterns += QString::fromLatin1(kPicturePatterns);
    return AppInit::UIText(1083) + QStringLiteral(" |") + patterns;
}

QStringList MediaLibraryAdder::FolderFiles(const QString& folder)
{
    // entryList gives bare names, so each is joined to the folder again. Hidden files are left
    // out, and a folder that does not exist gives an empty list.
    const QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

int MediaLibraryAdder::ProgressMaximum(int count)
{
    return count > 0 ? count : 1;
}

int MediaLibraryAdder::ProgressStart(int count)
{
    // 25 files start the bar at 3 (2.5 rounded); 10 files give exactly 1 and an empty folder 0.1,
    // and both start at 1.
    const double tenth = ProgressMaximum(count) / 10.0;
    return tenth > 1 ? qRound(tenth) : 1;
}

bool MediaLibraryAdder::ProgressFollows(int running, int count)
{
    // With 250 files the limit is 2.5, so the bar first moves at file 3; below 100 files it moves
    // from file 1 on.
    return running > count / 100.0;
}

QString MediaLibraryAdder::RefusalText(MediaAddRefusal refusal)
{
    switch (refusal) {
    case MediaAddRefusal::None:
        return {};
    case MediaAddRefusal::NoFile:
        return QStringLiteral("The file cannot be read.");
    case MediaAddRefusal::NoMedia:
        return QStringLiteral("The file holds no media the library keeps.");
    case MediaAddRefusal::NotSaved:
        return QStringLiteral("The media library could not be saved.");
    }
    return {};
}

bool MediaLibraryAdder::CheckWMPInstalled()
{
    if (AppInit::Platform().bWMP9)
        return true;
    ShowMessage(m_site.Owner(), QMessageBox::Information, AppInit::UIText(1113), AppInit::UIText(1160));
    return false;
}

void MediaLibraryAdder::OfferFiles(
    const QStringList& files,
    const std::function<void(int running, const MediaFileRead& read, MediaAddRefusal refusal)>& answer)
{
    // The main window does not close while files are added; a close asked for meanwhile sets
    // the closing flag, which ends the loop after the current file.
    AppInit::BusyGuard busy;
    QFutureWatcher<MediaFileRead> watcher;
    watcher.setFuture(m_library.ReadFiles(files));
    // Declared after the watcher, so it runs before the watcher is destroyed: when the loop is
    // left early, the remaining reads are cancelled and those under way are waited for.
    const auto stopReads = qScopeGuard([&watcher] {
        watcher.cancel();
        watcher.waitForFinished();
    });
    for (int index = 0; index < files.size(); ++index) {
        waitForMediaRead(watcher, index);
        // The reads can end without a result for this index, as after a cancel; this file and
        // those after it then get no answer.
        if (!watcher.future().isResultReadyAt(index))
            break;
        const MediaFileRead read = watcher.future().resultAt(index);
        answer(index + 1, read, m_library.Keep(read));
        // Tested only after the answer, so the current file is kept and counted before a close
        // ends the loop.
        if (AppInit::State().bAppClosing)
            break;
    }
}

void MediaLibraryAdder::ShowAddedCount(int count)
{
    ShowMessage(m_site.Owner(), QMessageBox::Information, AppInit::UIText(1113),
                QString::number(count) + QLatin1Char(' ') + AppInit::UIText(1157));
}

void MediaLibraryAdder::AddMediaFolder()
{
    const int added = AddMediaFolderToLib();
    if (added > 0) {
        ShowAddedCount(added);
        m_site.ReloadMediaTree();
    }
    m_site.SetWaitPointer(false);
}

int MediaLibraryAdder::AddMediaFolderToLib()
{
    if (m_adding || !CheckWMPInstalled())
        return 0;
    // Set before the folder dialog opens, because the dialog runs an event loop in which the
    // command could be given again.
    m_adding = true;
    const auto done = qScopeGuard([this] { m_adding = false; });
    // The folder browser shows the whole file system; only what the user chose is read.
    const QString folder = ShowFolderChooser(m_site.Owner(), AppInit::UIText(1162),
                                             SpecialFolders::path(SpecialFolders::Desktop));
    m_site.SetWaitPointer(true);
    int added = 0;
    if (!folder.isEmpty()) {
        AppInit::RunLogged(QStringLiteral("frmTools_AddMediaFolderToLib()"), [&] {
            // From here on the event loop runs with the add under way: the panel stays.
            const AppInit::BusyGuard busy;
            // Lets the closed dialog's area be painted before the folder is listed; clicks and
            // keys stay queued.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const QStringList files = FolderFiles(folder);
            // The window closes with its handle, on every way out.
            const int count = int(files.size());
            const std::unique_ptr<JobProgress> progress =
                m_site.ShowAddFolderProgress(ProgressMaximum(count), ProgressStart(count));
            OfferFiles(files, [&](int running, const MediaFileRead& read, MediaAddRefusal refusal) {
                if (progress && ProgressFollows(running, count))
                    progress->SetValue(running);
                // A file the library held already was not added now.
                if (refusal == MediaAddRefusal::None && !read.known)
                    ++added;
            });
        });
    }
    m_site.SetWaitPointer(false);
    return added;
}

void MediaLibraryAdder::AddMediaFile()
{
    if (m_adding)
        return;
    m_adding = true;
    const auto done = qScopeGuard([this] { m_adding = false; });
    const QString path = AskMediaFileName();
    if (path.isEmpty())
        return;
    m_site.SetWaitPointer(true);
    const auto pointer = qScopeGuard([this] { m_site.SetWaitPointer(false); });
    // Stays NoFile when OfferFiles ends without an answer, so a read that never came is reported
    // as a file that cannot be read and not as a success.
    MediaAddRefusal refusal = MediaAddRefusal::NoFile;
    {
        // The block ends the busy state before a message is shown or the tree is rebuilt.
        const AppInit::BusyGuard busy;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        OfferFiles({path}, [&](int, const MediaFileRead&, MediaAddRefusal answer) { refusal = answer; });
    }
    if (refusal != MediaAddRefusal::None) {
        const QString reason = RefusalText(refusal);
        AppInit::LogError(reason + QLatin1Char(' ') + path, int(refusal),
                          QStringLiteral("frmTools_AddFileToMediaLib()"));
        ShowMessage(m_site.Owner(), QMessageBox::Warning, AppInit::UIText(1113),
                    QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + reason);
        return;
    }
    ShowAddedCount(1);
    m_site.ReloadMediaTree();
}

QString MediaLibraryAdder::AskMediaFileName()
{
    const AppInit::ExternalInputLock refuseOutsideInput;
    return ShowOpenFile(m_site.Owner(), AppInit::UIText(1181), SpecialFolders::path(SpecialFolders::Personal),
                        MediaFileFilter(m_site.SupportPhotos()), 1);
}
