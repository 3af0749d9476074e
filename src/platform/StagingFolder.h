#pragma once

#include <QString>

// A folder of the program's own in which files are fetched before they get their place (a
// download while the box asks where it goes). It is made on the file system where the files will
// most likely be kept, so that placing one is a rename, not a copy: a small temporary folder (a
// RAM file system) never has to hold them.
//
// The run that made the folder holds a lock (flock) on a file in it for as long as the folder
// lives. The system lets the lock go when the run ends, also when it is killed, so a later start
// tells a folder an ended run left from one a running program uses by the lock alone, never by a
// process number, which repeats (a later run, a sandbox where every start is process 1).
class StagingFolder
{
public:
    // Makes "<prefix>" and six random letters in the parent folder; not valid when it cannot.
    StagingFolder(const QString& parent, const QString& prefix);
    // What was fetched into it and is still there goes with it.
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const { return m_lock >= 0; }
    QString path() const { return m_path; }
    // The parent folder it was made in.
    QString parent() const { return m_parent; }
    // Moves a whole file fetched into it out to the parent folder, so that it outlives the folder
    // (it could not be put where the user wanted it), under the name or, when that is taken, the
    // first of "name (2).ext", "name (3).ext"... that replaces nothing there. Returns where it is
    // now; empty when it could not be moved, and then it goes with the folder.
    QString keepInParent(const QString& fetched, const QString& name) const;

    // Removes the folders of the prefix in the parent that runs which have ended left, with the
    // files fetched into them: only folders of this user that are no link, and only while no
    // running program holds their lock. A folder without the lock file (one of an older version)
    // goes only when it is empty. Whatever else it holds (a folder, a link) stays, and so does it.
    static void RemoveLeftovers(const QString& parent, const QString& prefix);

private:
    QString m_parent;
    QString m_path;
    int m_lock = -1;
};
