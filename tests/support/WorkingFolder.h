#pragma once

#include <QDir>
#include <QString>

// The test runs in another working folder, as a program started from there does; the folder it
// found is put back at its end, whatever the test did.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString& folder) : m_previous(QDir::currentPath())
    {
        m_entered = QDir().mkpath(folder) && QDir::setCurrent(folder);
    }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    bool entered() const { return m_entered; }

private:
    QString m_previous;
    bool m_entered = false;
};
