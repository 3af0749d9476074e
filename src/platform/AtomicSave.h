#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes a file whole or not at all. The new content goes into a temporary file beside the
// file, "<name>.vtsave-" and six letters or digits, a name only this class writes; once it is
// whole and on the disk it takes the file's name in one step, so a crash leaves the old file or
// the new one. A symbolic link at the path stays a link: the file it names is the one replaced.
//
// The temporary file is locked for as long as its save runs. So a save finds what an earlier
// save of the same file left when it was killed (the program's own name, a regular file with no
// other name, no lock: nobody is writing it) and removes it, while a save under way in another
// thread or program, or any file of the user's beside the file, is never touched. Behind a link
// nothing is swept: in the folder the link leads to, the user's own file may bear such a name.
class AtomicSave
{
public:
    explicit AtomicSave(const QString& path);
    // A temporary file that was not committed goes.
    ~AtomicSave();
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    // Removes what interrupted saves of the file left (not when the path is a link: the folder
    // it leads to is the user's), then makes the temporary file: with the
    // present file's permissions, or those of any new file (0666 less the umask) when there is
    // none. False, with errorString() saying why, when the path is a folder, a link to a pipe or
    // a device, the present file may not be written or its folder takes no new file.
    bool open();
    // For content that is to take a name of its own (commitAsNew): removes what interrupted
    // saves left beside the path as it is given, link or not, then makes the temporary file
    // there, readable by the owner alone until setPermissions says otherwise.
    bool openNew();
    // The temporary file, for writers that want a device.
    QIODevice& device() { return m_file; }
    // True when every byte was written.
    bool write(const QByteArray& bytes);
    // Of the temporary file, which the file takes over.
    bool setPermissions(QFileDevice::Permissions permissions);
    // Puts the content on the disk and renames it over the file. False on any failure, a write
    // that failed before among them; the file is then as it was and the temporary file gone.
    bool commit();
    // What giving the content a new name did.
    enum class NewName
    {
        Given,
        Taken,  // a file or link holds the name already: the content waits for another one
        Failed, // the temporary file is gone
    };
    // Puts the content on the disk and gives it the name, only where nothing holds the name yet
    // (in the folder of the path openNew was given).
    NewName commitAsNew(const QString& path);
    // Drops the content; the file stays as it is.
    void cancel();
    QString errorString() const;

    // The file a save of the path replaces: the path with its symbolic links followed, also to a
    // file that does not exist yet.
    static QString targetPath(const QString& path);
    // True when the name is that of a temporary file of a save of the file named fileName.
    static bool isTemporaryName(const QString& fileName, const QString& name);
    // True when the name is that of a temporary file of a save of any file.
    static bool isAnyTemporaryName(const QString& name);
    // Gives the file "from" the name "to" only where nothing holds that name yet: 0, EEXIST when
    // a file or link holds it (both stay as they are), else the error that kept the rename from
    // being made.
    static int renameWithoutReplacing(const QString& from, const QString& to);
    // Removes what saves of the file left when they were interrupted; keeps everything else.
    static void removeInterruptedSaves(const QString& path);
    // The same for the saves of every file in the folder: at the start of the one running
    // instance, for files whose names no later save may take again (named after a window of one
    // run, an old day's history).
    static void removeInterruptedSavesIn(const QString& folder);
    // The same for one file of a name of the program's own that a job writes outside a save and
    // that a killed run may leave (a prepared import): removed, with the same care, when it is
    // a regular file with no other name that nobody holds locked.
    static void removeLeftover(const QString& path);

private:
    bool fail(const QString& reason);
    bool makeTemporary(const QString& beside, int mode);
    bool syncToDisk();

    QString m_path;
    QString m_target;
    QString m_temporary;
    QFile m_file;
    QString m_error;
};
