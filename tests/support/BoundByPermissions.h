#pragma once

#include <QString>

#include <functional>

// Runs the steps on the calling thread as a user whom permissions bind. Root passes every
// permission, so when the tests run as root (as CI does) everything in home is given to the user
// "nobody" first and the steps run as that user, on this thread only; root takes the thread back
// afterwards (the system keeps it as the thread's saved user). Every check the program makes then
// answers as for a plain user: opening a file, and asking whether it may (access(2) asks for the
// real user). A user other than root runs them as is.
void runBoundByPermissions(const QString& home, const std::function<void()>& steps);

// A folder its owner may not open (no permission at all) while this lives, as one of another
// user's or one closed by mistake: a look-up through it fails with "Permission denied" for a
// user whom permissions bind (runBoundByPermissions). Made with its parents when missing, and
// opened to its owner again at the end so that the test's home can go.
class ClosedFolder
{
public:
    explicit ClosedFolder(QString path);
    ~ClosedFolder();
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};
